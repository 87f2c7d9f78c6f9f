// The keyboard: what a key does, undo grouping of typing and deleting,
// closing brackets, indentation, completion, and the character classes
// the word-wise moves and deletions rest on.
#include "editor/widgets/codeeditfield.h"

#include "editor/editfieldglobals.h"
#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "editor/textline.h"
#include "editor/widgets/caretblinker.h"
#include "editor/widgets/suggestionwindow.h"
#include "platform/clock.h"
#include "ui/shell/keyreplay.h"
#include "ui/shell/modifierkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The longest a group may run from its start, in Clock ticks. A group with id 1000 still takes an
// edit at tick 1180; one at tick 1181 begins a new group.
constexpr int kGroupTicks = 180;

int macKeyCode(int qtKey);

// The key's character code as the handler knows it, from the key itself.
QString keyString(const QKeyEvent *event)
{
    // These keys are told by their key code, not by event->text(), so each gives one fixed control
    // character that HandleKeyDown can switch on. Tab and Backtab both give 9.
    switch (event->key()) {
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Delete: return QString(QChar(127));
    default: break;
    }
    // Function keys all share code 16, which the Type branch of runKeyAction refuses to insert.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35)
        return QString(QChar(16));
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127)
        return text;
    // With Control held the text may be a control character, which the test above rejects. The key
    // code then stands in, in lower case, so Control+A arrives here as "a".
    if (event->key() >= 0x20 && event->key() <= 0x7E)
        return QString(QChar(event->key())).toLower();
    // An empty string makes keyPressEvent pass the event on to QWidget, as for a modifier pressed
    // alone.
    return {};
}

// Word characters are letters, digits, the underscore and other connectors, and non-spacing marks,
// so a letter followed by a combining accent stays inside one word.
bool isWord(char32_t c)
{
    if (c == U'_')
        return true;
    // A code point above 0xFFFF does not fit into a QChar, so the static functions that take a
    // char32_t are asked instead.
    if (c > 0xFFFF)
        return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
    const QChar q{char16_t(c)};
    return q.isLetterOrNumber() || q.category() == QChar::Mark_NonSpacing
        || q.category() == QChar::Punctuation_Connector;
}

} // namespace

void CodeEditField::keyPressEvent(QKeyEvent *event)
{
    // Held until the handler returns, because the actions further down ask ModifierKeys and not
    // the event.
    const ModifierKeys::EventScope held(event->modifiers());
    // Noted before any return below, so that a KeyDown hook which calls HandleKeyDownOriginal
    // finds the key among the pressed ones.
    if (const int code = macKeyCode(event->key()); code >= 0)
        setKeyDown(code, true);
    const QString key = keyString(event);
    if (key.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key typed over all of a long text keeps it for its undo.
    if (wholeSelected() && !event->text().isEmpty()
        && waitForOwnBlock([field = QPointer<CodeEditField>(this), kept = std::shared_ptr<QEvent>(event->clone())] {
               // The event does not outlive this handler, so a clone is kept to be given again
               // later. The QPointer covers a field destroyed in the meantime.
               if (field && field->window())
                   KeyReplay::Give(field->window(), *kept);
           }))
        return;
    // A hook that returns true has used the key up: the built-in handling is skipped and only the
    // redraw remains.
    if (KeyDown && KeyDown(key)) {
        Redraw(false);
        return;
    }
    if (mCaretBlinker)
        mCaretBlinker->Reset();
    // An ignored event goes on to the parent widget, which is how key combinations the Type action
    // refuses get past the field.
    if (!HandleKeyDown(key))
        event->ignore();
}

// Chooses the action from the first character of the key string alone. What is not listed, Tab and
// Return included, goes to Type; 27 goes there too, but flagged as Escape, so that it is refused
// and not inserted.
bool CodeEditField::HandleKeyDown(const QString &key)
{
    if (key.isEmpty())
        return false;
    switch (key.at(0).unicode()) {
    case 8: return runKeyAction(KeyAction::DeleteBackward, key, false);
    case 127: return runKeyAction(KeyAction::DeleteForward, key, false);
    case 1: return runKeyAction(KeyAction::Home, key, false);
    case 4: return runKeyAction(KeyAction::End, key, false);
    case 11: return runKeyAction(KeyAction::PageUp, key, false);
    case 12: return runKeyAction(KeyAction::PageDown, key, false);
    case 28: return runKeyAction(KeyAction::Left, key, false);
    case 29: return runKeyAction(KeyAction::Right, key, false);
    case 30: return runKeyAction(KeyAction::Up, key, false);
    case 31: return runKeyAction(KeyAction::Down, key, false);
    default: return runKeyAction(KeyAction::Type, key, key.at(0).unicode() == 27);
    }
}

namespace {

// The classic handler's physical keys, as the Mac numbered them.
int macKeyCode(int qtKey)
{
    // Keys outside this list give -1, and both event handlers then leave mPressedKeys alone. The
    // numbers have to agree with those HandleKeyDownOriginal looks up.
    switch (qtKey) {
    case Qt::Key_Backspace: return 51;
    case Qt::Key_Delete: return 117;
    case Qt::Key_Left: return 123;
    case Qt::Key_Right: return 124;
    case Qt::Key_Down: return 125;
    case Qt::Key_Up: return 126;
    case Qt::Key_PageUp: return 116;
    case Qt::Key_PageDown: return 121;
    case Qt::Key_Home: return 115;
    case Qt::Key_End: return 119;
    case Qt::Key_Escape: return 53;
    default: return -1;
    }
}

} // namespace

// Erasing goes by value, so a single release forgets the key however many repeated presses came
// before it.
void CodeEditField::setKeyDown(int macCode, bool down)
{
    if (down)
        mPressedKeys.insert(macCode);
    else
        mPressedKeys.erase(macCode);
}

void CodeEditField::keyReleaseEvent(QKeyEvent *event)
{
    // While a key is held, auto-repeat can send releases between its presses. Counting those would
    // make a held key look released.
    if (const int code = macKeyCode(event->key()); code >= 0 && !event->isAutoRepeat())
        setKeyDown(code, false);
    // A selection made by the Shift keys is offered once they are let go,
    // not at every key (a selection of megabytes would be copied each time).
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        offerSelection();
    QWidget::keyReleaseEvent(event);
}

// Goes by the physical keys held down, where HandleKeyDown goes by the character. Deletion is
// tested first, forward before backward, then the moves in the order of the table, so Left wins
// over Up when both are held. With none of them down the key is typed, unless Escape (53) is held.
bool CodeEditField::HandleKeyDownOriginal(const QString &key)
{
    const auto down = [this](int code) { return mPressedKeys.count(code) > 0; };
    if (down(51) || down(117))
        return runKeyAction(down(117) ? KeyAction::DeleteForward : KeyAction::DeleteBackward, key, false);
    static const std::pair<int, KeyAction> moves[] = {
        {123, KeyAction::Left},   {124, KeyAction::Right},    {126, KeyAction::Up},   {125, KeyAction::Down},
        {116, KeyAction::PageUp}, {121, KeyAction::PageDown}, {115, KeyAction::Home}, {119, KeyAction::End},
    };
    for (const auto &[code, action] : moves)
        if (down(code))
            return runKeyAction(action, key, false);
    return runKeyAction(KeyAction::Type, key, down(53));
}

// Runs one action with repainting held back, then redraws once. Each way out must lower
// mIgnoreRepaint again, also the early ones in the Type branch. The result is false when Type
// declines the key, and keyPressEvent then ignores the event.
bool CodeEditField::runKeyAction(KeyAction action, const QString &key, bool escape)
{
    mIgnoreRepaint = true;
    const qint64 ticks = Clock::ticks();
    // Starts a new undo group when the kind of edit changes, when CurrentEventID has been zeroed,
    // or when the group is too old. Age is counted from the group's id, not from its latest key,
    // so steady typing is still cut into several groups.
    const auto newGroup = [&](bool wasOtherKind) {
        if (wasOtherKind || CurrentEventID == 0 || qint64(CurrentEventID) + kGroupTicks < ticks) {
            // Two groups begun within one tick must still differ.
            CurrentEventID = int(std::max(ticks, qint64(mLastGroupID) + 1));
            // With the clock at 500 and the last id also 500, the new id is 501. The last id is
            // kept apart because caret moves set CurrentEventID to 0.
            mLastGroupID = CurrentEventID;
        }
    };
    switch (action) {
    case KeyAction::DeleteBackward:
    case KeyAction::DeleteForward:
        // Deleting after typing opens its own group, and typing after deleting does the same
        // below; mTyping remembers which of the two came last.
        newGroup(mTyping);
        mTyping = false;
        DeleteChars(action == KeyAction::DeleteForward);
        updateDesiredColumn(-1);
        break;
    case KeyAction::Home: ScrollHome(); break;
    case KeyAction::End: ScrollEnd(); break;
    case KeyAction::PageUp: PageUp(); break;
    case KeyAction::PageDown: PageDown(); break;
    // Zeroing the id closes the undo group, so text typed after an arrow key starts a new one even
    // within kGroupTicks. Home, End and the page keys do not zero it here.
    case KeyAction::Left: CurrentEventID = 0; moveCaretLeft(); break;
    case KeyAction::Right: CurrentEventID = 0; moveCaretRight(); break;
    case KeyAction::Up: CurrentEventID = 0; moveCaretUp(); break;
    case KeyAction::Down: CurrentEventID = 0; moveCaretDown(); break;
    case KeyAction::Type: {
        // HandleKeyDown has already turned empty keys away, but HandleKeyDownOriginal passes its
        // key on unchecked, and key.at(0) below needs a character.
        if (key.isEmpty()) {
            mIgnoreRepaint = false;
            return false;
        }
        const int code = key.at(0).unicode();
        // The trigger is asked before the modifiers are looked at, so a modified key can also call
        // up completion. When it says yes, the key itself is not inserted.
        if (EnableAutocomplete && ShouldTriggerAutocomplete) {
            const bool has = fetchAutocompleteOptions();
            if (ShouldTriggerAutocomplete(key, has)) {
                AutocompleteManual();
                break;
            }
        }
        const Qt::KeyboardModifiers mods = ModifierKeys::Now();
        // Such keys are not text. Returning before newGroup leaves the current undo group and
        // mTyping as they were.
        if (mods.testFlag(Qt::MetaModifier) || mods.testFlag(Qt::ControlModifier) || code == 16 || escape) {
            mIgnoreRepaint = false;
            return false;
        }
        newGroup(!mTyping);
        mTyping = true;
        if (mSelLength < 1) {
            QString text = key;
            // The index of an opener is also the index of its closer: "[" is at 1, and so is "]".
            // The size test below is needed because indexOf would also find a longer key such as
            // "([".
            const int pair = QStringLiteral("([{").indexOf(key);
            const bool paired = AutoCloseBrackets && key.size() == 1 && pair >= 0;
            if (paired)
                text += QStringLiteral(")]}").at(pair);
            Insert(mSelStart, text);
            // The insertion leaves the caret behind both brackets; one step back puts it between
            // them.
            if (paired)
                setCaretPos(mCaretPos - 1);
        } else {
            // A typed bracket replaces a selection like any other key and gets no closer.
            Replace(mSelStart, mSelLength, key, -1);
        }
        if (AutoIndentNewLines) {
            // After Return (13) or Enter (3) the caret is already on the new line, which takes its
            // indentation from the line above. After other keys only a line marked as a block end
            // is realigned.
            if (code == 13 || code == 3) {
                const int n = lines()->getLineNumberForOffset(mCaretPos, 0);
                if (IndentNewLine(n, lines()->getLine(n), true) > 0)
                    InvalidateLine(n);
            } else if (const TextLinePtr line = lines()->getLine(mCaretLine); line && line->isBlockEnd) {
                if (IndentBlockEndLine(mCaretLine, true) > 0)
                    InvalidateLine(mCaretLine);
            }
        }
        updateDesiredColumn(-1);
        break;
    }
    }
    mIgnoreRepaint = false;
    Redraw(false);
    return true;
}

// A selection goes whole, whichever direction is asked for. Without one, a single character goes,
// or with Option everything up to the next word boundary in that direction.
void CodeEditField::DeleteChars(bool forward)
{
    if (mSelLength >= 1) {
        Replace(mSelStart, mSelLength, QString(), -1);
        return;
    }
    const bool option = ModifierKeys::OptionDown();
    const GapBuffer &storage = *TextStorage();
    // A CR LF line end goes as one character, never half of it.
    const auto crlfAt = [&](int at) { return storage.charAt(at) == U'\r' && storage.charAt(at + 1) == U'\n'; };
    if (forward) {
        if (mCaretPos >= TextLength())
            return;
        // The scan begins one past the caret, so Option removes at least one character. With the
        // caret at 3 in "foobar baz" the next non-word character is at 6, and the three characters
        // "bar" go.
        Remove(mSelStart, option ? nextNonAlpha(mCaretPos) - mCaretPos : (crlfAt(mCaretPos) ? 2 : 1), false);
        return;
    }
    // With the caret at 6 in "foo bar" previousNonAlpha gives 4, so Option removes the two
    // characters "ba". A CR LF pair is looked for only where two characters precede the caret.
    const int n = option ? mCaretPos - previousNonAlpha(mCaretPos) : (mCaretPos >= 2 && crlfAt(mCaretPos - 2) ? 2 : 1);
    Remove(mSelStart - n, n, true);
}

namespace {

// The leading white space of a line, up to the end of its text.
QString leadingWhitespace(const CodeEditField &field, GapBuffer &storage, const TextLinePtr &line, int *end = nullptr)
{
    // The delimiter is left out because its characters are white space too; on a blank line the
    // scan would otherwise run on into the line end.
    const int limit = line->offset + line->length() - line->delimiterLength;
    // nextNonWhitespace starts looking one past the position it is given, hence the offset less
    // one.
    const int stop = field.nextNonWhitespace(line->offset - 1, limit);
    if (end)
        *end = stop;
    return storage.getText(line->offset, stop - line->offset);
}

} // namespace

// Puts the indentation of line n - 1 in front of line n, one level deeper or shallower as the
// syntax definition says, and returns the number of characters added. Whatever white space the
// line already had stays behind the new indentation.
int CodeEditField::IndentNewLine(int n, const TextLinePtr &line, bool moveCaret)
{
    if (!AutoIndentNewLines || !line)
        return 0;
    const TextLinePtr prev = lines()->getLine(n - 1);
    if (!prev)
        return 0;
    GapBuffer &storage = *TextStorage();
    QString indent = leadingWhitespace(*this, storage, prev);
    if (mSyntaxDefinition) {
        // A positive k adds k tabs and a negative one takes -k characters off the end. From two
        // inherited tabs, 1 makes three and -1 leaves one; the clamp stops at an empty
        // indentation.
        const int k = mSyntaxDefinition->isBlockStart(storage.getText(prev->offset, prev->length()));
        if (k > 0)
            indent += indentStr(k);
        else if (k < 0)
            indent.chop(std::min(int(indent.size()), -k));
    }
    if (indent.isEmpty())
        return 0;
    // The caret is read before the edit, which may move it. Adding the indentation's length
    // afterwards brings it back to the same place in the text.
    const int h = mCaretPos;
    Replace(line->offset, line->length(), indent + storage.getText(line->offset, line->length()), -1);
    if (moveCaret)
        changeSelection(h + int(indent.size()), 0);
    return int(indent.size());
}

// Lines up a closing line with the line that opens its block, swapping its leading white space for
// that of the opener. The result is the length of the new indentation, not the difference from the
// old one.
int CodeEditField::IndentBlockEndLine(int n, bool moveCaret)
{
    if (!AutoIndentNewLines || !mSyntaxDefinition)
        return 0;
    const TextLinePtr g = lines()->getLine(n);
    if (!g)
        return 0;
    GapBuffer &storage = *TextStorage();
    if (!mSyntaxDefinition->isBlockEnd(storage.getText(g->offset, g->length())))
        return 0;
    const TextLinePtr f = lines()->getLine(lines()->previousBlockStartLine(n, false));
    if (!f)
        return 0;
    const QString c = leadingWhitespace(*this, storage, f);
    int u = 0;
    // u receives the offset where the line's own text begins; what follows it, delimiter included,
    // is written back below.
    const QString d = leadingWhitespace(*this, storage, g, &u);
    // This runs after every key typed on a block-end line, so a line already in place must not
    // cost an edit.
    if (c == d)
        return 0;
    const int h = mCaretPos;
    Replace(g->offset, g->length(), c + storage.getText(u, g->offset + g->length() - u), -1);
    // The caret moves by the difference: if two tabs become one, it goes back by one character.
    if (moveCaret)
        setCaretPos(h + int(c.size()) - int(d.size()));
    return int(c.size());
}

// Works in two edits: the line loses its own leading white space, then gets that of the line
// above, adjusted for a block start. The line above must already be right, so a range has to be
// done from the top down.
int CodeEditField::ReindentLine(int n)
{
    const TextLinePtr p = lines()->getLine(n - 1);
    TextLinePtr current = lines()->getLine(n);
    if (!p || !current)
        return 0;
    GapBuffer &storage = *TextStorage();
    QString indent = leadingWhitespace(*this, storage, p);
    int e = 0;
    leadingWhitespace(*this, storage, current, &e);
    Replace(current->offset, e - current->offset, QString(), -1);
    // The first edit may have changed the line table, so the line is fetched again before its
    // offset and length are used.
    current = lines()->getLine(n);
    if (mSyntaxDefinition) {
        const int d = mSyntaxDefinition->isBlockStart(storage.getText(p->offset, p->length()));
        if (d > 0)
            indent += indentStr(d);
        else if (d < 0)
            indent.chop(std::min(int(indent.size()), -d));
    }
    if (indent.isEmpty())
        return 0;
    Replace(current->offset, current->length(), indent + storage.getText(current->offset, current->length()), -1);
    return int(indent.size());
}

// Each line copies from the one above it, so the order is from top to bottom, and a block end is
// pulled back before the next line takes it as its model. Bounds beyond the text are cut to the
// lines there are.
void CodeEditField::ReindentText(int first, int last)
{
    const int caret = mCaretPos;
    mIgnoreRepaint = true;
    for (int i = std::max(first, 0); i <= last && i < LineCount(); ++i) {
        ReindentLine(i);
        IndentBlockEndLine(i, false);
    }
    // The caret returns to its old offset, not to its old character, and is clamped because the
    // text may have become shorter.
    setCaretPos(std::min(caret, TextLength()));
    mIgnoreRepaint = false;
}

void CodeEditField::ReindentText()
{
    ReindentText(0, LineCount() - 1);
}

QString CodeEditField::indentStr(int count)
{
    return count > 0 ? QString(count, QLatin1Char('\t')) : QString();
}

// --- Character classes -----------------------------------------------------------

bool CodeEditField::IsAlpha(char32_t c)
{
    return isWord(c);
}

bool CodeEditField::IsWhitespace(char32_t c)
{
    // Unicode has no white space above 0xFFFF, and such a code point would not fit into the QChar
    // below.
    if (c > 0xFFFF)
        return false;
    return QChar{char16_t(c)}.isSpace();
}

namespace {

// Finds the first offset after pos, never pos itself, whose character passes the test, or the text
// length if there is none. A pos of -1 therefore includes the first character. Without a storage
// the result is 0.
template<class Test>
int scanForward(const GapBuffer *storage, int pos, Test test)
{
    const int length = storage ? storage->Length() : 0;
    for (int a = std::max(pos + 1, 0); a <= length - 1; ++a)
        if (test(storage->charAt(a)))
            return a;
    return length;
}

// Gives the offset just behind the matching character, so the result can serve as the start of a
// range. From 3 in "a b" the space at 1 gives 2, where "b" begins. Without a match it is 0.
template<class Test>
int scanBackward(const GapBuffer *storage, int pos, Test test)
{
    const int length = storage ? storage->Length() : 0;
    for (int a = std::min(pos - 1, length); a >= 1; --a)
        if (test(storage->charAt(a - 1)))
            return a;
    return 0;
}

// The dot does not end a word here, so completion sees "foo.bar" as one path.
bool isDelimiter(char32_t c)
{
    return !isWord(c) && c != U'.';
}

} // namespace

int CodeEditField::nextNonAlpha(int pos) const
{
    return scanForward(mTextStorage.get(), pos, [](char32_t c) { return !isWord(c); });
}

int CodeEditField::nextAlpha(int pos) const
{
    return scanForward(mTextStorage.get(), pos, isWord);
}

int CodeEditField::nextWordDelimiter(int pos) const
{
    return scanForward(mTextStorage.get(), pos, isDelimiter);
}

// The limit is exclusive, and is itself the answer when only white space lies before it. A
// negative limit stands for the end of the text.
int CodeEditField::nextNonWhitespace(int pos, int limit) const
{
    const int length = TextLength();
    if (limit < 0)
        limit = length;
    limit = std::min(limit, length);
    for (int a = std::max(pos + 1, 0); a <= limit - 1; ++a)
        if (!IsWhitespace(mTextStorage->charAt(a)))
            return a;
    return limit;
}

int CodeEditField::previousNonAlpha(int pos) const
{
    return scanBackward(mTextStorage.get(), pos, [](char32_t c) { return !isWord(c); });
}

int CodeEditField::previousAlpha(int pos) const
{
    return scanBackward(mTextStorage.get(), pos, isWord);
}

int CodeEditField::previousWordDelimiter(int pos) const
{
    return scanBackward(mTextStorage.get(), pos, isDelimiter);
}

int CodeEditField::previousNonWhitespace(int pos) const
{
    return scanBackward(mTextStorage.get(), pos, [](char32_t c) { return !IsWhitespace(c); });
}

// --- Completion --------------------------------------------------------------------

TextSegment CodeEditField::CurrentWord() const
{
    // Both scans skip the position they are given, so one is added and one taken away to include
    // the caret itself. With the caret at 3 in "foo x" the word runs from 0 to 3.
    const int start = previousWordDelimiter(mCaretPos + 1);
    const int end = nextWordDelimiter(mCaretPos - 1);
    TextSegment word;
    word.offset = start;
    word.setLength(std::max(end - start, 0));
    return word;
}

// Looks up the options for the word at the caret. The old record is dropped first, and a record
// without options is dropped too, so whoever finds mCurrentAutocompleteOptions set afterwards can
// count on at least one option.
bool CodeEditField::fetchAutocompleteOptions()
{
    mCurrentAutocompleteOptions.reset();
    const TextSegment w = CurrentWord();
    // With the caret at the start of the word nothing has been typed in front of it to complete.
    if (w.length() == 0 || mCaretPos == w.offset)
        return false;
    const QString prefix = TextStorage()->getText(w.offset, w.length()).trimmed();
    if (prefix.isEmpty() || prefix == QLatin1String("."))
        return false;
    if (AutocompleteOptionsForPrefix)
        mCurrentAutocompleteOptions = AutocompleteOptionsForPrefix(prefix);
    if (!mCurrentAutocompleteOptions)
        return false;
    if (mCurrentAutocompleteOptions->Options.isEmpty()) {
        mCurrentAutocompleteOptions.reset();
        return false;
    }
    mCurrentAutocompleteOptions->Prefix = prefix;
    // Only the part behind the last dot is being completed: "foo.ba" gives "ba", and a prefix
    // without a dot is taken whole.
    mCurrentAutocompleteOptions->CurrentPathComponent = prefix.section(QLatin1Char('.'), -1);
    return true;
}

void CodeEditField::AutocompleteEOL()
{
    fetchAutocompleteOptions();
    const AutocompleteOptionsPtr o = mCurrentAutocompleteOptions;
    if (!o)
        return;
    if (o->Options.size() >= 2) {
        mOptionForTrailingSuggestion = o->LongestCommonPrefix;
        const int l = int(o->LongestCommonPrefix.size() - o->CurrentPathComponent.size());
        // With "ba" typed and "barn" common to all options, the suggestion is "rn" and an
        // ellipsis. When nothing more is common it is the ellipsis alone, which AutocompleteManual
        // does not accept as a suggestion.
        mTrailingSuggestion = (l > 0 ? o->LongestCommonPrefix.right(l) : QString()) + QChar(0x2026);
    } else {
        const QString option = o->Options.first();
        mOptionForTrailingSuggestion = option;
        // A single option is suggested without an ellipsis, less the part it shares with what was
        // typed.
        mTrailingSuggestion = option.mid(EditFieldGlobals::LongestCommonPrefixIndex(option, o->CurrentPathComponent));
    }
    int x = 0;
    int y = 0;
    XYAtCharPos(mCaretPos, mCaretLine, x, y);
    mAutocompleteSuggestionInsertionX = x;
}

void CodeEditField::AutocompleteManual()
{
    const TextSegment w = CurrentWord();
    if (w.length() == 0)
        return;
    // A suggestion with text in it is taken at once, without a popup. With several options it
    // stands for their common prefix, so only that much is completed.
    if (!mTrailingSuggestion.isEmpty() && mTrailingSuggestion != QString(QChar(0x2026))) {
        AutocompleteOptionSelected(mOptionForTrailingSuggestion);
        return;
    }
    fetchAutocompleteOptions();
    if (!mCurrentAutocompleteOptions || mCurrentAutocompleteOptions->Options.isEmpty())
        return;
    int x = 0;
    int y = 0;
    XYAtCharPos(mCaretPos, mCaretLine, x, y);
    const QPoint corner = getFieldXY();
    // An earlier popup must be unregistered and hidden before the pointer to it is overwritten.
    releaseSuggestionWindow();
    mSuggestionWindow = std::make_shared<SuggestionWindow>();
    MessageCenter::registerForMessage(this, Variant(mSuggestionWindow));
    mSuggestionWindow->show(x + corner.x(), y + corner.y());
}

void CodeEditField::AutocompleteOptionSelected(const QString &option)
{
    if (!option.isEmpty()) {
        // With no options record, the typed component counts as empty.
        const QString c = mCurrentAutocompleteOptions ? mCurrentAutocompleteOptions->CurrentPathComponent : QString();
        if (mSelLength == 0 && AutocompleteAppliesStandardCase) {
            // The typed part is replaced, not extended, so the option's own letter case wins: "BA"
            // becomes "bar". The length is counted in code points, like offsets in the storage,
            // and never reaches back past the start of the text.
            const int n = std::min(int(GapBuffer::codePointCount(c)), mCaretPos);
            Replace(mCaretPos - n, n, option, -1);
        } else if (mSelLength == 0) {
            setSelText(option.mid(EditFieldGlobals::LongestCommonPrefixIndex(option, c)));
        } else {
            setSelText(option);
        }
    }
    releaseSuggestionWindow();
    // The completed word may have turned the line into a block end, so it is realigned just as
    // after typing.
    if (AutoIndentNewLines) {
        if (const TextLinePtr line = lines()->getLine(mCaretLine); line && line->isBlockEnd)
            if (IndentBlockEndLine(mCaretLine, true) > 0)
                InvalidateLine(mCaretLine);
    }
    takeBackFocus();
    Redraw(false);
}

void CodeEditField::AutocompleteCancelled(bool refocus)
{
    releaseSuggestionWindow();
    if (refocus)
        takeBackFocus();
}

void CodeEditField::takeBackFocus()
{
    // The popup took the activation: this field's window gets it back, now
    // and again once the popup has gone, so the next key or shortcut
    // reaches the field.
    const QPointer<CodeEditField> self(this);
    const auto restore = [self] {
        if (!self || !self->isVisible())
            return;
        self->window()->activateWindow();
        self->setFocus();
    };
    restore();
    QTimer::singleShot(0, this, restore);
}

void CodeEditField::releaseSuggestionWindow()
{
    if (!mSuggestionWindow)
        return;
    // This comes first because it needs the pointer, which the lambda below takes over. The timer
    // hangs on qApp and not on this field, so the popup is hidden even if the field goes first.
    MessageCenter::unregisterForMessage(this, Variant(mSuggestionWindow));
    // The popup is still in the middle of sending its message: let it go
    // once control has returned to the event loop.
    QTimer::singleShot(0, qApp, [popup = std::move(mSuggestionWindow)] { popup->hide(); });
    mSuggestionWindow.reset();
}
