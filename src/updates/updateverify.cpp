#include "updates/updateverify.h"

#include <QCryptographicHash>
#include <QFile>
#include <sodium.h>

#ifndef VL_UPDATE_PUBLIC_KEY
#define VL_UPDATE_PUBLIC_KEY ""
#endif

namespace Updates {

namespace {

QByteArray &key()
{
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
    key() = rawKey.size() == crypto_sign_PUBLICKEYBYTES ? rawKey : QByteArray();
}

QByteArray PublicKeyFromHex(const QString &hex)
{
    const QByteArray raw = QByteArray::fromHex(hex.trimmed().toLatin1());
    return raw.size() == crypto_sign_PUBLICKEYBYTES && hex.trimmed().size() == 2 * crypto_sign_PUBLICKEYBYTES ? raw
                                                                                                            : QByteArray();
}

bool VerifySignature(const QByteArray &data, const QByteArray &signature)
{
    const QByteArray k = key();
    if (k.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       quint64(data.size()), reinterpret_cast<const unsigned char *>(k.constData()))
        == 0;
}

QString Sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

bool FileMatches(const FolderItemPtr &file, qint64 size, const QString &sha256Hex)
{
    if (!file || sha256Hex.size() != 64 || size < 0)
        return false;
    QFile f(file->AbsolutePath());
    if (!f.open(QIODevice::ReadOnly) || f.size() != size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return false;
    return QString::fromLatin1(hash.result().toHex()) == sha256Hex.toLower();
}

} // namespace Updates
