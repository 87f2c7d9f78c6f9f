#pragma once
// The Edit commands of the toolkit's text fields (a line, a text or a plain
// text field, the line of an editable combo box), for the menu bar and the
// contextual menus: Cut, Copy and Clear follow the selection (Cut and Clear
// only where the user may edit), Paste the clipboard, Select All whether
// there is text, Undo and Redo the field's own history where it keeps one
// (a field whose steps go to its window's history leaves them to the
// window). Each item, chosen, acts on the field. Text leaves a field with
// line feeds for line ends, whatever the field holds inside.
#include "ui/shell/menubardispatch.h"

#include <QClipboard>
#include <QPointer>
#include <QString>

class QMimeData;

class QWidget;

namespace TextFieldCommands {

// The toolkit text field that w is or types into; null for any other widget.
QWidget *FieldOf(QWidget *w);
// Whether Undo and Redo are the field's own: it may be edited and keeps a
// history of its own.
bool KeepsOwnUndo(QWidget *field);

// Sets the Edit items from the field's state.
void Enable(QWidget *field);
// Runs the Edit command of that item name on the field; False when the
// field does not take it (Cut in a read-only field, an item of another
// menu), so that the field's holders may.
bool Act(QWidget *field, const QString &itemName);

// Whether a paste into the field from the clipboard (or the selection) would
// insert anything; a paste with nothing to insert must change nothing. A
// field of the program's own (the code editor) takes plain text, as a line
// does.
bool HasSomethingToPaste(QWidget *field, QClipboard::Mode mode = QClipboard::Clipboard);
// Whether the clipboard (or the selection) holds a text that is not empty:
// all a field that takes plain text pastes. Another program's offer of text
// counts as one unread: a paste of an empty one must change nothing.
bool HoldsTextToPaste(QClipboard::Mode mode = QClipboard::Clipboard);
// Whether the data is another program's: its text is copied over the display
// connection at every read, megabytes of it for seconds, so it is read only
// to be pasted.
bool IsAnotherProgramsOffer(const QMimeData &data);
// Whether the clipboard (or the selection) holds anything a paste inserts.
// With nothing owning it, it holds no data at all.
bool ClipboardHoldsData(QClipboard::Mode mode = QClipboard::Clipboard);
// Whether the clipboard holds text, as Paste is enabled for.
bool ClipboardHoldsText();

// The text with every CR LF and lone CR made a line feed.
QString WithLineFeeds(const QString &text);

} // namespace TextFieldCommands

// The menu handler of a focused toolkit field that has none of its own: the
// menu bar's dispatch asks it first, before the field's holders.
class TextFieldHandler : public MenuHandler
{
public:
    explicit TextFieldHandler(QWidget *field) : mField(field) {}
    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

private:
    QPointer<QWidget> mField;
};
