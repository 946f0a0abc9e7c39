#include "file_key.h"

#include <QFile>
#include <algorithm>

// The one-call SHA-1 functions are deprecated in favour of the EVP layer,
// whose per-call overhead would double the time of the many short hashes
// here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace {

// The engine's key derivation settings (its defaults, which every file of
// this program uses).
constexpr int kRounds = 64000;
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;

constexpr int kBlockBytes = SHA_CBLOCK;
constexpr int kDigestBytes = SHA_DIGEST_LENGTH;

// HMAC-SHA1 keyed once: the inner and outer pads are hashed in advance, so
// a round costs two hashes of one block each.
class KeyedHmac {
public:
    explicit KeyedHmac(const QByteArray& key) {
        unsigned char block[kBlockBytes] = {};
        if (key.size() > kBlockBytes)
            SHA1(reinterpret_cast<const unsigned char*>(key.constData()),
                 static_cast<size_t>(key.size()), block);
        else
            std::copy(key.begin(), key.end(), block);
        unsigned char pad[kBlockBytes];
        for (int i = 0; i < kBlockBytes; ++i)
            pad[i] = block[i] ^ 0x36;
        SHA1_Init(&m_inner);
        SHA1_Update(&m_inner, pad, kBlockBytes);
        for (int i = 0; i < kBlockBytes; ++i)
            pad[i] = block[i] ^ 0x5c;
        SHA1_Init(&m_outer);
        SHA1_Update(&m_outer, pad, kBlockBytes);
        OPENSSL_cleanse(block, sizeof block);
        OPENSSL_cleanse(pad, sizeof pad);
    }
    ~KeyedHmac() {
        OPENSSL_cleanse(&m_inner, sizeof m_inner);
        OPENSSL_cleanse(&m_outer, sizeof m_outer);
    }
    KeyedHmac(const KeyedHmac&) = delete;
    KeyedHmac& operator=(const KeyedHmac&) = delete;

    // HMAC of the two parts one after the other into `out`.
    void Mac(const unsigned char* first, size_t firstSize, const unsigned char* second,
             size_t secondSize, unsigned char* out) const {
        SHA_CTX context = m_inner;
        SHA1_Update(&context, first, firstSize);
        if (secondSize)
            SHA1_Update(&context, second, secondSize);
        SHA1_Final(out, &context);
        context = m_outer;
        SHA1_Update(&context, out, kDigestBytes);
        SHA1_Final(out, &context);
        OPENSSL_cleanse(&context, sizeof context);
    }

private:
    SHA_CTX m_inner;
    SHA_CTX m_outer;
};

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds,
                          int length) {
    if (rounds < 1 || length < 1)
        return {};
    const KeyedHmac hmac(password);
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    QByteArray key(length, '\0');
    unsigned char u[kDigestBytes];
    unsigned char sum[kDigestBytes];
    for (int offset = 0, block = 1; offset < length; offset += kDigestBytes, ++block) {
        const unsigned char index[4] = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        hmac.Mac(saltBytes, static_cast<size_t>(salt.size()), index, sizeof index, u);
        std::copy(u, u + kDigestBytes, sum);
        for (int round = 1; round < rounds; ++round) {
            hmac.Mac(u, kDigestBytes, nullptr, 0, u);
            for (int i = 0; i < kDigestBytes; ++i)
                sum[i] ^= u[i];
        }
        std::copy(sum, sum + std::min(kDigestBytes, length - offset), key.data() + offset);
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(sum, sizeof sum);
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
    static constexpr char kDigits[] = "0123456789abcdef";
    QByteArray text("x'");
    text.reserve(2 * kKeyBytes + 3);
    for (const char byte : key) {
        text += kDigits[(static_cast<unsigned char>(byte) >> 4) & 0xf];
        text += kDigits[static_cast<unsigned char>(byte) & 0xf];
    }
    text += '\'';
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    return text;
}
