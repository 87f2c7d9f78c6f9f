#include "dice/widgets/widgettargets.h"

#include "platform/styledtextdocument.h"
#include "platform/text.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace DICE {

namespace {

// The alignment every run of a shown text takes: that of its first paragraph,
// left when it has none or leaves it to the default.
Qt::Alignment firstParagraphAlignment(const StyledText &text)
{
    switch (text.ParagraphCount() > 0 ? text.ParagraphAlignment(0) : StyledText::AlignLeft) {
    case StyledText::AlignCenter:
        return Qt::AlignHCenter;
    case StyledText::AlignRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Two line ends at the chat text size, so an appended roll follows a blank line.
void insertBlankLine(QTextCursor &cursor)
{
    QTextCharFormat size;
    size.setFontPointSize(DefaultDiceRollTextSize());
    cursor.insertText(Text::EndOfLine() + Text::EndOfLine(), size);
}

} // namespace

EditFieldTarget::EditFieldTarget(QTextEdit *field) : mField(field) {}

QTextEdit *EditFieldTarget::Field() const { return mField; }

void EditFieldTarget::PutStyledText(const StyledText &text, bool append)
{
    if (!mField || (append && text.Text().isEmpty()))
        return;
    QTextDocument *document = mField->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (append) {
        cursor.movePosition(QTextCursor::End);
        if (!document->isEmpty())
            insertBlankLine(cursor);
    } else {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
    QTextBlockFormat alignment;
    alignment.setAlignment(firstParagraphAlignment(text));
    cursor.mergeBlockFormat(alignment);
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const StyleRunPtr run = text.StyleRun(i);
        cursor.insertText(run->Text(), StyledTextDocument::CharFormat(*run));
    }
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    mField->setTextCursor(cursor);
}

void EditFieldTarget::SetText(const QString &text)
{
    if (mField)
        mField->setPlainText(text);
}

void EditFieldTarget::ScrollToBottom()
{
    if (!mField)
        return;
    QScrollBar *bar = mField->verticalScrollBar();
    bar->setValue(bar->maximum());
}

StaticTextTarget::StaticTextTarget(QLabel *label) : mLabel(label) {}

QLabel *StaticTextTarget::Label() const { return mLabel; }

void StaticTextTarget::PutStyledText(const StyledText &text, bool)
{
    SetText(text.Text());
}

void StaticTextTarget::SetText(const QString &text)
{
    if (!mLabel)
        return;
    mLabel->setTextFormat(Qt::PlainText);
    mLabel->setText(text);
}

RollTargetPtr TargetFor(QWidget *widget)
{
    if (auto *field = qobject_cast<QTextEdit *>(widget))
        return std::make_shared<EditFieldTarget>(field);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return std::make_shared<StaticTextTarget>(label);
    return nullptr;
}

} // namespace DICE
