// The chat window in the program as main sets it up, with its real hooks:
// the Connect menu's chat item and the preferences window's OK.
#include "appfixture.h"

#include "support/waitfor.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "net/communications.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/controls/displaypieces.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/soundvolumeclass.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/placeclear.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWindow>

#include <functional>

namespace {

// Counts the activations a window takes from now on (those it takes while
// `when` holds, if given).
class Activations : public QObject
{
public:
    explicit Activations(QWidget *window, std::function<bool()> when = {}) : mWindow(window), mWhen(std::move(when))
    {
        window->installEventFilter(this);
    }
    ~Activations() override
    {
        if (mWindow)
            mWindow->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::WindowActivate && (!mWhen || mWhen());
        return false;
    }

private:
    QPointer<QWidget> mWindow;
    std::function<bool()> mWhen;
};

class ProgramChat : public AppTest::ProgramFixture
{
protected:
    void TearDown() override
    {
        if (ConnectionW *dialog = ConnectionW::IfOpen())
            dialog->close();
        if (ChatW *chat = ChatW::IfOpen())
            chat->close();
        if (DiceRollerW *roller = DiceRollerW::IfOpen())
            roller->close();
        delete PreferencesW::IfOpen();
        ProgramFixture::TearDown();
    }
    static void run(const char *item)
    {
        QAction *action = Menu1::instance()->Item(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        MenuDispatch::Refresh();
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
};

// The message console is on show with the start's report of a screen
// narrower than the dice roller: it comes over the dialog, so that its OK
// answers, and is made active as it shows there (as the offscreen platform
// does with every window shown); the dialog has the keys back.
TEST_F(ProgramChat, OpenVLChatWithoutAConnectionShowsTheConnectionDialogInFrontOnScreen)
{
    ASSERT_FALSE(Communications::HasConnection());
    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console && console->isVisible()) << "the report of the narrow screen";
    Activations consoleOverDialog(console, [console] { return console->OverDialog() != nullptr; });
    run("ConnectOpenVLChat");
    ASSERT_TRUE(ChatW::IfOpen());
    ConnectionW *dialog = ConnectionW::IfOpen();
    ASSERT_TRUE(dialog);
    // The chat window takes the front as it shows, before or after the
    // dialog: the dialog is in front once the chat window is on the screen.
    ChatW *chat = ChatW::IfOpen();
    VL_TRY_VERIFY(chat->windowHandle() && chat->windowHandle()->isExposed() && QApplication::activeWindow() == dialog);
    Activations chatLater(chat);
    VL_TRY_VERIFY(console->OverDialog() == dialog);
    VL_TRY_VERIFY(consoleOverDialog.count > 0);
    VL_TRY_VERIFY(QApplication::activeWindow() == dialog);
    QTest::qWait(50); // nothing that comes later puts the chat window over it
    EXPECT_EQ(QApplication::activeWindow(), dialog);
    EXPECT_EQ(chatLater.count, 0) << "the chat window was made active over the dialog";
    VL_TRY_VERIFY(QGuiApplication::primaryScreen()->geometry().contains(dialog->frameGeometry()));
}

// A message on show as the connection dialog opens: the console goes beside
// the dialog, where the pointer happens to rest, and is made active as it
// shows there (as the offscreen platform does with every window shown). The
// pointer clicked nothing: the dialog has the keys back, whenever the
// console's turn to go over it comes.
TEST_F(ProgramChat, MessageOnShowAsTheConnectionDialogOpensLeavesItTheKeysWithThePointerWhereTheConsoleGoes)
{
    Prompts::MsgBox_vl(QStringLiteral("The relay is out of reach."));
    MsgConsoleW *console = nullptr;
    VL_TRY_VERIFY((console = MsgConsoleW::OpenConsole()) && console->isVisible());
    Activations activations(console, [console] { return console->OverDialog() != nullptr; });
    run("ConnectOpenVLChat");
    ConnectionW *dialog = ConnectionW::IfOpen();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // The pointer rests where the console will stand beside the dialog.
    const QRect screen = dialog->screen()->availableGeometry();
    const QPoint place = PlaceClear::Of(dialog->frameGeometry(), console->frameGeometry().size(), screen);
    QCursor::setPos(place + QPoint(console->frameGeometry().width() / 2, 20));
    VL_TRY_VERIFY(console->OverDialog() == dialog);
    ASSERT_TRUE(console->frameGeometry().contains(QCursor::pos()));
    // The activation that came with the showing has come and gone.
    VL_TRY_VERIFY(activations.count > 0);
    VL_TRY_VERIFY(QApplication::activeWindow() == dialog);
    QTest::qWait(50); // nothing that comes later keeps the console active
    EXPECT_EQ(QApplication::activeWindow(), dialog);
}

TEST_F(ProgramChat, PreferencesOkEmptiesTheChatEntryAtTheNewSizeAndShowsTheIncomingVolume)
{
    PreferenceKeys::VolumeIncomingSounds.set(70, false);
    PreferenceKeys::PlayIncomingDiceSounds.set(true, false);
    run("ConnectOpenVLChat");
    ChatW *chat = ChatW::IfOpen();
    ASSERT_TRUE(chat);
    if (ConnectionW *dialog = ConnectionW::IfOpen())
        dialog->PB_Client_Cancel->click();
    EXPECT_EQ(chat->SoundVolumeClass1->Icon(), SoundVolume::VolumeIcon(70));
    chat->MessageEntryEF->setFocus();
    chat->MessageEntryEF->setPlainText(QStringLiteral("half a thought"));

    run("FilePreferences");
    PreferencesW *preferences = PreferencesW::IfOpen();
    ASSERT_TRUE(preferences);
    preferences->ChatTextSizeEF->setPlainText(QStringLiteral("19"));
    preferences->PlayIncomingDiceSoundsCB->setChecked(false);
    preferences->OkayB->click();

    EXPECT_EQ(chat->MessageEntryEF->toPlainText(), QString());
    EXPECT_EQ(chat->MessageEntryEF->currentCharFormat().fontPointSize(), 19);
    EXPECT_EQ(chat->SoundVolumeClass1->Icon(), SoundVolume::VolumeIcon(0));
    EXPECT_NE(SoundVolume::VolumeIcon(0), SoundVolume::VolumeIcon(70));
}

} // namespace

TEST_F(ProgramChat, AMegabyteChatLineShowsInTheDiceRollerInPiecesAndCopiesWhole)
{
    Communications::Session &session = Communications::Current();
    session.CreateOwnParticipant(QStringLiteral("Me"), QStringLiteral("Me"));
    auto ann = std::make_shared<ParticipantClass>(QStringLiteral("10.0.0.2"));
    ann->SetName(QStringLiteral("Ann"));
    ann->setMScreenName(QStringLiteral("Ann"));
    session.participants = {session.participantMe, ann};
    session.connectionType = 1;
    const std::shared_ptr<void> leave(nullptr, [&](void *) {
        session.connectionType = 0;
        session.participants.clear();
    });
    PreferenceKeys::ShowChatMessages.set(true, false);
    PreferenceKeys::ReceiveMessageSound.set(false, false);
    DiceRollerW *roller = DiceRollerW::DiceRollerW_();
    const QString big(1024 * 1024, u'y');
    for (const QString &text : {big, QStringLiteral("and one more thing")}) {
        auto line = std::make_shared<MessageClass>();
        const StyledTextPtr styled = StyledText::create();
        styled->SetText(text);
        line->CreateAs_SendText(styled, nullptr, true);
        line->SetValue(QStringLiteral("Sender"), QStringLiteral("Ann"));
        roller->ReceiveMessage(line);
        for (QTextBlock b = roller->RollResultEF->document()->begin(); b.isValid(); b = b.next())
            EXPECT_LE(b.length() - 1, DisplayPieces::kLongestPiece);
        roller->RollResultEF->selectAll();
        roller->RollResultEF->copy();
        EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("[Ann] ") + text));
    }
    EXPECT_FALSE(QApplication::clipboard()->text().contains(big));
}
