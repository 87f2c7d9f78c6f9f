// The chat windows of this process in a session with a vl_netpeer process on
// loopback: joining it through the connection dialog, then hosting it; public
// and private lines both ways, a promotion refilling the list, a file with
// its transfer window, and a departure.
#include "../netfixture.h"

#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "support/tempdatafolder.h"
#include "ui/chat/chatinstall.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/vl_listbox.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>

namespace {

// Runs one peer program as a child process and talks to it in lines of text: commands go to its
// standard input, and what it prints is gathered in output, where a test looks for the text it
// expects. Each peer gets app and preference folders under its own home, so two peers, or a peer
// and this process, do not share them.
class PeerProcess
{
public:
    PeerProcess(const QString &home, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLOMAR_APP_DIR"), home + QStringLiteral("/app"));
        environment.insert(QStringLiteral("VELLOMAR_PREFS_DIR"), home + QStringLiteral("/prefs"));
        process.setProcessEnvironment(environment);
        // Appends each chunk as it arrives, so a line that comes in pieces is whole in output
        // before Expect can match it.
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { output += QString::fromUtf8(process.readAllStandardOutput()); });
        process.start(QStringLiteral(VL_NETPEER_PATH), arguments);
    }
    ~PeerProcess()
    {
        // Stops the peer before the members go: output is destroyed before process, and the
        // handler connected above writes to it. The wait lasts two seconds at most.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    void Command(const QString &line) { process.write((line + QStringLiteral("\n")).toUtf8()); }
    // Searches all that was printed since the start or the last clear of output, so a text that
    // came earlier matches at once. Clear output first where an old line could answer for a new
    // one.
    bool Expect(const QString &text) { return WaitFor([&] { return output.contains(text); }); }

    QProcess process;
    QString output;
};

// Holds the session of this process and the scope that makes it the current one. A test starts a
// PeerProcess, connects through Dialog or JoinBob, then drives the chat window with Say and reads
// it with Shows.
class ChatLoopbackTest : public NetTest, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // An ASSERT inside a called function leaves only that function; the macro makes its
        // failure end SetUp too.
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        ControlRoutes::Install();
        scope = std::make_unique<Communications::SessionScope>(&session);
        ChatInstall::InstallSessionWindows(session);
    }
    void TearDown() override
    {
        if (ChatW *chat = ChatW::IfOpen())
            chat->close();
        session.Disconnect();
        // Deletes what was queued with deleteLater while the session, its scope and the data
        // folder still stand. No event loop runs here that would do it, so the event type is
        // named.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scope.reset();
        NetTest::TearDown();
        TearDownDataFolder();
    }
    bool Shows(const QString &text)
    {
        // Looks up the window anew on each try, so one that is not open yet counts as not shown
        // yet. The whole transcript is searched, earlier lines included.
        return WaitFor([&] { return ChatW::IfOpen() && ChatW::IfOpen()->MessagesEF->toPlainText().contains(text); });
    }
    void Say(const QString &text, bool privately)
    {
        // The chat window must be open. For a private line the caller first selects the recipients
        // in the participants list.
        ChatW *chat = ChatW::IfOpen();
        chat->MessageEntryEF->setPlainText(text);
        chat->SendTextAsMessageTo(privately);
    }
    ConnectionW *Dialog()
    {
        session.SetupConnection();
        ConnectionW *dialog = ConnectionW::IfOpen();
        // Returns null when no dialog opened, which callers assert on. The peers' commands and the
        // expected lines use the name Me given here.
        if (dialog) {
            dialog->EF_Name->setText(QStringLiteral("Me"));
            dialog->EF_ScreenName->setText(QStringLiteral("Myself"));
        }
        return dialog;
    }

    // Joins the peer Bob, hosting on port, through the connection dialog;
    // chat is the chat window once it lists both.
    void JoinBob(PeerProcess &bob, ChatW *&chat)
    {
        // Connecting before the peer prints READY could find nobody listening. The function
        // returns void, as ASSERT macros require, and so hands back the window through chat.
        ASSERT_TRUE(bob.Expect(QStringLiteral("READY"))) << bob.output.toStdString();
        ConnectionW *dialog = Dialog();
        ASSERT_TRUE(dialog);
        dialog->EF_Client_ServerIP->setText(QStringLiteral("127.0.0.1"));
        dialog->EF_Client_Port->setText(QString::number(port));
        dialog->ConnectClient();
        ASSERT_TRUE(WaitFor([&] { return !ConnectionW::IfOpen() && session.GetParticipant(QStringLiteral("Bob")); }));
        chat = ChatW::ChatW_();
        // The session can know Bob before the window lists him; tests that select rows need both
        // rows there.
        ASSERT_TRUE(WaitFor([&] { return chat->ParticipantsLB->topLevelItemCount() == 2; }));
    }

    Communications::Session session;
    std::unique_ptr<Communications::SessionScope> scope;
    QTemporaryDir home;
};

} // namespace

// One session and one chat window serve both halves: the chat pointer from JoinBob is still used
// after Bob has left and this process hosts. The steps build on each other, so their order
// matters.
TEST_F(ChatLoopbackTest, TheWindowsJoinAPeerThenHostIt)
{
    PeerProcess bob(home.path() + QStringLiteral("/bob"),
                    {QStringLiteral("--name"), QStringLiteral("Bob"), QStringLiteral("--host"), QStringLiteral("--port"),
                     QString::number(port)});
    ChatW *chat = nullptr;
    ASSERT_NO_FATAL_FAILURE(JoinBob(bob, chat));

    Say(QStringLiteral("hello Bob"), false);
    EXPECT_TRUE(bob.Expect(QStringLiteral("RECV 0 Me hello Bob")));
    bob.Command(QStringLiteral("say hi there"));
    EXPECT_TRUE(Shows(QStringLiteral("[Bob] hi there")));
    // Sets the state of both rows, so Bob ends up selected and Me not, whichever row each is in.
    // With Me in row 0, row 0 gets false and row 1 true.
    for (int row = 0; row < 2; ++row)
        chat->ParticipantsLB->topLevelItem(row)->setSelected(chat->RowParticipants().at(row)->MatchesName(
            QStringLiteral("Bob")));
    Say(QStringLiteral("a secret"), true);
    EXPECT_TRUE(bob.Expect(QStringLiteral("RECV 0 Me (private) a secret")));
    bob.Command(QStringLiteral("tell Me psst"));
    EXPECT_TRUE(Shows(QStringLiteral("*Private")) && Shows(QStringLiteral("psst")));

    bob.Command(QStringLiteral("promote Me"));
    EXPECT_TRUE(Shows(QStringLiteral("Me was promoted to Game Master by Bob")));
    EXPECT_TRUE(WaitFor([&] {
        // Reads the rows again on each try, as the promotion refills the list. The local copy
        // keeps begin and end in the same container.
        const QList<ParticipantPtr> rows = chat->RowParticipants();
        return std::any_of(rows.begin(), rows.end(), [](const ParticipantPtr &p) { return p->IsGM(); });
    }));

    // Bytes run 0, 7, 14 and so on up to 245 at index 35, then 1 at index 36, and repeat only
    // after 251. As 251 is odd and prime, a block of 1024 bytes lost or sent twice shifts the
    // pattern and fails the comparison.
    QByteArray bytes(200 * 1024, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    const QString source = home.path() + QStringLiteral("/map.bin");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the peer, another process, is told to read the
    // file.
    file.close();
    int receivingWindows = 0;
    // Keeps the installed handler and calls it from the counting one, so the transfer window still
    // opens while its openings are counted.
    const auto queued = session.ui.fileReceiveQueued;
    session.ui.fileReceiveQueued = [&](FileClientSocketClass *socket, const MessageClassPtr &offer) {
        ++receivingWindows;
        queued(socket, offer);
    };
    // The answer is queued before the offer is made, since the question takes it as soon as the
    // offer arrives.
    prompts->alertAnswers.push_back(PromptBackend::Button::Action);
    bob.Command(QStringLiteral("offer ") + source + QStringLiteral(" Me"));
    ASSERT_TRUE(WaitFor([&] { return !session.receivedFiles.isEmpty(); }));
    QFile received(session.receivedFiles.first());
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_EQ(received.readAll(), bytes);
    EXPECT_EQ(receivingWindows, 1);

    bob.Command(QStringLiteral("leave"));
    EXPECT_TRUE(Shows(QStringLiteral("The host ended the session.")));
    // The old connection must be gone before the same session can host.
    EXPECT_TRUE(WaitFor([&] { return !session.HasConnection(); }));

    // Now this copy hosts and the peer joins it.
    port = FreePortPair();
    ConnectionW *dialog = Dialog();
    ASSERT_TRUE(dialog);
    dialog->EF_Server_Port->setText(QString::number(port));
    dialog->BeginListening();
    ASSERT_TRUE(session.IsServer());
    PeerProcess ann(home.path() + QStringLiteral("/ann"),
                    {QStringLiteral("--name"), QStringLiteral("Ann"), QStringLiteral("--join"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(ann.Expect(QStringLiteral("JOINED"))) << ann.output.toStdString();
    ASSERT_TRUE(WaitFor([&] { return chat->ParticipantsLB->topLevelItemCount() == 2; }));
    Say(QStringLiteral("welcome Ann"), false);
    EXPECT_TRUE(ann.Expect(QStringLiteral("RECV 0 Me welcome Ann")));
    ann.Command(QStringLiteral("say thanks"));
    EXPECT_TRUE(Shows(QStringLiteral("[Ann] thanks")));
    ann.Command(QStringLiteral("leave"));
    // The name, a colon and the address the host sees.
    EXPECT_TRUE(Shows(QStringLiteral("127.0.0.1 has disconnected")) && Shows(QStringLiteral("\n\nAnn:")))
        << chat->MessagesEF->toPlainText().toStdString();
}

namespace {

// The transcript's runs of the last entry as the peer prints them: each
// run's text, size and styles ("text@12+b"), the header left out.
QString lastEntryRuns(const QTextEdit &transcript)
{
    QString line;
    const QTextBlock block = transcript.document()->lastBlock();
    // A fragment is a stretch of text in one character format, so evenly styled text gives one
    // run. Plain "aabb" at 14 gives " aabb@14"; with its last two letters bold it gives " aa@14
    // bb@14+b".
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        // Takes a run that begins with a bracket for the header, so test entries must not begin
        // with one.
        if (fragment.text().startsWith(u'['))
            continue;
        line += u' ' + fragment.text() + u'@' + QString::number(qRound(f.fontPointSize()))
                + (f.fontWeight() >= QFont::Bold ? QStringLiteral("+b") : QString()) + (f.fontItalic() ? QStringLiteral("+i") : QString())
                + (f.fontUnderline() ? QStringLiteral("+u") : QString());
    }
    return line;
}

} // namespace

// The entry's style commands on text selected from right to left take the
// selection's own style, and an entry emptied by hand types at the chat's
// size: the line goes out as the sender typed and sees it, and the peer
// receives the same runs.
TEST_F(ChatLoopbackTest, WhatTheEntryShowsIsWhatBothEndsReceive)
{
    // Set before the chat window opens; the sizes expected below start from 14.
    PreferenceKeys::ChatTextSize.set(14, false);
    PeerProcess bob(home.path() + QStringLiteral("/bob"),
                    {QStringLiteral("--name"), QStringLiteral("Bob"), QStringLiteral("--host"), QStringLiteral("--port"),
                     QString::number(port)});
    ChatW *chat = nullptr;
    ASSERT_NO_FATAL_FAILURE(JoinBob(bob, chat));
    QTextEdit *entry = chat->MessageEntryEF;
    entry->setFocus();
    // Two letters typed, the command given times over (for what is typed
    // next), two more letters, those selected leftwards and the command
    // given once more.
    const auto styledThenSelectedLeftwards = [&](const QString &letters, const char *command, int times) {
        // Letters, command and times are captured by value, because the steps run after this
        // helper has returned.
        return [&, letters, command, times] {
            QTest::keyClicks(entry, letters.left(2));
            for (int i = 0; i < times; ++i)
                chat->MenuAction(QString::fromLatin1(command));
            QTest::keyClicks(entry, letters.mid(2));
            // Selecting leftwards leaves the cursor at the selection's left end, where Qt's cursor
            // format is that of the letter before it. For "aabb" that is the plain second a, while
            // the selected bb is bold: a command going by the cursor would turn bold on instead of
            // off.
            QTest::keyClick(entry, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(entry, Qt::Key_Left, Qt::ShiftModifier);
            chat->MenuAction(QString::fromLatin1(command));
        };
    };
    // Each runs text starts with a space, as each run from lastEntryRuns does, so it can follow
    // "RUNS Me" directly. In the last case seven commands in all take ff from 14 to 21, while ee
    // stays at 14.
    struct Case {
        const char *name;
        std::function<void()> type;
        QString runs; // as both ends receive them
    };
    const Case cases[] = {
        {"emptied by hand",
         [&] {
             QTest::keyClicks(entry, QStringLiteral("abc"));
             QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(entry, Qt::Key_Backspace);
             QTest::keyClicks(entry, QStringLiteral("def"));
         },
         QStringLiteral(" def@14")},
        {"bold off on a bold selection after plain text", styledThenSelectedLeftwards("aabb", "TextBold", 1),
         QStringLiteral(" aabb@14")},
        {"italic off on an italic selection after plain text", styledThenSelectedLeftwards("ccdd", "TextItalic", 1),
         QStringLiteral(" ccdd@14")},
        {"larger from the selection's own size", styledThenSelectedLeftwards("eeff", "TextLargerText", 6),
         QStringLiteral(" ee@14 ff@21")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bob.output.clear();
        c.type();
        QTest::keyClick(entry, Qt::Key_Return);
        // The newline pins the end of the list: " ccdd@14" does not match a line that has another
        // run after it.
        EXPECT_TRUE(bob.Expect(QStringLiteral("RUNS Me") + c.runs + u'\n')) << bob.output.toStdString();
        (void)WaitFor([&] { return lastEntryRuns(*chat->MessagesEF) == c.runs; });
        // The wait's result is dropped, so that a mismatch is reported here with both texts.
        EXPECT_EQ(lastEntryRuns(*chat->MessagesEF), c.runs) << "what the sender sees";
        // The cases share one entry, so each has to leave it empty for the next.
        EXPECT_TRUE(entry->toPlainText().isEmpty());
    }
}
