/*
 * Builds a three-button strip, docks it at the foot of a window and keeps it there. The
 * constructor grows the window, reparents the strip and then filters the window's events, so that
 * later resizes reach followWindow. Clicks pass through pressed to the window held in pParentW.
 */
#include "ui/controls/ok_cancel_container.h"

#include "core/globalmodule.h"
#include "ui/windows/dialogkeys.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace {
const QString kWhere = QStringLiteral("OK_Cancel_Container.Constructor(RectControl,ModifiedDotWindowClass,Boolean) : ");

QPushButton *makeButton(QWidget *strip, const QString &caption)
{
    auto *button = new QPushButton(caption, strip);
    // Left unset, autoDefault follows whether the button sits in a QDialog; setting it here keeps
    // it off after the strip moves into its window.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->resize(80, 20);
    return button;
}
} // namespace

OK_Cancel_Container::OK_Cancel_Container(QWidget *positionBelow, ModifiedDotWindowClass *parentW, bool shrinkAbove)
{
    setFocusPolicy(Qt::NoFocus);
    resize(360, kHeight);
    OkB = makeButton(this, QStringLiteral("OK"));
    CancelB = makeButton(this, QStringLiteral("Cancel"));
    ApplyB = makeButton(this, QStringLiteral("Apply"));
    ApplyB->hide();
    DialogKeys::MarkCancel(CancelB);
    setTabOrder(OkB, CancelB);
    setTabOrder(CancelB, ApplyB);
    connect(OkB, &QPushButton::clicked, this, [this] { pressed(QStringLiteral("OK")); });
    connect(CancelB, &QPushButton::clicked, this, [this] { pressed(QStringLiteral("Cancel")); });
    connect(ApplyB, &QPushButton::clicked, this, [this] { pressed(QStringLiteral("Apply")); });

    // After either failed check the strip stays parentless and unshown, and pParentW stays null,
    // so pressed does nothing.
    if (!parentW) {
        GlobalModule::xERROR(kWhere + QStringLiteral("ParentW was Nil!"));
        return;
    }
    if (!positionBelow) {
        GlobalModule::xERROR(kWhere + QStringLiteral("PositionBelow was Nil!"));
        return;
    }
    // The old height is read before the resize because it becomes the strip's top: a window 300
    // high grows to 352 and the strip sits at y 300.
    const int h = parentW->height();
    parentW->resize(parentW->width(), h + kHeight);
    if (shrinkAbove)
        positionBelow->resize(positionBelow->width(), positionBelow->height() - kHeight);
    setParent(parentW);
    setGeometry(0, h, parentW->width(), kHeight);
    placeButtons();
    // setParent hides a widget, so the strip has to be shown again after it.
    show();
    parentW->installEventFilter(this);
    pParentW = parentW;
}

void OK_Cancel_Container::pressed(const QString &button)
{
    if (pParentW)
        pParentW->Call_OK_Cancel_Pressed(button);
}

void OK_Cancel_Container::followWindow()
{
    if (QWidget *window = parentWidget())
        setGeometry(0, window->height() - kHeight, window->width(), kHeight);
    placeButtons();
}

bool OK_Cancel_Container::eventFilter(QObject *watched, QEvent *event)
{
    // Locked to the window's left, right and bottom edges.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followWindow();
    return QWidget::eventFilter(watched, event);
}

void OK_Cancel_Container::resizeEvent(QResizeEvent *) { placeButtons(); }

void OK_Cancel_Container::placeButtons()
{
    // At a width of 360, OK spans 260 to 340 and Cancel 168 to 248: a margin of 20 and a gap of
    // 12.
    OkB->move(width() - 100, 12);
    CancelB->move(width() - 192, 12);
    ApplyB->move(20, 12);
}

void OK_Cancel_Container::paintEvent(QPaintEvent *)
{
    if (!mDrawTopLine)
        return;
    QPainter p(this);
    p.setPen(QColor(136, 136, 136));
    p.drawLine(0, 0, width(), 0);
}
