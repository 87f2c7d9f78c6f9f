// Every change of the text: Replace, Insert and Remove with their undo
// records and events, the undo front, saving, the Edit menu and the table
// of document symbols that follows the lines.
#include "editor/widgets/codeeditfield.h"

#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/textline.h"
#include "editor/undomanager.h"
#include "editor/widgets/clipboardtext.h"
#include "platform/dictionary.h"
#include "platform/folderitem.h"
#include "platform/idlework.h"
#include "ui/shell/clipboardfetch.h"
#include "ui/shell/menubar.h"
#include "ui/shell/textfieldcommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QtDebug>
#include <algorithm>

namespace {

// A long selection offered to other programs as X's selection, taken from
// the field only when one of them asks for it, and only while it is still
// selected there.
class LaterSelection : public QMimeData
{
public:
    explicit LaterSelection(std::function<QString()> take) : mTake(std::move(take)) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &mime) const override { return mime == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString &mime, QMetaType type) const override
    {
        if (mime != QLatin1String("text/plain"))
            return {};
        if (!mTaken) {
            mText = TextFieldCommands::WithLineFeeds(mTake());
            mTaken = true;
        }
        return type.id() == QMetaType::QByteArray ? QVariant(mText.toUtf8()) : QVariant(mText);
    }

private:
    std::function<QString()> mTake;
    mutable QString mText;
    mutable bool mTaken = false;
};

// Characters past which a selection that is not the whole text is offered
// to other programs without being copied first.
constexpr int kSelectionTakenLater = 1 << 20;


bool isCloser(const QString &text)
{
    return text.size() == 1 && QStringLiteral(")]}").contains(text);
}

// A long text put between short ones, joined with them into one text the
// field and its owner share, as a paste from another program is: inserted,
// it was copied into the field's block and then into the owner's copy of
// the text, megabytes of fresh memory each. (Alone, it is shared as it is.)
std::optional<PasteWhole::Whole> joinedWhole(const QString &before, const QString &text, const QString &after)
{
    if (before.isEmpty() && after.isEmpty())
        return std::nullopt;
    PasteWhole whole(before, after, false);
    QString made = text;
    whole.make(made);
    return whole.takeFor(before, text, after);
}

// The text of before, replaced and after as one, when that is cheap to
// make; null otherwise.
QString wholeOf(const QString &before, const QString &replaced, const QString &after)
{
    if (before.isEmpty() && after.isEmpty())
        return replaced.isNull() ? QStringLiteral("") : replaced;
    if (replaced.size() > PasteWhole::kAroundMost)
        return QString();
    return before + replaced + after;
}

} // namespace

QString CodeEditField::Text() const
{
    return mTextStorage ? mTextStorage->getText(0, mTextStorage->Length()) : QString();
}

void CodeEditField::setText(const QString &text)
{
    mIgnoreRepaint = true;
    mCaretLine = 0;
    changeSelection(0, 0);
    UndoMgr()->Reset();
    // The line table is made, if it is not yet, before the new text is in:
    // made after, it would read megabytes of lines only to read them again.
    const std::shared_ptr<LineManager> table = lines();
    TextStorage()->setText(text);
    // Blocks kept for the old long text's next copy are let go of with it.
    if (text.size() < SpareBlocks::kLeast)
        TextStorage()->dropSpareBlocks();
    mDocumentSymbols.clear();
    // Every line of the new text is marked changed; marks of the old one are void.
    if (mModifiedLines)
        mModifiedLines->clear();
    table->setText(TextStorage()->Length());
    Highlight();
    InvalidateAllLines();
    mIgnoreRepaint = false;
    Redraw(false);
    takeOwnBlockLater();
}

namespace {

// Units copied a turn: some 4 MB, a few milliseconds.
constexpr int kOwnBlockSlice = 2 * 1024 * 1024;

} // namespace

void CodeEditField::holdOwnBlock(bool held)
{
    mOwnBlockHeld = held;
    takeOwnBlockLater();
}

bool CodeEditField::shareEqualText(const QString &loaded, const QString &same)
{
    if (!TextStorage()->shareEqualText(loaded, same))
        return false;
    takeOwnBlockLater();
    return true;
}

void CodeEditField::letGoOf(const QString &text)
{
    if (!mTextStorage)
        return;
    mTextStorage->letGoOf(text);
    takeOwnBlockLater(); // nothing left to copy, or the copy goes on
}

void CodeEditField::takeOwnBlockLater()
{
    // A short text is copied at its first edit in no time.
    if (mOwnBlockHeld || (TextLength() < 2 * kOwnBlockSlice && !TextStorage()->copyUnderWay())) {
        if (mOwnBlockTimer)
            mOwnBlockTimer->stop();
        return;
    }
    if (!mOwnBlockTimer) {
        mOwnBlockTimer = new QTimer(this);
        mOwnBlockTimer->setInterval(0);
        IdleWork::Watch(mOwnBlockTimer);
        connect(mOwnBlockTimer, &QTimer::timeout, this, [this] {
            if (TextStorage()->takeOwnBlock(kOwnBlockSlice))
                mOwnBlockTimer->stop();
        });
    }
    mOwnBlockTimer->start();
}

bool CodeEditField::waitForOwnBlock(std::function<void()> command)
{
    // A shorter text's copy is made at once in a few milliseconds.
    if (mAfterOwnBlock || !mTextStorage || !mTextStorage->copyUnderWay() || TextLength() < 2 * kOwnBlockSlice)
        return false;
    return ClipboardFetch::AfterIdleCopies(this, [field = QPointer<CodeEditField>(this), command = std::move(command)] {
        if (!field)
            return;
        field->mAfterOwnBlock = true;
        command();
        if (field)
            field->mAfterOwnBlock = false;
    });
}

int CodeEditField::TextLength() const
{
    return mTextStorage ? mTextStorage->Length() : 0;
}

int CodeEditField::LineCount() const
{
    return mLines ? mLines->Count() : 1;
}

QString CodeEditField::SelText() const
{
    return mTextStorage ? mTextStorage->getText(mSelStart, mSelLength) : QString();
}

QString CodeEditField::copiedText()
{
    if (!mTextStorage || mSelStart != 0 || mSelLength != TextLength())
        return SelText();
    // All of it is shared with the clipboard, not copied; the field takes a
    // block of its own again in idle turns.
    QString text = mTextStorage->wholeText();
    takeOwnBlockLater();
    return text;
}

void CodeEditField::offerSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mSelLength <= 0 || !clipboard->supportsSelection())
        return;
    // Most of a long text selected (from its middle to its end, say) would
    // be copied here into fresh memory: it is taken only if someone asks.
    if (mSelLength > kSelectionTakenLater && mSelLength < TextLength()) {
        const QPointer<CodeEditField> field(this);
        const int start = mSelStart;
        const int length = mSelLength;
        clipboard->setMimeData(new LaterSelection([field, start, length] {
                                   return field && field->mSelStart == start && field->mSelLength == length
                                              ? field->SelText()
                                              : QString();
                               }),
                               QClipboard::Selection);
        return;
    }
    clipboard->setMimeData(ClipboardText::dataFor(copiedText()), QClipboard::Selection);
}

QString CodeEditField::incomingText(const QString &text) const
{
    return TakesLineFeedsOnly && text.contains(u'\r') ? TextFieldCommands::WithLineFeeds(text) : text;
}

void CodeEditField::setSelText(const QString &text)
{
    CurrentEventID = 0;
    Replace(mSelStart, mSelLength, text, -1);
}

void CodeEditField::setSelStart(int value)
{
    changeSelection(value, 0);
    Redraw(false);
}

void CodeEditField::setSelLength(int value)
{
    changeSelection(mSelStart, value);
    Redraw(false);
}

void CodeEditField::setCaretPos(int value)
{
    if (value != mCaretPos)
        changeSelection(value, 0);
}

QString CodeEditField::GetLine(int line) const
{
    if (!mLines)
        return {};
    const TextLinePtr l = mLines->getLine(line);
    return l ? mTextStorage->getText(l->offset, l->length()) : QString();
}

// Keeps the symbol table's line numbers in step with an edit of the lines
// first … last (before the edit) that changed the line count by delta.
class SymbolShift
{
public:
    SymbolShift(std::map<QString, int> &table, LineManager &lines, int offset, int length)
        : mTable(table), mLines(lines), mLast(lines.getLineNumberForOffset(offset + length, 0)),
          mCountBefore(lines.Count())
    {
    }
    void apply()
    {
        const int delta = mLines.Count() - mCountBefore;
        if (delta == 0)
            return;
        for (auto &entry : mTable)
            if (entry.second > mLast)
                entry.second += delta;
    }

private:
    std::map<QString, int> &mTable;
    LineManager &mLines;
    int mLast;
    int mCountBefore;
};

void CodeEditField::Replace(int offset, int length, const QString &given, int eventID)
{
    replaceKnown(offset, length, given, eventID, nullptr);
}

void CodeEditField::replaceKnown(int offset, int length, const QString &given, int eventID,
                                 const QString *replacedText)
{
    const std::shared_ptr<GapBuffer> storage = TextStorage();
    if (offset < 0 || offset > storage->Length()) {
        qWarning("CodeEditField::Replace: offset %d outside the text", offset);
        return;
    }
    length = storage->clampCount(offset, std::max(length, 0));
    QString text = given;
    // A replayed edit puts back exactly what was there.
    if ((text == QStringLiteral("\r") || text == QString(QChar(3))) && !UndoMgr()->isUndoing())
        text = lines()->lineEnding;
    if (eventID < 0)
        eventID = CurrentEventID;
    const std::shared_ptr<UndoManager> undo = UndoMgr();
    // A replayed edit is recorded nowhere: what it replaces is not copied
    // out (megabytes when a paste is undone).
    const bool replaying = undo->isUndoing();
    QString replaced;
    if (length > 0 && !replaying)
        replaced = replacedText                                   ? *replacedText
                   : offset == 0 && length == storage->Length() ? storage->wholeText()
                                                                : storage->getText(offset, length);
    std::shared_ptr<UndoableReplace> step;
    if (!replaying) {
        step = std::make_shared<UndoableReplace>(undoTarget(), offset, replaced, text, mCaretPos, eventID);
        undo->Push(step);
    }
    // What the text becomes: the edit itself, or all of it when a long paste
    // from another program was put together with the text around it as it
    // was read (no pass over megabytes is made here then, nor any copy).
    int put = offset;
    int putLength = length;
    QString putText = text;
    int putReplaced = int(replaced.size());
    std::optional<PasteWhole::Whole> whole;
    const bool held = ClipboardFetch::WholeOfPasteHeld();
    if (!replaying && (held || text.size() >= PasteWhole::kMadeFrom)
        && storage->Length() - length <= PasteWhole::kAroundMost) {
        const int end = offset + length;
        const QString before = storage->getText(0, offset);
        const QString after = storage->getText(end, storage->Length() - end);
        whole = held ? ClipboardFetch::WholeOfPaste(before, text, after) : joinedWhole(before, text, after);
        if (whole && step)
            step->setWholeTexts(wholeOf(before, replaced, after), whole->text);
    }
    int chars = 0;
    int putChars = 0;
    SymbolShift shift(mDocumentSymbols, *lines(), whole ? 0 : offset, whole ? storage->Length() : length);
    if (whole) {
        const int kept = storage->Length() - length;
        put = 0;
        putLength = storage->Length();
        putReplaced = storage->utf16Length(putLength);
        putText = std::move(whole->text);
        if (whole->pairs)
            storage->setText(putText, std::move(*whole->pairs));
        else
            storage->setText(putText, whole->surrogates);
        putChars = storage->Length();
        chars = putChars - kept;
    } else {
        chars = putChars = GapBuffer::codePointCount(text);
        storage->replace(offset, length, text);
    }
    // A text of megabytes put in whole (an undo of a key typed over all of
    // it, a paste over all) is shared with its undo and the cell: the field
    // takes a block of its own in idle turns, not at the next key.
    if ((putText.size() >= 2 * kOwnBlockSlice && put == 0 && storage->Length() == putChars)
        || storage->copyUnderWay())
        takeOwnBlockLater();
    mInEdit = true;
    lines()->replace(put, putLength, putText, putChars);
    mInEdit = false;
    shift.apply();
    checkPendingSymbols();
    Highlight();
    changeSelection(offset + chars, 0);
    keepSelectionInText();
    if (replaying) {
        noteReplayed(offset, length, chars, text);
        return;
    }
    // A handler may close the field: nothing of it is touched after that.
    const QPointer<CodeEditField> self(this);
    if (const auto edited = TextEdited)
        edited(put, putReplaced, putText);
    if (!self)
        return;
    HandleTextChanged();
    if (!self)
        return;
    if (const auto inserted = TextInserted)
        inserted(offset, text);
    if (!self)
        return;
    if (text.size() <= 2 && chars <= 1 && IsBlockChar(text) && HighlightMatchingBrackets) {
        if (isCloser(text))
            HighlightOpeningBlock(text, offset);
        else
            HighlightClosingBlock(text, offset);
    }
}

void CodeEditField::Remove(int offset, int length, bool moveCaret)
{
    if (length <= 0 || offset < 0)
        return;
    const std::shared_ptr<GapBuffer> storage = TextStorage();
    if (offset >= storage->Length())
        return;
    length = storage->clampCount(offset, length);
    const QString removed = storage->getText(offset, length);
    SymbolShift shift(mDocumentSymbols, *lines(), offset, length);
    if (!storage->remove(offset, length))
        return;
    if (storage->copyUnderWay())
        takeOwnBlockLater();
    const QPointer<CodeEditField> self(this);
    if (const auto removedHandler = TextRemoved)
        removedHandler(offset, removed);
    if (!self)
        return;
    UndoMgr()->Push(std::make_shared<UndoableDelete>(undoTarget(), offset, removed, mCaretPos, CurrentEventID));
    mInEdit = true;
    lines()->remove(offset, length);
    mInEdit = false;
    shift.apply();
    checkPendingSymbols();
    Highlight();
    if (moveCaret)
        changeSelection(mSelStart - length, 0);
    keepSelectionInText();
    if (UndoMgr()->isUndoing()) {
        // The step tells its owner once when all its edits are in: a
        // hundred Backspaces redone in a cell of megabytes would otherwise
        // hand over the whole text a hundred times.
        noteReplayed(offset, length, 0);
        return;
    }
    if (const auto edited = TextEdited) {
        edited(offset, int(removed.size()), QString());
        if (!self)
            return;
    }
    HandleTextChanged();
}

void CodeEditField::keepSelectionInText()
{
    // An edit that leaves the selection numbers as they were can still move
    // lines under the caret or cut the text short of the selection.
    const int length = TextLength();
    if (mSelStart + mSelLength > length || mCaretPos > length) {
        mSelStart = std::min(mSelStart, length);
        mSelLength = std::min(mSelLength, length - mSelStart);
        mCaretPos = mSelLength == 0 ? mSelStart : std::clamp(mCaretPos, mSelStart, mSelStart + mSelLength);
        enableBlinker(mSelLength == 0);
        followEditItems();
    }
    const int line = lines()->getLineNumberForOffset(mCaretPos, 0);
    if (line != mCaretLine) {
        InvalidateLine(mCaretLine);
        mCaretLine = line;
    }
}

void CodeEditField::Undo()
{
    replay(true);
}

void CodeEditField::Redo()
{
    replay(false);
}

void CodeEditField::noteReplayed(int offset, int removed, int inserted, const QString &text)
{
    if (mReplayed)
        mReplayed->note(offset, removed, inserted, text);
}

void CodeEditField::replay(bool undo)
{
    const std::shared_ptr<GapBuffer> storage = TextStorage();
    const int charsBefore = storage->Length();
    const int unitsBefore = storage->utf16Length(charsBefore);
    mIgnoreRepaint = true;
    mReplayed.emplace();
    {
        const OneAction action(*this);
        undo ? UndoMgr()->Undo() : UndoMgr()->Redo();
    }
    const ReplayedSpans replayed = *std::exchange(mReplayed, std::nullopt);
    if (const TextLinePtr line = lines()->getLine(mCaretLine); line && SelChanged)
        SelChanged(mCaretLine + 1, mSelStart - line->offset, mSelLength);
    const QPointer<CodeEditField> self(this);
    // Every edit of a step notes its place: a step that noted none, or
    // nothing left to replay, changed no text. Told as a change, it marked
    // an untouched script changed, and an owner without places to apply
    // (a cell of megabytes) took the whole text again.
    const bool changed = !replayed.empty();
    if (const auto edited = TextEdited; edited && changed) {
        const std::vector<ReplayedSpans::Span> &spans = replayed.spans();
        const auto textOf = [&storage](const ReplayedSpans::Span &span) {
            return span.known ? span.inserted : storage->getText(span.start, span.end - span.start);
        };
        const int length = storage->Length();
        if (unitsBefore == charsBefore && storage->utf16Length(length) == length) {
            // Each place alone, in order: an owner that applies them one
            // after another finds each at its place in the text now.
            for (const ReplayedSpans::Span &span : spans) {
                edited(span.start, span.removed, textOf(span));
                if (!self)
                    return;
            }
        } else {
            // With characters beyond the plane, one change from the first
            // character touched to the last, its UTF-16 lengths told from
            // the unchanged ends.
            ReplayedSpans::Span whole = spans.front();
            whole.end = std::max(spans.back().end, whole.start);
            whole.known = whole.known && spans.size() == 1;
            const int startUnits = storage->utf16Length(whole.start);
            const int tailUnits = storage->utf16Length(length) - storage->utf16Length(whole.end);
            edited(whole.start, std::max(unitsBefore - startUnits - tailUnits, 0), textOf(whole));
            if (!self)
                return;
        }
    }
    if (changed) {
        HandleTextChanged();
        if (!self)
            return;
    }
    if (!UndoMgr()->isDirty())
        ClearDirtyLines();
    mIgnoreRepaint = false;
    Redraw(false);
}

bool CodeEditField::CanUndo() const
{
    return mUndoMgr && mUndoMgr->CanUndo();
}

bool CodeEditField::CanRedo() const
{
    return mUndoMgr && mUndoMgr->CanRedo();
}

void CodeEditField::ResetUndo()
{
    UndoMgr()->Reset();
    ClearDirtyLines();
}

bool CodeEditField::Save(const std::shared_ptr<FolderItem> &file)
{
    if (!file)
        return false;
    if (!file->WriteAllBytes(Text().toUtf8()))
        return false;
    UndoMgr()->ResetDirtyFlag();
    ClearDirtyLines();
    return true;
}

bool CodeEditField::IsDirty() const
{
    return mUndoMgr && mUndoMgr->isDirty();
}

void CodeEditField::ResetUndoDirtyFlag()
{
    UndoMgr()->ResetDirtyFlag();
}

// --- Edit menu ---------------------------------------------------------------

void CodeEditField::SelectAll()
{
    // What is typed next replaces it all: a step of its own, not one with
    // the keys typed before (an undo took those away with it).
    CurrentEventID = 0;
    changeSelection(0, TextLength());
}

void CodeEditField::Copy()
{
    if (mSelLength != 0)
        QGuiApplication::clipboard()->setMimeData(ClipboardText::dataFor(copiedText()));
}

void CodeEditField::Paste()
{
    // Nothing to paste changes nothing: an empty text would take the selection away.
    if (TextFieldCommands::HasSomethingToPaste(this))
        pasteFrom(QClipboard::Clipboard);
}

void CodeEditField::PasteSelection()
{
    if (QGuiApplication::clipboard()->supportsSelection())
        pasteFrom(QClipboard::Selection);
}

void CodeEditField::pasteFrom(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText())
        return;
    // Another program's text is read off the event loop (megabytes come
    // slowly over X); it lands before anything typed after the paste.
    const QPointer<CodeEditField> self(this);
    const auto put = [self, mode](const QString &text) {
        if (self)
            self->pasteText(text, mode);
    };
    if (!ClipboardText::carriesEditorText(*data) && ClipboardFetch::Start(this, mode, put, pasteLandsIn()))
        return;
    put(ClipboardText::textOf(*data));
}

std::optional<PasteWhole> CodeEditField::pasteLandsIn() const
{
    if (!mTextStorage || TextLength() - mSelLength > PasteWhole::kAroundMost)
        return std::nullopt;
    const int end = mSelStart + mSelLength;
    return PasteWhole(mTextStorage->getText(0, mSelStart), mTextStorage->getText(end, TextLength() - end),
                      TakesLineFeedsOnly);
}

void CodeEditField::pasteText(const QString &given, QClipboard::Mode mode)
{
    const QString text = incomingText(given);
    if (text.isEmpty()) {
        // Edit > Paste follows the clipboard, not the middle button's selection.
        if (mode == QClipboard::Clipboard) {
            ClipboardText::foundEmpty();
            followEditItems();
        }
        return;
    }
    setSelText(text);
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::enableEditItems()
{
    const bool selected = mSelLength > 0;
    for (QAction *item : {MenuBarItems::EditCopy(), MenuBarItems::EditClear(), MenuBarItems::EditCut()})
        if (item)
            item->setEnabled(selected);
    if (QAction *item = MenuBarItems::EditPaste())
        item->setEnabled(ClipboardText::held());
    if (QAction *item = MenuBarItems::EditSelectAll())
        item->setEnabled(TextLength() > 0);
}

void CodeEditField::followEditItems()
{
    // The items belong to the front window's focused control: a field in the
    // back leaves them to the one in front. The state is checked at every
    // change, so the shortcuts work without a menu being opened first.
    if (mActionDepth > 0)
        mEditItemsDue = true;
    else if (hasFocus())
        enableEditItems();
}

void CodeEditField::MenuEnable()
{
    enableEditItems();
    if (QAction *item = MenuBarItems::EditUndo())
        item->setEnabled(CanUndo());
    if (QAction *item = MenuBarItems::EditRedo())
        item->setEnabled(CanRedo());
    if (EnableMenuItems)
        EnableMenuItems();
}

bool CodeEditField::MenuAction(const QString &itemName)
{
    const auto is = [&](const char *name) { return itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Each takes the whole text: copied, cut, or kept for the undo of what
    // replaces it (Select All offers it as X's selection).
    const bool takesWhole = (wholeSelected() && (is("EditCopy") || is("EditCut") || is("EditClear") || is("EditPaste")))
        || (is("EditSelectAll") && QGuiApplication::clipboard()->supportsSelection());
    if (takesWhole && waitForOwnBlock([this, itemName] { MenuAction(itemName); }))
        return true;
    if (is("EditUndo")) {
        Undo();
    } else if (is("EditRedo")) {
        Redo();
    } else if (is("EditSelectAll")) {
        SelectAll();
        offerSelection();
        Redraw(false);
    } else if (is("EditCopy")) {
        Copy();
    } else if (is("EditClear")) {
        setSelText(QString());
        Redraw(false);
    } else if (is("EditCut")) {
        const QString cut = copiedText();
        QGuiApplication::clipboard()->setMimeData(ClipboardText::dataFor(cut));
        CurrentEventID = 0;
        replaceKnown(mSelStart, mSelLength, QString(), -1, &cut);
        Redraw(false);
    } else if (is("EditPaste")) {
        Paste();
    } else {
        return false;
    }
    return true;
}

bool CodeEditField::BuildContextualMenu(QMenu *base, int x, int y)
{
    // The menu shows the bar's own items: they take this field's state first.
    MenuEnable();
    if (ConstructContextualMenu && ConstructContextualMenu(base, x, y))
        return true;
    if (!base->actions().isEmpty())
        base->addSeparator();
    for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                          MenuBarItems::EditClear()})
        if (item)
            base->addAction(item);
    base->addSeparator();
    if (QAction *item = MenuBarItems::EditSelectAll())
        base->addAction(item);
    return true;
}

// --- Document symbols ----------------------------------------------------------

namespace {

bool declares(const TextLinePtr &line, const QString &name)
{
    return line && line->LineSymbols && line->LineSymbols->hasKey(name);
}

} // namespace

void CodeEditField::LineHighlighted(int line)
{
    InvalidateLine(line);
    longestLineColoured(line);
    // The names this line held but declares no more go at the end of the
    // slice, in one pass over the table for all its lines: a pass per line
    // made colouring a long script quadratic in its number of names.
    mSliceHighlighted.push_back(line);
    const TextLinePtr textLine = mLines ? mLines->getLine(line) : nullptr;
    if (!textLine || !textLine->LineSymbols)
        return;
    for (int k = 0; k < textLine->LineSymbols->count(); ++k)
        mDocumentSymbols[textLine->LineSymbols->key(k)] = line;
}

void CodeEditField::dropUndeclaredSymbols()
{
    if (mSliceHighlighted.empty())
        return;
    std::vector<int> coloured = std::exchange(mSliceHighlighted, {});
    std::sort(coloured.begin(), coloured.end());
    for (auto it = mDocumentSymbols.begin(); it != mDocumentSymbols.end();) {
        const bool recoloured = std::binary_search(coloured.begin(), coloured.end(), it->second);
        if (recoloured && !declares(mLines ? mLines->getLine(it->second) : nullptr, it->first))
            it = mDocumentSymbols.erase(it);
        else
            ++it;
    }
}

void CodeEditField::LineSymbolsRemoved(const QStringList &names)
{
    if (mInEdit) {
        mPendingSymbolChecks += names;
        return;
    }
    for (const QString &name : names)
        removeSymbolIfGone(name);
}

void CodeEditField::checkPendingSymbols()
{
    const QStringList names = std::exchange(mPendingSymbolChecks, {});
    for (const QString &name : names)
        removeSymbolIfGone(name);
}

void CodeEditField::removeSymbolIfGone(const QString &name)
{
    const auto it = mDocumentSymbols.find(name);
    if (it == mDocumentSymbols.end())
        return;
    // The notice may come before the edit has reached the line table, or
    // late from the queue: keep a name whose line still declares it.
    if (declares(mLines ? mLines->getLine(it->second) : nullptr, name))
        return;
    if (mLines) {
        for (int i = 0; i < mLines->Count(); ++i) {
            if (i != it->second && declares(mLines->getLine(i), name)) {
                it->second = i;
                return;
            }
        }
    }
    mDocumentSymbols.erase(it);
}

std::map<QString, DocumentSymbolPtr> CodeEditField::DocumentSymbols()
{
    std::map<QString, DocumentSymbolPtr> out;
    for (const auto &[name, index] : mDocumentSymbols) {
        const TextLinePtr line = mLines ? mLines->getLine(index) : nullptr;
        if (!line || !line->LineSymbols)
            continue;
        const auto record = line->LineSymbols->value(name).as<DocumentSymbol>();
        if (record)
            out[name] = std::make_shared<DocumentSymbol>(record->Name, line->offset + record->Offset, record->Type);
    }
    return out;
}

namespace {

// The first symbol of a line with its offset in the document; null when none.
DocumentSymbolPtr firstSymbol(const TextLinePtr &line)
{
    if (!line || !line->LineSymbols || line->LineSymbols->count() == 0)
        return nullptr;
    const auto record = line->LineSymbols->valueAt(0).as<DocumentSymbol>();
    return record ? std::make_shared<DocumentSymbol>(record->Name, line->offset + record->Offset, record->Type)
                  : nullptr;
}

} // namespace

DocumentSymbolPtr CodeEditField::SymbolAtLine(int n)
{
    const std::shared_ptr<LineManager> table = lines();
    // Walks outward through the enclosing blocks, each turn on a smaller line.
    while (n >= 0) {
        const TextLinePtr line = table->getLine(n);
        if (DocumentSymbolPtr own = firstSymbol(line))
            return own;
        if (line && line->isBlockStart)
            if (DocumentSymbolPtr above = firstSymbol(table->getLine(n - 1)))
                return above;
        const int b = OpeningBlockLineForLine(n);
        const TextLinePtr opener = table->getLine(b);
        if (b < 0 || !opener)
            return nullptr;
        if (DocumentSymbolPtr own = firstSymbol(opener))
            return own;
        if (DocumentSymbolPtr above = firstSymbol(table->getLine(b - 1)))
            return above;
        n = b - 1;
    }
    return nullptr;
}

DocumentSymbolPtr CodeEditField::CaretSymbol()
{
    return SymbolAtLine(mCaretLine);
}

// --- Bookmarks -------------------------------------------------------------------

void CodeEditField::AddBookmark(int line)
{
    if (line < 0 || line >= LineCount())
        return;
    mBookmarks.insert(line);
    InvalidateLine(line);
    Redraw(false);
}

void CodeEditField::ClearBookmark(int line)
{
    if (mBookmarks.erase(line) == 0)
        return;
    InvalidateLine(line);
    Redraw(false);
}

void CodeEditField::ClearBookmarks()
{
    mBookmarks.clear();
    InvalidateAllLines();
    Redraw(false);
}
