// The coloured preview of a script drawn into a table cell's 190 by 190
// corner: a huge script shows just what its first lines show, long lines are
// cut at the right edge rather than wrapped, and the colours are there.
#include "scripteditortestsupport.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace ScriptEditorTest;

class ScriptPreview : public Fixture
{
protected:
    static QImage preview(const QString &text)
    {
        QImage picture(200, 200, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        ScriptEditorInstall::DrawHighlightedText(painter, text, QRect(5, 5, 190, 190));
        return picture;
    }
    static QString numbered(int count, const QString &lineEnd)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("Dim n%1 As Integer = %1 // note").arg(i) + lineEnd;
        return text;
    }
    // Whether any pixel is clearly blue: the keywords' colour.
    static bool hasBlue(const QImage &picture)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qBlue(p) > qRed(p) + 60 && qBlue(p) > qGreen(p) + 60)
                    return true;
            }
        return false;
    }
};

TEST_F(ScriptPreview, HundredThousandLinesShowWhatTheirFirstLinesShow)
{
    for (const QString &lineEnd : {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        SCOPED_TRACE(lineEnd.size());
        const QImage whole = preview(numbered(100000, lineEnd));
        EXPECT_EQ(whole, preview(numbered(40, lineEnd)));
        if (lineEnd == QStringLiteral("\r") && QDir().mkpath(QStringLiteral(VL_SCREENS_DIR)))
            whole.save(QStringLiteral(VL_SCREENS_DIR "/script_preview_100000_lines.png"));
        EXPECT_TRUE(hasBlue(whole));
    }
    // A picture with room to spare shows a short script whole.
    EXPECT_NE(preview(numbered(3, QStringLiteral("\r"))), preview(numbered(2, QStringLiteral("\r"))));
}

TEST_F(ScriptPreview, LongLineIsCutAtTheRightEdgeNotWrapped)
{
    QString longLine = QStringLiteral("Print \"");
    while (longLine.size() < 200000)
        longLine += QStringLiteral("abcdefghij");
    const QString next = QStringLiteral("\rDim x As Integer = 5");
    // Wrapped, the longer line would push the next one further down.
    const QImage cut = preview(longLine + next);
    if (QDir().mkpath(QStringLiteral(VL_SCREENS_DIR)))
        cut.save(QStringLiteral(VL_SCREENS_DIR "/script_preview_long_line.png"));
    EXPECT_EQ(cut, preview(longLine.left(400) + next));
    EXPECT_NE(preview(longLine + next), preview(longLine.left(20) + next));
}

} // namespace
