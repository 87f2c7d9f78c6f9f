// Very long paragraphs of the chat fields shown in pieces: what is read back,
// copied or sent is the text itself.
#include "ui/chat/chattextfield.h"
#include "ui/controls/displaypieces.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Repeats the unit past the length and trims the end, so "abc" at length 4 gives "abca". The
// length counts UTF-16 units, not characters, and the unit must not be empty or the loop would not
// end.
QString repeated(const QString &unit, int length)
{
    QString out;
    while (out.size() < length)
        out += unit;
    return out.left(length);
}

int longestParagraph(const QTextDocument &document)
{
    int longest = 0;
    // A block's length includes its paragraph separator, which is taken off to count the text
    // alone.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length() - 1);
    return longest;
}

struct Case {
    const char *name;
    QString text;
};

std::vector<Case> cases()
{
    // Extra lengths such as + 17 leave a short last piece. The surrogate and accent rows repeat
    // units of two code units, where a cut can fall inside a pair, and the last row needs no cut.
    return {
        {"unbroken", repeated(QStringLiteral("x"), 5 * DisplayPieces::kLongestPiece + 17)},
        {"words", repeated(QStringLiteral("lorem ipsum dolor "), 4 * DisplayPieces::kLongestPiece)},
        {"pairs of surrogates", repeated(QString::fromUtf8("\xF0\x9F\x8E\xB2"), 3 * DisplayPieces::kLongestPiece + 1)},
        {"accents", repeated(QString::fromUtf8("e\xCC\x81"), 3 * DisplayPieces::kLongestPiece + 1)},
        {"short lines and a long one", QStringLiteral("a\nb\n") + repeated(QStringLiteral("yz"), 2500)
                                           + QStringLiteral("\nc")},
        {"short", QStringLiteral("Hello, everyone!")},
    };
}

} // namespace

TEST(DisplayPieces, LongParagraphsAreShownInPiecesAndReadBackWhole)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        QTextCursor(&document).insertText(c.text);
        // characterCount() includes the final paragraph separator, so one less is the end of the
        // text.
        DisplayPieces::Cut(document, 0, document.characterCount() - 1);
        EXPECT_LE(longestParagraph(document), DisplayPieces::kLongestPiece);
        EXPECT_EQ(DisplayPieces::Joined(document)->toPlainText(), c.text);
        // No character is cut in two, and no accent from its letter.
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty()) {
                // Looking at the front of each piece is enough: a split pair or a parted accent
                // would leave its second half there.
                EXPECT_FALSE(b.text().front().isLowSurrogate());
                EXPECT_FALSE(b.text().front().isMark());
            }
    }
}

TEST(DisplayPieces, WordsAreCutAfterABlank)
{
    const QString text = repeated(QStringLiteral("lorem ipsum dolor "), 3 * DisplayPieces::kLongestPiece);
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    DisplayPieces::Cut(document, 0, document.characterCount() - 1);
    ASSERT_GT(document.blockCount(), 1);
    // The loop stops before the last block, because the last piece ends where the text ends, blank
    // or not.
    for (QTextBlock b = document.begin(); b.next().isValid(); b = b.next())
        EXPECT_TRUE(b.text().endsWith(u' ')) << b.blockNumber();
}

TEST(DisplayPieces, ALineEndAfterAPieceStaysALineEnd)
{
    // An entry appended after a cut paragraph: its separating lines inherit
    // the last piece's format, but they are line ends of their own.
    const QString first = repeated(QStringLiteral("q"), 2 * DisplayPieces::kLongestPiece + 3);
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(first);
    DisplayPieces::Cut(document, 0, document.characterCount() - 1);
    // Taken before the new text goes in, so the second cut covers only what was appended, as when
    // an entry is added to a transcript.
    const int from = document.characterCount() - 1;
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n\nnext"));
    DisplayPieces::Cut(document, from, document.characterCount() - 1);
    EXPECT_EQ(DisplayPieces::Joined(document)->toPlainText(), first + QStringLiteral("\n\nnext"));
}

TEST(DisplayPieces, CopyingFromAFieldGivesTheTextItself)
{
    const QString text = repeated(QStringLiteral("0123456789"), 3 * DisplayPieces::kLongestPiece + 5);
    ChatTextField field;
    field.setPlainText(text);
    DisplayPieces::Cut(*field.document(), 0, field.document()->characterCount() - 1);
    ASSERT_GT(field.document()->blockCount(), 1);
    field.selectAll();
    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    // A selection that begins and ends inside pieces.
    QTextCursor part = field.textCursor();
    part.setPosition(DisplayPieces::kLongestPiece / 2);
    // Document positions count the piece ends as well. Position 2 * kLongestPiece + 10 lies in the
    // third piece, past two ends, so it is index 2 * kLongestPiece + 8 of the text; the expected
    // length subtracts that 2.
    part.setPosition(2 * DisplayPieces::kLongestPiece + 10, QTextCursor::KeepAnchor);
    field.setTextCursor(part);
    field.copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              text.mid(DisplayPieces::kLongestPiece / 2, 2 * DisplayPieces::kLongestPiece + 10 - 2
                                                              - DisplayPieces::kLongestPiece / 2));
}

TEST(DisplayPieces, PastingALongLineShowsItInPiecesAndALineEndTypedInAPieceIsKept)
{
    const QString text = repeated(QStringLiteral("abcdefgh"), 4 * DisplayPieces::kLongestPiece);
    QApplication::clipboard()->setText(text);
    ChatTextField entry;
    // Nothing calls Cut here: the field itself has to cut what is pasted into it.
    entry.paste();
    EXPECT_LE(longestParagraph(*entry.document()), DisplayPieces::kLongestPiece);
    EXPECT_EQ(DisplayPieces::Joined(*entry.document())->toPlainText(), text);
    // In the middle of the third piece.
    QTextCursor cursor = entry.textCursor();
    const int at = 2 * DisplayPieces::kLongestPiece + 500;
    cursor.setPosition(at + 2); // two piece ends before it
    entry.setTextCursor(cursor);
    // The line end splits a piece in two. It has to be read back as a real line end, while the
    // ends that only divide pieces vanish.
    entry.InsertLineEnd();
    EXPECT_EQ(DisplayPieces::Joined(*entry.document())->toPlainText(),
              text.left(at) + QStringLiteral("\n") + text.mid(at));
}
