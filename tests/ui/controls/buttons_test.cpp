// The picture, caption, colour and arrow buttons: what they draw and when
// they act.
#include "model/consolecheck.h"
#include "mouse.h"
#include "ui/controls/arrowcontrol.h"
#include "ui/controls/captionbuttons.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/controls/utilitybutton.h"

#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using namespace TestMouse;

// Drives the button controls with synthetic mouse events and checks the result three ways: pixels
// of a grabbed image, counts of emitted signals, and calls into the hooks that stand in for the
// colour dialog and the popup menu. A press goes to the control first and the release, at a chosen
// point, decides whether it acts; the menu button is the exception and acts on the press. The
// hooks are set through static functions and stay in place until replaced, so the tests that
// install one also remove it before the variables it captures go away.
QImage shot(QWidget &w) { return w.grab().toImage(); }

// Answers the colour picker for as long as the object lives. The destructor removes whatever hook
// is installed, so two of these must not overlap: the end of the first would also disable the
// second.
class ColorPickerScript
{
public:
    explicit ColorPickerScript(std::optional<Color> answer)
    {
        // The hook holds this object's address and writes to its lists, so it has to be
        // uninstalled before the object dies.
        ControlHooks::SetColorPicker([this, answer](Color start, const QString &prompt, Color &chosen) {
            asked.append(prompt);
            starts.append(start);
            // With no answer, chosen is left untouched and the hook returns false, which the
            // button must treat as a cancelled dialog.
            if (answer)
                chosen = *answer;
            return answer.has_value();
        });
    }
    ~ColorPickerScript() { ControlHooks::SetColorPicker({}); }
    QStringList asked;
    QList<Color> starts;
};

// The accepted area leaves out the zero lines and the far edge: on a 67 by 18 button, x = 0, x =
// 67 and y = 0 are refused, while (1,1) and (66,17) open the picker.
TEST(SelectColorButton, PickerOpensOnlyForAReleaseStrictlyInside)
{
    ColorPickerScript picker(Color(10, 200, 30));
    SelectColorButton button;
    button.resize(67, 18);
    // The owner must accept the press by returning true, otherwise no release would open the
    // picker and the refused cases would prove nothing.
    button.MouseDown = [](int, int) { return true; };
    const std::vector<std::pair<QPoint, bool>> cases = {
        {{0, 9}, false}, {{67, 9}, false}, {{30, 0}, false}, {{1, 1}, true}, {{66, 17}, true}};
    for (const auto &[at, opens] : cases) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        // Emptied for each case so that the count belongs to this release alone.
        picker.asked.clear();
        press(&button, {5, 5});
        release(&button, at);
        EXPECT_EQ(picker.asked.size(), opens ? 1 : 0);
    }
    // The last case opens the picker, so its prompt is still in the list here. value(0) gives an
    // empty string on an empty list, so a missing prompt fails the check without a crash.
    EXPECT_EQ(picker.asked.value(0), QStringLiteral("Select a color..."));
    EXPECT_EQ(button.theColor, Color(10, 200, 30));
}

TEST(SelectColorButton, ChosenColourSelectsTheBrotherAndCancelChangesNothing)
{
    QRadioButton brother;
    SelectColorButton button;
    button.resize(40, 20);
    button.theColor = Color(1, 2, 3);
    button.MouseDown = [](int, int) { return true; };
    button.SetBrother(&brother);
    // The brother set before must survive this call, since the check after the confirmed choice
    // expects that radio button to be selected.
    button.SetBrother(nullptr); // ignored
    int changed = 0;
    QObject::connect(&button, &SelectColorButton::ColorChanged, [&] { ++changed; });
    {
        // The inner block ends this script before the next one is installed; otherwise its
        // destructor would remove the second script's hook.
        ColorPickerScript cancel(std::nullopt);
        click(&button, {10, 10});
        // The picker is offered the button's present colour as its starting point.
        EXPECT_EQ(cancel.starts.value(0), Color(1, 2, 3));
    }
    EXPECT_FALSE(brother.isChecked());
    EXPECT_EQ(changed, 0);
    ColorPickerScript confirm(Color(9, 9, 9));
    click(&button, {10, 10});
    EXPECT_TRUE(brother.isChecked());
    EXPECT_EQ(changed, 1);
}

TEST(SelectColorButton, WithoutAnOwnerTakingThePressNoPickerOpens)
{
    ColorPickerScript picker(Color(9, 9, 9));
    SelectColorButton button;
    button.resize(40, 20);
    // No MouseDown callback is set, so nobody takes the press and the release has nothing to
    // complete.
    click(&button, {10, 10});
    EXPECT_TRUE(picker.asked.isEmpty());
}

// Row 5 is read from the left edge inwards: outline at x = 0, rings at 1 and 2, inner outline at
// 3. The middle of the 22 by 18 face keeps the chosen colour even when disabled.
TEST(SelectColorButton, DisabledLookHasGreyOutlinesAndPaleRings)
{
    SelectColorButton button;
    button.resize(22, 18);
    button.theColor = Color(255, 0, 0);
    button.DisableButton(true);
    QImage image = shot(button);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(120, 120, 120));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(2, 5), QColor(250, 250, 250));
    EXPECT_EQ(image.pixelColor(3, 5), QColor(120, 120, 120));
    EXPECT_EQ(image.pixelColor(10, 9), QColor(255, 0, 0));
    // The same button is enabled again, which shows that the disabled look is undone and not
    // merely absent on a fresh button.
    button.DisableButton(false);
    image = shot(button);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(180, 180, 180));
    EXPECT_EQ(image.pixelColor(3, 5), QColor(0, 0, 0));
}

TEST(SelectColorButton, DisabledWithItsHolderLooksDisabled)
{
    QWidget holder;
    auto *button = new SelectColorButton(&holder);
    button->resize(22, 18);
    // Disabling a Qt parent disables its children too, so the button must take its look from that
    // state as well, without a call to DisableButton.
    holder.setEnabled(false);
    QImage image = shot(*button);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(120, 120, 120));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(3, 5), QColor(120, 120, 120));
    holder.setEnabled(true);
    image = shot(*button);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(180, 180, 180));
}

TEST(ColorLightButton, LightIsAFifthOfTheWidthInsetByThree)
{
    // A fifth of 118 is 23.6, which gives the 23 columns from x = 3 to x = 25.
    ColorLightButton button;
    button.resize(118, 16);
    button.Caption = QStringLiteral("Send Dice Rolls");
    button.GetMyColor = [] { return Color(0, 200, 0); };
    const QImage image = shot(button);
    // The light spans x 3..25 and y 3..12; its middle is the colour.
    const QColor middle = image.pixelColor(14, 5);
    EXPECT_GT(middle.green(), 150);
    EXPECT_LT(middle.red(), 60);
    // On a greyish face green and red are nearly equal, so a small difference means that none of
    // the light's green reaches this point.
    EXPECT_LT(image.pixelColor(40, 5).green() - image.pixelColor(40, 5).red(), 20); // the plain face
    EXPECT_LT(image.pixelColor(27, 5).green() - image.pixelColor(27, 5).red(), 20); // right of the light
}

// Unlike the colour button, the far edge counts here: on an 80 by 20 button a release at (80,20)
// acts, though the last pixel is (79,19), while x = 81 or x = -1 does not.
TEST(GradientButton, ButtonPressedOnlyWhenTheOwnerTookThePressAndTheReleaseIsOnIt)
{
    struct Case {
        bool taken;
        QPoint release;
        int pressed;
    };
    const std::vector<Case> cases = {
        {true, {80, 20}, 1}, {true, {81, 0}, 0}, {true, {-1, 0}, 0}, {false, {10, 10}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << " " << c.release.x());
        GradientButton button;
        button.resize(80, 20);
        button.MouseDown = [&](int, int) { return c.taken; };
        int pressed = 0;
        QObject::connect(&button, &GradientButton::ButtonPressed, [&] { ++pressed; });
        press(&button, {10, 10});
        // The button goes down only if the owner took the press, and the release brings it up
        // again wherever it lands.
        EXPECT_EQ(button.isDown(), c.taken);
        release(&button, c.release);
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_FALSE(button.isDown());
    }
}

TEST(ArrowControl, FillsItsTriangleDarkAndTurnsLightWhilePressedOver)
{
    ArrowControl arrow;
    arrow.resize(11, 10);
    arrow.DrawRight = true;
    QImage image = shot(arrow);
    EXPECT_EQ(image.pixelColor(1, 5), QColor(50, 50, 50));
    EXPECT_NE(image.pixelColor(10, 1), QColor(50, 50, 50)); // outside the triangle
    int actions = 0;
    QObject::connect(&arrow, &ArrowControl::Action, [&] { ++actions; });
    press(&arrow, {3, 5});
    EXPECT_EQ(shot(arrow).pixelColor(1, 5), QColor(170, 170, 170));
    // The point (11,10) equals the control's size, one past its last pixel, and still counts as
    // over the arrow.
    release(&arrow, {11, 10});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(shot(arrow).pixelColor(1, 5), QColor(50, 50, 50));

    arrow.setEnabled(false);
    // The disabled arrow shares its light fill with the pressed one, so the unchanged action count
    // below is what shows that it stays idle.
    EXPECT_EQ(shot(arrow).pixelColor(1, 5), QColor(170, 170, 170));
    click(&arrow, {3, 5});
    EXPECT_EQ(actions, 1);
}

TEST(UtilityButton, ActsOnAReleaseOverItEdgesIncluded)
{
    // The far corner (24,22) is accepted and one step beyond, x = 25 or y = -1, is not.
    const std::vector<std::pair<QPoint, int>> cases = {{{5, 5}, 1}, {{24, 22}, 1}, {{25, 5}, 0}, {{5, -1}, 0}};
    for (const auto &[at, actions] : cases) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        UtilityButton button(nullptr, 0);
        // The release points lie on or beyond the edge only for this size, so the test stops here
        // if the size differs.
        ASSERT_EQ(button.size(), QSize(24, 22));
        int fired = 0;
        QObject::connect(&button, &UtilityButton::Action, [&] { ++fired; });
        press(&button, {5, 5});
        EXPECT_TRUE(button.Pressed);
        release(&button, at);
        EXPECT_EQ(fired, actions);
        EXPECT_FALSE(button.Pressed);
    }
}

TEST(UtilityButton, PressedLookFollowsThePointerOutAndBackIn)
{
    UtilityButton button(nullptr, 0), pressedLook(nullptr, 0);
    const QImage normal = shot(button);
    TestMouse::press(&button, {5, 5});
    const QImage pressed = shot(button);
    // Without this check the comparisons below would also pass for a button that never changes its
    // look.
    EXPECT_NE(pressed, normal);
    QEvent leave(QEvent::Leave);
    // No release is sent, so the press is still pending: leaving restores the normal picture, and
    // entering again brings the pressed one back.
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(shot(button), normal);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(shot(button), pressed);
    TestMouse::release(&button, {5, 5});
}

TEST(CMUtilityButton, AButtonOutsideAnyWindowReportsAndShowsNoMenu)
{
    ConsoleCheck console;
    CMUtilityButton loose;
    bool shown = false;
    ControlHooks::SetMenuPopup([&](QMenu &, const QPoint &) {
        shown = true;
        return static_cast<QAction *>(nullptr);
    });
    // The callback would fill the menu and agree to show it, so it is the lack of a window that
    // keeps the popup away.
    loose.vl_ContextualMenuClick = [](QMenu &base) {
        base.addAction(QStringLiteral("Print Note Item..."));
        return true;
    };
    TestMouse::press(&loose, {3, 3});
    EXPECT_FALSE(shown);
    EXPECT_EQ(console.errors(), QStringList{"Error in CMUtilityButton.Action()"});
    // The hook refers to the local variable shown and must not outlive this test.
    ControlHooks::SetMenuPopup({});
}

TEST(UtilityButton, DisabledButtonShowsItsDisabledPictureAndDoesNotAct)
{
    UtilityButton add(nullptr, 0), addDisabled(nullptr, 0);
    addDisabled.setEnabled(false);
    EXPECT_NE(shot(add).pixelColor(12, 10), shot(addDisabled).pixelColor(12, 10));
    int fired = 0;
    QObject::connect(&addDisabled, &UtilityButton::Action, [&] { ++fired; });
    click(&addDisabled, {5, 5});
    EXPECT_EQ(fired, 0);
}

TEST(UtilityButton, SetTypeShowsTheOtherSetAndOddTypesShowTheAddSet)
{
    // Type 7 belongs to no set and falls back to the picture of type 0.
    UtilityButton button(nullptr, 0), remove(nullptr, 1), odd(nullptr, 7);
    const QImage addLook = shot(button);
    // Changing the type of an existing button must give the same picture as creating it with that
    // type.
    button.SetType(1);
    EXPECT_EQ(shot(button), shot(remove));
    EXPECT_EQ(shot(odd), addLook);
}

TEST(CMUtilityButton, PopsTheOwnersMenuOnThePressAndReportsTheChoice)
{
    QWidget window;
    window.resize(300, 200);
    CMUtilityButton button(&window);
    button.move(20, 150);
    QPoint shownAt;
    ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &at) {
        shownAt = at;
        // Picks the second entry, as a user would. value(1) gives null when the menu has fewer
        // entries, which counts as no choice.
        return menu.actions().value(1);
    });
    button.vl_ContextualMenuClick = [](QMenu &base) {
        base.addAction(QStringLiteral("Edit Table Size"));
        base.addAction(QStringLiteral("Add a New Row"));
        return true;
    };
    QStringList chosen;
    int actions = 0;
    QObject::connect(&button, &CMUtilityButton::vl_ContextualMenuAction, [&](const QString &t) { chosen << t; });
    QObject::connect(&button, &UtilityButton::Action, [&] { ++actions; });
    // There is no release: the press alone emits Action, shows the menu and reports the choice.
    press(&button, {3, 3});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(chosen, QStringList{"Add a New Row"});
    // The menu opens 22 pixels below the button's top left corner: with the button at (20,150)
    // that is (20,172) in the window.
    EXPECT_EQ(shownAt, button.mapToGlobal(QPoint(0, 22)));

    // A null action means that the menu was dismissed, so the earlier choice must remain the only
    // one reported.
    ControlHooks::SetMenuPopup([](QMenu &, const QPoint &) { return nullptr; });
    press(&button, {3, 3});
    EXPECT_EQ(chosen.size(), 1);
    ControlHooks::SetMenuPopup({});
}

} // namespace
