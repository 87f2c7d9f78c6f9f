// A question another participant caused, shown by the Qt back end: keys
// typed before it has been on show, and the typing paused, for the guard's
// wait answer nothing (each restarting the wait); a key after it acts as
// ever; a click acts at once. The user's own questions take keys at once.
#include "core/promptbackend.h"
#include "ui/windows/qtpromptbackend.h"
#include "ui/windows/typingguard.h"
#include "ui/windows/windowstestsupport.h"
#include "support/waitfor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

using Button = PromptBackend::Button;

// One thing the user does at the question, after the clock moved on.
struct Step {
    qint64 afterMs;
    Qt::Key key = Qt::Key_unknown; // or a click on the button of that caption
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString click;
};

struct Case {
    const char *name;
    bool causedByOthers;
    std::vector<Step> steps; // the last one answers; none before it does
    Button answer;
};

constexpr qint64 kWait = TypingGuard::kQuietMs;

class TypingGuardTest : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        TypingGuard::SetClock([this] { return clockMs; });
    }
    void TearDown() override
    {
        TypingGuard::SetClock(nullptr);
        QueueFixture::TearDown();
    }

    // Asks the Yes/No question and does the case's steps from inside its
    // wait: the steps done when it closed, the buttons it reported pressed.
    Button ask(const Case &c, int *stepsDone, int *pressed)
    {
        *stepsDone = 0;
        *pressed = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            QObject::connect(box, &QMessageBox::buttonClicked, [pressed] { ++*pressed; });
            // Active, as the window manager makes it: its access keys work.
            // Its own window, not only the one it stands over (which
            // qWaitForWindowActive takes for it): an activation still to
            // come would start the guard's wait again under the keys.
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, vl::test::kWaitMs));
            // Answered, or being pressed: an access key presses its button
            // and lets go of it a moment later.
            const auto acted = [box] {
                const QList<QAbstractButton *> buttons = box->buttons();
                return !box->isVisible()
                       || std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton *b) { return b->isDown(); });
            };
            for (const Step &step : c.steps) {
                if (acted())
                    break;
                clockMs += step.afterMs;
                ++*stepsDone;
                if (!step.click.isEmpty()) {
                    for (QAbstractButton *button : box->buttons())
                        if (button->text() == step.click)
                            QTest::mouseClick(button, Qt::LeftButton);
                } else {
                    // As the window system sends a key: to the window, on to
                    // its focused button, access keys as shortcuts.
                    QTest::keyClick(box->windowHandle(), step.key, step.modifiers);
                }
            }
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, vl::test::kWaitMs)) {
                ADD_FAILURE() << "still open after every step";
                box->close();
            }
        });
        PromptBackend::Alert alert;
        alert.message = QStringLiteral("Pat has requested to send you a file entitled 'map.png'. Do you wish to "
                                       "accept this file?");
        // With access keys, which are shortcuts of their own.
        alert.actionCaption = QStringLiteral("&Yes");
        alert.cancelShown = true;
        alert.cancelCaption = QStringLiteral("&No");
        alert.escapeLeavesUnanswered = true;
        alert.causedByOthers = c.causedByOthers;
        return backend.showAlert(alert);
    }

    qint64 clockMs = 100000;
    QtPromptBackend backend;
};

} // namespace

TEST_F(TypingGuardTest, KeysTypedWithinTheWaitAnswerNothingAndAKeyAfterItActs)
{
    const std::vector<Case> cases = {
        {"every key held, then Return says Yes", true,
         {{0, Qt::Key_H}, {0, Qt::Key_Space}, {100, Qt::Key_Return}, {100, Qt::Key_Enter}, {100, Qt::Key_Escape},
          {100, Qt::Key_Tab}, {0, Qt::Key_Space}, {100, Qt::Key_N, Qt::AltModifier}, {100, Qt::Key_Y, Qt::AltModifier}, {kWait, Qt::Key_Return}},
         Button::Action},
        {"shown long ago, but typed into a moment ago", true,
         {{kWait - 1, Qt::Key_A}, {kWait - 1, Qt::Key_Space}, {kWait - 1, Qt::Key_Return}, {kWait, Qt::Key_Return}},
         Button::Action},
        {"after the wait Space presses the focused Yes", true, {{kWait, Qt::Key_Space}}, Button::Action},
        {"after the wait Escape leaves it unanswered", true,
         {{0, Qt::Key_Escape}, {kWait, Qt::Key_Escape}}, Button::Dismissed},
        {"after the wait its access key answers", true, {{0, Qt::Key_N, Qt::AltModifier}, {kWait, Qt::Key_N, Qt::AltModifier}},
         Button::Cancel},
        {"a click on No answers at once", true,
         {{0, Qt::Key_Space}, {0, {}, {}, QStringLiteral("&No")}}, Button::Cancel},
        {"a click on Yes answers at once", true, {{0, {}, {}, QStringLiteral("&Yes")}}, Button::Action},
        {"the user's own question takes Return at once", false, {{0, Qt::Key_Return}}, Button::Action},
        {"the user's own question takes Space at once", false, {{0, Qt::Key_Space}}, Button::Action},
        {"the user's own question takes its access key at once", false, {{0, Qt::Key_N, Qt::AltModifier}},
         Button::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int stepsDone = 0;
        int pressed = 0;
        const Button answer = ask(c, &stepsDone, &pressed);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(stepsDone, int(c.steps.size())) << "no step before the last answered it";
        EXPECT_EQ(pressed, c.answer == Button::Dismissed ? 0 : 1) << "buttons pressed";
    }
}
