// The text prompt: the field its height picks, the modal answer and the
// reply-token answer, and the Qt back end showing it for the name prompts.
#include "core/prompts.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/qtpromptbackend.h"
#include "ui/windows/textpromptw.h"
#include "ui/windows/windowstestsupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Show without a token does not return until the prompt closes, so a test queues its actions with
// whenShown before that call. With a token, Show returns at once and the test works on the open
// prompt directly.
class TextPrompt : public WindowsTest::QueueFixture
{
protected:
    // Runs once the modal prompt is up (the nested loop started).
    void whenShown(std::function<void(TextPromptW &)> act)
    {
        // The zero timer fires only when an event loop runs, here the prompt's own. It copies act,
        // because the parameter is gone by then.
        QTimer::singleShot(0, [act] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *prompt = qobject_cast<TextPromptW *>(w);
                if (prompt && prompt->isVisible()) {
                    act(*prompt);
                    return;
                }
            }
            ADD_FAILURE() << "no prompt shown";
        });
    }
};

class TextPromptRequester : public ModifiedDotWindowClass
{
public:
    QStringList answers;

protected:
    void DataAvailable(const std::shared_ptr<vl_DataNotifier> &token) override
    {
        // Appends each reply, so the size of answers tells how many came back.
        answers << token->myData.toString();
    }
};

} // namespace

TEST_F(TextPrompt, HeightPicksTheField)
{
    struct Case {
        int height;
        bool multiLine;
    };
    // 149 and 150 are the two sides of the limit: from 150 up the prompt shows the multi-line
    // field.
    for (const Case c : {Case{149, false}, Case{150, true}, Case{110, false}, Case{360, true}}) {
        SCOPED_TRACE(c.height);
        TextPromptW prompt;
        auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), "T", 0, 0);
        prompt.Show(token, "Untitled.xml", "Name?", 400, c.height);
        SelectAllEditField *shown = c.multiLine ? prompt.TextEF : prompt.sm_TextEF;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE((c.multiLine ? prompt.sm_TextEF : prompt.TextEF)->isVisible());
        EXPECT_EQ(shown->toPlainText(), "Untitled.xml");
        // The single-line field starts with its text selected, so typing replaces it; the
        // multi-line field starts with no selection, so typing adds to the text.
        EXPECT_EQ(shown->textCursor().hasSelection(), !c.multiLine);
    }
}

TEST_F(TextPrompt, ControlsFollowTheEdgesAt400By110)
{
    TextPromptW prompt;
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), "T", 0, 0);
    prompt.Show(token, "x", "Please enter the name of the Note file.", 400, 110);
    EXPECT_EQ(prompt.size(), QSize(400, 110));
    // The field ends at 20 + 364 = 384, which leaves 16 pixels to the right edge of the 400 wide
    // prompt.
    EXPECT_EQ(prompt.sm_TextEF->geometry(), QRect(20, 39, 364, 19));
    EXPECT_EQ(prompt.OkayB->geometry().topLeft(), QPoint(291, 70));
    EXPECT_EQ(prompt.CancelB->geometry().topLeft(), QPoint(189, 70));
    EXPECT_EQ(prompt.LabelST->width(), 361);
    // Saving a picture does not create its folder.
    QDir().mkpath(VL_SCREENS_DIR);
    prompt.grab().save(QStringLiteral(VL_SCREENS_DIR "/text_prompt_single.png"));
}

TEST_F(TextPrompt, ModalAnswers)
{
    struct Case {
        const char *name;
        std::function<void(TextPromptW &)> act;
        QString text;
        QString button;
    };
    const Case cases[] = {
        {"OK untouched", [](TextPromptW &p) { p.OkayB->click(); }, "Untitled.xml", "Okay"},
        {"OK after clearing",
         [](TextPromptW &p) {
             p.sm_TextEF->clear();
             p.OkayB->click();
         },
         "", "Okay"},
        {"Return in the field",
         [](TextPromptW &p) {
             // The starting text is selected, so the keys leave "Orcs" and not "Orcs" added to
             // "Untitled.xml".
             QTest::keyClicks(p.sm_TextEF, "Orcs");
             QTest::keyClick(p.sm_TextEF, Qt::Key_Return);
         },
         "Orcs", "Okay"},
        {"Escape", [](TextPromptW &p) { QTest::keyClick(&p, Qt::Key_Escape); }, "Untitled.xml", "Cancel"},
        {"closed another way", [](TextPromptW &p) { p.close(); }, "Untitled.xml", "Cancel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextPromptW prompt;
        // Has to come before Show, which blocks until one of these actions closes the prompt.
        whenShown(c.act);
        const auto answer = prompt.Show(nullptr, "Untitled.xml", "Name?", 400, 110);
        EXPECT_EQ(answer->theText, c.text);
        // Cancelling hands back the starting text, the same as an untouched OK, so only
        // ButtonPressed tells the two apart.
        EXPECT_EQ(answer->ButtonPressed, c.button);
    }
}

TEST_F(TextPrompt, ReplyFormReturnsTheTokenOnlyOnOk)
{
    ControlRoutes::Install();
    TextPromptRequester requester;
    // All three buttons close the prompt, but only OK sends the token back, so one answer is left
    // after three rounds.
    for (const char *button : {"Cancel", "Alternate", "OK"}) {
        TextPromptW prompt;
        auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&requester), Variant(), "Edit", 2, 3);
        prompt.Show(token, "first line\nsecond line", "Description", 520, 360);
        QTest::keyClicks(prompt.TextEF, "!");
        if (QString(button) == "OK")
            prompt.OkayB->click();
        else if (QString(button) == "Cancel")
            prompt.CancelB->click();
        else
            prompt.AlternateB->click();
        EXPECT_FALSE(prompt.isVisible());
    }
    // An ASSERT, because the next line reads the first answer.
    ASSERT_EQ(requester.answers.size(), 1);
    // Looks only for the typed character, so the test does not depend on where the caret starts in
    // the text.
    EXPECT_TRUE(requester.answers[0].contains("!"));
}

TEST_F(TextPrompt, BackEndShowsThePromptForTheNameQuestion)
{
    QtPromptBackend::Install();
    // The checks run inside the action because the prompt is up only while PromptForSave_NameOnly
    // is waiting.
    whenShown([](TextPromptW &p) {
        EXPECT_EQ(p.OkayB->text(), "Save");
        EXPECT_EQ(p.size(), QSize(400, 110));
        EXPECT_EQ(p.LabelST->text(), "Please enter the name of the Note file.");
        // Selecting everything first makes the typed name replace "Untitled.xml"; it then comes
        // back just as typed, with no extension added.
        p.sm_TextEF->selectAll();
        QTest::keyClicks(p.sm_TextEF, "Session 4");
        p.OkayB->click();
    });
    EXPECT_EQ(Prompts::PromptForSave_NameOnly("Untitled.xml", "Please enter the name of the Note file.", nullptr),
              "Session 4");
    // The back end is shared by the whole program, so it is taken out again for the tests that
    // follow.
    Prompts::setBackend(nullptr);
}

TEST_F(TextPrompt, MultiLineScreenshot)
{
    TextPromptW prompt;
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), "T", 0, 0);
    prompt.Show(token, "A goblin with a limp.\nCarries a rusty key.", "Description", 520, 360);
    // In a prompt of 520 by 360 the field keeps 18 pixels free on both sides (18 + 484 = 502) and
    // 52 below it (39 + 269 = 308).
    EXPECT_EQ(prompt.TextEF->geometry(), QRect(18, 39, 484, 269));
    QDir().mkpath(VL_SCREENS_DIR);
    prompt.grab().save(QStringLiteral(VL_SCREENS_DIR "/text_prompt_multi.png"));
}
