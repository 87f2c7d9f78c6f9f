/*
 * Each request goes through handleRequest, which notes the path, asks faultFor which fault
 * applies, and answers with that fault or with the file's bytes. Answers that stay open after it
 * returns keep their responder in mStalled, and those that go on sending are driven by the event
 * loop through the socket's signals or a timer. Publish works on the disk alone and writes the
 * databases that later requests read. Listen has to come before Publish when an archive is
 * offered, because the archive's address in the database holds the bound port.
 */
#include "updates/tools/updatesiteserver.h"

#include "platform/folderitem.h"
#include "updates/appversiondataclass.h"
#include "updates/filesversiondataclass.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <sodium.h>

namespace {

// Decodes before it cleans, so that an escaped dot or slash is folded like a plain one:
// "/a/%2E/b//c" becomes "/a/b/c".
QString cleanPath(const QString &urlPath)
{
    return QDir::cleanPath(QUrl::fromPercentEncoding(urlPath.toUtf8()));
}

} // namespace

// The records name each file by its path below the site, which only an
// absolute root gives (a relative one would name the working folder too).
UpdateSiteServer::UpdateSiteServer(const QString &root) : mRoot(QDir(root).absolutePath()) {}

UpdateSiteServer::~UpdateSiteServer() = default;

// Port 0 lets the system pick a free port; mPort keeps the one really bound, or 0 when listening
// failed, which callers test for.
quint16 UpdateSiteServer::Listen(quint16 port)
{
    mPort = listen(QHostAddress::LocalHost, port);
    return mPort;
}

QString UpdateSiteServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/apps/veroze/versions/").arg(mPort);
}

QString UpdateSiteServer::VersionsFolder() const
{
    return QDir(mRoot).filePath(QStringLiteral("apps/veroze/versions"));
}

void UpdateSiteServer::SetFault(const QString &suffix, Fault fault)
{
    mFaults.emplace_back(suffix, fault);
}

// The last matching entry wins, so a general fault is set first and its exceptions after it. With
// "" as Stall and then ".sig" as NotFound, "x.xml" stalls and "x.xml.sig" gets a 404; set the
// other way round, both stall. A later entry of None exempts its suffix.
UpdateSiteServer::Fault UpdateSiteServer::faultFor(const QString &path) const
{
    Fault found = Fault::None;
    for (const auto &[suffix, fault] : mFaults)
        if (suffix.isEmpty() || path.endsWith(suffix))
            found = fault;
    return found;
}

bool UpdateSiteServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = cleanPath(request.url().path());
    // Noted before any fault is applied, so requests also lists those that stall or fail.
    requests.append(path);
    QHttpServerResponder responder = makeResponder(request, socket);
    // The leading slash must go: QDir::filePath returns an absolute path unchanged, which would
    // leave mRoot out.
    const QString file = QDir(mRoot).filePath(path.mid(1));
    const Fault fault = faultFor(path);
    QFile source(file);
    // A path with ".." anywhere in it, even inside a file name, counts as not there, and so does a
    // folder; both end in the 404 below.
    const bool inside = !path.contains(QLatin1String("..")) && QFileInfo(file).isFile();
    if (fault == Fault::Stall) {
        // Nothing is written and the responder is kept, so the client waits until it gives up
        // itself.
        mStalled.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        return true;
    }
    if (fault == Fault::EndlessFailure) {
        mStalled.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        streamEndlessFailure(*mStalled.back(), socket);
        return true;
    }
    if (fault == Fault::Redirect) {
        responder.write({{"Location", "http://127.0.0.1:1/elsewhere"}}, QHttpServerResponder::StatusCode::Found);
        return true;
    }
    if (fault == Fault::ServerError) {
        responder.write(QByteArrayLiteral("<html>Internal error</html>"), "text/html",
                        QHttpServerResponder::StatusCode::InternalServerError);
        return true;
    }
    if (fault == Fault::NotFound || !inside || !source.open(QIODevice::ReadOnly)) {
        responder.write(QByteArrayLiteral("<html>Not found</html>"), "text/html",
                        QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    QByteArray body = source.readAll();
    // Changes the middle byte and keeps the length, so a size check still passes and only a hash
    // or signature shows the damage. Of 10 bytes, the one at index 5 changes; an empty file has
    // none to change and is served as it is.
    if (fault == Fault::Corrupt && !body.isEmpty())
        body[body.size() / 2] = char(body.at(body.size() / 2) ^ 0x55);
    // Announces the whole size but sends the first half, rounded down, and closes: a 5-byte file
    // promises 5 bytes and delivers 2. disconnectFromHost lets bytes already queued go out first.
    if (fault == Fault::Truncate) {
        responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        responder.writeHeader("Content-Type", "application/octet-stream");
        responder.writeHeader("Content-Length", QByteArray::number(body.size()));
        responder.writeBody(body.left(body.size() / 2));
        socket->disconnectFromHost();
        return true;
    }
    if (fault == Fault::Trickle) {
        mStalled.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
        trickle(*mStalled.back(), socket, body);
        return true;
    }
    responder.write(body, "application/octet-stream");
    return true;
}

void UpdateSiteServer::streamEndlessFailure(QHttpServerResponder &responder, QTcpSocket *socket)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode::InternalServerError);
    responder.writeHeader("Content-Type", "text/html");
    responder.writeHeader("Connection", "close");
    // Without a length the body runs until the connection closes.
    const QByteArray chunk(64 * 1024, 'e');
    responder.writeBody(chunk);
    streamedBytes += chunk.size();
    // The feed below can be called after the socket is gone; the guard then reads as null.
    const QPointer<QTcpSocket> guard(socket);
    auto feed = [this, guard, chunk] {
        if (!guard)
            return;
        // Tops the queue up to 256 KiB at most and leaves the rest to the next bytesWritten, so a
        // slow client does not make the whole stream pile up in memory. streamedBytes runs on
        // across answers, so streamLimit bounds their sum, not each one.
        while (guard->bytesToWrite() < 4 * chunk.size() && streamedBytes < streamLimit) {
            guard->write(chunk);
            streamedBytes += chunk.size();
        }
        if (streamedBytes >= streamLimit)
            guard->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    // Reaching the limit also ends in disconnected; a total still below it means that the client
    // closed first.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (streamedBytes < streamLimit)
            ++hungUpStreams;
    });
    feed();
}

void UpdateSiteServer::trickle(QHttpServerResponder &responder, QTcpSocket *socket, const QByteArray &body)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
    responder.writeHeader("Content-Type", "application/octet-stream");
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // With a length of 0 the answer is already complete, and there is no first byte to send.
    if (body.isEmpty()) {
        responder.writeBody(QByteArray());
        return;
    }
    responder.writeBody(body.left(1));
    auto *timer = new QTimer(socket); // goes with the connection
    // Shared, so that the count outlives this call and lasts from tick to tick. It starts at 1 for
    // the byte sent above: a 3-byte body sends its other two on the first two ticks, and the third
    // tick stops the timer.
    auto sent = std::make_shared<qsizetype>(1);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (*sent >= body.size()) {
            timer->stop();
            return;
        }
        socket->write(body.mid(*sent, 1));
        ++*sent;
    });
    timer->start(trickleIntervalMs);
}

void UpdateSiteServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// Surrounding white space, such as a final newline in a key file, is dropped. Any other length
// than a full secret key gives an empty array, which Publish takes as "do not sign".
QByteArray UpdateSiteServer::SecretKeyFromHex(const QString &hex)
{
    const QByteArray raw = QByteArray::fromHex(hex.trimmed().toLatin1());
    return raw.size() == crypto_sign_SECRETKEYBYTES ? raw : QByteArray();
}

// Signs the bytes as they lie on the disk, so the file must be in its final form; any later change
// needs a new signature. sodium_init may be called repeatedly: it returns 1 when already set up,
// and only a negative result is a failure.
bool UpdateSiteServer::SignFile(const QString &path, const QByteArray &secretKey)
{
    QFile file(path);
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES || !file.open(QIODevice::ReadOnly) || sodium_init() < 0)
        return false;
    const QByteArray data = file.readAll();
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    QFile out(path + QStringLiteral(".sig"));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(signature) == signature.size();
}

// Returns false as soon as a database cannot be written or signed. The app record and the files
// database carry the same files version, taken from the publication.
bool UpdateSiteServer::Publish(const Publication &publication)
{
    const QDir versions(VersionsFolder());
    const QString area = publication.beta ? QStringLiteral("data_files_beta") : QStringLiteral("data_files");
    const QString dataRoot = versions.filePath(area);
    auto files = std::make_shared<FilesVersionDataClass>();
    files->myFilesVersion = publication.filesVersion;
    QStringList paths;
    QDirIterator it(dataRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(dataRoot).relativeFilePath(it.next()));
    // The folder walk has no fixed order; sorting lists the same files in the same order on each
    // run.
    paths.sort();
    for (const QString &relative : paths) {
        const FolderItemPtr file = FolderItem::fromPath(QDir(dataRoot).filePath(relative));
        auto item = std::make_shared<UpdateItemClass>();
        item->FolderItem_To_UpdateItemClass(file, false, FolderItem::fromPath(dataRoot));
        // Records separate folders with colons: "VellomarData/Main_Data/a.txt" is stored as
        // "VellomarData:Main_Data:a.txt", both as source and as target.
        const QString colon = QString(relative).replace(QLatin1Char('/'), QLatin1Char(':'));
        item->setPath_From(colon);
        item->setPath_Target(colon);
        item->myFolderItem.reset();
        item->DataSourceType = QStringLiteral("URL");
        item->SHA256 = Updates::Sha256Hex(file->ReadAllBytes().value_or(QByteArray()));
        files->myFilesList->Append(Variant(item));
    }
    auto app = std::make_shared<AppVersionDataClass>();
    app->myAppVersion = publication.appVersion;
    app->myFilesVersion = publication.filesVersion;
    app->myVersionMessage = QStringLiteral("Published by vl_updatesite.");
    if (!publication.archiveName.isEmpty()) {
        const FolderItemPtr archive = FolderItem::fromPath(versions.filePath(publication.archiveName));
        app->myMacURL = BaseUrl() + publication.archiveName;
        app->myMacFileSize = qint32(archive->Length());
        app->myMacSHA256 = Updates::Sha256Hex(archive->ReadAllBytes().value_or(QByteArray()));
    }
    const QString suffix = publication.beta ? QStringLiteral("_beta.xml") : QStringLiteral(".xml");
    const QString appPath = versions.filePath(QStringLiteral("AppVersionDatabase") + suffix);
    const QString filesPath = versions.filePath(QStringLiteral("FilesVersionDatabase") + suffix);
    QDir().mkpath(versions.absolutePath());
    bool ok = Updates::WriteAppVersionDataXML(app, FolderItem::fromPath(appPath))
        && Updates::WriteFilesVersionDataXML(files, FolderItem::fromPath(filesPath));
    // Signing comes last because it reads back the finished databases.
    if (ok && !publication.secretKey.isEmpty())
        ok = SignFile(appPath, publication.secretKey) && SignFile(filesPath, publication.secretKey);
    return ok;
}
