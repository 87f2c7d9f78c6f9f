#include "ui/shell/windowcommands.h"

#include "platform/text.h"

#include <QAction>

namespace WindowCommands {

bool OnlyThroughHandler(const QAction *item)
{
    // Who acts on them: the note pane (the File items, Find Next while it
    // searches), the script editor and the find window (Find), styled text
    // fields and the chat entry (Text), the focused text field, the note
    // list and the transcripts (Edit).
    static const char *const names[] = {
        "FileNewNoteItem", "FilePrint",       "FilePrintAllItems", "FindFind",      "FindFindNext",
        "FindReplace",     "FindReplaceFindNext", "TextBold",      "TextItalic",    "TextUnderline",
        "TextLargerText",  "TextSmallerText", "TextColorMenu",     "EditCut",       "EditCopy",
        "EditPaste",       "EditClear",       "EditSelectAll",
    };
    const QString name = item->objectName();
    for (const char *each : names)
        if (Text::Equals(name, QLatin1String(each)))
            return true;
    return false;
}

} // namespace WindowCommands
