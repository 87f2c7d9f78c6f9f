// A copied text as other programs and this program read it: UTF-8 plain
// text with line feeds where asked, the text as given under the program's
// own format, for short texts and for long ones converted on a worker.
#include "ui/shell/copiedtextdata.h"

#include <gtest/gtest.h>


namespace {

using LineEnds = CopiedTextData::LineEnds;

const QString kOwn = QStringLiteral("application/x-own-text");

QString repeated(const QString &text, qsizetype times)
{
    QString out;
    for (qsizetype i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(CopiedTextData, OthersReadUtf8WithTheLineEndsAskedAndTheProgramItsOwnText)
{
    const QString mixed = QStringLiteral("Dim x\rx = 5\r\nPrint \u00E9\U0001D11E\n");
    const QString fed = QStringLiteral("Dim x\nx = 5\nPrint \u00E9\U0001D11E\n");
    const qsizetype longer = 40000; // times: converted on a worker
    const struct {
        const char *name;
        QString text;
        LineEnds lineEnds;
        QString plain;
    } cases[] = {
        {"short, line feeds", mixed, LineEnds::LineFeeds, fed},
        {"short, as given", mixed, LineEnds::AsGiven, mixed},
        {"long, line feeds", repeated(mixed, longer), LineEnds::LineFeeds, repeated(fed, longer)},
        {"long without a CR", repeated(fed, longer), LineEnds::LineFeeds, repeated(fed, longer)},
        {"long, as given", repeated(mixed, longer), LineEnds::AsGiven, repeated(mixed, longer)},
        {"empty", QString(), LineEnds::LineFeeds, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.plain.count(u'\r'), c.lineEnds == LineEnds::LineFeeds ? 0 : c.text.count(u'\r'));
        // Read first as bytes, as another program does, then as text.
        for (const bool bytesFirst : {true, false}) {
            const CopiedTextData data(c.text, c.lineEnds, kOwn);
            if (bytesFirst)
                EXPECT_EQ(data.data(QStringLiteral("text/plain")), c.plain.toUtf8());
            EXPECT_EQ(data.text(), c.plain);
            EXPECT_EQ(data.data(kOwn), c.text.toUtf8());
            EXPECT_EQ(data.givenText(), c.text);
            EXPECT_EQ(data.data(QStringLiteral("text/plain")), c.plain.toUtf8());
            EXPECT_EQ(data.formats(), QStringList({QStringLiteral("text/plain"), kOwn}));
            EXPECT_TRUE(data.hasText());
            EXPECT_FALSE(data.hasFormat(QStringLiteral("text/html")));
        }
    }
}

TEST(CopiedTextData, WithoutAFormatOfItsOwnOnlyPlainTextIsOffered)
{
    const CopiedTextData data(QStringLiteral("a\rb"), LineEnds::AsGiven);
    EXPECT_EQ(data.formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_FALSE(data.hasFormat(kOwn));
    EXPECT_EQ(data.data(QStringLiteral("text/plain")), QByteArray("a\rb"));
}

// All of a long text offered as X's selection and then copied is converted
// once: both read the same bytes. Another text of the same length, or the
// same text with other line ends, is converted on its own.
TEST(CopiedTextData, ALongTextOfferedTwiceIsConvertedOnce)
{
    const QString text = repeated(QStringLiteral("line\r"), 100000);
    QString other = text;
    other[0] = u'L';
    const CopiedTextData selection(text, LineEnds::LineFeeds, kOwn);
    const CopiedTextData copy(QString(text), LineEnds::LineFeeds, kOwn);
    const CopiedTextData otherText(other, LineEnds::LineFeeds, kOwn);
    const CopiedTextData asGiven(text, LineEnds::AsGiven, kOwn);
    const QByteArray first = selection.data(QStringLiteral("text/plain"));
    const QByteArray second = copy.data(QStringLiteral("text/plain"));
    EXPECT_EQ(second, repeated(QStringLiteral("line\n"), 100000).toUtf8());
    EXPECT_EQ(second.constData(), first.constData());
    EXPECT_EQ(otherText.data(QStringLiteral("text/plain")), repeated(QStringLiteral("line\n"), 100000).toUtf8().replace(0, 1, "L"));
    EXPECT_EQ(asGiven.data(QStringLiteral("text/plain")), text.toUtf8());
}

} // namespace
