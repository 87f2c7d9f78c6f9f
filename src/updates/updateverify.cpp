/*
 * Checks content by Ed25519 signature through libsodium and by SHA-256 through OpenSSL. One
 * process-wide public key, parsed from the build setting on first use and replaceable afterwards,
 * serves VerifySignature, while VerifyFileSignature takes its key as an argument. Wrong lengths
 * and files that cannot be opened count as a failed check, so callers have a single false result
 * to handle.
 */
#include "updates/updateverify.h"

#include <QFile>
#include <openssl/evp.h>
#include <sodium.h>

#ifndef VL_UPDATE_PUBLIC_KEY
#define VL_UPDATE_PUBLIC_KEY ""
#endif

namespace Updates {

namespace {

QByteArray &key()
{
    // Returned by reference so that setPublicKey can replace the value in place.
    static QByteArray k = PublicKeyFromHex(QStringLiteral(VL_UPDATE_PUBLIC_KEY));
    return k;
}

} // namespace

QByteArray PublicKey()
{
    return key();
}

void setPublicKey(const QByteArray &rawKey)
{
    // A key of the wrong length clears the stored one, so later signature checks fail instead of
    // going on with the previous key.
    key() = rawKey.size() == crypto_sign_PUBLICKEYBYTES ? rawKey : QByteArray();
}

QByteArray PublicKeyFromHex(const QString &hex)
{
    const QByteArray raw = QByteArray::fromHex(hex.trimmed().toLatin1());
    // fromHex skips characters that are not hex digits, so the text length is tested too: 64
    // digits with a space among them decode to 32 bytes but count 65 characters, and give no key.
    return raw.size() == crypto_sign_PUBLICKEYBYTES && hex.trimmed().size() == 2 * crypto_sign_PUBLICKEYBYTES ? raw
                                                                                                            : QByteArray();
}

namespace {

bool verifyUnder(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    // Repeated calls are allowed: libsodium returns 1 when it is already initialised, and only a
    // negative result is a failure.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       quint64(data.size()), reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

} // namespace

bool VerifySignature(const QByteArray &data, const QByteArray &signature)
{
    return verifyUnder(data, signature, key());
}

bool VerifyFileSignature(const QString &path, qint64 maxBytes, const QByteArray &signature, const QByteArray &publicKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return false;
    // Asking for one byte more than the limit catches a file that grew after the size test: with a
    // limit of 1000, reading 1001 bytes means refusal.
    const QByteArray data = file.read(maxBytes + 1);
    return data.size() <= maxBytes && verifyUnder(data, signature, publicKey);
}

struct Sha256::State {
    struct FreeContext {
        void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, FreeContext> context{EVP_MD_CTX_new()};
};

Sha256::Sha256() : mState(std::make_unique<State>())
{
    reset();
}

Sha256::~Sha256() = default;

void Sha256::reset()
{
    EVP_DigestInit_ex(mState->context.get(), EVP_sha256(), nullptr);
}

void Sha256::addData(const char *data, qsizetype size)
{
    EVP_DigestUpdate(mState->context.get(), data, size_t(size));
}

QString Sha256::hex()
{
    QByteArray digest(32, '\0');
    unsigned int length = 0;
    EVP_DigestFinal_ex(mState->context.get(), reinterpret_cast<unsigned char *>(digest.data()), &length);
    // A finalised context cannot take more data, so it is started afresh for the next sum.
    reset();
    return QString::fromLatin1(digest.toHex());
}

QString Sha256Hex(const QByteArray &data)
{
    Sha256 hash;
    hash.addData(data);
    return hash.hex();
}

bool FileMatches(const FolderItemPtr &file, qint64 size, const QString &sha256Hex)
{
    if (!file || sha256Hex.size() != 64 || size < 0)
        return false;
    QFile f(file->AbsolutePath());
    if (!f.open(QIODevice::ReadOnly) || f.size() != size)
        return false;
    Sha256 hash;
    QByteArray chunk;
    // Reading in pieces of 256 KiB keeps memory use independent of the file's size.
    while (!(chunk = f.read(256 * 1024)).isEmpty())
        hash.addData(chunk);
    return hash.hex() == sha256Hex.toLower();
}

} // namespace Updates
