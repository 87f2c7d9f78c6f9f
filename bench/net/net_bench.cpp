// Session throughput on loopback: chat lines from a host to ten joined
// copies, a 20 MB file from one joined copy to another through the host,
// and relay pages of 100 messages.
#include "core/preferencekeys.h"
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "core/timers.h"
#include "core/xmlpreferences.h"
#include "net/cloudmodule.h"
#include "net/communications.h"
#include "net/tools/relayserver.h"
#include "platform/apppaths.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers each alert with its action button, so that a run with nobody at the screen goes on.
// BM_FileThroughHost sets it for its own length and takes it out again at the end.
class YesBackend : public NoUserPromptBackend
{
public:
    Button showAlert(const Alert &) override { return Button::Action; }
};

// Stands in for a chat window: it counts the messages its session hands over and, if asked, tells
// the benchmark of each one as it comes in.
class Counter : public SuperChatReceiver
{
public:
    Counter() { receivesMessages = {0, 1}; }
    void ReceiveMessage(const MessageClassPtr &) override
    {
        ++count;
        // Only the chat benchmark sets the callback, and only on the clients. Calling an empty
        // std::function would throw.
        if (reached)
            reached();
    }
    void LoadParticipantsList() override {}
    int count = 0;
    std::function<void()> reached;
};

// Finds a port whose next higher neighbour is free as well, by listening on both: if the system
// gives 50000, 50001 must be free too. Both servers close as they go out of scope, so the caller
// can then listen on the port returned.
quint16 freePortPair()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer first;
        QTcpServer second;
        if (first.listen(QHostAddress::LocalHost, 0) && second.listen(QHostAddress::LocalHost, quint16(first.serverPort() + 1)))
            return first.serverPort();
    }
    // Zero means that fifty attempts found no pair.
    return 0;
}

// Runs the event loop until done() holds, looking after every event batch.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    // An interval of zero fires on every pass of the event loop, so done() is called many times
    // and has to bear that.
    check.start(0);
    // The time limit belongs to the loop, so if done() holds earlier the pending shot goes away
    // with it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more, because the loop may have ended by the time limit; the caller gets false if
    // the condition still doesn't hold.
    return done();
}

// One participant with its session and window. The session keeps the window's address, so peers
// are held by unique_ptr: moving the pointer into a vector leaves the window where it is.
struct Peer {
    std::unique_ptr<Communications::Session> session = std::make_unique<Communications::Session>();
    Counter window;
};

std::unique_ptr<Peer> makePeer(const QString &name)
{
    auto peer = std::make_unique<Peer>();
    // Several sessions share this process, so work on one of them is done while a SessionScope for
    // it is alive. Keep this pairing when adding calls.
    Communications::SessionScope scope(peer->session.get());
    peer->session->RegisterWindow(&peer->window);
    peer->session->CreateOwnParticipant(name, name);
    return peer;
}

MessageClassPtr chatLine(Communications::Session &session, const QString &text)
{
    Communications::SessionScope scope(&session);
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(StyleRun(text));
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
    return message;
}

void BM_ChatLinesToTenClients(benchmark::State &state)
{
    const quint16 port = freePortPair();
    auto host = makePeer(QStringLiteral("Host"));
    {
        Communications::SessionScope scope(host->session.get());
        host->session->Listen(port, 10, false);
    }
    std::vector<std::unique_ptr<Peer>> clients;
    for (int i = 0; i < 10; ++i) {
        clients.push_back(makePeer(QStringLiteral("Client%1").arg(i)));
        Communications::SessionScope scope(clients.back()->session.get());
        clients.back()->session->Join(QStringLiteral("127.0.0.1"), port);
        // The host counts itself, so after client number i there must be i + 2 participants: 2
        // after the first and 11 after the last. Waiting here makes the clients join one by one.
        runUntil([&] { return host->session->participants.size() == size_t(i + 2); });
    }
    const int lines = int(state.range(0));
    std::vector<double> micros;
    micros.reserve(lines);
    int delivered = 0;
    for (auto _ : state) {
        for (int line = 0; line < lines; ++line) {
            int arrived = 0;
            QEventLoop loop;
            // The callbacks refer to this round's counter and loop, so they are set anew for each
            // line.
            for (auto &client : clients)
                client->window.reached = [&] {
                    if (++arrived == 10)
                        loop.quit();
                };
            QElapsedTimer timer;
            timer.start();
            host->session->SendMessage(chatLine(*host->session, QStringLiteral("line %1").arg(line)), true, nullptr, true);
            // Ends the wait after five seconds if a client never gets the line; the shortfall then
            // shows in the delivered counter.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            // If all ten copies came in during SendMessage, quit() was called before the loop ran
            // and has no effect on it. Entering it then would wait out the full five seconds.
            if (arrived < 10)
                loop.exec();
            micros.push_back(timer.nsecsElapsed() / 1000.0);
            delivered += arrived;
        }
    }
    std::sort(micros.begin(), micros.end());
    // The middle of the sorted times, for 1,000 lines the one at index 500. Unlike a mean it is
    // hardly moved by a few slow lines.
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["delivered"] = delivered;
    // One iteration of 1,000 lines to ten clients makes 10,000; a lower delivered count means that
    // lines were lost or late.
    state.counters["expected"] = double(lines) * 10 * state.iterations();
    for (auto &client : clients) {
        Communications::SessionScope scope(client->session.get());
        client->session->Disconnect();
    }
    Communications::SessionScope scope(host->session.get());
    host->session->Disconnect();
    // The condition never holds, so this simply runs events for 50 ms and lets the disconnects be
    // handled before the peers are destroyed.
    runUntil([] { return false; }, 50);
}
// One iteration already sends all the lines. Real time is used because much of the work is
// waiting, which CPU time would leave out.
BENCHMARK(BM_ChatLinesToTenClients)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileThroughHost(benchmark::State &state)
{
    Prompts::setBackend(std::make_shared<YesBackend>());
    const QString data = AppPaths::applicationFolder() + QStringLiteral("/VellomarData/");
    QDir().mkpath(data + QStringLiteral("Main_Data"));
    QDir().mkpath(data + QStringLiteral("User_Data"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    const qint64 size = state.range(0);
    const QString path = AppPaths::applicationFolder() + QStringLiteral("/big.bin");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 7919) >> 3);
        // The last block is cut to what remains: a size of 2.5 MB would be written as two full
        // blocks and a half one.
        for (qint64 written = 0; written < size; written += block.size())
            file.write(block.left(int(qMin<qint64>(block.size(), size - written))));
    }
    const quint16 port = freePortPair();
    auto host = makePeer(QStringLiteral("Host"));
    {
        Communications::SessionScope scope(host->session.get());
        host->session->Listen(port, 10, false);
    }
    auto ann = makePeer(QStringLiteral("Ann"));
    auto bob = makePeer(QStringLiteral("Bob"));
    for (Peer *peer : {ann.get(), bob.get()}) {
        Communications::SessionScope scope(peer->session.get());
        peer->session->Join(QStringLiteral("127.0.0.1"), port);
        // Waits for both ends: the peer must see another participant and the host must know the
        // peer, or the file could be sent before Bob can be reached.
        runUntil([&] { return peer->session->participants.size() >= 2 && host->session->GetParticipant(peer->session->Sender()); });
    }
    for (auto _ : state) {
        // The list of received files keeps its entries from one iteration to the next, so arrival
        // is told by growth and not by a fixed count.
        const qsizetype before = bob->session->receivedFiles.size();
        auto to = std::make_shared<VariantListClass>();
        to->Append(QStringLiteral("Bob"));
        {
            Communications::SessionScope scope(ann->session.get());
            ann->session->SendFileInfoMessage(FolderItem::fromPath(path), to, QStringLiteral("PlainFile"));
        }
        if (!runUntil([&] { return bob->session->receivedFiles.size() > before; }))
            state.SkipWithError("the file did not arrive");
    }
    // Lets the library report a rate: three iterations of 20 MB count as 60 MB.
    state.SetBytesProcessed(state.iterations() * size);
    for (Peer *peer : {ann.get(), bob.get(), host.get()}) {
        Communications::SessionScope scope(peer->session.get());
        peer->session->Disconnect();
    }
    runUntil([] { return false; }, 50);
    Prompts::setBackend(nullptr);
}
BENCHMARK(BM_FileThroughHost)->Arg(5 * 1024 * 1024)->Arg(20 * 1024 * 1024)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelayPages(benchmark::State &state)
{
    XMLPreferences::InitPrefFile(QStringLiteral("netbench.xml"));
    RelayServer relay;
    const quint16 relayPort = relay.Listen();
    // Points the cloud code at the relay above. It needs the port from Listen, and the preference
    // file has to be set up first.
    PreferenceKeys::CloudServer.set(QStringLiteral("http://127.0.0.1:%1/cloud/server.php").arg(relayPort), false);
    const qint32 room = relay.AddRoom(QStringLiteral("Bench"));
    const int count = int(state.range(0));
    {
        // This session only serves to write the messages, which go straight into the relay's room.
        // The block ends its scope before the host's begins, and none of this is timed.
        Communications::Session poster;
        Communications::SessionScope scope(&poster);
        poster.CreateOwnParticipant(QStringLiteral("Zed"), QStringLiteral("Zed"));
        for (int i = 0; i < count; ++i) {
            MessageClass message;
            auto styled = std::make_shared<StyledText>();
            styled->AppendStyleRun(StyleRun(QStringLiteral("message %1").arg(i)));
            message.CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
            relay.Post(room, CloudModuleClass::FormatString(CloudMessageText(message)));
        }
    }
    const quint16 port = freePortPair();
    auto host = makePeer(QStringLiteral("Host"));
    Communications::SessionScope scope(host->session.get());
    host->session->Listen(port, 10, false);
    for (auto _ : state) {
        // Starts from zero each time, so the delivered counter at the end tells of the last
        // iteration only.
        host->window.count = 0;
        CloudModuleClass &cloud = *host->session->cloud;
        cloud.Connect(room, -1);
        runUntil([&] {
            // The condition also drives the work: whenever no poll is under way and messages are
            // still missing, it starts the next one. Testing PollInFlight first keeps polls from
            // overlapping.
            if (!cloud.PollInFlight() && cloud.mLastMessageId < count)
                cloud.Poll();
            // Done when the last id has reached the number of messages posted, 1000 for the
            // smaller run, and no answer is outstanding, so that Disconnect doesn't cut into a
            // poll.
            return !cloud.PollInFlight() && cloud.mLastMessageId >= count;
        });
        cloud.Disconnect();
    }
    state.counters["delivered"] = host->window.count;
    host->session->Disconnect();
    runUntil([] { return false; }, 50);
}
BENCHMARK(BM_RelayPages)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// The two halves of a file's trip without sockets: writing its message and
// reading it back.
void BM_FileMessageWriteAndRead(benchmark::State &state)
{
    const QString path = AppPaths::applicationFolder() + QStringLiteral("/message.bin");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(int(state.range(0)), 'x'));
    }
    Communications::Session session;
    Communications::SessionScope scope(&session);
    session.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
    double writeMs = 0;
    double readMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        MessageClass message;
        message.CreateAs_File(FolderItem::fromPath(path), std::make_shared<VariantListClass>(), QStringLiteral("PlainFile"),
                              nullptr);
        // The writing half includes loading the file into the message as well as producing the
        // XML.
        const QByteArray xml = message.FileMessageXml();
        writeMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        MessageClass read;
        read.ReadFileMessage(xml);
        // Asking for the content keeps its extraction inside the reading time and stops the
        // compiler from dropping the result.
        benchmark::DoNotOptimize(read.File_FileString().size());
        readMs += timer.nsecsElapsed() / 1e6;
    }
    // Both sums run over all iterations, so they are divided to give the time for one file: 300 ms
    // over two iterations is shown as 150.
    state.counters["write_ms"] = writeMs / state.iterations();
    state.counters["read_ms"] = readMs / state.iterations();
}
BENCHMARK(BM_FileMessageWriteAndRead)->Arg(20 * 1024 * 1024)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
