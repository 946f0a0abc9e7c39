#include "config_file.h"

#include "app_paths.h"
#include "checked_file_writer.h"

#include <QDir>
#include <QFile>
#include <vector>

namespace {

// The fields of one file, in their order in it.
std::vector<std::int32_t*> FieldsOf(FrameSettings& owner, const QString& name) {
    if (name == QLatin1String("sysfile.cfg"))
        return {&owner.Sys.OdometerMask, &owner.Sys.CheckUpdateAtStart};
    if (name == QLatin1String("chart.cfg"))
        return {&owner.Chart.ChartKind, &owner.Chart.ShowGrid, &owner.Chart.ShowTips,
                &owner.Chart.GradientFill};
    if (name == QLatin1String("remind.cfg"))
        return {&owner.Reminders.Days, &owner.Reminders.Miles};
    return {};
}

} // namespace

bool SerializeConfigFile(FrameSettings& owner, const QString& fileName, bool load,
                         QString* failure) {
    const QString name = fileName.toLower();
    const std::vector<std::int32_t*> fields = FieldsOf(owner, name);
    if (fields.empty())
        return false;
    const QString folder = ConfigFolder();
    const QString path = folder + name;

    if (load) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.read(qint64(fields.size()) * 4);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        // A short file gives the values before the gap; the rest keep theirs.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (bytes.size() < qsizetype(i + 1) * 4)
                return false;
            const uchar* p = data + i * 4;
            *fields[i] =
                static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        }
        return true;
    }

    QByteArray bytes;
    for (const std::int32_t* field : fields) {
        const auto value = static_cast<std::uint32_t>(*field);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
    // A file that already holds these bytes is left alone: a rewrite could
    // only lose it (a full disk) and gains nothing.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    if (!QDir().mkpath(folder)) {
        if (failure)
            *failure = QStringLiteral("文件夹“%1”无法创建").arg(folder);
        return false;
    }
    return WriteFileChecked(path, bytes, failure);
}
