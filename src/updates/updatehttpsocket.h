#pragma once
// The updater's HTTP client: one GET at a time into a download file in a
// folder of the temporary folder that only the user can read. The body is
// hashed as it arrives and cut off past its cap; a redirect is a failure. A
// version database is answered only after its detached signature (the
// address + ".sig") verified, a check that runs away from the event loop so
// that a large database holds up nothing; a data file or archive only when
// its size and SHA-256 equal the signed record. Every request has an overall deadline, and
// the body of a failure is read only a little way. Events are routed by the
// caller code; a failure names the address that failed.
#include "platform/folderitem.h"
#include "updates/updateverify.h"

#include <QFile>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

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
    // Whether a version database that arrived is having its signature checked.
    bool Verifying() const { return mStage == Stage::Verify; }

    // How long a transfer may take; tests shorten these.
    struct Limits {
        int silenceMs = 30000;         // no data for this long fails
        qint64 deadlineMs = 60000;     // a database or its signature must be in by then
        qint64 bytesPerSecond = 32768; // a download of n bytes gets the deadline plus n at this rate
    };
    static void setLimits(const Limits &limits);
    static Limits limits();
    // The overall deadline of a request for a body of announcedSize bytes
    // (-1 or 0: a database).
    static qint64 DeadlineMs(qint64 announcedSize);

protected:
    virtual void DownloadComplete(const QString &url, int httpStatus, const FolderItemPtr &file);
    virtual void ReceiveProgress(qint64 bytesReceived, qint64 totalBytes);
    virtual void Error(int code);

private:
    enum class Stage { Idle, Body, Signature, Verify };
    void start(const QString &url, qint64 cap);
    void onReadyRead();
    void onFinished();
    void finishBody();
    void finishSignature();
    void verified(bool good);
    void failVerification();
    void dropReply();
    void onDeadline();

    std::unique_ptr<QNetworkAccessManager> mManager;
    QPointer<QNetworkReply> mReply;
    QTimer *mDeadline = nullptr;
    QPointer<QFutureWatcher<bool>> mVerification; // a child, while a check runs
    QString mRequestURL; // the address of the request that runs: the body's or its signature's
    QFile mFile;
    Updates::Sha256 mHash;
    QByteArray mSignature;
    QByteArray mChunk; // the read buffer
    Expect mExpect;
    Stage mStage = Stage::Idle;
    qint64 mReceived = 0;
    qint64 mCap = 0;
    qint64 mFailureBytes = 0; // of a failure's body, which is read only this far
    bool mOverCap = false;
    bool mPastDeadline = false;
};

namespace Updates {

// Closes the socket and lets it go once its event has returned.
struct SocketDeleter {
    void operator()(UpdateHttpSocket *socket) const;
};
using SocketHolder = std::unique_ptr<UpdateHttpSocket, SocketDeleter>;

} // namespace Updates
