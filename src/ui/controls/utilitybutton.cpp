/*
 * Draws a picture button and turns mouse events into one action. A press sets the state that
 * paintEvent draws from, moves and leaves adjust it, and the release runs actionRaised if the
 * pointer is still inside. Type 2 runs actionRaised within the press instead, so its release finds
 * nothing tracked. CMUtilityButton extends that one virtual step: Action goes out first, then the
 * owner's menu is built, shown and answered.
 */
#include "ui/controls/utilitybutton.h"

#include "core/globalmodule.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/controlpictures.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct PictureSet {
    const char *normal, *normalMask, *pressed, *pressedMask, *disabled, *disabledMask;
};

// Other types fall back to row 0, so 7 or -1 reads the add names and not past the three rows.
const PictureSet &pictureSet(int type)
{
    static const PictureSet sets[] = {
        {"AddImage", "Add_mask", "Add_Pressed", "Add_Pressed_mask", "Add_Disabled", "Add_Disabled_mask"},
        {"RemoveImage", "Remove_mask", "Remove_Pressed", "Remove_Pressed_mask", "Remove_Disabled",
         "Remove_Disabled_mask"},
        {"ActionImage", "Action_mask", "Action_Pressed", "Action_Pressed_mask", "ActionDisabledImage",
         "Action_mask"},
    };
    return sets[(type == 1 || type == 2) ? type : 0];
}

// Masked pictures are made once per name pair and shared by every button.
QImage shared(const char *picture, const char *mask)
{
    static QHash<QString, QImage> made;
    const QString key = QLatin1String(picture) + QLatin1Char('|') + QLatin1String(mask);
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    const QImage image = ControlPictures::Masked(QLatin1String(picture), QLatin1String(mask));
    // A null image is stored too, so a pair that gave none is not asked for again.
    made.insert(key, image);
    return image;
}

} // namespace

UtilityButton::UtilityButton(QWidget *parent, int type) : QWidget(parent), Type(type)
{
    setFocusPolicy(Qt::NoFocus);
    // Moves must arrive with no button held, since mouseMoveEvent sets MouseIn then as well.
    setMouseTracking(true);
    Prepare();
}

void UtilityButton::SetType(int type)
{
    Type = type;
    Prepare();
    update();
}

void UtilityButton::Prepare()
{
    const PictureSet &set = pictureSet(Type);
    NormalPicture = shared(set.normal, set.normalMask);
    PressedPicture = shared(set.pressed, set.pressedMask);
    DisabledPicture = shared(set.disabled, set.disabledMask);
    setFixedSize(NormalPicture.isNull() ? 22 : NormalPicture.width(), 22);
}

void UtilityButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!isEnabled())
        p.drawImage(0, 0, DisabledPicture);
    else
        p.drawImage(0, 0, (Pressed && MouseIn) ? PressedPicture : NormalPicture);
}

void UtilityButton::enterEvent(QEnterEvent *)
{
    MouseIn = true;
    update();
}

void UtilityButton::leaveEvent(QEvent *)
{
    MouseIn = false;
    update();
}

void UtilityButton::mouseMoveEvent(QMouseEvent *event)
{
    // While a press is held the button follows the pointer in and out of it.
    const QPoint at = event->position().toPoint();
    // The same bounds as the release test, so the pressed picture shows where a release would act.
    const bool inside = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
    if (mTracking && inside != MouseIn) {
        MouseIn = inside;
        update();
        return;
    }
    if (!mTracking)
        MouseIn = true;
}

void UtilityButton::mousePressEvent(QMouseEvent *)
{
    Pressed = true;
    MouseIn = true;
    // Paints at once, where update() would only queue it: a type 2 button has to look pressed
    // before its action runs in this same call.
    repaint();
    if (Type == 2) {
        // Cleared before the action, which may wait in a menu; a later release then returns at its
        // mTracking test.
        Pressed = false;
        mTracking = false;
        actionRaised();
        return;
    }
    mTracking = true;
}

void UtilityButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mTracking)
        return;
    mTracking = false;
    Pressed = false;
    update();
    const QPoint at = event->position().toPoint();
    if (isEnabled() && at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height())
        actionRaised();
}

void UtilityButton::actionRaised() { emit Action(); }

void CMUtilityButton::actionRaised()
{
    UtilityButton_Notifier::actionRaised();
    QMenu base;
    if (!vl_ContextualMenuClick || !vl_ContextualMenuClick(base))
        return;
    if (!parentWidget()) {
        GlobalModule::xERROR(QStringLiteral("Error in CMUtilityButton.Action()"));
        return;
    }
    // The text is read while base, a local of this call, still exists; a null result sends no
    // signal.
    if (QAction *chosen = ControlHooks::PopUp(base, mapToGlobal(QPoint(0, height()))))
        emit vl_ContextualMenuAction(chosen->text());
}
