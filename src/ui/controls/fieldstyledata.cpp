/*
 * Turns the formatting of a text document into lines of text and back. Capture() walks the blocks
 * and their fragments; Apply() puts the plain text in first and then formats it by the stored
 * positions, so the data must go with the text it was captured from. Both sides rely on the same
 * order of space-separated fields, and a change to one needs the same change to the other.
 */
#include "ui/controls/fieldstyledata.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace FieldStyleData {

QString Capture(const QTextDocument &document)
{
    // A field's fragments share a few formats: each format's part of the line
    // is made once per capture, as this runs for every keystroke.
    QHash<int, QString> formatTexts;
    QString data;
    int blockIndex = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++blockIndex) {
        // A left-aligned block gets no line, as that is the default. A centred third block gives
        // "A 2 4".
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (align != Qt::AlignLeft && align != 0)
            data += QStringLiteral("A %1 %2\n").arg(blockIndex).arg(int(align));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto format = formatTexts.find(fragment.charFormatIndex());
            if (format == formatTexts.end()) {
                const QTextCharFormat f = fragment.charFormat();
                // The family comes last because it may contain spaces. Bold blue text of 12 points
                // at the start, 5 characters long, gives "0 5 1 0 0 12 255 Some Family".
                format = formatTexts.insert(fragment.charFormatIndex(),
                                            QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                                                .arg(f.fontWeight() >= QFont::Bold ? 1 : 0)
                                                .arg(f.fontItalic() ? 1 : 0)
                                                .arg(f.fontUnderline() ? 1 : 0)
                                                .arg(f.fontPointSize())
                                                .arg(f.foreground().color().rgb() & 0xFFFFFF)
                                                .arg(f.fontFamilies().toStringList().value(0)));
            }
            data += QString::number(fragment.position());
            data += u' ';
            data += QString::number(fragment.length());
            data += u' ';
            data += *format;
        }
    }
    return data;
}

void Apply(QTextDocument &document, const QString &text, const QString &data)
{
    // Comes before the formatting, since the positions and block numbers in data refer to this
    // text.
    document.setPlainText(text);
    QTextCursor cursor(&document);
    const QStringList lines = data.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.value(0) == QLatin1String("A") && f.size() >= 3) {
            QTextBlock block = document.findBlockByNumber(f.at(1).toInt());
            if (!block.isValid())
                continue;
            QTextCursor bc(block);
            QTextBlockFormat bf = block.blockFormat();
            bf.setAlignment(Qt::Alignment(f.at(2).toInt()));
            bc.setBlockFormat(bf);
            continue;
        }
        // Seven fields are enough, as the family may be absent; shorter lines are skipped.
        if (f.size() < 7)
            continue;
        const int start = f.at(0).toInt(), length = f.at(1).toInt();
        // A run reaching past this bound is dropped whole, not shortened.
        if (start < 0 || length < 1 || start + length > document.characterCount())
            continue;
        QTextCharFormat format;
        format.setFontWeight(f.at(2) == QLatin1String("1") ? QFont::Bold : QFont::Normal);
        format.setFontItalic(f.at(3) == QLatin1String("1"));
        format.setFontUnderline(f.at(4) == QLatin1String("1"));
        // Capture() writes 0 where a format sets no point size; leaving it unset here keeps the
        // document's default size.
        if (f.at(5).toDouble() > 0)
            format.setFontPointSize(f.at(5).toDouble());
        format.setForeground(QColor::fromRgb(f.at(6).toUInt()));
        // Joins a family name that the split at spaces took apart.
        const QString family = QStringList(f.mid(7)).join(QLatin1Char(' '));
        if (!family.isEmpty())
            format.setFontFamilies({family});
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

} // namespace FieldStyleData
