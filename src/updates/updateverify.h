#pragma once
// Nothing downloaded is used before it verifies: a version database only
// with a good detached Ed25519 signature under the key the build carries, a
// data file or the application archive only when its size and SHA-256 equal
// its signed record.
#include "platform/folderitem.h"

#include <QByteArray>
#include <memory>

namespace Updates {

constexpr qint64 kMaxSignatureBytes = 1024;

// The raw 32-byte public key (from VL_UPDATE_PUBLIC_KEY, hex); empty when the
// build carries none. Tests install their own.
QByteArray PublicKey();
void setPublicKey(const QByteArray &rawKey);
// A key from its 64 hex digits; empty when the text is no key.
QByteArray PublicKeyFromHex(const QString &hex);

// A detached signature (64 bytes) of data under the public key.
bool VerifySignature(const QByteArray &data, const QByteArray &signature);
// The same for the whole content of a file of at most maxBytes, under the
// key given. It touches nothing but its arguments, so a large file can be
// checked away from the event loop.
bool VerifyFileSignature(const QString &path, qint64 maxBytes, const QByteArray &signature,
                         const QByteArray &publicKey);
// SHA-256 fed piece by piece (OpenSSL's: it uses the processor's SHA
// instructions where there are any, several times faster than portable code).
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void reset();
    void addData(const char *data, qsizetype size);
    void addData(const QByteArray &data) { addData(data.constData(), data.size()); }
    // Lower-case hex of everything added since the last reset.
    QString hex();

private:
    struct State;
    std::unique_ptr<State> mState;
};

// Lower-case hex.
QString Sha256Hex(const QByteArray &data);
// Whether the file's whole content has this size and SHA-256. A record
// without a checksum matches nothing.
bool FileMatches(const FolderItemPtr &file, qint64 size, const QString &sha256Hex);

} // namespace Updates
