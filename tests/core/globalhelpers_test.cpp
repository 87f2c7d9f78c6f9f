/*
 * Tests small helpers and constants that share no data with one another: hex text, the return key,
 * the version, picture masks, the symbol list and the decimal character. The helper tests use the
 * queue fixture, which the nil file test needs to read the reported error. The constants tests run
 * without it and put back the global settings they change.
 */
#include "coretestsupport.h"

#include "core/globalconstants.h"
#include "core/globalhelpers.h"
#include "platform/numberformat.h"

namespace {

using GlobalHelpersTest = CoreTest::QueueFixture;

// The width is a minimum: 15 is padded to "0F", while 4096 keeps all four digits of "1000". A
// negative value is shown as its 32-bit two's complement, so -1 gives eight F digits.
TEST_F(GlobalHelpersTest, HexIsPaddedButNeverCut)
{
    struct Case {
        qint32 value;
        int width;
        QString expected;
    };
    const std::vector<Case> cases = {
        {0, 2, QStringLiteral("00")}, {15, 2, QStringLiteral("0F")}, {16, 2, QStringLiteral("10")},
        {255, 2, QStringLiteral("FF")}, {4096, 2, QStringLiteral("1000")}, {171, 0, QStringLiteral("AB")},
        {-1, 2, QStringLiteral("FFFFFFFF")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GlobalModule::vl_Hex(c.value, c.width), c.expected);
    }
}

TEST_F(GlobalHelpersTest, ReturnKeyIsRecognised)
{
    EXPECT_TRUE(GlobalModule::vl_ReturnKeyPressed(QStringLiteral("\n")));
    EXPECT_TRUE(GlobalModule::vl_ReturnKeyPressed(QStringLiteral("\r")));
    EXPECT_FALSE(GlobalModule::vl_ReturnKeyPressed(QStringLiteral("a")));
    EXPECT_FALSE(GlobalModule::vl_ReturnKeyPressed(QString()));
}

TEST_F(GlobalHelpersTest, AppVersionIsTheBuildNumber)
{
    EXPECT_EQ(GlobalModule::GetAppVersion(), QStringLiteral("1140"));
}

// The source is 41 pixels wide and 41 / 2 = 20 in whole numbers, so the result has 20 columns and
// the odd one is dropped. The mask of column x is at x + 20, and alpha is 255 minus its
// brightness: white gives 0, 128 gives 127 and black gives 255.
TEST_F(GlobalHelpersTest, MaskIsTheRightHalfOfThePicture)
{
    QImage source(41, 2, QImage::Format_RGB32);
    source.fill(Qt::black); // an opaque mask by default
    source.setPixel(0, 0, qRgb(200, 10, 20));
    source.setPixel(20, 0, qRgb(255, 255, 255)); // the mask of (0, 0): clear
    source.setPixel(21, 1, qRgb(128, 128, 128));  // the mask of (1, 1): half
    const QImage result = GlobalModule::SetupMask(source);
    ASSERT_EQ(result.size(), QSize(20, 2));
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    // The colour survives even where the pixel is fully clear, which a premultiplied image would
    // lose.
    EXPECT_EQ(qRed(result.pixel(0, 0)), 200);
    EXPECT_EQ(qAlpha(result.pixel(1, 1)), 127);
    EXPECT_EQ(qAlpha(result.pixel(5, 1)), 255);
}

TEST_F(GlobalHelpersTest, StampingANilFileIsReported)
{
    GlobalModule::SetCreator_Type(nullptr, QStringLiteral("text"));
    EXPECT_EQ(queue(), QStringList({QStringLiteral("Error!\n\nGlobalModule.SetCreator_Type() : f = Nil")}));
}

TEST(GlobalConstantsTest, SymbolListIsNewAtEveryCall)
{
    QStringList first = GlobalConstants::kAllSymbolsArray();
    const QStringList second = GlobalConstants::kAllSymbolsArray();
    EXPECT_EQ(first, QStringList({"#", "\"", "_", "$", "@", ":"}));
    // The second list was fetched before this change, so its size shows that the two share
    // nothing; the third call shows that the source is untouched too.
    first.append(QStringLiteral("!"));
    EXPECT_EQ(second.size(), 6);
    EXPECT_EQ(GlobalConstants::kAllSymbolsArray().size(), 6);
}

TEST(GlobalConstantsTest, DecimalCharacterFollowsTheNumberSettings)
{
    EXPECT_EQ(GlobalConstants::kDecimalCharacter(), QString()); // before start-up sets it
    NumberFormat::SetDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(GlobalConstants::GetDecimalCharacter(), QStringLiteral(","));
    NumberFormat::SetDecimalSeparator(QStringLiteral("."));
    EXPECT_EQ(GlobalConstants::GetDecimalCharacter(), QStringLiteral("."));
    NumberFormat::SetDecimalSeparator(QString());

    GlobalConstants::setDecimalCharacter(GlobalConstants::GetDecimalCharacter());
    EXPECT_EQ(GlobalConstants::kDecimalCharacter(), GlobalConstants::GetDecimalCharacter());
    // Back to the empty start value, which the first check of this test relies on if it is run
    // again in the same process.
    GlobalConstants::setDecimalCharacter(QString());
    EXPECT_EQ(GlobalConstants::VLEndOfLine(), QStringLiteral("\n"));
}

} // namespace
