// The program hosting joiners that know only the wire formats, with its real
// dialogs: a question, a text prompt, a file dialog or a menu command's
// prompt opened while a file transfer window is the active window stays open
// when that window ends under it (its file came, its sender left, its
// connection was lost, Stop), and the answer given afterwards counts.
#include "appfixture.h"
#include "programcommands.h"
#include "transferhost.h"

#include "core/promptbackend.h"
#include "core/prompts.h"
#include "platform/folderitem.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/textpromptw.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TransferHost::Ending;
using TransferHost::UserAtTheQuestion;
// The values index the name table in nameOf, so a new one needs its name there at the same place.
// The first and last are waited for through the event loop; the two between block their caller
// until answered.
enum class Asked { AcceptQuestion, TextPrompt, FileDialog, LootNamePrompt };

struct Case {
    Ending ending;
    Asked asked;
};

// Both tables are indexed by enum value and must keep the order of the enumerators.
// Asked::FileDialog is 2, so with Ending::Stop the name is StopUnderFileDialog. It becomes part of
// a test name: letters, digits and underscores only, and no two cases alike.
std::string nameOf(const Case &c)
{
    static const char *const endings[] = {"FileArrives", "SenderLeaves", "ConnectionLost", "Stop"};
    static const char *const asked[] = {"AcceptQuestion", "TextPrompt", "FileDialog", "LootNamePrompt"};
    return std::string(endings[int(c.ending)]) + "Under" + asked[int(c.asked)];
}

std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return nameOf(info.param);
}

// gtest finds this by argument-dependent lookup and prints a failing case by name instead of as
// raw bytes. No code here calls it, hence the attribute.
[[maybe_unused]] void PrintTo(const Case &c, std::ostream *out)
{
    *out << nameOf(c);
}

class ProgramTransfers : public AppTest::ProgramFixture
{
protected:
    // A fatal failure here makes gtest skip the test body, so tests can rely on a port other than
    // 0 and a usable folder.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(picks.isValid());
        port = TransferHost::Host();
        ASSERT_NE(port, 0);
    }
    // The hosting ends before the base fixture takes the program down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        TransferHost::EndHosting();
        ProgramFixture::TearDown();
    }

    // A failed ASSERT returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void join(WireJoiner &joiner) { ASSERT_TRUE(TransferHost::Join(joiner, port)); }

    // The joiner offers its file to the host, whose user says Yes; the host's
    // receiving window, made the active window.
    QPointer<FileTransferW> acceptedOffer(WireJoiner &holder, const QString &fileName)
    {
        // The pointer is null when no window came, and turns null later when the window is
        // deleted; callers check it before use.
        const QPointer<FileTransferW> window = TransferHost::AcceptedOffer(holder, fileName);
        if (window) {
            window->activateWindow();
            // Activation may arrive only with later events, and what the tests open next must find
            // this window active.
            EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }));
        }
        return window;
    }

    quint16 port = 0;
    QTemporaryDir picks;
};

TEST_F(ProgramTransfers, AnOfferAnsweredAfterItsSenderLeftAsksForNothingAndSaysWhy)
{
    // The offer's sender leaves while its question waits: its connection
    // is deleted meanwhile, and Yes must not reach for it.
    WireJoiner bob(QStringLiteral("Bob"));
    ASSERT_NO_FATAL_FAILURE(join(bob));
    // The first two go through Leave, with true or false for saying so; the last sends the
    // farewell alone and keeps the connections open.
    enum class Leaves { SaysSo, LosesItsConnections, SaysSoAndStaysConnected };
    for (const Leaves how : {Leaves::SaysSo, Leaves::LosesItsConnections, Leaves::SaysSoAndStaysConnected}) {
        SCOPED_TRACE(how == Leaves::SaysSo                ? "the sender says it leaves"
                     : how == Leaves::LosesItsConnections ? "the sender loses its connections"
                                                          : "the sender says it leaves and keeps its connections");
        // Ann joins anew in each round and her joiner is destroyed at its end, so the same name
        // can be used three times.
        WireJoiner ann(QStringLiteral("Ann"));
        ASSERT_NO_FATAL_FAILURE(join(ann));
        // Every round expects the same message, so one left from the round before would satisfy
        // the wait below.
        Prompts::ConsoleMessages().clear();
        const auto annGone = [] { return !Communications::Current().GetParticipant(QStringLiteral("Ann")); };
        // The user is set up before the offer that raises the question. It gets the condition to
        // wait for, what happens while the question stands, and the answer to give.
        UserAtTheQuestion user(annGone, [&] {
            if (how == Leaves::SaysSoAndStaysConnected)
                ann.SayLeaving();
            else
                ann.Leave(how == Leaves::SaysSo);
        },
                               [](QWidget *modal) { TransferHost::Press(modal, QStringLiteral("Yes")); });
        ann.Offer(QStringLiteral("gone.bin"), TransferHost::FarPath(QStringLiteral("gone.bin")), {QStringLiteral("Gm")});
        ASSERT_TRUE(WaitFor([&] { return user.Done(); }, vl::test::kWaitMs));
        EXPECT_TRUE(user.stood);
        EXPECT_TRUE(WaitFor([] { return ConsoleHas(QStringLiteral("Ann left the session; gone.bin was not received.")); }));
        EXPECT_FALSE(ConsoleHas(QStringLiteral("Matching filesocket not found")));
        EXPECT_FALSE(HostErrorLog().contains(QStringLiteral("filesocket"))) << HostErrorLog().toStdString();
        // The Yes came after Ann had gone, so no request for the file may have reached her.
        EXPECT_EQ(ann.Requests(), 0);
        EXPECT_FALSE(TransferHost::ShownTransfer(QStringLiteral("Receiving gone.bin from Ann")));
    }
    // The session goes on: the joiner who stayed has its offer taken.
    const QPointer<FileTransferW> window = acceptedOffer(bob, QStringLiteral("kept.bin"));
    EXPECT_TRUE(window);
}

TEST_F(ProgramTransfers, AnOfferToEveryoneReachesTheOtherJoinersWhileTheHostsUserIsAskedAboutIt)
{
    // The host passed Bob's offer on to the others only once its own user
    // had answered its question about it.
    WireJoiner bob(QStringLiteral("Bob"));
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    for (WireJoiner *joiner : {&bob, &pat, &quin})
        ASSERT_NO_FATAL_FAILURE(join(*joiner));
    // The user answers once the others have the offer, if the question still stands.
    UserAtTheQuestion user([&] { return pat.Last(11) && quin.Last(11); }, [] {},
                           [](QWidget *modal) { TransferHost::Press(modal, QStringLiteral("Yes")); });
    // The empty recipient list addresses everyone, where the other offers name Gm alone.
    bob.Offer(QStringLiteral("map.bin"), TransferHost::FarPath(QStringLiteral("map.bin")), {});
    ASSERT_TRUE(WaitFor([&] { return user.Done(); }, vl::test::kWaitMs));
    EXPECT_TRUE(user.askedText.contains(QStringLiteral("Bob has requested to send you a file entitled 'map.bin'")))
        << user.askedText.toStdString();
    // Had the others received the offer only after the answer, the condition could not have come
    // true under the open question.
    EXPECT_TRUE(user.stood) << "the others had the offer while the question stood";
    EXPECT_TRUE(bob.WaitFor([&] { return bob.Requests() == 1; })) << "the Yes asked Bob for the file";
}

// A suite of its own, so that the plain tests of ProgramTransfers are not repeated for every case.
class ProgramTransferQuestions : public ProgramTransfers, public testing::WithParamInterface<Case>
{
};

// One body serves all sixteen cases: the first transfer window is opened and made active,
// something is asked over it, the window is ended, and only then is the answer given and checked.
TEST_P(ProgramTransferQuestions, AQuestionStandsWhenTheTransferWindowUnderItCloses)
{
    WireJoiner ann(QStringLiteral("Ann"));
    WireJoiner bob(QStringLiteral("Bob"));
    ASSERT_NO_FATAL_FAILURE(join(ann));
    ASSERT_NO_FATAL_FAILURE(join(bob));
    const QPointer<FileTransferW> window = acceptedOffer(ann, QStringLiteral("first.bin"));
    ASSERT_TRUE(window);
    // This only prepares the ending; it runs later, from the user, once the question is up.
    const std::function<void()> end = TransferHost::EndingOf(GetParam().ending, ann, QStringLiteral("first.bin"), window);
    // The lambda holds its own QPointer copy, which becomes null when the window is destroyed, not
    // merely hidden.
    const auto windowGone = [window] { return !window; };

    switch (GetParam().asked) {
    case Asked::AcceptQuestion: {
        UserAtTheQuestion user(windowGone, end, [](QWidget *modal) { TransferHost::Press(modal, QStringLiteral("Yes")); });
        bob.Offer(QStringLiteral("second.bin"), TransferHost::FarPath(QStringLiteral("second.bin")), {QStringLiteral("Gm")});
        ASSERT_TRUE(WaitFor([&] { return user.Done(); }, vl::test::kWaitMs));
        EXPECT_TRUE(user.askedText.contains(QStringLiteral("Bob has requested to send you a file entitled 'second.bin'")))
            << user.askedText.toStdString();
        EXPECT_TRUE(user.stood);
        EXPECT_TRUE(bob.WaitFor([&] { return bob.Requests() == 1; })) << "the Yes asked Bob for the file";
        EXPECT_TRUE(WaitFor([] { return TransferHost::ShownTransfer(QStringLiteral("Receiving second.bin from Bob")); }));
        break;
    }
    case Asked::TextPrompt: {
        // The prompt below does not return until answered, so the user who answers it has to exist
        // first.
        UserAtTheQuestion user(windowGone, end, [](QWidget *modal) {
            if (auto *prompt = qobject_cast<TextPromptW *>(modal)) {
                QTest::keyClicks(prompt->sm_TextEF, QStringLiteral("17"));
                prompt->OkayB->click();
            }
        });
        PromptBackend::TextPrompt request;
        // The active window is the transfer window about to end, which makes the prompt the child
        // of a window that goes away under it.
        request.parent = QApplication::activeWindow();
        request.label = QStringLiteral("A value, please.");
        const PromptBackend::TextAnswer typed = Prompts::backend().showTextPrompt(request);
        // No wait is needed here: the blocking call came back, so the user must already have
        // answered.
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.stood);
        EXPECT_EQ(typed.ButtonPressed, QStringLiteral("Okay"));
        EXPECT_EQ(typed.theText, QStringLiteral("17"));
        break;
    }
    case Asked::FileDialog: {
        const QString picked = picks.filePath(QStringLiteral("picked.txt"));
        QFile file(picked);
        // The file has to exist, since a dialog for opening accepts only existing files.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picked");
        file.close();
        UserAtTheQuestion user(windowGone, end, [](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // The name typed where it goes, then Return.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                    // Typed keys are added to the text already in the field, so a name suggested
                    // there would spoil the path.
                    name->clear();
                    QTest::keyClicks(name, QStringLiteral("picked.txt"));
                    QTest::keyClick(name, Qt::Key_Return);
                }
            }
        });
        const FolderItemPtr chosen = Prompts::SelectFolderItemPrompt(FolderItem::fromPath(picks.path()),
                                                                     QStringLiteral("Open a file"), QString(), QString());
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.stood);
        // A cancelled dialog gives no item; the empty string then fails the comparison instead of
        // a null pointer being followed.
        EXPECT_EQ(chosen ? chosen->AbsolutePath() : QString(), picked);
        break;
    }
    case Asked::LootNamePrompt: {
        // A menu command that asks without blocking, chosen while the
        // transfer window is in front.
        UserAtTheQuestion user(windowGone, end, [](QWidget *modal) {
            if (auto *prompter = qobject_cast<MultiPrompter *>(modal)) {
                QTest::keyClicks(prompter->Fields().value(0), QStringLiteral("Dragon Hoard"));
                prompter->OkayB->click();
            }
        });
        ASSERT_TRUE(ProgramCommands::RunItem("LootAddLoot"));
        // RunItem returns with the prompt still open, so the event loop has to turn here until the
        // user is done.
        ASSERT_TRUE(WaitFor([&] { return user.Done(); }, vl::test::kWaitMs));
        EXPECT_TRUE(user.stood);
        EXPECT_TRUE(WaitFor([] {
            const BaseDocumentWindow *loot = ProgramCommands::Shown<BaseDocumentWindow>();
            return loot && loot->windowTitle().contains(QStringLiteral("Dragon Hoard"));
        })) << "the answer opened the new loot";
        break;
    }
    }
    // Holds for each kind of question, and shows that the ending really took place during the
    // test.
    EXPECT_FALSE(window) << "the transfer window ended";
}

// Four endings times four questions, written out in full. A case can be picked by its name, such
// as StopUnderFileDialog.
INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramTransferQuestions,
    testing::Values(Case{Ending::FileArrives, Asked::AcceptQuestion}, Case{Ending::SenderLeaves, Asked::AcceptQuestion},
                    Case{Ending::ConnectionLost, Asked::AcceptQuestion}, Case{Ending::Stop, Asked::AcceptQuestion},
                    Case{Ending::FileArrives, Asked::TextPrompt}, Case{Ending::SenderLeaves, Asked::TextPrompt},
                    Case{Ending::ConnectionLost, Asked::TextPrompt}, Case{Ending::Stop, Asked::TextPrompt},
                    Case{Ending::FileArrives, Asked::FileDialog}, Case{Ending::SenderLeaves, Asked::FileDialog},
                    Case{Ending::ConnectionLost, Asked::FileDialog}, Case{Ending::Stop, Asked::FileDialog},
                    Case{Ending::FileArrives, Asked::LootNamePrompt}, Case{Ending::SenderLeaves, Asked::LootNamePrompt},
                    Case{Ending::ConnectionLost, Asked::LootNamePrompt}, Case{Ending::Stop, Asked::LootNamePrompt}),
    caseName);

} // namespace
