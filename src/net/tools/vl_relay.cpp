// vl_relay: a cloud relay on this machine, for trying the cloud connection
// by hand (see README) and for tests.
//
//   vl_relay [--port N] [--room NAME]... [--mode normal|fail|stall|httperror]
//
// It prints "LISTENING port". Commands on stdin: "mode MODE", "room NAME",
// "quit".
#include "net/tools/relayserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

RelayServer::Mode modeNamed(const QString &name)
{
    if (name == u"fail")
        return RelayServer::Mode::Fail;
    if (name == u"stall")
        return RelayServer::Mode::Stall;
    if (name == u"httperror")
        return RelayServer::Mode::HttpError;
    return RelayServer::Mode::Normal;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: any)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("room"), QStringLiteral("A room to start with."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("normal, fail, stall or httperror."),
                      QStringLiteral("mode"), QStringLiteral("normal")});
    parser.process(app);

    RelayServer relay;
    for (const QString &room : parser.values(QStringLiteral("room")))
        relay.AddRoom(room);
    relay.SetMode(modeNamed(parser.value(QStringLiteral("mode"))));
    const quint16 port = relay.Listen(quint16(parser.value(QStringLiteral("port")).toUInt()));
    if (port == 0) {
        std::fputs("could not listen\n", stderr);
        return 1;
    }
    std::printf("LISTENING %u\n", unsigned(port));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[1024];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        // Commands are typed by hand, one a read.
        const QString line = QString::fromUtf8(buffer, n).trimmed();
        if (line.startsWith(QStringLiteral("mode ")))
            relay.SetMode(modeNamed(line.mid(5).trimmed()));
        else if (line.startsWith(QStringLiteral("room ")))
            relay.AddRoom(line.mid(5).trimmed());
        else if (line.trimmed() == u"quit")
            QCoreApplication::quit();
    });
    return app.exec();
}
