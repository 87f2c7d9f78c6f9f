#include "updates/updatehttpsocket.h"

#include "core/globalmodule.h"
#include "platform/apppaths.h"
#include "updates/updatesmodule.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

namespace {

UpdateHttpSocket::Limits gLimits;
// A failure's body says nothing the program shows; a little is read so that
// a short answer ends normally, and then the connection is closed.
constexpr qint64 kMaxFailureBodyBytes = 16 * 1024;
constexpr int kCodeNoFile = 1;
constexpr int kCodeVerification = 2;
constexpr int kCodeTransport = 102;
constexpr int kCodeHostNotFound = 103;

// An earlier download of the same name is moved aside and removed away from
// the event loop: emptied in place, it first waits until the disk has taken
// all that was written to it, a tenth of a second for tens of megabytes.
void setAside(const QString &path)
{
    static int stale = 0;
    if (!QFileInfo(path).isFile())
        return;
    const QString aside = path + QStringLiteral(".old") + QString::number(++stale);
    if (QFile::rename(path, aside))
        (void)QtConcurrent::run([aside] { QFile::remove(aside); });
}

} // namespace

UpdateHttpSocket::UpdateHttpSocket() : mManager(std::make_unique<QNetworkAccessManager>()), mDeadline(new QTimer(this))
{
    mDeadline->setSingleShot(true);
    connect(mDeadline, &QTimer::timeout, this, [this] { onDeadline(); });
}

UpdateHttpSocket::~UpdateHttpSocket()
{
    dropReply();
}

void UpdateHttpSocket::setLimits(const Limits &limits)
{
    gLimits = limits;
}

UpdateHttpSocket::Limits UpdateHttpSocket::limits()
{
    return gLimits;
}

qint64 UpdateHttpSocket::DeadlineMs(qint64 announcedSize)
{
    const qint64 rate = std::max<qint64>(gLimits.bytesPerSecond, 1);
    return gLimits.deadlineMs + std::max<qint64>(announcedSize, 0) * 1000 / rate;
}

QString UpdateHttpSocket::DownloadFolder()
{
    // A fresh folder per run that only the user can read: no other copy of
    // the program (or anyone else) writes into it, and it goes at the end.
    static QTemporaryDir folder(QDir(AppPaths::temporaryFolder()).filePath(QStringLiteral("vellomar-updates-XXXXXX")));
    return folder.isValid() ? folder.path() : QString();
}

void UpdateHttpSocket::GetFile(const QString &fileName, const QString &url, int caller, const Expect &expect)
{
    dropReply();
    const QString tail = QStringLiteral("\nThe UpdateHttpSocket failed to download anything.");
    const QString folderPath = DownloadFolder();
    if (folderPath.isEmpty()) {
        GlobalModule::xERROR(QStringLiteral("UpdateHttpSocket.GetFile : f = SpecialFolder.Temporary.Child(theFileName) = NIL!!!")
                             + tail);
        myCaller = caller;
        myURL = url;
        mRequestURL = url;
        SendErrorBack(kCodeNoFile);
        return;
    }
    mFile.setFileName(QDir(folderPath).filePath(fileName + QStringLiteral(".vldownload")));
    if (!fileName.isEmpty())
        setAside(mFile.fileName());
    if (fileName.isEmpty() || !mFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        GlobalModule::xERROR(
            QStringLiteral("UpdateHttpSocket.GetFile : f = SpecialFolder.Temporary.Child(theFileName) = was not writeable!!!")
            + tail);
        myCaller = caller;
        myURL = url;
        mRequestURL = url;
        SendErrorBack(kCodeNoFile);
        return;
    }
    myCaller = caller;
    myURL = url;
    myFileName = fileName;
    mExpect = expect;
    mHash.reset();
    mSignature.clear();
    mStage = Stage::Body;
    start(url, expect.signedDatabase ? Updates::kMaxDatabaseBytes : std::max<qint64>(expect.size, 0));
}

void UpdateHttpSocket::start(const QString &url, qint64 cap)
{
    mRequestURL = url;
    mReceived = 0;
    mFailureBytes = 0;
    mCap = cap;
    mOverCap = false;
    mPastDeadline = false;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Silence ends a transfer early; the deadline ends one that trickles.
    request.setTransferTimeout(gLimits.silenceMs);
    const qint64 deadline = DeadlineMs(mStage == Stage::Body && !mExpect.signedDatabase ? mExpect.size : 0);
    mDeadline->start(int(std::min<qint64>(deadline, std::numeric_limits<int>::max())));
    QNetworkReply *reply = mManager->get(request);
    reply->setReadBufferSize(1024 * 1024);
    mReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == mReply)
            onReadyRead();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply == mReply)
            onFinished();
    });
}

void UpdateHttpSocket::onReadyRead()
{
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) { // the body of a failure is never kept, and read only a little way
        mFailureBytes += mReply->skip(mReply->bytesAvailable());
        if (mFailureBytes > kMaxFailureBodyBytes)
            mReply->abort(); // finished follows and reports the status
        return;
    }
    // One buffer serves every chunk: a fresh one per read costs an allocation
    // and its page faults each time.
    constexpr qint64 kChunk = 256 * 1024;
    if (mChunk.size() != kChunk)
        mChunk.resize(kChunk);
    while (mReply && mReply->bytesAvailable() > 0) {
        const qint64 read = mReply->read(mChunk.data(), kChunk);
        if (read <= 0)
            break;
        const QByteArrayView chunk(mChunk.constData(), read);
        mReceived += chunk.size();
        if (mReceived > mCap) {
            mOverCap = true;
            mReply->abort(); // finished follows
            return;
        }
        if (mStage == Stage::Signature) {
            mSignature += chunk;
            continue;
        }
        mHash.addData(chunk.data(), chunk.size());
        if (mFile.write(chunk.data(), chunk.size()) != chunk.size()) {
            mOverCap = true;
            mReply->abort();
            return;
        }
        if (myCaller == 3) {
            qint64 total = mReply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (total <= 0)
                total = mExpect.size;
            ReceiveProgress(mReceived, total);
        }
    }
}

void UpdateHttpSocket::onFinished()
{
    QNetworkReply *reply = mReply;
    if (!mOverCap && reply->error() == QNetworkReply::NoError)
        onReadyRead();
    if (!mReply)
        return; // reading it ended it
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    mReply = nullptr;
    mDeadline->stop();
    reply->deleteLater();
    if (mPastDeadline) {
        mFile.close();
        Error(kCodeTransport);
        return;
    }
    if (mOverCap) {
        failVerification();
        return;
    }
    if (status >= 300) {
        mFile.close();
        DownloadComplete(myURL, status, FolderItem::fromPath(mFile.fileName()));
        return;
    }
    if (error != QNetworkReply::NoError) {
        mFile.close();
        Error(error == QNetworkReply::HostNotFoundError ? kCodeHostNotFound : kCodeTransport);
        return;
    }
    if (mStage == Stage::Body)
        finishBody();
    else
        finishSignature();
}

void UpdateHttpSocket::finishBody()
{
    mFile.close();
    if (mExpect.signedDatabase) {
        mStage = Stage::Signature;
        start(myURL + QStringLiteral(".sig"), Updates::kMaxSignatureBytes);
        return;
    }
    const QString sha = mHash.hex();
    if (mExpect.sha256.size() != 64 || mReceived != mExpect.size || sha != mExpect.sha256.toLower()) {
        failVerification();
        return;
    }
    mStage = Stage::Idle;
    DownloadComplete(myURL, 200, FolderItem::fromPath(mFile.fileName()));
}

void UpdateHttpSocket::finishSignature()
{
    mStage = Stage::Verify;
    mRequestURL = myURL; // what fails from here on is the database
    // Reading and checking tens of megabytes takes longer than the window
    // may wait: a worker does it on copies of what it needs, and its verdict
    // comes back as an event. Checked on the very bytes that will be read next.
    auto *watcher = new QFutureWatcher<bool>(this);
    mVerification = watcher;
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] { verified(watcher->result()); });
    watcher->setFuture(QtConcurrent::run(&Updates::VerifyFileSignature, mFile.fileName(), Updates::kMaxDatabaseBytes,
                                         mSignature, Updates::PublicKey()));
}

void UpdateHttpSocket::verified(bool good)
{
    mVerification->deleteLater(); // this is its event
    mVerification = nullptr;
    if (!good) {
        failVerification();
        return;
    }
    mStage = Stage::Idle;
    DownloadComplete(myURL, 200, FolderItem::fromPath(mFile.fileName()));
}

void UpdateHttpSocket::failVerification()
{
    mStage = Stage::Idle;
    mFile.close();
    QFile::remove(mFile.fileName());
    SendErrorBack(kCodeVerification);
}

void UpdateHttpSocket::onDeadline()
{
    if (!mReply)
        return;
    mPastDeadline = true;
    mReply->abort(); // finished follows and reports a transfer failure
}

void UpdateHttpSocket::dropReply()
{
    mDeadline->stop();
    // A check under way goes on unheard; its file is no one's any more.
    if (QFutureWatcher<bool> *watcher = mVerification) {
        mVerification = nullptr;
        watcher->disconnect(this);
        watcher->deleteLater();
    }
    if (QNetworkReply *reply = mReply) {
        mReply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (mFile.isOpen())
        mFile.close();
    mStage = Stage::Idle;
}

void UpdateHttpSocket::Close()
{
    dropReply();
}

void UpdateHttpSocket::DownloadComplete(const QString &url, int httpStatus, const FolderItemPtr &file)
{
    Q_UNUSED(url);
    if (httpStatus >= 300) {
        SendErrorBack(httpStatus);
        return;
    }
    switch (myCaller) {
    case 0:
    case 1:
    case 2:
        Updates::Version_CheckAppVersion_Receive(myCaller, file);
        break;
    case 3:
        Updates::Version_DownloadFile_Receive(file);
        break;
    case 4:
        Updates::Version_CheckFileDatabase_Receive(file);
        break;
    default:
        GlobalModule::xERROR(QStringLiteral("UpdateHttpSocket.DownloadComplete : Unknown Caller!"));
    }
}

void UpdateHttpSocket::ReceiveProgress(qint64 bytesReceived, qint64 totalBytes)
{
    if (myCaller == 3)
        Updates::Version_DownloadFile_Progress(bytesReceived, totalBytes);
}

void UpdateHttpSocket::Error(int code)
{
    SendErrorBack(code);
}

void UpdateHttpSocket::SendErrorBack(int code)
{
    // The address that failed: a database's signature is a request of its own.
    const QString url = mRequestURL.isEmpty() ? myURL : mRequestURL;
    switch (myCaller) {
    case 0:
    case 2:
        Updates::Version_CheckAppVersion_Error(code, url);
        break;
    case 1:
        Updates::ReleaseSocket();
        break;
    case 3:
        Updates::Version_DownloadFile_Error(code, url);
        break;
    case 4:
        Updates::Version_CheckFileDatabase_Error(code, url);
        break;
    default:
        break;
    }
}

namespace Updates {

void SocketDeleter::operator()(UpdateHttpSocket *socket) const
{
    socket->Close();
    socket->deleteLater();
}

} // namespace Updates
