// The two settings-file loaders over arbitrary file contents: a loaded file
// gives its little-endian fields, a short one leaves the missing fields as
// they were, and what is loaded is stored and read back unchanged.

#include "fuzz_check.h"
#include "platform/config_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QTemporaryDir> g_home;

std::vector<std::int32_t> Fields(const FrameSettings& s, bool chart) {
    if (chart)
        return {s.Chart.ChartKind, s.Chart.ShowGrid, s.Chart.ShowTips, s.Chart.GradientFill};
    return {s.Sys.OdometerMask, s.Sys.CheckUpdateAtStart};
}

std::int32_t LittleEndian(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("TORVO_HOME", g_home->path().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the file and the letter case of its name.
    const bool chart = data[0] & 1;
    const QString name = QString::fromLatin1(chart ? "chart.cfg" : "sysfile.cfg");
    const QString asked = (data[0] & 2) ? name.toUpper() : name;
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QString folder = g_home->path() + "/config/";
    QDir().mkpath(folder);
    QFile file(folder + name);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(content) == content.size());
    file.close();

    FrameSettings loaded;
    const std::vector<std::int32_t> defaults = Fields(loaded, chart);
    const bool complete = SerializeConfigFile(loaded, asked, true);
    const std::vector<std::int32_t> fields = Fields(loaded, chart);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.constData());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool present = std::size_t(content.size()) >= (i + 1) * 4;
        FUZZ_CHECK(fields[i] == (present ? LittleEndian(bytes + i * 4) : defaults[i]));
    }
    FUZZ_CHECK(complete == (std::size_t(content.size()) >= fields.size() * 4));
    if (!complete)
        return 0;

    // Stored, the file holds exactly the fields; read back, they are equal.
    FUZZ_CHECK(SerializeConfigFile(loaded, asked, false));
    QFile stored(folder + name);
    FUZZ_CHECK(stored.open(QIODevice::ReadOnly));
    FUZZ_CHECK(stored.readAll() == content.left(qsizetype(fields.size() * 4)));
    FrameSettings reloaded;
    FUZZ_CHECK(SerializeConfigFile(reloaded, name, true));
    FUZZ_CHECK(Fields(reloaded, chart) == fields);
    return 0;
}
