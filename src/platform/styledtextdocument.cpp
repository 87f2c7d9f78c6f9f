/*
 * Write turns style runs into a document in two passes: it inserts the text, whose line ends form
 * blocks, then aligns those blocks by index. Read walks blocks and their fragments back into runs,
 * restores the line ends between blocks and applies the collected alignments last. Default
 * alignment is stored as the absence of a block property, which is how it survives both
 * directions.
 */
#include "platform/styledtextdocument.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace StyledTextDocument {

namespace {

Qt::Alignment toQt(int alignment)
{
    switch (alignment) {
    case StyledText::AlignLeft:
        return Qt::AlignLeft;
    case StyledText::AlignCenter:
        return Qt::AlignHCenter;
    case StyledText::AlignRight:
        return Qt::AlignRight;
    default:
        return {};
    }
}

int fromQt(const QTextBlockFormat &format)
{
    // An unset alignment has to be told apart here, because alignment() answers AlignLeft for a
    // format without the property.
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return StyledText::AlignDefault;
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return StyledText::AlignCenter;
    if (horizontal & Qt::AlignRight)
        return StyledText::AlignRight;
    if (horizontal & Qt::AlignLeft)
        return StyledText::AlignLeft;
    return StyledText::AlignDefault;
}

// Text of a fragment as the program keeps it: soft line breaks are line ends,
// embedded objects (pictures) have no text.
QString plainFragmentText(const QString &text)
{
    QString result = text;
    result.replace(QChar::LineSeparator, u'\n');
    result.remove(QChar::ObjectReplacementCharacter);
    return result;
}

} // namespace

QTextCharFormat CharFormat(const StyleRun &run)
{
    QTextCharFormat format;
    // An unset font or size is left out of the format, so RunStyle reads it back as an empty name
    // or 0.
    if (!run.Font().isEmpty())
        format.setFontFamilies(QStringList{run.Font()});
    if (run.Size() > 0)
        format.setFontPointSize(run.Size());
    format.setForeground(run.TextColor().toQColor());
    format.setFontWeight(run.Bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic());
    format.setFontUnderline(run.Underline());
    return format;
}

StyleRun RunStyle(const QTextCharFormat &format)
{
    StyleRun run;
    run.SetFont(format.fontFamilies().toStringList().value(0));
    run.SetSize(qRound(format.fontPointSize()));
    // Without this test a format that sets no colour would give the brush's default black instead
    // of the new run's own colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        run.SetTextColor(Color::fromQColor(format.foreground().color()));
    // Weights collapse to two: DemiBold (600) reads as not bold, Black (900) as bold.
    run.SetBold(format.fontWeight() >= QFont::Bold);
    run.SetItalic(format.fontItalic());
    run.SetUnderline(format.fontUnderline());
    return run;
}

void Write(const StyledText &text, QTextDocument &document)
{
    document.clear();
    QTextCursor cursor(&document);
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const StyleRunPtr run = text.StyleRun(i);
        cursor.insertText(run->Text(), CharFormat(*run));
    }
    // Alignment waits until all the text is in, because the blocks counted here come from the line
    // ends inserted above.
    int index = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++index) {
        const Qt::Alignment alignment = toQt(text.ParagraphAlignment(index));
        if (!alignment)
            continue;
        QTextCursor blockCursor(block);
        // Starting from the block's present format keeps its other properties, as setBlockFormat
        // replaces the whole format.
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(alignment);
        blockCursor.setBlockFormat(format);
    }
}

StyledTextPtr Read(const QTextDocument &document)
{
    auto text = StyledText::create();
    QList<int> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The line end between two blocks joins the run before it.
            const int last = text->StyleRunCount() - 1;
            // Blocks "a" and "b" give the runs "a\n" and "b"; when the first block is empty there
            // is no run to extend, so the line end becomes a run of its own.
            if (last >= 0) {
                text->StyleRun(last)->SetText(text->StyleRun(last)->Text() + u'\n');
            } else {
                StyleRun run = RunStyle(block.charFormat());
                run.SetText(QStringLiteral("\n"));
                text->AppendStyleRun(run);
            }
        }
        alignments.append(fromQt(block.blockFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString fragmentText = plainFragmentText(fragment.text());
            // A fragment of nothing but pictures is empty by now and adds no run.
            if (!fragment.isValid() || fragmentText.isEmpty())
                continue;
            StyleRun run = RunStyle(fragment.charFormat());
            run.SetText(fragmentText);
            text->AppendStyleRun(run);
        }
    }
    for (int i = 0; i < alignments.size(); ++i) {
        if (alignments.at(i) != StyledText::AlignDefault)
            text->SetParagraphAlignment(i, alignments.at(i));
    }
    return text;
}

} // namespace StyledTextDocument
