// Two vl_netpeer processes: join, public and private chat, a roll, a file
// offered, accepted and moved byte for byte (and none of it to a stranger
// on the file port), game-master promotion, a forced
// roll by the game master (and one from the player refused), leaving.
#include "netfixture.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// One child process with its own application and settings folders, so that two peers on one
// machine do not share files. Its output is collected from start to end and never cleared.
class Peer
{
public:
    Peer(const QString &home, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLOMAR_APP_DIR"), home + QStringLiteral("/app"));
        environment.insert(QStringLiteral("VELLOMAR_PREFS_DIR"), home + QStringLiteral("/prefs"));
        process.setProcessEnvironment(environment);
        // Connected before the start, so that no early output is missed.
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { output += QString::fromUtf8(process.readAllStandardOutput()); });
        process.start(QStringLiteral(VL_NETPEER_PATH), arguments);
    }
    ~Peer()
    {
        // A failed assertion leaves the test early; without this the child would go on running and
        // hold its ports.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    void Command(const QString &line) { process.write((line + QStringLiteral("\n")).toUtf8()); }
    // Searches everything printed so far, so a line that came before the call counts as well. A
    // text expected twice needs a count instead.
    bool Expect(const QString &text, int timeoutMs = 8000)
    {
        return WaitFor([&] { return output.contains(text); }, timeoutMs);
    }

    QProcess process;
    QString output;
};

} // namespace

TEST(NetPeer, TwoProcessesPlayASessionThroughOneHost)
{
    // Declared before the peers and so destroyed after them: the processes are gone before their
    // folders are removed.
    QTemporaryDir ann;
    QTemporaryDir bob;
    const quint16 port = FreePortPair();
    Peer host(ann.path(), {QStringLiteral("--name"), QStringLiteral("Ann"), QStringLiteral("--host"),
                           QStringLiteral("--port"), QString::number(port)});
    // The joiner may start only once the host is listening.
    ASSERT_TRUE(host.Expect(QStringLiteral("READY"))) << host.output.toStdString();
    // A stranger on the file port, from the joiner's address, before it joins.
    RawPeer stray(port + 1);
    Peer joiner(bob.path(), {QStringLiteral("--name"), QStringLiteral("Bob"), QStringLiteral("--join"),
                             QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(joiner.Expect(QStringLiteral("JOINED"))) << joiner.output.toStdString();

    host.Command(QStringLiteral("say hello all"));
    host.Command(QStringLiteral("tell Bob psst"));
    joiner.Command(QStringLiteral("say hi from bob"));
    EXPECT_TRUE(joiner.Expect(QStringLiteral("RECV 0 Ann hello all")));
    EXPECT_TRUE(joiner.Expect(QStringLiteral("RECV 0 Ann (private) psst")));
    EXPECT_TRUE(host.Expect(QStringLiteral("RECV 0 Bob hi from bob")));

    host.Command(QStringLiteral("roll 3d6"));
    EXPECT_TRUE(joiner.Expect(QStringLiteral("RECV 1 Ann 3d6(")));

    // 307200 bytes from a fixed seed, the same on every run and spread over all values from 0 to
    // 255, so a change made to text or line ends would show.
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (char &c : bytes)
        c = char(random.bounded(256));
    const QString source = ann.path() + QStringLiteral("/map.bin");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the offer, so that the other process finds the whole file on disk.
    file.close();
    host.Command(QStringLiteral("offer ") + source + QStringLiteral(" Bob"));
    const QString stored = bob.path() + QStringLiteral("/app/Received Files/map.bin");
    ASSERT_TRUE(joiner.Expect(QStringLiteral("FILE ") + stored)) << joiner.output.toStdString();
    QFile received(stored);
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_EQ(received.readAll(), bytes);
    // Checked after the transfer is complete; the waits above also handled the events of this
    // socket.
    EXPECT_EQ(stray.BytesReceived(), 0);

    // Ann must be game master before she can force a roll. Bob is not promoted, so his own copy
    // refuses his attempt with a console line.
    host.Command(QStringLiteral("promote Ann"));
    EXPECT_TRUE(joiner.Expect(QStringLiteral("RECV 20 Ann Ann was promoted to Game Master by Ann")));
    joiner.Command(QStringLiteral("force Ann 1d6"));
    EXPECT_TRUE(joiner.Expect(QStringLiteral("CONSOLE You must be a Game Master in order to force others to make rolls.")));
    host.Command(QStringLiteral("force Bob 1d20"));
    EXPECT_TRUE(host.Expect(QStringLiteral("RECV 17 Bob [Ann FORCED Bob TO ROLL] 1d20(")));
    // A roll that is only a sound shows no text, and is answered all the same.
    host.Command(QStringLiteral("force Bob #DiceRoll_d20.wav#"));
    EXPECT_TRUE(host.Expect(QStringLiteral("RECV 17 Bob [Ann FORCED Bob TO ROLL]  \n")));
    // Exactly the two forced rolls were answered: an answer sent twice would raise the count.
    EXPECT_EQ(host.output.count(QStringLiteral("RECV 17 ")), 2);
    EXPECT_FALSE(joiner.output.contains(QStringLiteral("[Bob FORCED Ann")));

    joiner.Command(QStringLiteral("leave"));
    // Reads as type 4, the sender Bob and the name in the record, Bob again.
    EXPECT_TRUE(host.Expect(QStringLiteral("RECV 4 Bob Bob")));
    EXPECT_TRUE(joiner.Expect(QStringLiteral("LEFT")));
    host.Command(QStringLiteral("quit"));
    joiner.Command(QStringLiteral("quit"));
    EXPECT_TRUE(host.process.waitForFinished(5000));
}
