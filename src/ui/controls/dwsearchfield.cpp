/*
 * Keeps the text, selection, scroll position and blinking caret of a one-line field and changes
 * them on keys, mouse, menu commands and drops. The selection is a start and a length that setters
 * store unchecked, so code that reads the text goes through boundedSelStart and boundedSelLen or
 * clamps first. Positions are worked out in cells of one fixed width, measured by
 * UpdateTextRectData, with BasePos as the first character shown. A key press runs through keyEdit,
 * which may leave the selection out of range, and keyPressEvent then clamps it, scrolls and sends
 * the signals. Searches go to NewSearch, which also decides whether the cancel button appears.
 */
#include "ui/controls/dwsearchfield.h"

#include "platform/clock.h"
#include "ui/controls/controlhooks.h"
#include "ui/shell/menubar.h"
#include "ui/shell/textfieldcommands.h"

#include <QAction>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <cmath>

DWSearchField::DWSearchField(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(31);
    // The caret flag flips at each tick, so the caret is on for 800 ms and off for 800 ms.
    EditTimer.setInterval(800);
    connect(&EditTimer, &QTimer::timeout, this, &DWSearchField::ToggleChariot);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Without tracking, Qt sends moves only while a button is down, and the cursor shape and the
    // cancel button's hover state would not follow the mouse.
    setMouseTracking(true);
    UpdateTextRectData();
}

void DWSearchField::setText(const QString &text)
{
    pText = text;
    // A new text is shown from its start, the selection kept inside it.
    BasePos = 0;
    // The start is clamped first because the length's limit depends on it: start 8 and length 4 in
    // a new text of 10 characters become 8 and 2.
    pSelStart = std::clamp(pSelStart, 0, int(pText.size()));
    pSelLen = std::clamp(pSelLen, 0, int(pText.size()) - pSelStart);
    update();
    emit TextChanged(pText);
}

void DWSearchField::setSelText(const QString &text)
{
    pSelStart = boundedSelStart();
    // With "Hello", start 1 and length 3, inserting "i" gives "H" + "i" + "o"; the caret stays at
    // 1.
    pText = pText.left(pSelStart) + text + pText.mid(pSelStart + boundedSelLen());
    pSelLen = 0;
    emit TextChanged(pText);
    update();
}

// Stored without a range check, so a caller may set it before the text it belongs to. SelChanged
// is sent only on a real change.
void DWSearchField::setSelStart(int start)
{
    if (start == pSelStart)
        return;
    pSelStart = start;
    emit SelChanged();
}

void DWSearchField::setSelLen(int length)
{
    if (length == pSelLen)
        return;
    pSelLen = length;
    emit SelChanged();
}

void DWSearchField::setPlaceHolder(const QString &text)
{
    PlaceHolderText = text;
    update();
}

void DWSearchField::setFieldEnabled(bool enabled)
{
    if (!enabled) {
        // Qt's focus and the field's own flag can differ, as focusOutEvent leaves the flag set
        // while a menu has the focus. For the same reason the flag, timer and caret are reset here
        // and not left to focusOutEvent.
        if (hasFocus() || HasFocus)
            clearFocus();
        HasFocus = false;
        EditTimer.stop();
        privateShowCariot = false;
    }
    setEnabled(enabled);
    update();
}

void DWSearchField::UpdateTextRectData()
{
    pTextRect_Y = 8;
    pTextRect_Height = 16;
    pTextRect_X = HasMenu ? 30 : 20;
    // A width of 200 leaves 148 for the text with menu and cancel button, 164 with neither.
    pTextRect_Width = width() - pTextRect_X - (HasCancelButton ? 22 : 16);
    // The width of an underscore stands for every character when clicks and scrolling are worked
    // out. At least 1, since other methods divide by it.
    pTextRect_TextWidth = std::max(1, int(fontMetrics().horizontalAdvance(QLatin1Char('_'))));
}

// Hit tests between a resize and the next paint see the new width too.
void DWSearchField::resizeEvent(QResizeEvent *) { UpdateTextRectData(); }

int DWSearchField::MaxVisibleChars() const
{
    // A partly visible cell counts: 148 pixels at 8 each is 18.5, so 19 characters, or 16 while
    // the cancel button shows.
    int chars = int(std::ceil(double(pTextRect_Width) / pTextRect_TextWidth));
    if (CancelVisible)
        chars -= 3;
    return std::max(chars, 0);
}

bool DWSearchField::IsTextClick(int x, int y) const
{
    return pTextRect_Y < y && y < pTextRect_Y + pTextRect_Height && pTextRect_X < x
           && x < pTextRect_X + pTextRect_Width;
}

// More than a hit test: with LiveSearch a hit also puts the text into the history, because
// NewSearch leaves live searches out. Mouse moves call it too, but repeated hits add no second
// entry, as AddToHistory first removes an equal one.
bool DWSearchField::IsCancelClick(int x, int y)
{
    const bool hit = CancelVisible && HasCancelButton && y >= 10 && y <= 23 && x > width() - 23 && x < width() - 8;
    if (hit && LiveSearch)
        AddToHistory(pText);
    return hit;
}

bool DWSearchField::inField(int x, int y) const { return x >= 0 && y >= 0 && x <= width() && y <= height(); }

void DWSearchField::ToggleChariot()
{
    privateShowCariot = !privateShowCariot;
    update();
}

// --- Keys ---------------------------------------------------------------------

void DWSearchField::keyEdit(int code, const QString &text, bool shift, bool &handled, bool &selMoved)
{
    // Only the default case, for a key that types nothing, sets this back to false.
    handled = true;
    selMoved = false;
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NewSearch(pText.trimmed());
        return;
    case Qt::Key_Backspace:
        if (pSelLen > 0) {
            pText.remove(pSelStart, pSelLen);
            pSelLen = 0;
        } else if (pSelStart > 0) {
            pText.remove(pSelStart - 1, 1);
            --pSelStart;
        }
        if (LiveSearch && pText.isEmpty())
            CancelVisible = false;
        return;
    case Qt::Key_Delete:
        // The forward delete: the selection, else the character after the
        // caret; its key text is a control character, never inserted.
        if (pSelLen > 0)
            pText.remove(pSelStart, pSelLen);
        else
            pText.remove(pSelStart, 1);
        pSelLen = 0;
        if (LiveSearch && pText.isEmpty())
            CancelVisible = false;
        return;
    case Qt::Key_Up:
        selMoved = true;
        if (shift) {
            // The length must be taken before the start is zeroed: Shift+Up at 5 selects
            // characters 0 to 4.
            pSelLen = pSelStart;
            pSelStart = 0;
        } else {
            pSelStart = pSelLen = 0;
        }
        return;
    case Qt::Key_Down:
        selMoved = true;
        if (shift) {
            pSelLen = int(pText.size()) - pSelStart;
        } else {
            pSelStart = int(pText.size());
            pSelLen = 0;
        }
        return;
    case Qt::Key_Left:
        selMoved = true;
        // May reach -1 here; keyPressEvent clamps it.
        --pSelStart;
        pSelLen = shift ? pSelLen + 1 : 0;
        return;
    case Qt::Key_Right:
        selMoved = true;
        if (shift) {
            // Shift+Right moves the end of the selection and leaves its start, while Shift+Left
            // moves the start and keeps the end.
            ++pSelLen;
        } else {
            ++pSelStart;
            pSelLen = 0;
        }
        return;
    default:
        break;
    }
    // Tab, Escape and other control characters are not inserted; the ignored event goes on to the
    // parent widget.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) {
        handled = false;
        return;
    }
    pText = pText.left(pSelStart) + text + pText.mid(pSelStart + pSelLen);
    pSelLen = 0;
    // Unlike setSelText, typing puts the caret behind the new text: "h" typed at 1 in "cat" gives
    // "chat" with the caret at 2. This is done before TextChanged, so its slots see the finished
    // state.
    pSelStart += int(text.size());
    emit TextChanged(pText);
    if (LiveSearch)
        NewSearch(pText.trimmed());
}

void DWSearchField::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        event->ignore(); // menu shortcuts pass
        return;
    }
    bool handled = false, selMoved = false;
    // An assigned selection may lie outside the text, and keyEdit uses both values as they are.
    pSelStart = boundedSelStart();
    pSelLen = boundedSelLen();
    keyEdit(event->key(), event->text(), event->modifiers() & Qt::ShiftModifier, handled, selMoved);
    const int length = int(pText.size());
    pSelStart = std::clamp(pSelStart, 0, length);
    pSelLen = std::clamp(pSelLen, 0, length - pSelStart);
    // Scrolls by one character per key press. To the right, BasePos stops at the text length less
    // the visible count: 20 characters with 16 visible allow at most 4.
    if (pSelStart < BasePos)
        BasePos = std::max(0, BasePos - 1);
    if (pSelStart >= MaxVisibleChars())
        BasePos = std::max(0, std::min(length - MaxVisibleChars(), BasePos + 1));
    // Sent after the clamping, so slots read a selection that lies inside the text.
    if (selMoved)
        emit SelChanged();
    update();
    emit KeyDown(event->text());
    if (handled)
        event->accept();
    else
        event->ignore();
}

// --- Mouse ----------------------------------------------------------------------

void DWSearchField::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        if (IsTextClick(at.x(), at.y())) {
            pSelStart = boundedSelStart();
            // Measured from the press position, so a drag selects only to the right of it: 25
            // pixels at 8 each selects 3 characters, a drag to the left none.
            pSelLen = std::clamp((at.x() - downX) / pTextRect_TextWidth, 0, int(pText.size()) - pSelStart);
            update();
        } else {
            const bool over = IsCancelClick(at.x(), at.y());
            // Repaints only when the pointer enters or leaves the button, not at every move.
            if (over != CancelButtonPressed) {
                CancelButtonPressed = over;
                update();
            }
        }
        emit MouseDrag(at.x(), at.y());
        return;
    }
    if (!isEnabled())
        return;
    setCursor(IsTextClick(at.x(), at.y()) ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (CancelVisible) {
        const bool over = IsCancelClick(at.x(), at.y());
        if (over != OverCancelButton) {
            OverCancelButton = over;
            update();
        }
    }
    emit MouseMove(at.x(), at.y());
}

void DWSearchField::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    event->accept();
    // Comes before the focus check, so the pull-down opens whether or not the field has the focus.
    // MouseDown is left to menuPress, which sends it unless the owner built the menu.
    if (IsMenuClick(at.x(), at.y())) {
        menuPress(at.x(), at.y());
        return;
    }
    if (HasFocus) {
        if (IsCancelClick(at.x(), at.y())) {
            CancelButtonPressed = true;
            update();
        }
        if (IsTextClick(at.x(), at.y())) {
            pSelLen = 0;
            downX = at.x();
            // With the text at 30, cells of 8 and BasePos 2, a click at 70 gives 40 / 8 + 2 = 7. A
            // click behind the text lands at its end.
            pSelStart = std::clamp((at.x() - pTextRect_X) / pTextRect_TextWidth + BasePos, 0, int(pText.size()));
            update();
        }
    } else {
        // A press that finds the field without focus takes it and leaves the caret where it was.
        setFocus(Qt::MouseFocusReason);
    }
    emit MouseDown(at.x(), at.y());
}

void DWSearchField::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (IsCancelClick(at.x(), at.y())) {
        // Sent before the text is cleared, so slots can still read what was searched for. The
        // clearing sends no TextChanged.
        emit SearchCancelled();
        pText.clear();
        BasePos = pSelStart = pSelLen = 0;
        CancelVisible = CancelButtonPressed = false;
        update();
    }
    const qint64 now = Clock::ticks();
    // A double click is two releases close in time and at most 5 pixels apart each way.
    if (now - lastClickTicks <= ControlHooks::DoubleClickTicks() && std::abs(at.x() - lastClickX) <= 5
        && std::abs(at.y() - lastClickY) <= 5) {
        pSelectWord();
        update();
    }
    lastClickTicks = now;
    lastClickX = at.x();
    lastClickY = at.y();
    emit MouseUp(at.x(), at.y());
}

// Grows the selection from the caret to the blanks around it: in "red fox" with the caret at 5 the
// start walks back to 4, the end stays at 7, and "fox" is selected. Only the space character ends
// a word.
void DWSearchField::pSelectWord()
{
    const int p = boundedSelStart();
    pSelStart = p;
    const QChar space(QLatin1Char(' '));
    while (pSelStart > 0 && pText.at(pSelStart - 1) != space)
        --pSelStart;
    // From the character just before the click onwards, up to the first space.
    int end = int(pText.size());
    for (int i = std::max(p - 1, 0); i < pText.size(); ++i) {
        if (pText.at(i) == space) {
            end = i;
            break;
        }
    }
    if (end < pSelStart)
        pSelStart = p;
    setSelLen(std::max(end - pSelStart, 0));
    update();
}

// --- Focus, menu items, drops -----------------------------------------------------

void DWSearchField::focusInEvent(QFocusEvent *event)
{
    // Focus changes caused by a menu are passed over in both directions, so GotFocus and LostFocus
    // are not sent for them.
    if (MenuDispatch::MenuFocusChange(event))
        return;
    HasFocus = true;
    EditTimer.start();
    update();
    emit GotFocus();
}

void DWSearchField::focusOutEvent(QFocusEvent *event)
{
    // A menu the user walks acts on the field: it keeps the focus meanwhile.
    if (MenuDispatch::MenuFocusChange(event))
        return;
    HasFocus = false;
    EditTimer.stop();
    privateShowCariot = false;
    update();
    emit LostFocus();
}

void DWSearchField::MenuEnable()
{
    // The menu items are shared by the whole program, so a field without focus leaves them alone.
    if (!HasFocus)
        return;
    const bool selected = boundedSelLen() > 0;
    for (QAction *item : {MenuBarItems::EditCopy(), MenuBarItems::EditCut(), MenuBarItems::EditClear()})
        if (item)
            item->setEnabled(selected);
    if (QAction *paste = MenuBarItems::EditPaste())
        paste->setEnabled(TextFieldCommands::HoldsTextToPaste());
    if (QAction *all = MenuBarItems::EditSelectAll())
        all->setEnabled(!pText.isEmpty());
    // Sent last, so the owner can still change the states set above.
    emit EnableMenuItems();
}

// Names are compared without regard to case, and others do nothing. The result is false whether or
// not a command ran.
bool DWSearchField::MenuAction(const QString &name)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (name.compare(QLatin1String("EditCopy"), Qt::CaseInsensitive) == 0) {
        clipboard->setText(TextFieldCommands::WithLineFeeds(SelText()));
    } else if (name.compare(QLatin1String("EditCut"), Qt::CaseInsensitive) == 0) {
        // The copy comes first, as setSelText removes the selected text.
        clipboard->setText(TextFieldCommands::WithLineFeeds(SelText()));
        setSelText(QString());
    } else if (name.compare(QLatin1String("EditClear"), Qt::CaseInsensitive) == 0) {
        setSelText(QString());
    } else if (name.compare(QLatin1String("EditPaste"), Qt::CaseInsensitive) == 0) {
        setSelText(clipboard->text());
    } else if (name.compare(QLatin1String("EditSelectAll"), Qt::CaseInsensitive) == 0) {
        setSelStart(0);
        setSelLen(int(pText.size()));
    }
    return false;
}

void DWSearchField::dragEnterEvent(QDragEnterEvent *event)
{
    // An item without text is not accepted, so Qt sends no drop for it and dropEvent offers
    // DropObject only items that hold text.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

bool DWSearchField::TakeDrop(const QMimeData *item)
{
    // The owner is asked before the check for null, so DropObject has to cope with a null item if
    // TakeDrop is called with one.
    if (DropObject && DropObject(item))
        return true;
    if (!item || !item->hasText())
        return false;
    setText(item->text());
    return true;
}

void DWSearchField::dropEvent(QDropEvent *event)
{
    if (TakeDrop(event->mimeData()))
        event->acceptProposedAction();
}
