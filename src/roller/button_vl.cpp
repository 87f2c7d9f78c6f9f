/*
 * Turns mouse, drag, drop and menu input on a dice button into calls on the owner's events, and
 * keeps the typing field of a counter in place. Presses and hovering go through mMouse, which
 * decides what they mean; the handlers then repaint and tell the owner. Setters store a value and
 * ask for a repaint, and the painting reads those values later. The typing field is a sibling of
 * the button rather than a child, so moving or resizing the button has to carry it along.
 */
#include "roller/button_vl.h"

#include "core/xmlpreferences.h"
#include "roller/counter_editfield.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/drag_n_drop_module.h"
#include "ui/shell/shellmenuitem.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>

Button_vl::Button_vl(QWidget *parent, int index)
    : QWidget(parent)
    , mIndex(index)
{
    // Without tracking, Qt sends move events only while a mouse button is down, and a counter's
    // arrows would not light up under the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt does not clear the background before a paint, so the body drawing has to cover the whole
    // button.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(115, 18);
}

Button_vl::~Button_vl() = default;

void Button_vl::setTitle(const QString &title)
{
    mTitle = title;
    update();
}

void Button_vl::setMyColor(const QColor &color)
{
    mColor = color;
    update();
}

void Button_vl::setDisplayText(const QString &text)
{
    mDisplayText = text;
    update();
}

void Button_vl::setStyle(const QString &style, Counter_EditField *field)
{
    mStyle = style;
    // The next paint asks for the picture the new style names.
    mPicture = QImage();
    if (ButtonLogic::IsCounter(style)) {
        Counter_EditField *use = field ? field : mEditField.data();
        if (!use && events.editFieldAttach)
            use = events.editFieldAttach(*this);
        Setup_EditField(use);
    }
    update();
}

void Button_vl::setPictureStyle(const QImage &picture, const QString &style)
{
    if (picture.isNull()) {
        mStyle.clear();
    } else {
        mStyle = style;
        mPicture = picture;
        // The picture look draws its title in mColor itself, so this makes the title black.
        mColor = Qt::black;
    }
    update();
}

void Button_vl::setMyIcon(const QImage &icon)
{
    mIcon = icon;
    update();
}

void Button_vl::setIconAlign(int align)
{
    mIconAlign = (align >= 0 && align <= 2) ? align : 0;
    update();
}

void Button_vl::setTextSize(int size)
{
    mTextSize = size;
    update();
}

Counter_EditField *Button_vl::MyEditField() const
{
    return mEditField.data();
}

// The picture is fetched at the first need, usually a paint. A null answer is not remembered, so
// the owner is asked again at the next call.
QString Button_vl::GetStyle()
{
    if (ButtonLogic::IsPictureStyle(mStyle) && mPicture.isNull() && events.getCustomPicture)
        mPicture = events.getCustomPicture(*this);
    return ButtonLogic::EffectiveStyle(mStyle, !mPicture.isNull(),
                                       XMLPreferences::GetPrefString(QStringLiteral("DiceButtonStyle"), QString()));
}

void Button_vl::setDragIsOver(bool over)
{
    mMouse.dragIsOver = over;
    update();
}

void Button_vl::Push()
{
    // No mouse event comes with a Push, so the state of the keyboard is read directly.
    mPressModifiers = QGuiApplication::queryKeyboardModifiers();
    if (events.buttonPressed)
        events.buttonPressed(*this);
}

void Button_vl::SendData(const std::shared_ptr<vl_DataNotifier> &token)
{
    if (events.dataAvailable && token)
        events.dataAvailable(*this, token);
}

void Button_vl::CallDisplayButtonValueRefresh()
{
    if (events.displayButtonValueRefresh)
        events.displayButtonValueRefresh(*this);
}

void Button_vl::EditField_EvaluateText()
{
    if (!mEditField)
        return;
    QString text = mEditField->Text();
    // The owner works on a copy of the text; only an answer of true puts it back in the field.
    if (events.editFieldEvaluateText && events.editFieldEvaluateText(*this, text))
        mEditField->setText(text);
}

void Button_vl::Setup_EditField(Counter_EditField *field)
{
    mEditField = field ? field : new Counter_EditField(parentWidget());
    // setParent hides a widget, so show has to come after it; raise then puts the field above its
    // sibling, the button.
    if (mEditField->parentWidget() != parentWidget())
        mEditField->setParent(parentWidget());
    mEditField->MyButton = this;
    mEditField->show();
    mEditField->raise();
    ResizeEditField();
}

void Button_vl::ResizeEditField()
{
    if (!mEditField)
        return;
    // geometry() is in the parent's coordinates, which fit the field because both have the same
    // parent.
    mEditField->setGeometry(ButtonLogic::CounterFieldRect(geometry()));
    SetEditFieldAlignment();
}

void Button_vl::SetEditFieldAlignment()
{
    if (!mEditField)
        return;
    const int textWidth = QFontMetrics(mEditField->font()).horizontalAdvance(mEditField->Text());
    mEditField->AlignText(mEditField->viewport()->width() < textWidth ? Qt::AlignRight : Qt::AlignHCenter);
}

void Button_vl::EditField_CallTextChange()
{
    SetEditFieldAlignment();
}

void Button_vl::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (mEditField && ButtonLogic::IsCounter(mStyle))
        ResizeEditField();
}

void Button_vl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (mEditField && ButtonLogic::IsCounter(mStyle))
        ResizeEditField();
}

void Button_vl::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // On macOS Qt reports the Control key as Meta, so a Control-click counts as a right click.
    const bool contextual = event->button() == Qt::RightButton
                            || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    // Ignoring a refused press lets Qt offer it to the parent widget.
    if (!mMouse.Press(p.x(), p.y(), width(), height(), ButtonLogic::IsCounter(mStyle), contextual)) {
        event->ignore();
        return;
    }
    update();
}

void Button_vl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const auto outcome = mMouse.Up(p.x(), p.y(), width(), height(), ButtonLogic::IsCounter(mStyle));
    // The drag flag is shared by the program, not kept per button, and a release ends the drag
    // whatever its outcome was.
    Drag_N_Drop_Module::IsDragging() = false;
    update();
    using Release = ButtonLogic::MouseState::Release;
    if (outcome == Release::Pressed && events.buttonPressed) {
        // Stored before the call, because the owner reads PressModifiers while it handles the
        // press.
        mPressModifiers = event->modifiers();
        events.buttonPressed(*this);
    }
    else if (outcome == Release::UpArrow && events.pushUpArrow)
        events.pushUpArrow(*this);
    else if (outcome == Release::DownArrow && events.pushDownArrow)
        events.pushDownArrow(*this);
}

void Button_vl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->buttons() != Qt::NoButton) {
        const bool contextual = event->buttons() & Qt::RightButton;
        // Once a drag starts, the move belongs to it: the owner gets startDrag and no mouseMove
        // for this event.
        if (mMouse.Drag(p.x(), p.y(), contextual, EnableDrag, Drag_N_Drop_Module::IsDragging())) {
            update();
            if (events.startDrag)
                events.startDrag(*this);
            return;
        }
    }
    if (ButtonLogic::IsCounter(mStyle) && mMouse.CheckMouseXY(p.x(), p.y(), width(), height()))
        update();
    if (events.mouseMove)
        events.mouseMove(*this, p.x(), p.y());
}

void Button_vl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (events.mouseEnter)
        events.mouseEnter(*this);
}

void Button_vl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The point (-1, -1) lies outside any button, so neither arrow stays lit after the pointer has
    // left.
    if (ButtonLogic::IsCounter(mStyle) && mMouse.CheckMouseXY(-1, -1, width(), height()))
        update();
    if (events.mouseExit)
        events.mouseExit(*this);
}

void Button_vl::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (events.contextualMenuClick)
        events.contextualMenuClick(*this, menu);
    // An owner that adds no items, or handles no menu event, gets no menu at all.
    if (menu.isEmpty())
        return;
    MenuItemChosen(ControlHooks::PopUp(menu, event->globalPos()));
}

void Button_vl::MenuItemChosen(QAction *chosen)
{
    // An item that acts on its own (a Button Library file) has done its work
    // when it was triggered.
    if (!chosen || qobject_cast<ShellMenuItem *>(chosen))
        return;
    if (events.contextualMenuAction)
        events.contextualMenuAction(*this, MenuModule::CaptionOf(chosen), chosen->data());
}

void Button_vl::dragEnterEvent(QDragEnterEvent *event)
{
    setDragIsOver(true);
    event->acceptProposedAction();
}

void Button_vl::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDragIsOver(false);
}

void Button_vl::dropEvent(QDropEvent *event)
{
    // The frame is taken away before the owner acts, since its handler may take long or open a
    // window.
    setDragIsOver(false);
    if (events.dropObject)
        events.dropObject(*this, *event->mimeData(), event->modifiers());
    event->acceptProposedAction();
}
