#pragma once
// Sessions of several copies in one test process, on 127.0.0.1 and a free
// pair of ports (chat port and chat port + 1), with recording windows.
#include "../core/scriptedpromptbackend.h"
#include "net/communications.h"
#include "platform/clock.h"
#include "support/waitfor.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A message window that records what it is handed.
class RecordingWindow : public SuperChatReceiver
{
public:
    RecordingWindow() { receivesMessages = {0, 4, 1, 5, 6, 17, 20}; }
    void ReceiveMessage(const MessageClassPtr &message) override { received.push_back(message); }
    void LoadParticipantsList() override { ++participantReloads; }

    // The texts of what arrived: "type:sender:text".
    QStringList Lines() const;

    std::vector<MessageClassPtr> received;
    int participantReloads = 0;
};

// One copy of the program: its session and its window.
struct Copy {
    std::unique_ptr<Communications::Session> session;
    RecordingWindow window;
    QString name;
};

// The program clock held still, moved on only by the test.
struct HeldClock {
    HeldClock() { Clock::setMicrosecondsSource([this] { return now; }); }
    ~HeldClock() { Clock::setMicrosecondsSource(nullptr); }
    double now = 1e9;
};

// A chat port whose next port is free as well.
quint16 FreePortPair();

// A recipient list of the names.
VariantListPtr NameList(const QStringList &names);

// Whether a message queued for the console holds the text.
bool ConsoleHas(const QString &text);

// The host's file connection paired with the named joiner, if any.
FileClientSocketClass *PairedFileConnection(const Copy &host, const QString &name);

// The chat frame of a message built as the named participant would build it.
QByteArray FrameAs(const std::function<void(MessageClass &)> &build, const QString &asName);

// Runs the event loop until done() holds or the time is up.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = vl::test::kWaitMs);

class NetTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Ends every copy's session and takes a fresh pair of ports, for a
    // test that plays several sessions one after another.
    void EndSessions();
    // Empty data folders (Main_Data and User_Data) beside the application.
    void FreshDataFolders();

    Copy &Host(const QString &name, bool dedicated = false);
    // Joins the host and waits until the host has announced the joiner.
    Copy &Joiner(const QString &name);
    // Sends a chat line from copy, to everyone or to the named ones.
    void Say(Copy &from, const QString &text, const QStringList &to = {});
    // Messages of a type that copy's window received.
    int Count(const Copy &copy, qint32 type) const;
    bool Saw(const Copy &copy, const QString &line) const;

    std::shared_ptr<ScriptedPromptBackend> prompts;
    quint16 port = 0;
    std::vector<std::unique_ptr<Copy>> copies;
};

// A peer that speaks the chat framing by hand: it sends what a test gives
// it and records the frames it receives, answering nothing by itself.
class RawPeer
{
public:
    explicit RawPeer(quint16 port);
    ~RawPeer();
    // A message built as the named participant would build it, written raw.
    void Send(const std::function<void(MessageClass &)> &build, const QString &asName);
    void SendBytes(const QByteArray &bytes);
    // Asks to join as name (the host answers with its verdict).
    void Verify(const QString &name, const QString &version = QStringLiteral("1140"));
    // On the file port: a ping naming name, as a joining copy's file
    // connection sends first.
    void Announce(const QString &name);
    bool Connected() const;
    // A socket on the file port that is silent (no name) or names a joiner
    // first, accepted by the host before the test goes on.
    static std::unique_ptr<RawPeer> Stray(quint16 filePort, const QString &names);
    // Types of the messages received so far.
    QList<qint32> Types();
    qsizetype BytesReceived() const { return mReceived.size(); }

private:
    std::unique_ptr<class QTcpSocket> mSocket;
    QByteArray mReceived;
};
