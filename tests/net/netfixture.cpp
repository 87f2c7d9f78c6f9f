/*
 * Runs several copies of the program inside one test process, each with its own session that is
 * made current through a SessionScope while calls are made on it. The host has to be created
 * before any joiner, because a joiner waits on the first entry of the copies, and the copies stay
 * owned there until their sessions are ended. Beside them a raw peer writes frames built in a
 * throwaway session and keeps the bytes it receives, splitting them into messages when asked.
 * Waiting runs the event loop, since both ends of these connections live in this process.
 */
#include "netfixture.h"

#include "core/prompts.h"
#include "model/variantsconvert.h"
#include "net/filesockets.h"
#include "platform/apppaths.h"
#include "storage/datafolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

bool ConsoleHas(const QString &text)
{
    for (const QString &line : Prompts::ConsoleMessages())
        if (line.contains(text))
            return true;
    return false;
}

// A connection without a participant is passed over, so the result is null until the joiner's
// connection has been paired. The pointer stays the server's.
FileClientSocketClass *PairedFileConnection(const Copy &host, const QString &name)
{
    for (FileClientSocketClass *file : host.session->fileServer->ActiveConnections())
        if (file->participant && file->participant->MatchesName(name))
            return file;
    return nullptr;
}

QStringList RecordingWindow::Lines() const
{
    QStringList lines;
    for (const MessageClassPtr &message : received) {
        // Stays empty for other types and for a missing payload, so such a line ends in its second
        // colon. A chat line "hi" from Ann gives "0:Ann:hi".
        QString text;
        if (message->MessageType() == 0 && message->SendText_Text())
            text = message->SendText_Text()->Text();
        else if (message->MessageType() == 20)
            text = message->SystemMessage_Text();
        else if (message->MessageType() == 5 && message->Message().as<StyledText>())
            text = message->Message().as<StyledText>()->Text();
        else if (message->MessageType() == 4 && message->ParticipantPayload())
            text = message->ParticipantPayload()->GetName(false);
        lines << QString::number(message->MessageType()) + u':' + message->Sender() + u':' + text;
    }
    return lines;
}

VariantListPtr NameList(const QStringList &names)
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(names);
    return list;
}

quint16 FreePortPair()
{
    // Below the system's range for outgoing connections, which would
    // otherwise take a pair's port between this check and the listening,
    // in this process or in another test run at the same time.
    constexpr int kLowest = 20000;
    constexpr int kPairs = 6000;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Starts are even, from 20000 to 31998, so two different pairs never share a port.
        const auto port = quint16(kLowest + 2 * QRandomGenerator::global()->bounded(kPairs));
        QTcpServer first;
        QTcpServer second;
        // Both listeners are held at once to prove the pair. They close on leaving the loop body,
        // so the ports are free for the caller but not reserved.
        if (first.listen(QHostAddress::Any, port) && second.listen(QHostAddress::Any, quint16(port + 1)))
            return port;
    }
    // Zero means that 200 attempts found no pair; SetUp stops the test on it.
    return 0;
}

// Returns false when the time runs out. With a condition that never holds it serves as a pause in
// which events are still handled.
bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor([&] { return done(); }, timeoutMs);
}

void NetTest::SetUp()
{
    prompts = ScriptedPromptBackend::install();
    Prompts::ConsoleMessages().clear();
    port = FreePortPair();
    ASSERT_NE(port, 0);
}

void NetTest::EndSessions()
{
    for (auto &copy : copies) {
        Communications::SessionScope scope(copy->session.get());
        // The session holds a pointer to the window, and a Copy destroys its window before its
        // session. Letting go first also keeps the messages of the disconnect out of the record.
        copy->session->windows.clear();
        copy->session->Disconnect();
    }
    copies.clear();
    WaitFor([] { return false; }, 20); // lets closed sockets go
    port = FreePortPair();
}

void NetTest::FreshDataFolders()
{
    // Removes the whole application folder with everything in it, not just the two data folders.
    QDir(AppPaths::applicationFolder()).removeRecursively();
    const QString data = AppPaths::applicationFolder() + QStringLiteral("/VellomarData/");
    QDir().mkpath(data + QStringLiteral("Main_Data"));
    QDir().mkpath(data + QStringLiteral("User_Data"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
}

void NetTest::TearDown()
{
    // The prompt backend stays installed until the sessions have ended, so a question raised on
    // the way out still reaches it.
    EndSessions();
    Prompts::setBackend(nullptr);
}

Copy &NetTest::Host(const QString &name, bool dedicated)
{
    auto copy = std::make_unique<Copy>();
    copy->name = name;
    copy->session = std::make_unique<Communications::Session>();
    Communications::SessionScope scope(copy->session.get());
    copy->session->RegisterWindow(&copy->window);
    copy->session->CreateOwnParticipant(name, name);
    // Expected rather than asserted, since an assertion cannot return from a function with a
    // result.
    EXPECT_TRUE(copy->session->Listen(port, 10, dedicated));
    copies.push_back(std::move(copy));
    // Each Copy lives on the heap, so this reference and the registered window's address stay good
    // when the vector grows.
    return *copies.back();
}

Copy &NetTest::Joiner(const QString &name)
{
    auto copy = std::make_unique<Copy>();
    copy->name = name;
    copy->session = std::make_unique<Communications::Session>();
    // Kept because copy is empty once it has been moved into the list, and the wait below still
    // needs the session.
    Communications::Session *session = copy->session.get();
    Communications::SessionScope scope(session);
    session->RegisterWindow(&copy->window);
    session->CreateOwnParticipant(name, name);
    session->Join(QStringLiteral("127.0.0.1"), port);
    Communications::Session *host = copies.front()->session.get();
    copies.push_back(std::move(copy));
    // Both sides are asked, since one can know the joiner before the other does.
    EXPECT_TRUE(WaitFor([&] { return host->GetParticipant(name) && session->GetParticipant(name); }))
        << "join of " << name.toStdString();
    return *copies.back();
}

void NetTest::Say(Copy &from, const QString &text, const QStringList &to)
{
    // Makes the speaker's session current, so that the line carries its name as sender.
    Communications::SessionScope scope(from.session.get());
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(StyleRun(text));
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_SendText(styled, NameList(to), false);
    from.session->SendMessage(message, true, nullptr, true);
}

int NetTest::Count(const Copy &copy, qint32 type) const
{
    int n = 0;
    for (const MessageClassPtr &message : copy.window.received)
        n += message->MessageType() == type;
    return n;
}

bool NetTest::Saw(const Copy &copy, const QString &line) const
{
    return copy.window.Lines().contains(line);
}

#include "net/chatframes.h"
#include "net/filestream.h"
#include "net/latin1.h"

#include <QTcpSocket>

RawPeer::RawPeer(quint16 port) : mSocket(std::make_unique<QTcpSocket>())
{
    // Bytes are collected only while events are handled, so a test has to wait before it looks at
    // them.
    QObject::connect(mSocket.get(), &QTcpSocket::readyRead, [this] { mReceived += mSocket->readAll(); });
    mSocket->connectToHost(QStringLiteral("127.0.0.1"), port);
    mSocket->waitForConnected(3000);
}

RawPeer::~RawPeer() { mSocket->abort(); }

void RawPeer::SendBytes(const QByteArray &bytes)
{
    mSocket->write(bytes);
    mSocket->flush();
}

// The passing session exists to put asName on the message as its sender. The XML then becomes
// Latin-1, a packet and a frame, in that order.
QByteArray FrameAs(const std::function<void(MessageClass &)> &build, const QString &asName)
{
    Communications::Session builder;
    Communications::SessionScope scope(&builder);
    builder.CreateOwnParticipant(asName, asName);
    MessageClass message;
    build(message);
    return ChatFrames::EncodeFrame(0, ChatFrames::EncodePacket(NetLatin1::Encode(message.CreateXML())));
}

void RawPeer::Send(const std::function<void(MessageClass &)> &build, const QString &asName)
{
    SendBytes(FrameAs(build, asName));
}

void RawPeer::Announce(const QString &name)
{
    Communications::Session builder;
    Communications::SessionScope scope(&builder);
    builder.CreateOwnParticipant(name, name);
    MessageClass ping;
    ping.CreateAs_Ping(name, false);
    // The file port has its own wrapping, so the chat framing is not used here.
    SendBytes(FileStream::EncodePing(NetLatin1::Encode(ping.CreateXML())));
}

void RawPeer::Verify(const QString &name, const QString &version)
{
    Communications::Session builder;
    Communications::SessionScope scope(&builder);
    builder.CreateOwnParticipant(name, name);
    // Set before the message is built, which takes its record from the own participant.
    builder.participantMe->setMVersion(version);
    MessageClass message;
    message.CreateAs_VerifyParticipantInfo();
    SendBytes(ChatFrames::EncodeFrame(0, ChatFrames::EncodePacket(NetLatin1::Encode(message.CreateXML()))));
}

bool RawPeer::Connected() const { return mSocket->state() == QAbstractSocket::ConnectedState; }

std::unique_ptr<RawPeer> RawPeer::Stray(quint16 filePort, const QString &names)
{
    auto stray = std::make_unique<RawPeer>(filePort);
    EXPECT_TRUE(stray->Connected());
    if (!names.isEmpty())
        stray->Announce(names);
    // Gives the host's server time in the event loop to accept the socket.
    WaitFor([] { return false; }, 100);
    return stray;
}

// Reads all bytes since the connection was made with a new reader each time, so repeated calls
// give the full list again. One frame can hold several packets, hence the inner loop.
QList<qint32> RawPeer::Types()
{
    ChatFrames::FrameReader reader(64 * 1024 * 1024);
    reader.Feed(mReceived);
    QList<qint32> types;
    for (const QByteArray &frame : reader.frames) {
        const ChatFrames::PacketSplit split = ChatFrames::SplitPackets(NetLatin1::Decode(frame));
        for (const QString &xml : split.xmlTexts)
            types << MessageClass(xml).MessageType();
    }
    return types;
}
