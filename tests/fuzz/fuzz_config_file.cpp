// The settings-file loaders over arbitrary file contents: a loaded file
// gives its little-endian fields, a short one leaves the missing fields as
// they were, and what is loaded is stored and read back unchanged. The key
// store and the login counter: any bytes are read without harm, and what
// reads as sound is written back the same.

#include "fuzz_check.h"
#include "platform/config_file.h"
#include "platform/key_store_file.h"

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

namespace {

// The key store file and the login counter over the same bytes.
void CheckKeyFiles(const QByteArray& content, const QString& folder) {
    const KeyStoreRead read = ParseKeyStore(content);
    if (read.State == KeyStoreState::Present) {
        const QByteArray again = SerializeKeyStore(read.Entry);
        FUZZ_CHECK(again.size() == content.size());
        FUZZ_CHECK(again.left(32) == content.left(32));
        const KeyStoreRead reread = ParseKeyStore(again);
        FUZZ_CHECK(reread.State == KeyStoreState::Present);
        FUZZ_CHECK(reread.Entry.KeyId == read.Entry.KeyId);
        for (const auto slot : {&KeyStoreEntry::Password, &KeyStoreEntry::Recovery}) {
            if ((read.Entry.*slot).Intact)
                FUZZ_CHECK((reread.Entry.*slot).Wrapped == (read.Entry.*slot).Wrapped);
        }
    }
    FUZZ_CHECK((read.State == KeyStoreState::Missing) == content.isEmpty());
    const QString path = folder + "key.cfg";
    FUZZ_CHECK(WriteFileAtomically(path, content));
    // An empty file is there, so it is no missing entry but a damaged one.
    FUZZ_CHECK(ReadKeyStoreFile(path).State ==
               (content.isEmpty() ? KeyStoreState::Damaged : read.State));

    if (const std::optional<LoginCounter> counter = ParseLoginCounter(content))
        FUZZ_CHECK(SerializeLoginCounter(*counter) == content);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 4) {
        const QString folder = g_home->path() + "/config/";
        QDir().mkpath(folder);
        CheckKeyFiles(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)),
                      folder);
        return 0;
    }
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
