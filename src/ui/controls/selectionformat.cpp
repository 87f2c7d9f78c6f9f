#include "ui/controls/selectionformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace SelectionFormat {

QTextCharFormat Of(const QTextEdit &field)
{
    const QTextCursor caret = field.textCursor();
    if (!caret.hasSelection())
        return field.currentCharFormat();
    QTextDocument *document = field.document();
    int end = caret.selectionEnd();
    while (end > caret.selectionStart() + 1 && document->characterAt(end - 1) == QChar::ParagraphSeparator)
        --end;
    // The toolkit keeps a line end's style as that of the line after it;
    // a cursor there reads the next line's first character instead.
    if (document->characterAt(end - 1) == QChar::ParagraphSeparator)
        return document->findBlock(end).charFormat();
    QTextCursor last(document);
    last.setPosition(end);
    return last.charFormat();
}

} // namespace SelectionFormat
