/*
 * Lays out the data key's two wrappings and the login counter as fixed-size byte strings, and
 * reads them back. Every part is followed by the first 8 bytes of its SHA-256. Parsing therefore
 * rejects bytes whose size, magic, version or sum does not fit. A key store with a sound header
 * but a bad slot still comes back Present, with that slot not Intact. Files reach the disk through
 * a temporary file that is synced and renamed into place, and then the folder itself is synced.
 */
#include "key_store_file.h"

#include "app_paths.h"
#include "private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kKeyStoreMagic[] = "TVKY";
constexpr char kCounterMagic[] = "TVLC";
constexpr std::uint32_t kVersion = 1;
constexpr int kCheckBytes = 8;
// Header: magic 4 + version 4 + key id 16 + sum 8 = 32 bytes. A slot: kind, passes and memory 4
// each, salt 16, nonce 24, wrapped key 48, sum 8 = 108 bytes. So a whole key store is 32 + 2 × 108
// = 248 bytes, and a counter is 4 + 4 + 8 + 8 = 24.
constexpr int kHeaderBytes = 4 + 4 + kKeyIdBytes + kCheckBytes;
constexpr int kSlotBytes =
    4 + 4 + 4 + kKdfSaltBytes + kWrapNonceBytes + kWrappedKeyBytes + kCheckBytes;
constexpr int kKeyStoreBytes = kHeaderBytes + 2 * kSlotBytes;
constexpr int kCounterBytes = 4 + 4 + 8 + kCheckBytes;

// A plain hash cut to kCheckBytes; it tells damaged bytes from sound ones but holds no secret.
QByteArray Check(const QByteArray& part) {
    return QCryptographicHash::hash(part, QCryptographicHash::Sha256).left(kCheckBytes);
}

// Little-endian, lowest byte first: value 0x0102 in 4 bytes appends 02 01 00 00.
void AppendNumber(QByteArray& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t ReadNumber(const QByteArray& in, qsizetype at, int bytes) {
    std::uint64_t value = 0;
    // The cast to unsigned char keeps a byte such as 0xFF from sign-extending into the higher
    // bits. There is no bounds check here: callers read only from parts whose size was checked
    // first.
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

// Appends the part and its check sum.
void AppendChecked(QByteArray& out, const QByteArray& part) {
    out += part;
    out += Check(part);
}

// The part at `at` of `size` bytes before its check sum, when the sum fits.
std::optional<QByteArray> CheckedPart(const QByteArray& in, qsizetype at, qsizetype size) {
    // mid never reads past the end of in, so a short input yields a short part or sum that does
    // not match.
    const QByteArray part = in.mid(at, size);
    if (in.mid(at + size, kCheckBytes) != Check(part))
        return std::nullopt;
    return part;
}

QByteArray SerializeSlot(KeySlotKind kind, const KeySlot& slot) {
    QByteArray part;
    AppendNumber(part, static_cast<std::uint32_t>(kind), 4);
    AppendNumber(part, slot.Passes, 4);
    AppendNumber(part, slot.MemoryKiB, 4);
    // leftJustified with truncation pads a short field with zeros and cuts a long one, so every
    // slot is exactly kSlotBytes long whatever the KeySlot holds.
    part += slot.Salt.leftJustified(kKdfSaltBytes, '\0', true);
    part += slot.Nonce.leftJustified(kWrapNonceBytes, '\0', true);
    part += slot.Wrapped.leftJustified(kWrappedKeyBytes, '\0', true);
    QByteArray out;
    AppendChecked(out, part);
    return out;
}

KeySlot ParseSlot(KeySlotKind kind, const QByteArray& in, qsizetype at) {
    KeySlot slot;
    // On a failed sum the default slot comes back: zero cost, empty bytes, Intact false.
    const std::optional<QByteArray> part = CheckedPart(in, at, kSlotBytes - kCheckBytes);
    if (!part)
        return slot;
    qsizetype pos = 0;
    const auto kindRead = static_cast<std::uint32_t>(ReadNumber(*part, pos, 4));
    slot.Passes = static_cast<std::uint32_t>(ReadNumber(*part, pos + 4, 4));
    slot.MemoryKiB = static_cast<std::uint32_t>(ReadNumber(*part, pos + 8, 4));
    pos += 12;
    slot.Salt = part->mid(pos, kKdfSaltBytes);
    pos += kKdfSaltBytes;
    slot.Nonce = part->mid(pos, kWrapNonceBytes);
    pos += kWrapNonceBytes;
    slot.Wrapped = part->mid(pos, kWrappedKeyBytes);
    // A slot found in the other slot's position, or asking a cost outside the bounds, is not
    // Intact even though its fields are filled in.
    slot.Intact = kindRead == static_cast<std::uint32_t>(kind) && slot.Passes >= kMinKdfPasses &&
                  slot.Passes <= kMaxKdfPasses && slot.MemoryKiB >= kMinKdfMemoryKiB &&
                  slot.MemoryKiB <= kMaxKdfMemoryKiB;
    return slot;
}

// fsync on the folder makes a rename or removal inside it durable; false when the folder cannot be
// opened or synced.
bool SyncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

QString KeyStoreFilePath() {
    return KeyStorePathFor(DatabaseFilePath());
}

QString KeyStorePathFor(const QString& databasePath) {
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/key.cfg");
}

QString BackupKeyFilePath(const QString& backupFolder, const QString& pointName) {
    return backupFolder + QStringLiteral("keys/") + pointName + QStringLiteral(".key");
}

QByteArray SerializeKeyStore(const KeyStoreEntry& entry) {
    QByteArray header(kKeyStoreMagic, 4);
    AppendNumber(header, kVersion, 4);
    header += entry.KeyId.leftJustified(kKeyIdBytes, '\0', true);
    QByteArray out;
    AppendChecked(out, header);
    out += SerializeSlot(KeySlotKind::Password, entry.Password);
    out += SerializeSlot(KeySlotKind::Recovery, entry.Recovery);
    return out;
}

KeyStoreRead ParseKeyStore(const QByteArray& bytes) {
    KeyStoreRead read;
    if (bytes.isEmpty())
        return read;
    // From here on every failure gives Damaged; only empty bytes stay Missing.
    read.State = KeyStoreState::Damaged;
    if (bytes.size() != kKeyStoreBytes)
        return read;
    const std::optional<QByteArray> header = CheckedPart(bytes, 0, kHeaderBytes - kCheckBytes);
    if (!header || !header->startsWith(kKeyStoreMagic) || ReadNumber(*header, 4, 4) != kVersion)
        return read;
    // Present as soon as the header is sound; damage in a slot shows only in that slot's Intact
    // flag.
    read.State = KeyStoreState::Present;
    read.Entry.KeyId = header->mid(8, kKeyIdBytes);
    read.Entry.Password = ParseSlot(KeySlotKind::Password, bytes, kHeaderBytes);
    read.Entry.Recovery = ParseSlot(KeySlotKind::Recovery, bytes, kHeaderBytes + kSlotBytes);
    return read;
}

KeyStoreRead ReadKeyStoreFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    // An existing file that cannot be opened counts as Damaged, not Missing.
    if (!file.open(QIODevice::ReadOnly))
        return {KeyStoreState::Damaged, {}};
    // Nothing longer than a sound entry is read: a planted huge file costs
    // no memory.
    const QByteArray bytes = file.read(kKeyStoreBytes + 1);
    // An empty existing file is Damaged here, whereas ParseKeyStore alone would call empty bytes
    // Missing.
    if (bytes.isEmpty())
        return {KeyStoreState::Damaged, {}};
    return ParseKeyStore(bytes);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit renames it over path. The fsync before
    // commit puts the bytes on disk before the rename happens.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0 || !file.commit())
        return false;
    MakeFilePrivate(path);
    // Syncing the folder makes the rename itself durable; if that fails the result is false even
    // though the new file is already in place.
    return SyncFolderOf(path);
}

bool RemoveFileDurably(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    // The folder sync's outcome does not change the result: true means only that no file is left
    // at path.
    SyncFolderOf(path);
    return true;
}

QString LoginCounterFilePath() {
    return ConfigFolder() + QStringLiteral("login.cnt");
}

// Magic, wrong attempts in 4 bytes, the time in 8 bytes, then the sum over all of it.
QByteArray SerializeLoginCounter(const LoginCounter& counter) {
    QByteArray part(kCounterMagic, 4);
    AppendNumber(part, counter.WrongAttempts, 4);
    AppendNumber(part, static_cast<std::uint64_t>(counter.LastWrongMs), 8);
    QByteArray out;
    AppendChecked(out, part);
    return out;
}

std::optional<LoginCounter> ParseLoginCounter(const QByteArray& bytes) {
    if (bytes.size() != kCounterBytes)
        return std::nullopt;
    const std::optional<QByteArray> part = CheckedPart(bytes, 0, kCounterBytes - kCheckBytes);
    if (!part || !part->startsWith(kCounterMagic))
        return std::nullopt;
    LoginCounter counter;
    counter.WrongAttempts = static_cast<std::uint32_t>(ReadNumber(*part, 4, 4));
    // The 8 bytes are reinterpreted as signed, so a negative LastWrongMs written by
    // SerializeLoginCounter reads back unchanged.
    counter.LastWrongMs = static_cast<std::int64_t>(ReadNumber(*part, 8, 8));
    return counter;
}
