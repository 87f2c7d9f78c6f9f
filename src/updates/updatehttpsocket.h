#pragma once
// The updater's HTTP client: one GET at a time into a download file in a
// folder of the temporary folder that only the user can read. The body is
// hashed as it arrives and cut off past its cap; a redirect is a failure. A
// version database is answered only after its detached signature (the
// address + ".sig") verified; a data file or archive only when its size and
// SHA-256 equal the signed record. Events are routed by the caller code.
#include "platform/folderitem.h"
#include "updates/updateverify.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// What a downloaded body must satisfy before it is handed on.
struct UpdateDownloadCheck {
    bool signedDatabase = false; // fetch and check url + ".sig"
    qint64 size = -1;            // exact size of a data file or archive
    QString sha256;              // its SHA-256, lower-case hex
};

class UpdateHttpSocket : public QObject
{
public:
    using Expect = UpdateDownloadCheck;

    UpdateHttpSocket();
    ~UpdateHttpSocket() override;

    void GetFile(const QString &fileName, const QString &url, int caller, const Expect &expect = Expect());
    // Ends the running transfer; no event of it follows.
    void Close();
    void SendErrorBack(int code);

    int myCaller = 0;
    QString myURL;
    QString myFileName;

    // The folder that holds the download files.
    static QString DownloadFolder();
    // A transfer with no data for this long fails (30 s; tests shorten it).
    static void setTransferTimeout(int milliseconds);

protected:
    virtual void DownloadComplete(const QString &url, int httpStatus, const FolderItemPtr &file);
    virtual void ReceiveProgress(qint64 bytesReceived, qint64 totalBytes);
    virtual void Error(int code);

private:
    enum class Stage { Idle, Body, Signature };
    void start(const QString &url, qint64 cap);
    void onReadyRead();
    void onFinished();
    void finishBody();
    void finishSignature();
    void failVerification();
    void dropReply();

    std::unique_ptr<QNetworkAccessManager> mManager;
    QPointer<QNetworkReply> mReply;
    QFile mFile;
    Updates::Sha256 mHash;
    QByteArray mSignature;
    QByteArray mChunk; // the read buffer
    Expect mExpect;
    Stage mStage = Stage::Idle;
    qint64 mReceived = 0;
    qint64 mCap = 0;
    bool mOverCap = false;
};

namespace Updates {

// Closes the socket and lets it go once its event has returned.
struct SocketDeleter {
    void operator()(UpdateHttpSocket *socket) const;
};
using SocketHolder = std::unique_ptr<UpdateHttpSocket, SocketDeleter>;

} // namespace Updates
