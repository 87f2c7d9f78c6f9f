// The multi-value prompt: row geometry, growing fields, the answers and
// their kinds, Return and Cancel.
#include "support/waitfor.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The tests show a MultiPrompter with a list of prompts and an equally long list of starting
// values, work its fields with clicks and keys, and read what comes back. The token passed to Show
// names the requester, which collects one answer list per accepted prompt. Answers arrive through
// the event loop, so a test must let it run after OK before it looks at them. Geometry is compared
// with other rows or with a second prompter rather than with fixed positions in the window.
VariantListPtr list(std::initializer_list<Variant> items)
{
    auto l = std::make_shared<VariantListClass>();
    for (const Variant &v : items)
        l->Append(v);
    return l;
}

// The fixture owns the prompter and the requester it answers to. Show makes the requester's window
// the prompter's parent, so TearDown deletes the prompter while the requester still exists.
class MultiPrompt : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        ControlRoutes::Install();
        prompter = new MultiPrompter;
        // The tests read the prompter after OK has closed it, and TearDown deletes it, so it must
        // not delete itself.
        prompter->setAttribute(Qt::WA_DeleteOnClose, false);
        token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&requester), Variant(), "Size", 0, 0);
    }
    void TearDown() override
    {
        delete prompter;
        QueueFixture::TearDown();
    }
    // The token comes back from the event loop after the window closed.
    void settle() { QTest::qWait(5); }

    WindowsTest::PrompterRequester requester;
    MultiPrompter *prompter = nullptr;
    DataNotifierPtr token;
};

} // namespace

TEST_F(MultiPrompt, RowsTakeFortyThreeAndTwentyFivePixels)
{
    // The two text rows have a label above the field, the boolean one is a check box without. If
    // the first label is at y, the fields are at y + 18, y + 61 and y + 86, OK is at y + 111 and
    // the window ends at y + 151.
    prompter->Show(list({"Rows", "Columns", "Wide"}), list({"5", qint32(7), true}), token, "Table size");
    const QList<QWidget *> rows = prompter->Fields();
    ASSERT_EQ(rows.size(), 3);
    const int messageBottom = prompter->MessageST->geometry().bottom() + 1;
    const int firstLabel = messageBottom + 4;
    EXPECT_EQ(rows[0]->y(), firstLabel + 18);
    EXPECT_EQ(rows[1]->y(), rows[0]->y() + 43);
    EXPECT_EQ(rows[2]->y(), rows[1]->y() + 25);
    EXPECT_EQ(prompter->OkayB->y(), rows[2]->y() + 25);
    EXPECT_EQ(prompter->height() - prompter->OkayB->y(), 40);
    // The first field opens with its text selected, so typing replaces it.
    EXPECT_EQ(static_cast<ExpandingEditField *>(rows[0])->textCursor().selectedText(), "5");
    QDir().mkpath(VL_SCREENS_DIR);
    prompter->grab().save(QStringLiteral(VL_SCREENS_DIR "/multi_prompter.png"));
}

TEST_F(MultiPrompt, EmptyListsShowMessageAndButtonsAndOkAnswersEmpty)
{
    prompter->Show(list({}), list({}), token, "Nothing to ask");
    const int firstLabel = prompter->MessageST->geometry().bottom() + 1 + 4;
    // With no rows, the buttons move up to where the first label would have been.
    EXPECT_EQ(prompter->OkayB->y(), firstLabel);
    prompter->OkayB->click();
    settle();
    ASSERT_EQ(requester.answers.size(), 1u);
    // OK on an empty prompt still answers, with a list of no entries. That differs from a cancel,
    // which sends no list.
    EXPECT_EQ(requester.answers[0]->Count(), 0);
}

TEST_F(MultiPrompt, ThreeLineValueGrowsItsFieldAndEverythingBelow)
{
    // A second prompter with one-line values serves as the measure, so only the growth is
    // compared, whatever the fields' own height is. Two more lines of 15 pixels make 30, and the
    // field below, and the window's height must take up the same 30.
    MultiPrompter plain;
    plain.setAttribute(Qt::WA_DeleteOnClose, false);
    plain.Show(list({"Name", "Note"}), list({"Orc", "x"}), token, "Who?");
    prompter->Show(list({"Name", "Note"}), list({"line 1\nline 2\nline 3", "x"}), token, "Who?");
    const int growth = prompter->Fields()[0]->height() - plain.Fields()[0]->height();
    EXPECT_EQ(growth, 30);
    EXPECT_EQ(prompter->Fields()[1]->y() - plain.Fields()[1]->y(), 30);
    EXPECT_EQ(prompter->height() - plain.height(), 30);
    EXPECT_EQ(prompter->height() - prompter->OkayB->y(), 40);
}

TEST_F(MultiPrompt, AnswersTakeTheKindOfTheirPrompt)
{
    // The type of the prompt decides the type of the answer, not that of the starting value: 12
    // under a text prompt comes back as "12", and "42 goblins" under an Integer prompt as 42. The
    // last row differs, as its boolean value makes it a check box under a text prompt.
    prompter->Show(list({"Name", qint32(0), 0.5, "Show all"}), list({qint32(12), "42 goblins", "2.5", false}), token,
                   "Private roll");
    static_cast<QCheckBox *>(prompter->Fields()[3])->setChecked(true);
    prompter->OkayB->click();
    settle();
    ASSERT_EQ(requester.answers.size(), 1u);
    const VariantListPtr a = requester.answers[0];
    ASSERT_EQ(a->Count(), 4);
    EXPECT_EQ(a->ListData[0].type(), Variant::TypeString); // an Integer value under a text prompt
    EXPECT_EQ(a->ListData[0].toString(), "12");
    EXPECT_EQ(a->ListData[1].toInteger(), 42);
    EXPECT_DOUBLE_EQ(a->ListData[2].toDouble(), 2.5);
    EXPECT_TRUE(a->ListData[3].toBoolean());
    EXPECT_FALSE(prompter->isVisible());
}

TEST_F(MultiPrompt, UnsupportedValueKeepsLaterAnswersInPlace)
{
    // The color has no field to edit it. The prompter reports this once and leaves a nil in its
    // place, so "c" stays at index 2 and does not slide to 1, where the requester would take it
    // for the answer to B.
    prompter->Show(list({"A", "B", "C"}), list({"a", Color(1, 2, 3), "c"}), token, "Mixed");
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("Vartype not yet supported for MultiPrompter in MultiPrompter.Show()"));
    prompter->OkayB->click();
    settle();
    ASSERT_EQ(requester.answers.size(), 1u);
    const VariantListPtr a = requester.answers[0];
    ASSERT_EQ(a->Count(), 3);
    EXPECT_EQ(a->ListData[0].toString(), "a");
    EXPECT_TRUE(a->ListData[1].isNil());
    EXPECT_EQ(a->ListData[2].toString(), "c");
}

TEST_F(MultiPrompt, ListsOfDifferentLengthsAreRefused)
{
    // Two prompts and one value cannot be paired, so Show reports the mismatch and builds no row
    // at all.
    prompter->Show(list({"A", "B"}), list({"a"}), token, "Bad");
    EXPECT_TRUE(queue().first().endsWith("vPrompts.UBound() <> vInitialState.UBound()"));
    EXPECT_TRUE(prompter->Fields().isEmpty());
    prompter->OkayB->click(); // no token held: nothing to answer
    settle();
    EXPECT_TRUE(requester.answers.empty());
}

TEST_F(MultiPrompt, ReturnPressesOkShiftReturnAddsALineAndCancelAnswersNothing)
{
    prompter->Show(list({"Name"}), list({"Orc"}), token, "Name?");
    auto *field = static_cast<ExpandingEditField *>(prompter->Fields()[0]);
    const int before = prompter->height();
    // The text is selected on opening, so the new line would replace "Orc" if the cursor were not
    // moved to the end first.
    field->moveCursor(QTextCursor::End);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(prompter->isVisible());
    EXPECT_EQ(prompter->height() - before, 15);
    EXPECT_EQ(prompter->height() - prompter->OkayB->y(), 40);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_EQ(requester.answers.size(), 1u);
    // The answer holds one line break, from Shift-Return; the plain Return pressed OK and left
    // nothing in the text.
    EXPECT_EQ(requester.answers[0]->ListData[0].toString(), "Orc\n");

    // The second prompter uses the same token, so an answer sent on Escape would raise the
    // requester's count above 1.
    MultiPrompter second;
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    second.Show(list({"Name"}), list({"Elf"}), token, "Name?");
    QTest::keyClick(&second, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(requester.answers.size(), 1u);
}

// A prompt belongs in front of the window that asks it: the requester's
// window, else the document window in front; never a tool window such as the
// message console, which may close and take the prompt with it.
TEST_F(MultiPrompt, PromptIsAWindowOfTheWindowThatAsksIt)
{
    prompter->Show(list({"Rows"}), list({"5"}), token, "Enter the Size of the Table");
    EXPECT_TRUE(prompter->isWindow());
    EXPECT_EQ(prompter->parentWidget(), &requester);
    prompter->hide(); // modal, it would keep the windows below from the front

    ModifiedDotWindowClass document;
    QWidget tool(nullptr, Qt::Tool);
    // This notifier names no requester, so the prompter has to choose its owner from the window in
    // front.
    const auto anonymous = [] { return std::make_shared<vl_DataNotifier>(Variant(), Variant(), "Name", 0, 0); };
    const struct {
        const char *state;
        QWidget *front;
        QWidget *owner;
    } cases[] = {
        {"a document window in front", &document, &document},
        {"a tool window in front", &tool, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        c.front->show();
        c.front->activateWindow();
        // The owner depends on which window is active at the moment of Show, so the test waits for
        // the activation before asking.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.front));
        auto *asked = new MultiPrompter;
        asked->Show(list({"Name"}), list({""}), anonymous(), "Please enter the Name");
        EXPECT_EQ(asked->parentWidget(), c.owner);
        EXPECT_TRUE(asked->isVisible());
        // The prompt is modal and would keep the next case's window from becoming active. It is
        // also deleted before the document window that may own it.
        delete asked;
        c.front->hide();
    }
}

namespace {

// Keys go where the focus is, as the user's keys do.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is looked up anew for each key, so after a Tab the next key goes to the field that
    // Tab reached.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
void typeText(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }

} // namespace

// Tab or Shift-Tab into a field selects its text, so that what the user
// types next replaces it: "3", Tab, "2", Return answers 3 and 2.
TEST_F(MultiPrompt, TabIntoAFieldSelectsItsTextSoTypingReplacesIt)
{
    prompter->Show(list({"Number of Rows", "Number of Columns"}), list({"5", "5"}), token,
                   "Enter the Size of the Table");
    QApplication::setActiveWindow(prompter);
    ASSERT_TRUE(QTest::qWaitForWindowActive(prompter));
    const QList<QWidget *> rows = prompter->Fields();
    ASSERT_EQ(rows.size(), 2);
    const auto selected = [&](int row) {
        return static_cast<ExpandingEditField *>(rows[row])->textCursor().selectedText();
    };
    // Its window active may mean the window it stands over: the keys are
    // its own once the activation has come to it.
    VL_TRY_VERIFY(rows[0]->hasFocus());
    // This replaces the "5" selected on opening; the field holds "3", not "53".
    typeText("3");
    typeKey(Qt::Key_Tab);
    ASSERT_TRUE(rows[1]->hasFocus());
    EXPECT_EQ(selected(1), "5");
    // Two digits show on the way back that the whole text is selected and not just one character
    // of it.
    typeText("12");
    // Qt reports Shift-Tab as a key of its own, Backtab, with the Shift modifier set.
    typeKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(rows[0]->hasFocus());
    EXPECT_EQ(selected(0), "3");
    typeKey(Qt::Key_Tab);
    EXPECT_EQ(selected(1), "12");
    // The "2" must replace the whole "12". Without the selection the answer would keep old digits,
    // such as "122".
    typeText("2");
    typeKey(Qt::Key_Return);
    settle();
    ASSERT_EQ(requester.answers.size(), 1u);
    EXPECT_EQ(requester.answers[0]->ListData[0].toString(), "3");
    EXPECT_EQ(requester.answers[0]->ListData[1].toString(), "2");
}

TEST_F(MultiPrompt, ALabelTooWideForItsRowTakesASmallerFontAndShowsWhole)
{
    struct Case {
        const char *name;
        QString prompt;
        bool designSize; // kept at 10 points
    };
    const std::vector<Case> cases = {
        {"short", QStringLiteral("Button Name (Optional)"), true},
        {"the counter's reset value", QStringLiteral("Counter Reset Value (Saved as the Dice Roll for the Button)"),
         false},
    };
    auto prompts = std::make_shared<VariantListClass>();
    auto values = std::make_shared<VariantListClass>();
    // Prompts and values are filled in the same loop because Show refuses lists of different
    // lengths.
    for (const Case &c : cases) {
        prompts->Append(Variant(c.prompt));
        values->Append(Variant(QString()));
    }
    prompter->Show(prompts, values, token, "Please enter the Dice Button Information");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLabel *label = nullptr;
        // The label is found by its text, which must therefore still be the full prompt; a
        // shortened one would not be found.
        for (QLabel *l : prompter->findChildren<QLabel *>())
            if (l->isVisible() && l->text() == c.prompt)
                label = l;
        ASSERT_TRUE(label);
        // The size hint is the width the text needs in the label's present font, so this fails if
        // the font was not reduced far enough.
        EXPECT_LE(label->sizeHint().width(), label->width()) << "the whole text fits its row";
        // A label that fits keeps its 10 points. One that does not must go below 10, yet no label
        // may fall under 7, where it would be whole but hard to read.
        if (c.designSize)
            EXPECT_EQ(label->font().pointSizeF(), 10);
        else
            EXPECT_LT(label->font().pointSizeF(), 10);
        EXPECT_GE(label->font().pointSizeF(), 7);
    }
    QDir().mkpath(VL_SCREENS_DIR);
    prompter->grab().save(QStringLiteral(VL_SCREENS_DIR "/multi_prompter_counter.png"));
}
