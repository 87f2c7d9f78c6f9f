#include "ui/shell/textfieldcommands.h"

#include "ui/shell/copiedtextdata.h"
#include "ui/shell/menubar.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace TextFieldCommands {
namespace {

bool is(const QString &itemName, const char *name)
{
    return itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void setItem(QAction *item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

// The three kinds of field, each with the few calls in which they differ.
bool selected(const QLineEdit *f) { return f->hasSelectedText(); }
template <typename Doc>
bool selected(const Doc *f)
{
    return f->textCursor().hasSelection();
}

bool empty(const QLineEdit *f) { return f->text().isEmpty(); }
template <typename Doc>
bool empty(const Doc *f)
{
    return f->document()->isEmpty();
}

// A password line gives nothing away.
bool copyable(const QLineEdit *f) { return f->echoMode() == QLineEdit::Normal; }
template <typename Doc>
bool copyable(const Doc *)
{
    return true;
}

bool ownHistory(const QLineEdit *) { return true; }
template <typename Doc>
bool ownHistory(const Doc *f)
{
    return f->isUndoRedoEnabled();
}

bool canUndo(const QLineEdit *f) { return f->isUndoAvailable(); }
template <typename Doc>
bool canUndo(const Doc *f)
{
    return f->document()->isUndoAvailable();
}

bool canRedo(const QLineEdit *f) { return f->isRedoAvailable(); }
template <typename Doc>
bool canRedo(const Doc *f)
{
    return f->document()->isRedoAvailable();
}

// Whether a paste inserts anything: with nothing, the toolkit's paste would
// still remove the selection. A line takes the clipboard's text alone, a
// text field its text or its styled text.
bool pastes(const QLineEdit *, QClipboard::Mode mode) { return HoldsTextToPaste(mode); }
template <typename Doc>
bool pastes(const Doc *, QClipboard::Mode mode)
{
    if (!ClipboardHoldsData(mode))
        return false;
    return HoldsTextToPaste(mode) || QGuiApplication::clipboard()->mimeData(mode)->hasHtml();
}

void copyOut(QLineEdit *f) { QGuiApplication::clipboard()->setText(WithLineFeeds(f->selectedText())); }
// The toolkit's copy puts line feeds between the paragraphs, and a field
// that shows long paragraphs in pieces joins them again there.
template <typename Doc>
void copyOut(Doc *f)
{
    f->copy();
}

void removeSelection(QLineEdit *f) { f->del(); }
template <typename Doc>
void removeSelection(Doc *f)
{
    QTextCursor cursor = f->textCursor();
    cursor.removeSelectedText();
    f->setTextCursor(cursor);
}

template <typename Field>
void enable(Field *f)
{
    const bool editable = !f->isReadOnly();
    const bool selection = selected(f) && copyable(f);
    setItem(MenuBarItems::EditCopy(), selection);
    setItem(MenuBarItems::EditCut(), selection && editable);
    setItem(MenuBarItems::EditClear(), selected(f) && editable);
    setItem(MenuBarItems::EditPaste(), editable && ClipboardHoldsText() && pastes(f, QClipboard::Clipboard));
    setItem(MenuBarItems::EditSelectAll(), !empty(f));
    if (editable && ownHistory(f)) {
        setItem(MenuBarItems::EditUndo(), canUndo(f));
        setItem(MenuBarItems::EditRedo(), canRedo(f));
    }
}

template <typename Field>
bool act(Field *f, const QString &itemName)
{
    const bool editable = !f->isReadOnly();
    if (is(itemName, "EditCopy")) {
        if (selected(f) && copyable(f))
            copyOut(f);
    } else if (is(itemName, "EditSelectAll")) {
        f->selectAll();
    } else if (is(itemName, "EditUndo") || is(itemName, "EditRedo")) {
        if (!editable || !ownHistory(f))
            return false;
        if (is(itemName, "EditUndo"))
            f->undo();
        else
            f->redo();
    } else if (!editable) {
        // Cut, Clear and Paste of a read-only field are its holders' to offer.
        return false;
    } else if (is(itemName, "EditCut")) {
        if (selected(f) && copyable(f)) {
            copyOut(f);
            removeSelection(f);
        }
    } else if (is(itemName, "EditClear")) {
        if (selected(f))
            removeSelection(f);
    } else if (is(itemName, "EditPaste")) {
        if (pastes(f, QClipboard::Clipboard))
            f->paste();
    } else {
        return false;
    }
    return true;
}

// Calls fn with the field as its own kind; False for any other widget.
template <typename Fn>
bool withField(QWidget *w, Fn &&fn)
{
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        fn(line);
        return true;
    }
    if (auto *text = qobject_cast<QTextEdit *>(w)) {
        fn(text);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        fn(plain);
        return true;
    }
    return false;
}

} // namespace

QWidget *FieldOf(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        return w;
    // An editable combo box holds the focus for the line it types into.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->isEditable())
        return combo->lineEdit();
    return nullptr;
}

bool KeepsOwnUndo(QWidget *field)
{
    bool own = false;
    withField(field, [&own](auto *f) { own = !f->isReadOnly() && ownHistory(f); });
    return own;
}

void Enable(QWidget *field)
{
    withField(field, [](auto *f) { enable(f); });
}

bool Act(QWidget *field, const QString &itemName)
{
    bool taken = false;
    withField(field, [&](auto *f) { taken = act(f, itemName); });
    return taken;
}

bool HasSomethingToPaste(QWidget *field, QClipboard::Mode mode)
{
    bool something = false;
    if (!withField(field, [&](auto *f) { something = pastes(f, mode); }))
        something = field && HoldsTextToPaste(mode);
    return something;
}

bool HoldsTextToPaste(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    // The program's own copy tells without converting megabytes.
    if (const auto *own = qobject_cast<const CopiedTextData *>(data))
        return !own->givenText().isEmpty();
    return data && data->hasText() && (IsAnotherProgramsOffer(*data) || !data->text().isEmpty());
}

bool IsAnotherProgramsOffer(const QMimeData &data)
{
    // The toolkit's stand-in for a selection another program owns fetches
    // its data on demand; the program's own is a plain mime data.
    return data.inherits("QInternalMimeData");
}

bool ClipboardHoldsData(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

bool ClipboardHoldsText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

QString WithLineFeeds(const QString &text)
{
    const QStringView in(text);
    qsizetype from = in.indexOf(u'\r');
    if (from < 0)
        return text;
    // One pass, a run between returns copied at a time: replacing pairs in
    // place moved the rest of the text once for every thousand of them, which
    // held a text of a million short lines for seconds.
    QString out(in.size(), Qt::Uninitialized);
    QChar *to = out.data();
    qsizetype written = 0;
    qsizetype runStart = 0;
    while (from >= 0) {
        std::copy(in.begin() + runStart, in.begin() + from, to + written);
        written += from - runStart;
        to[written++] = u'\n';
        runStart = from + 1 < in.size() && in[from + 1] == u'\n' ? from + 2 : from + 1;
        from = in.indexOf(u'\r', runStart);
    }
    std::copy(in.begin() + runStart, in.end(), to + written);
    written += in.size() - runStart;
    out.truncate(written);
    return out;
}

} // namespace TextFieldCommands

void TextFieldHandler::MenuEnable()
{
    TextFieldCommands::Enable(mField);
}

bool TextFieldHandler::MenuAction(const QString &itemName)
{
    return mField && TextFieldCommands::Act(mField, itemName);
}
