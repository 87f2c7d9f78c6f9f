/*
 * Writes styled text into an edit field and moves the field's view. Both QuickPutStyleText forms
 * lead to one routine, which edits the document through a cursor of its own inside a single edit
 * block and then moves the field's visible cursor to the start. Scrolling to the end is a separate
 * call, so a caller that wants the newest text in view must make it after the text is put in.
 */
#include "core/widgets/editfieldoutput.h"

#include "core/xmlpreferences.h"
#include "platform/styledtextdocument.h"
#include "platform/text.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace GlobalModule {
namespace {

Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case StyledText::AlignCenter: return Qt::AlignHCenter;
    case StyledText::AlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

void putStyledText(QTextEdit *field, const StyledText *text, bool append)
{
    if (!field)
        return;
    // Leaves before the separator is written, so adding nothing does not leave blank lines behind.
    if (append && (!text || text->Text().isEmpty()))
        return;
    QTextCursor cursor(field->document());
    cursor.beginEditBlock();
    if (append) {
        // The first line end closes the old last paragraph and the second leaves one blank line.
        // An empty field gets neither, so its first text starts at the top.
        if (!field->document()->isEmpty()) {
            cursor.movePosition(QTextCursor::End);
            QTextCharFormat size;
            size.setFontPointSize(XMLPreferences::prefs() ? XMLPreferences::GetPrefInteger(QStringLiteral("ChatTextSize"), 12)
                                                          : 12);
            cursor.insertText(Text::EndOfLine() + Text::EndOfLine(), size);
        }
    } else {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
    if (text) {
        const Qt::Alignment alignment = qtAlignment(text->ParagraphCount() > 0 ? text->ParagraphAlignment(0) : 0);
        for (int i = 0; i < text->StyleRunCount(); ++i) {
            const StyleRunPtr run = text->StyleRun(i);
            if (!run)
                continue;
            // A run may contain line ends and so span paragraphs. The alignment is set before the
            // insertion for the paragraph where the run starts, and again afterwards for the one
            // where it ends.
            cursor.movePosition(QTextCursor::End);
            QTextBlockFormat block = cursor.blockFormat();
            block.setAlignment(alignment);
            cursor.setBlockFormat(block);
            cursor.insertText(run->Text(), StyledTextDocument::CharFormat(*run));
            QTextBlockFormat after = cursor.blockFormat();
            after.setAlignment(alignment);
            cursor.setBlockFormat(after);
        }
    }
    cursor.endEditBlock();
    field->moveCursor(QTextCursor::Start);
    if (text)
        field->verticalScrollBar()->setValue(0);
}

} // namespace

void QuickPutStyleText(QTextEdit *field, const StyledText &text, bool append) { putStyledText(field, &text, append); }

void QuickPutStyleText(QTextEdit *field, const StyledTextPtr &text, bool append)
{
    putStyledText(field, text.get(), append);
}

void ScrollToBottomMac(QTextEdit *field)
{
    if (!field)
        return;
    // The last line at the top, as far as the field allows.
    QScrollBar *bar = field->verticalScrollBar();
    const QTextBlock last = field->document()->lastBlock();
    const QRectF lastLine = field->document()->documentLayout()->blockBoundingRect(last);
    // Bottom minus one line height is the top of the last line, even when the last paragraph
    // wraps. With a bottom of 500, a spacing of 16 and a maximum of 300, the bar goes to 300.
    bar->setValue(qMin(bar->maximum(), int(lastLine.bottom()) - field->fontMetrics().lineSpacing()));
}

void ScrollToBottom(QTextEdit *field)
{
    ScrollToBottomMac(field);
}

} // namespace GlobalModule
