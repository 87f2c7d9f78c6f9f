#include "editor/widgets/cellcodefield.h"

#include "editor/gapbuffer.h"
#include "editor/widgets/codeeditfield.h"
#include "ui/controls/listkeys.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

CellCodeField::CellCodeField(QWidget *parent, bool oneLine) : CellTextField(parent), mOneLine(oneLine)
{
    mField = new CodeEditField(this);
    mField->setTextFont(QStringLiteral("System"));
    mField->setTextSize(0);
    mField->setBackColor(Color::fromRgb(0xFFFFFF));
    mField->setTextColor(Color::fromRgb(0x000000));
    mField->setCaretColor(Color::fromRgb(0x000000));
    mField->setBorder(!oneLine);
    mField->setBorderColor(Color::fromRgb(0x888888));
    mField->setDisplayLineNumbers(false);
    mField->setLeftMarginOffset(oneLine ? 2 : 4);
    mField->AutoIndentNewLines = false;
    mField->AutoCloseBrackets = false;
    mField->TakesLineFeedsOnly = true;
    mField->PaintsWithWindow = true;
    mField->EnableAutocomplete = false;
    mField->HighlightMatchingBrackets = false;
    mField->RightScrollMargin = oneLine ? 20 : 60;
    setFocusProxy(mField);
    // Text composed by an input method (a dead key, a compose sequence) is
    // typed as the toolkit's fields take it.
    mField->setAttribute(Qt::WA_InputMethodEnabled);
    mField->installEventFilter(this);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mField, 0, 0);
    if (!oneLine) {
        auto *vertical = new QScrollBar(Qt::Vertical, this);
        auto *horizontal = new QScrollBar(Qt::Horizontal, this);
        for (QScrollBar *bar : {vertical, horizontal})
            bar->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(vertical, 0, 1);
        layout->addWidget(horizontal, 1, 0);
        mField->SetScrollbars(horizontal, vertical);
        connect(vertical, &QScrollBar::valueChanged, mField, [this](int value) { mField->setScrollPosition(value); });
        connect(horizontal, &QScrollBar::valueChanged, mField,
                [this](int value) { mField->setScrollPositionX(value); });
    }
    mField->TextEdited = [this](int offset, int removed, const QString &inserted) {
        mEdits.push_back(Edit{toUtf16(offset), removed, inserted});
    };
    mField->TextChanged = [this] {
        const std::vector<Edit> edits = std::exchange(mEdits, {});
        if (edits.empty() || !TextEdited) {
            if (TextChanged)
                TextChanged();
            return;
        }
        // An undo step tells each place it changed, in order.
        const QPointer<CellCodeField> self(this);
        for (const Edit &edit : edits) {
            if (!self || !TextEdited)
                return;
            TextEdited(edit.start, edit.removed, edit.inserted);
        }
    };
    mField->OpenControl();
}

void CellCodeField::Install()
{
    CellTextField::SetMaker([](QWidget *parent, bool oneLine) { return new CellCodeField(parent, oneLine); });
}

void CellCodeField::redrawSoon()
{
    // At the next paint, with whatever else changes in this turn: a field
    // that follows another's keys, or has its selection set and its text
    // replaced at once, painted its whole view again for each.
    mField->update();
}

QString CellCodeField::text() const { return mField->Text(); }

void CellCodeField::setText(const QString &text)
{
    // The field's own setText raises no change.
    mField->setText(text);
}

void CellCodeField::holdOwnCopy(bool held) { mField->holdOwnBlock(held); }

bool CellCodeField::shareEqualText(const QString &loaded, const QString &same)
{
    return mField->shareEqualText(loaded, same);
}

void CellCodeField::letGoOf(const QString &text) { mField->letGoOf(text); }

int CellCodeField::toUtf16(int codePoint) const { return mField->TextStorage()->utf16Length(codePoint); }

int CellCodeField::toCodePoint(int utf16) const { return mField->TextStorage()->codePointsIn(utf16); }

int CellCodeField::selectionStart() const { return toUtf16(mField->SelStart()); }

int CellCodeField::selectionLength() const
{
    return toUtf16(mField->SelStart() + mField->SelLength()) - toUtf16(mField->SelStart());
}

void CellCodeField::setSelection(int start, int length)
{
    const int from = toCodePoint(start);
    mField->changeSelection(from, toCodePoint(start + length) - from);
    mField->ViewToCharPos(from);
    redrawSoon();
}

void CellCodeField::selectAll()
{
    mField->SelectAll();
    redrawSoon();
}

void CellCodeField::insert(const QString &text)
{
    mField->setSelText(text);
    redrawSoon();
}

void CellCodeField::moveToEdge(bool end, bool wholeText, bool extend)
{
    // The caret moved, as by an arrow key: the keys typed there are a step
    // of their own to undo.
    mField->CurrentEventID = 0;
    const int caret = mField->CaretPos();
    int target = 0;
    if (wholeText)
        target = end ? mField->TextLength() : 0;
    else if (end)
        target = mField->TextStorage()->findLineEnd(caret, mField->TextLength());
    else
        target = mField->CharPosAtLineNum(mField->LineNumAtCharPos(caret));
    if (extend) {
        const int start = mField->SelStart();
        const int anchor = caret == start ? start + mField->SelLength() : start;
        mField->changeSelection(std::min(anchor, target), std::abs(target - anchor));
    } else {
        mField->changeSelection(target, 0);
    }
    mField->ViewToCharPos(target);
    redrawSoon();
}

bool CellCodeField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mField && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QString key = ListKeys::KeyText(keyEvent);
        if (KeyDown && KeyDown(key))
            return true;
        // The field's own line end is CR; a cell's is the platform's. A field
        // over one grid cell types none, as a one-line field does.
        // Control with the left and right arrows moves by words, as in the
        // toolkit's fields: the code editor takes Alt for that (and Control
        // for the line's ends).
        const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
        if ((keyEvent->key() == Qt::Key_Left || keyEvent->key() == Qt::Key_Right)
            && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
            QKeyEvent byWords(keyEvent->type(), keyEvent->key(),
                              (modifiers & ~Qt::ControlModifier) | Qt::AltModifier, keyEvent->text());
            QCoreApplication::sendEvent(mField, &byWords);
            return true;
        }
        if (keyEvent->key() == Qt::Key_Home || keyEvent->key() == Qt::Key_End) {
            moveToEdge(keyEvent->key() == Qt::Key_End, keyEvent->modifiers() & Qt::ControlModifier,
                       keyEvent->modifiers() & Qt::ShiftModifier);
            return true;
        }
        // Every key of the platform for cut, copy and paste (Shift+Insert,
        // Ctrl+Insert, Shift+Delete too), as the toolkit's fields take them.
        // Without a selection a cut or a copy leaves the clipboard alone.
        if (keyEvent->matches(QKeySequence::Paste)) {
            mField->MenuAction(QStringLiteral("EditPaste"));
            return true;
        }
        for (const auto &[keys, item] :
             {std::pair{QKeySequence::Copy, "EditCopy"}, std::pair{QKeySequence::Cut, "EditCut"}}) {
            if (keyEvent->matches(keys)) {
                if (mField->SelLength() > 0)
                    mField->MenuAction(QString::fromLatin1(item));
                return true;
            }
        }
        // The undo keys act on the field's own history wherever it lies:
        // over the grid a key the field leaves would reach the grid instead.
        for (const auto &[keys, item] :
             {std::pair{QKeySequence::Undo, "EditUndo"}, std::pair{QKeySequence::Redo, "EditRedo"}}) {
            if (keyEvent->matches(keys)) {
                mField->MenuAction(QString::fromLatin1(item));
                return true;
            }
        }
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            if (!mOneLine)
                insert(QStringLiteral("\n"));
            return true;
        }
    } else if (watched == mField && event->type() == QEvent::InputMethod) {
        // What the method commits comes as the keys that type it (the
        // owner's filter of keys included); what it is still composing is
        // not shown.
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        const QPointer<CellCodeField> self(this);
        for (qsizetype i = 0; i < committed.size() && self;) {
            // A character beyond the first plane is one key.
            const qsizetype units =
                committed.at(i).isHighSurrogate() && i + 1 < committed.size() && committed.at(i + 1).isLowSurrogate()
                    ? 2
                    : 1;
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, committed.mid(i, units));
            QCoreApplication::sendEvent(mField, &typed);
            i += units;
        }
        event->accept();
        return true;
    } else if (watched == mField && event->type() == QEvent::FocusOut) {
        if (LostFocus)
            LostFocus();
    }
    return CellTextField::eventFilter(watched, event);
}
