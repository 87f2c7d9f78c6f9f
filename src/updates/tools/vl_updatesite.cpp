// Serves an update site on the loopback address until stopped:
//   vl_updatesite --root FOLDER [--port N] [--publish --key SECRET.key
//                 [--app-version N] [--files-version N] [--archive NAME.zip]]
// FOLDER/apps/veroze/versions/data_files/VellomarData holds the data files; --publish
// writes and signs the two databases first. --fault SUFFIX=KIND (redirect,
// notfound, error, stall, truncate, corrupt, endless: a 500 whose body never
// ends, trickle: a byte every 20 s) makes requests ending in SUFFIX fail.
#include "updates/tools/updatesiteserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

// Listens first, publishes next and sets the faults last, then hands over to the event loop.
// Publishing needs the bound port for the archive's address, and requests are answered only once
// exec runs, so a client cannot be served a half-written database. Exit code 2 means that --root
// is missing, 1 that listening or publishing failed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("root"), QStringLiteral("Folder served as the site."), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port (0: any free one)."), QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("publish"), QStringLiteral("Write and sign the databases first.")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("File holding the secret key in hex."), QStringLiteral("file")});
    // This default and the next repeat those of Publication; the parsed values replace the
    // structure's own, so a change there alone has no effect here.
    parser.addOption({QStringLiteral("app-version"), QStringLiteral("Build offered."), QStringLiteral("n"), QStringLiteral("1140")});
    parser.addOption({QStringLiteral("files-version"), QStringLiteral("Files version offered."), QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("archive"), QStringLiteral("Application archive below the versions folder."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("fault"), QStringLiteral("SUFFIX=KIND"), QStringLiteral("fault")});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);
    if (!parser.isSet(QStringLiteral("root")))
        parser.showHelp(2);

    UpdateSiteServer server(parser.value(QStringLiteral("root")));
    // Text that is not a number reads as 0 and so also picks a free port.
    if (!server.Listen(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "vl_updatesite: cannot listen\n");
        return 1;
    }
    if (parser.isSet(QStringLiteral("publish"))) {
        QFile keyFile(parser.value(QStringLiteral("key")));
        UpdateSiteServer::Publication publication;
        if (keyFile.open(QIODevice::ReadOnly))
            publication.secretKey = UpdateSiteServer::SecretKeyFromHex(QString::fromLatin1(keyFile.readAll()));
        publication.appVersion = parser.value(QStringLiteral("app-version")).toInt();
        publication.filesVersion = parser.value(QStringLiteral("files-version")).toInt();
        publication.archiveName = parser.value(QStringLiteral("archive"));
        // Unlike Publish, the tool insists on a key: a missing or unreadable key file, or one of
        // the wrong length, leaves it empty and ends here.
        if (publication.secretKey.isEmpty() || !server.Publish(publication)) {
            std::fprintf(stderr, "vl_updatesite: could not publish (is the key file right?)\n");
            return 1;
        }
    }
    const QHash<QString, UpdateSiteServer::Fault> kinds = {
        {QStringLiteral("redirect"), UpdateSiteServer::Fault::Redirect}, {QStringLiteral("notfound"), UpdateSiteServer::Fault::NotFound},
        {QStringLiteral("error"), UpdateSiteServer::Fault::ServerError}, {QStringLiteral("stall"), UpdateSiteServer::Fault::Stall},
        {QStringLiteral("truncate"), UpdateSiteServer::Fault::Truncate}, {QStringLiteral("corrupt"), UpdateSiteServer::Fault::Corrupt},
        {QStringLiteral("endless"), UpdateSiteServer::Fault::EndlessFailure}, {QStringLiteral("trickle"), UpdateSiteServer::Fault::Trickle}};
    // Splits at the first "=": ".sig=notfound" fails the signatures, and "=stall" has an empty
    // suffix and stalls every request. An unknown kind gives Fault::None. The order on the command
    // line counts, since the last match wins.
    for (const QString &fault : parser.values(QStringLiteral("fault")))
        server.SetFault(fault.section(QLatin1Char('='), 0, 0), kinds.value(fault.section(QLatin1Char('='), 1)));
    std::printf("VELLOMAR_UPDATE_URL=%s\n", qPrintable(server.BaseUrl()));
    // Output to a pipe is buffered and exec does not return while serving, so without the flush a
    // script waiting for the address would not see it.
    std::fflush(stdout);
    return app.exec();
}
