/*
 * Runs an update check as a chain of requests over one shared socket and one shared window. A Get
 * function starts a transfer and the matching Receive or Error function carries on from its
 * result: the application record is compared with the running build, then the files database is
 * fetched, read in slices and handed to the window. The socket doubles as the busy mark, so a
 * check that fails or finds nothing newer has to release it before another can start. File
 * downloads go over the same socket and pass their results to the window's pane.
 */
#include "updates/updatesmodule.h"

#include "core/globalmodule.h"
#include "updates/filesdatabaseread.h"
#include "updates/slicedwork.h"
#include "updates/updatesite.h"
#include "updates/updateverify.h"
#include "updates/versiondatabases.h"

#include <QUrl>

namespace Updates {

namespace {

WindowFactory gWindowFactory;
std::shared_ptr<UpdateWindowHooks> gWindow;
// Non-null means the slot is taken; Version_CheckAppVersion_Get tests this before it sends a
// request.
SocketHolder gSocket;
// The files version database that arrived, being read.
std::unique_ptr<FilesDatabaseRead> gFilesRead;
std::unique_ptr<SlicedWork> gFilesReadRun;

// Declared early because the completion callback in Version_CheckFileDatabase_Receive names it
// before its definition.
void filesDatabaseRead();

// Makes the socket on first use and afterwards returns the same one until it is released, so a
// follow-up request reuses the slot it already holds.
UpdateHttpSocket &socket()
{
    if (!gSocket)
        gSocket.reset(new UpdateHttpSocket);
    return *gSocket;
}

// Databases are checked by signature, while the file downloads below fill in a size and a checksum
// instead.
UpdateHttpSocket::Expect signedDatabase()
{
    UpdateHttpSocket::Expect expect;
    expect.signedDatabase = true;
    return expect;
}

// Each path component travels percent-encoded.
QString encodedPath(const QString &path)
{
    // The path is split first because toPercentEncoding would also turn the slashes into %2F.
    // "Help Files/a b.txt" becomes "Help%20Files/a%20b.txt".
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/')))
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
    return parts.join(QLatin1Char('/'));
}

// Uses gWindow without a test, so callers check it first. It changes only the window; releasing
// the socket is left to the caller.
void showCheckError(const QString &title, int code, const QString &url)
{
    const QString detail = HTTPerrorCodeToString(code) + QStringLiteral(" (URL= ") + url + QStringLiteral(" )");
    gWindow->setTitle(title);
    gWindow->setExplanation(QStringLiteral("There was an error when attempting to contact the server to check for a new "
                                           "version.  Error Code: ")
                            + detail);
    gWindow->setButtonCaption(QStringLiteral("OK"));
    gWindow->setWheelVisible(false);
}

void showNoKey()
{
    // An open window is reused. When there is none and none can be made, there is nowhere to show
    // the message and nothing happens.
    if (!gWindow && !OpenUpdateWindow())
        return;
    if (gWindow->pane())
        return; // a window showing its file list keeps it
    gWindow->setTitle(QStringLiteral("Unable to check for a new version"));
    gWindow->setExplanation(QStringLiteral(
        "This copy of Vellomar Vado carries no key to check updates with, so nothing was downloaded."));
    gWindow->setButtonCaption(QStringLiteral("OK"));
    gWindow->setButtonVisible(true);
    gWindow->setButtonEnabled(true);
    gWindow->setWheelVisible(false);
}

void openCheckingWindow()
{
    OpenUpdateWindow();
    gWindow->setTitle(QStringLiteral("Checking for a new version"));
    gWindow->setExplanation(QStringLiteral("Contacting server..."));
    gWindow->setButtonCaption(QStringLiteral("Cancel"));
    gWindow->setButtonVisible(true);
    gWindow->setWheelVisible(true);
}

// Gives the pane, or null after logging whether the window or its pane was absent. The routine
// name goes into the log text, so it should be that of the calling handler.
UpdatePaneHooks *paneOrReport(const QString &routine)
{
    if (!gWindow) {
        GlobalModule::xERROR(QStringLiteral("Updates.") + routine + QStringLiteral(" : myUpdateWindow was Nil!"));
        return nullptr;
    }
    UpdatePaneHooks *pane = gWindow->pane();
    if (!pane)
        GlobalModule::xERROR(QStringLiteral("Updates.") + routine
                             + QStringLiteral(" : myUpdateWindow.myUpdateContainer was Nil!"));
    return pane;
}

} // namespace

void setWindowFactory(WindowFactory make)
{
    gWindowFactory = std::move(make);
}

std::shared_ptr<UpdateWindowHooks> myUpdateWindow()
{
    return gWindow;
}

UpdateHttpSocket *myUpdateSocket()
{
    // Null while the slot is free. Unlike socket(), this never creates a client, so asking does
    // not take the slot.
    return gSocket.get();
}

void ReleaseSocket()
{
    gSocket.reset();
}

void ClearState()
{
    // The run goes before the reader, because its step callback dereferences gFilesRead and must
    // not be called once that is null.
    gFilesReadRun.reset();
    gFilesRead.reset();
    gSocket.reset();
    gWindow.reset();
}

std::shared_ptr<UpdateWindowHooks> OpenUpdateWindow(Opening opening)
{
    // Replaces the stored window even when one is open, so code that wants to keep the current one
    // tests gWindow first. Without a factory the stored window becomes null.
    gWindow = gWindowFactory ? gWindowFactory(opening) : nullptr;
    return gWindow;
}

void Version_CheckAppVersion_Get(int caller)
{
    const bool beta = UseBetaNames();
    const QString fileName = DatabaseFileName(QStringLiteral("AppVersionDatabase"), beta);
    const QString address = kWebURL_AppVersion() + fileName;
    if (caller < 0 || caller > 2) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_CheckAppVersion_Get : Unknown Caller!"));
        return;
    }
    // With an empty key no signature can verify, so a downloaded database could not be used and
    // the request is not made.
    if (PublicKey().isEmpty()) {
        // The automatic check says nothing when it cannot check; the user who
        // asked is told in the update window.
        if (caller != 1)
            showNoKey();
        return;
    }
    // The automatic check opens no window at this point. The other two reuse an open window and
    // only set its forced flag; a newly made one also learns whether beta names are in use.
    if (caller != 1) {
        if (!gWindow) {
            openCheckingWindow();
            if (gWindow)
                gWindow->setBetaVersion(beta);
        }
        if (gWindow)
            gWindow->setForcedUpdate(caller == 2);
    }
    // While a transfer holds the slot, asking again can still update the window above but sends no
    // second request.
    if (!gSocket)
        socket().GetFile(fileName, address, caller, signedDatabase());
}

void Version_CheckAppVersion_Receive(int caller, const FolderItemPtr &file)
{
    const AppVersionDataPtr record = ReadAppVersionDataXML(file);
    if (!record) {
        // An offer that cannot be read ends the check and frees the slot.
        if (caller == 1)
            ReleaseSocket();
        else
            Version_CheckAppVersion_Error(2, gSocket ? gSocket->myURL : QString());
        return;
    }
    // One higher number is enough: build 1141 against 1140 is newer, and so is files version 12
    // against a local 11, while equal numbers are not. The local database is read from disk only
    // when the build number has not already decided it.
    const bool newer = record->myAppVersion > kAppBuild || myFilesVersion() < record->myFilesVersion;
    if (caller < 0 || caller > 2) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_CheckAppVersion_Receive: Unknown Caller!"));
        return;
    }
    // A forced check goes on to the files database even when both versions are equal.
    if (newer || caller == 2) {
        if (!gWindow) {
            // Only the check at start comes here without a window.
            OpenUpdateWindow(caller == 1 ? Opening::Unasked : Opening::Asked);
            if (gWindow) {
                gWindow->setButtonCaption(QStringLiteral("Cancel"));
                gWindow->setButtonVisible(true);
                gWindow->setWheelVisible(true);
            }
        }
        if (gWindow) {
            gWindow->setTitle(QStringLiteral("A newer version has been found!"));
            gWindow->setExplanation(QStringLiteral(
                "Downloading the file update database to determine what files have been updated."));
            gWindow->setDownloadedAppVersionData(record);
        }
        // The socket is kept for the next request, so no other check can start between the two.
        Version_CheckFileDatabase_Get();
        return;
    }
    if (gWindow) {
        gWindow->setTitle(QStringLiteral("Your copy of Vellomar Vado is currently up-to-date!"));
        gWindow->setExplanation(QStringLiteral(
            "You currently have the latest version of Vellomar Vado.  No other data files have been updated."));
        gWindow->setButtonCaption(QStringLiteral("OK"));
        gWindow->setWheelVisible(false);
    }
    // The check ends here with nothing to fetch, so the slot is freed for a later one.
    ReleaseSocket();
}

void Version_CheckAppVersion_Error(int code, const QString &url)
{
    // Without a window, as after an automatic check that opened none, the failure shows nothing;
    // the slot is freed in both cases.
    if (gWindow)
        showCheckError(QStringLiteral("Server Error!"), code, url);
    ReleaseSocket();
}

void Version_CheckFileDatabase_Get()
{
    const QString fileName = DatabaseFileName(QStringLiteral("FilesVersionDatabase"), UseBetaNames());
    socket().GetFile(fileName, kWebURL_AppVersion() + fileName, 4, signedDatabase());
}

void Version_CheckFileDatabase_Receive(const FolderItemPtr &file)
{
    // A database of many items is read in slices; the slot stays taken meanwhile.
    gFilesRead = std::make_unique<FilesDatabaseRead>(file);
    // The callbacks reach the reader through gFilesRead and do not own it, so it must stay in
    // place until the last step. filesDatabaseRead then collects the result.
    gFilesReadRun = std::make_unique<SlicedWork>([] { return gFilesRead->step(); }, [] { filesDatabaseRead(); });
    gFilesReadRun->start();
}

namespace {

void filesDatabaseRead()
{
    // The record is fetched before the reader is destroyed and lives on through its shared
    // pointer. gFilesReadRun is left alone, because this function is called from that object's own
    // completion callback.
    const FilesVersionDataPtr record = gFilesRead->record();
    gFilesRead.reset();
    if (!record) {
        // A database that gave no record is reported with code 2, the same text as a failed
        // verification. The address comes from the socket, if it still exists.
        Version_CheckFileDatabase_Error(2, gSocket ? gSocket->myURL : QString());
        return;
    }
    if (!gWindow) {
        GlobalModule::xERROR(QStringLiteral("Updates.Version_CheckFileDatabase_Receive : myUpdateWindow = nil!"));
        ReleaseSocket();
        return;
    }
    // This path leaves the slot taken; only the two failure paths above free it.
    gWindow->NewVersionDetected_SetupContainer(record);
}

} // namespace

void Version_CheckFileDatabase_Error(int code, const QString &url)
{
    if (gWindow)
        showCheckError(QStringLiteral("While attempting to download the Files Database: Server Error!"), code, url);
    ReleaseSocket();
}

// The path is relative to the data area on the site: without beta names, "Main_Data/a b.xml" is
// asked for as the base address followed by "data_files/Main_Data/a%20b.xml".
void Version_DownloadFile_Get(const QString &fileName, const QString &path, qint64 size, const QString &sha256)
{
    const QString area = UseBetaNames() ? QStringLiteral("data_files_beta") : QStringLiteral("data_files");
    UpdateHttpSocket::Expect expect;
    expect.size = size;
    expect.sha256 = sha256;
    socket().GetFile(fileName, kWebURL_AppVersion() + area + QLatin1Char('/') + encodedPath(path), 3, expect);
}

// The address is complete and used as given, without the base address or any encoding. It shares
// caller code 3 with the data files.
void Version_DownloadFile_GetApp(const QString &fileName, const QString &url, qint64 size, const QString &sha256)
{
    UpdateHttpSocket::Expect expect;
    expect.size = size;
    expect.sha256 = sha256;
    socket().GetFile(fileName, url, 3, expect);
}

void Version_DownloadFile_Receive(const FolderItemPtr &file)
{
    if (UpdatePaneHooks *pane = paneOrReport(QStringLiteral("Version_DownloadFile_Receive")))
        pane->Download_Receive(file);
}

void Version_DownloadFile_Error(int code, const QString &url)
{
    // With a pane, what follows the error is left to it. Without one the slot is freed here, or it
    // would stay taken and block the next check.
    if (UpdatePaneHooks *pane = paneOrReport(QStringLiteral("Version_DownloadFile_Error")))
        pane->Download_Error(code, url);
    else
        ReleaseSocket();
}

void Version_DownloadFile_Progress(qint64 bytesReceived, qint64 totalBytes)
{
    if (UpdatePaneHooks *pane = paneOrReport(QStringLiteral("Version_DownloadFile_Progress")))
        pane->Download_Progress(bytesReceived, totalBytes);
}

// Takes the updater's own codes (1 and 2), a socket error and an HTTP status in one number range.
// A code without a text keeps its number, so 500 gives "Unknown network error! (Code: 500)".
QString HTTPerrorCodeToString(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Unable to create temporary download file!");
    case 2:
        return QStringLiteral("The downloaded file failed verification and was not used!");
    case 103:
        return QStringLiteral("Name Resolution Error... Unable to connected to the Internet!");
    case 404:
        return QStringLiteral("URL Not found!  The file is missing on the server. Please relay this information to the "
                              "developer!");
    default:
        return QStringLiteral("Unknown network error! (Code: ") + QString::number(code) + QLatin1Char(')');
    }
}

} // namespace Updates
