#include "file_key.h"

#include "engine_library.h"
#include "sha1_extensions.h"

#include <QFile>
#include <algorithm>
#include <cstring>

// The one-call SHA-1 functions are deprecated in favour of the EVP layer,
// whose per-call overhead would double the time of the many short hashes
// here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace {

// The engine's key derivation settings (its defaults, which every file of
// this program uses).
constexpr int kRounds = 64000;
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;

// SHA-1 of the encryption library the engine brings, which is loaded with
// the engine.
struct Sha1Functions {
    decltype(&::SHA1_Init) Init = nullptr;
    decltype(&::SHA1_Update) Update = nullptr;
    decltype(&::SHA1_Final) Final = nullptr;
    decltype(&::SHA1) Digest = nullptr;
};

// Null when the engine's library has no SHA-1 of this form.
const Sha1Functions* Sha1() {
    static const Sha1Functions functions{
        reinterpret_cast<decltype(&::SHA1_Init)>(EngineSymbol("SHA1_Init")),
        reinterpret_cast<decltype(&::SHA1_Update)>(EngineSymbol("SHA1_Update")),
        reinterpret_cast<decltype(&::SHA1_Final)>(EngineSymbol("SHA1_Final")),
        reinterpret_cast<decltype(&::SHA1)>(EngineSymbol("SHA1"))};
    const bool complete = functions.Init && functions.Update && functions.Final && functions.Digest;
    return complete ? &functions : nullptr;
}

constexpr int kBlockBytes = SHA_CBLOCK;
constexpr int kDigestBytes = SHA_DIGEST_LENGTH;

// HMAC-SHA1 keyed once: the inner and outer pads are hashed in advance, so
// a round costs two hashes of one block each.
class KeyedHmac {
public:
    KeyedHmac(const Sha1Functions& sha1, const QByteArray& key) : m_sha1(sha1) {
        unsigned char block[kBlockBytes] = {};
        if (key.size() > kBlockBytes)
            m_sha1.Digest(reinterpret_cast<const unsigned char*>(key.constData()),
                          static_cast<size_t>(key.size()), block);
        else
            std::copy(key.begin(), key.end(), block);
        unsigned char pad[kBlockBytes];
        for (int i = 0; i < kBlockBytes; ++i)
            pad[i] = block[i] ^ 0x36;
        m_sha1.Init(&m_inner);
        m_sha1.Update(&m_inner, pad, kBlockBytes);
        for (int i = 0; i < kBlockBytes; ++i)
            pad[i] = block[i] ^ 0x5c;
        m_sha1.Init(&m_outer);
        m_sha1.Update(&m_outer, pad, kBlockBytes);
        explicit_bzero(block, sizeof block);
        explicit_bzero(pad, sizeof pad);
    }
    ~KeyedHmac() {
        explicit_bzero(&m_inner, sizeof m_inner);
        explicit_bzero(&m_outer, sizeof m_outer);
    }
    KeyedHmac(const KeyedHmac&) = delete;
    KeyedHmac& operator=(const KeyedHmac&) = delete;

    // HMAC of the two parts one after the other into `out`.
    void Mac(const unsigned char* first, size_t firstSize, const unsigned char* second,
             size_t secondSize, unsigned char* out) const {
        SHA_CTX context = m_inner;
        m_sha1.Update(&context, first, firstSize);
        if (secondSize)
            m_sha1.Update(&context, second, secondSize);
        m_sha1.Final(out, &context);
        context = m_outer;
        m_sha1.Update(&context, out, kDigestBytes);
        m_sha1.Final(out, &context);
        explicit_bzero(&context, sizeof context);
    }

    // PBKDF2's rounds after the first, one HMAC after the other: `t` starts
    // as U1 and ends as T.
    void Iterate(unsigned char* t, int rounds) const {
        unsigned char u[kDigestBytes];
        std::copy(t, t + kDigestBytes, u);
        for (int round = 1; round < rounds; ++round) {
            Mac(u, kDigestBytes, nullptr, 0, u);
            for (int i = 0; i < kDigestBytes; ++i)
                t[i] ^= u[i];
        }
        explicit_bzero(u, sizeof u);
    }

    // The same for two output blocks side by side on the processor's SHA
    // instructions; false, with `t` untouched, where it has none.
    bool IteratePair(unsigned char (&t)[2][kDigestBytes], int rounds) const {
        Sha1Midstate inner = Midstate(m_inner);
        Sha1Midstate outer = Midstate(m_outer);
        const bool done = IterateHmacSha1Pair(inner, outer, t, rounds);
        explicit_bzero(&inner, sizeof inner);
        explicit_bzero(&outer, sizeof outer);
        return done;
    }

private:
    static Sha1Midstate Midstate(const SHA_CTX& context) {
        return {{context.h0, context.h1, context.h2, context.h3, context.h4}};
    }

    const Sha1Functions& m_sha1;
    SHA_CTX m_inner;
    SHA_CTX m_outer;
};

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds,
                          int length, Sha1Rounds hashing) {
    const Sha1Functions* sha1 = Sha1();
    if (!sha1 || rounds < 1 || length < 1)
        return {};
    const KeyedHmac hmac(*sha1, password);
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    const int blocks = (length + kDigestBytes - 1) / kDigestBytes;
    QByteArray key(length, '\0');
    // The output blocks two at a time, which the SHA instructions hash side
    // by side; a last odd block is hashed twice over there.
    unsigned char t[2][kDigestBytes];
    for (int first = 0; first < blocks; first += 2) {
        const int count = std::min(2, blocks - first);
        for (int lane = 0; lane < 2; ++lane) {
            const int block = first + std::min(lane, count - 1) + 1;
            const unsigned char index[4] = {
                static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
            hmac.Mac(saltBytes, static_cast<size_t>(salt.size()), index, sizeof index, t[lane]);
        }
        if (hashing == Sha1Rounds::Portable || !hmac.IteratePair(t, rounds)) {
            for (int lane = 0; lane < count; ++lane)
                hmac.Iterate(t[lane], rounds);
        }
        for (int lane = 0; lane < count; ++lane) {
            const int offset = (first + lane) * kDigestBytes;
            std::copy(t[lane], t[lane] + std::min(kDigestBytes, length - offset),
                      key.data() + offset);
        }
    }
    explicit_bzero(t, sizeof t);
    return key;
}

QByteArray RawFileKey(const QString& path, const QString& password) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    if (salt.size() != kSaltBytes)
        return {};
    QByteArray key = Pbkdf2HmacSha1(password.toUtf8(), salt, kRounds, kKeyBytes);
    if (key.isEmpty())
        return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    QByteArray text("x'");
    text.reserve(2 * kKeyBytes + 3);
    for (const char byte : key) {
        text += kDigits[(static_cast<unsigned char>(byte) >> 4) & 0xf];
        text += kDigits[static_cast<unsigned char>(byte) & 0xf];
    }
    text += '\'';
    explicit_bzero(key.data(), static_cast<size_t>(key.size()));
    return text;
}
