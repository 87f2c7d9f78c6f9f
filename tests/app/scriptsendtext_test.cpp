// A script's chat lines go through the hook the program installs into the
// network session: to the peers when a session is open, and reported when
// none is.
#include "appfixture.h"

#include "../net/netfixture.h"

#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"

#include <QRegularExpression>

namespace {

using AppTest::AppFixture;

// Holds two sessions in one process: the program's own, which a script run here sends through, and
// a second one standing in for a remote peer. A test that needs no network leaves the second one
// null.
class ScriptSendText : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    }
    void TearDown() override
    {
        // Null when the test never hosted. Both sessions hold plain pointers to the fixture's
        // recording windows, so their window lists are emptied before they disconnect; the
        // program's own session would otherwise keep pointers to windows that die with the test.
        if (joiner) {
            Communications::SessionScope scope(joiner.get());
            joiner->windows.clear();
            joiner->Disconnect();
        }
        Communications::Current().windows.clear();
        Communications::Current().Disconnect();
        WaitFor([] { return false; }, 20); // lets closed sockets go
        joiner.reset();
        AppFixture::TearDown();
    }

    static bool runScript(const QString &text)
    {
        const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
        script->setMScriptText(text);
        return ScriptsModule::RunScript(script, nullptr);
    }

    // The program's own session hosts as "Gm"; a second copy, "Ann", joins it.
    void hostAndJoin()
    {
        // A failed ASSERT leaves only this helper, which is why the caller wraps it in
        // ASSERT_NO_FATAL_FAILURE.
        const quint16 port = FreePortPair();
        ASSERT_NE(port, 0);
        Communications::Session &own = Communications::Current();
        own.RegisterWindow(&hostWindow);
        own.CreateOwnParticipant(QStringLiteral("Gm"), QStringLiteral("Gm"));
        ASSERT_TRUE(own.Listen(port, 10, false));
        joiner = std::make_unique<Communications::Session>();
        {
            // The scope puts the joiner in place of the program's session while it is set up, and
            // ends before the wait below.
            Communications::SessionScope scope(joiner.get());
            joiner->RegisterWindow(&joinerWindow);
            joiner->CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
            joiner->Join(QStringLiteral("127.0.0.1"), port);
        }
        // Waits until each side lists the other, as a line to "Ann" needs her among the host's
        // participants.
        ASSERT_TRUE(WaitFor([&] { return own.GetParticipant(QStringLiteral("Ann")) && joiner->GetParticipant(QStringLiteral("Gm")); }));
    }

    // The chat lines a window was handed ("0:sender:text").
    static QStringList chatLines(const RecordingWindow &window)
    {
        return window.Lines().filter(QRegularExpression(QStringLiteral("^0:")));
    }

    // Declared before the joiner and so destroyed after it, since members go in reverse order.
    RecordingWindow hostWindow;
    RecordingWindow joinerWindow;
    std::unique_ptr<Communications::Session> joiner;
};

TEST_F(ScriptSendText, ScriptChatLinesReachAJoinedPeer)
{
    ASSERT_NO_FATAL_FAILURE(hostAndJoin());
    // Three lines are sent but two arrive: the one of blanks is dropped without failing the
    // script.
    ASSERT_TRUE(runScript(QStringLiteral("SendText_ToAll \"Hello, all\"\n"
                                         "SendText_ToAll \"   \"\n"
                                         "SendText_ToSpecific \"Just you\", \"Ann\"\n")));
    ASSERT_TRUE(WaitFor([&] { return chatLines(joinerWindow).size() >= 2; }));
    // The condition is never true, so this is a fixed pause in which a wrongly sent third line
    // would show up.
    WaitFor([] { return false; }, 100); // nothing more on its way
    EXPECT_EQ(chatLines(joinerWindow), QStringList({"0:Gm:Hello, all", "0:Gm:Just you"}));
    EXPECT_EQ(chatLines(hostWindow), QStringList({"0:Gm:Hello, all", "0:Gm:Just you"}));
    const MessageClassPtr personal = joinerWindow.received.back();
    EXPECT_EQ(personal->RecipientsAsString(), QStringLiteral("Ann"));
    EXPECT_TRUE(personal->SendText_ShowAllPrivateRecipients());
    EXPECT_TRUE(joinerWindow.received.front()->Recipients()->IsEmpty());
}

TEST_F(ScriptSendText, ScriptChatLineWithoutASessionIsReported)
{
    const QString notConnected = QStringLiteral("Please connect to a Vellomar network before attempting to send messages.");
    struct Case {
        QString script;
        bool reported;
    } cases[] = {
        {QStringLiteral("SendText_ToAll \"Hello\""), true},
        {QStringLiteral("SendText_ToSpecific \"Hello\", \"Ann,Bob\""), true},
        {QStringLiteral("SendText_ToAll \"  \""), false},
    };
    // The blank line in the last case goes unreported although no session is open, so emptiness
    // wins over the missing connection.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        Prompts::ConsoleMessages().clear();
        ASSERT_TRUE(runScript(c.script));
        EXPECT_EQ(Prompts::ConsoleMessages(), c.reported ? QStringList({notConnected}) : QStringList());
    }
}

} // namespace
