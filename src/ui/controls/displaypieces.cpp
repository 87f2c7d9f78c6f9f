#include "ui/controls/displaypieces.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <vector>

namespace DisplayPieces {

namespace {

// Cuts no character in two and no accent from its letter.
bool cuttableBefore(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    return !c.isLowSurrogate() && !c.isMark();
}

// Where the pieces of a paragraph's text begin, after the first.
std::vector<qsizetype> cutsOf(const QString &text)
{
    std::vector<qsizetype> cuts;
    qsizetype start = 0;
    while (text.size() - start > kLongestPiece) {
        qsizetype cut = start + kLongestPiece;
        // After a blank in the last quarter, so that no word is cut where the text has words.
        for (qsizetype at = cut; at > start + kLongestPiece * 3 / 4; --at)
            if (text.at(at - 1).isSpace()) {
                cut = at;
                break;
            }
        while (cut > start + 1 && !cuttableBefore(text, cut))
            --cut;
        cuts.push_back(cut);
        start = cut;
    }
    return cuts;
}

void setContinues(const QTextBlock &block, bool continues)
{
    if (Continues(block.blockFormat()) == continues)
        return;
    QTextBlockFormat format = block.blockFormat();
    if (continues)
        format.setProperty(kContinuesProperty, true);
    else
        format.clearProperty(kContinuesProperty);
    QTextCursor(block).setBlockFormat(format);
}

// Cuts one paragraph; the pieces follow it.
void cutParagraph(QTextDocument &document, const QTextBlock &block)
{
    if (block.length() - 1 <= kLongestPiece)
        return;
    const std::vector<qsizetype> cuts = cutsOf(block.text());
    QTextBlockFormat piece = block.blockFormat();
    piece.setProperty(kContinuesProperty, true);
    QTextCursor cursor(&document);
    // From the last cut back, so that the earlier positions stay where they are.
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        cursor.setPosition(block.position() + int(*cut));
        cursor.insertBlock(piece, cursor.charFormat());
    }
}

} // namespace

bool Continues(const QTextBlockFormat &format)
{
    return format.boolProperty(kContinuesProperty);
}

void Cut(QTextDocument &document, int from, int to)
{
    QTextBlock block = document.findBlock(from);
    const QTextBlock last = document.findBlock(to);
    if (!block.isValid() || !last.isValid())
        return;
    int paragraphs = last.blockNumber() - block.blockNumber() + 1;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (bool first = true; paragraphs > 0 && block.isValid(); --paragraphs, first = false) {
        if (!first)
            setContinues(block, false);
        const int before = document.blockCount();
        cutParagraph(document, block);
        const int added = document.blockCount() - before;
        block = document.findBlockByNumber(block.blockNumber() + added + 1);
    }
    edit.endEditBlock();
}

bool ShownInPieces(const QTextEdit *field)
{
    return dynamic_cast<const Field *>(field) != nullptr;
}

void Put(QTextDocument &document, bool append, const std::function<void()> &put)
{
    const int from = append ? document.characterCount() - 1 : 0;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    put();
    Cut(document, from, document.characterCount() - 1);
    edit.endEditBlock();
}

void Paste(QTextEdit &field, const std::function<void()> &paste)
{
    QTextCursor edit = field.textCursor();
    const int from = edit.selectionStart();
    edit.beginEditBlock();
    paste();
    Cut(*field.document(), from, field.textCursor().position());
    edit.endEditBlock();
}

void InsertLineEnd(QTextEdit &field)
{
    QTextCursor cursor = field.textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(kContinuesProperty);
    cursor.insertBlock(format);
    field.setTextCursor(cursor);
}

std::unique_ptr<QTextDocument> Joined(const QTextDocument &document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    // One change: a cursor placed outside one measures its line, which lays
    // out the whole paragraph joined so far.
    QTextCursor edit(copy.get());
    edit.beginEditBlock();
    // From the end, so that each join leaves the earlier blocks where they are.
    for (QTextBlock block = copy->lastBlock(); block.isValid() && block != copy->firstBlock();) {
        const QTextBlock previous = block.previous();
        if (Continues(block.blockFormat())) {
            QTextCursor separator(copy.get());
            separator.setPosition(block.position() - 1);
            separator.deleteChar();
        }
        block = previous;
    }
    edit.endEditBlock();
    return copy;
}

QMimeData *SelectionMimeData(const QTextCursor &selection)
{
    QTextDocument piece;
    QTextCursor(&piece).insertFragment(selection.selection());
    // A selection that starts inside a piece starts a paragraph of its own here.
    setContinues(piece.firstBlock(), false);
    const std::unique_ptr<QTextDocument> whole = Joined(piece);
    auto *data = new QMimeData;
    data->setText(whole->toPlainText());
    data->setHtml(whole->toHtml());
    return data;
}

} // namespace DisplayPieces
