// The text field of the dice roller's results and of the message console:
// very long paragraphs shown in pieces, the text itself copied and kept.
#include "ui/controls/piecestextfield.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString megabyteOf(const QString &unit)
{
    QString out;
    while (out.size() < 1024 * 1024)
        out += unit;
    return out;
}

int longestParagraph(const QTextDocument &document)
{
    int longest = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length() - 1);
    return longest;
}

QString copiedWhole(QTextEdit &field)
{
    field.selectAll();
    field.copy();
    return QApplication::clipboard()->text();
}

} // namespace

TEST(PiecesTextField, APastedMegabyteLineIsShownInPiecesAndCopiedWhole)
{
    for (const QString &unit : {QStringLiteral("x"), QStringLiteral("roll for initiative ")}) {
        const QString text = QStringLiteral("first\n") + megabyteOf(unit) + QStringLiteral("\nlast");
        QApplication::clipboard()->setText(text);
        PiecesTextField field;
        field.paste();
        EXPECT_LE(longestParagraph(*field.document()), DisplayPieces::kLongestPiece);
        EXPECT_EQ(copiedWhole(field), text);
        // Pasting in is one step to undo.
        field.undo();
        EXPECT_EQ(field.toPlainText(), QString());
    }
}

TEST(PiecesTextField, ReturnTypedInAPieceIsALineEndOfTheText)
{
    const QString text = megabyteOf(QStringLiteral("abcdefgh")).left(3 * DisplayPieces::kLongestPiece);
    QApplication::clipboard()->setText(text);
    PiecesTextField field;
    field.paste();
    ASSERT_EQ(field.document()->blockCount(), 3);
    // In the middle of the second piece: one piece end before it.
    QTextCursor cursor = field.textCursor();
    const int at = DisplayPieces::kLongestPiece + 300;
    cursor.setPosition(at + 1);
    field.setTextCursor(cursor);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(copiedWhole(field), text.left(at) + QStringLiteral("\n") + text.mid(at));
}

TEST(PiecesTextField, OnlyFieldsThatJoinTheirCopiesShowPieces)
{
    PiecesTextField pieces;
    QTextEdit plain;
    EXPECT_TRUE(DisplayPieces::ShownInPieces(&pieces));
    EXPECT_FALSE(DisplayPieces::ShownInPieces(&plain));
    EXPECT_FALSE(DisplayPieces::ShownInPieces(nullptr));
}
