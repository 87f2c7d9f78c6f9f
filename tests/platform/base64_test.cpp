/*
 * Checks Base64 in both directions: the exact text and line breaks that Encode gives, and that
 * Decode brings the bytes back, also from text with foreign characters or without padding.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, EncodesInLinesJoinedByCrLf)
{
    EXPECT_EQ(Base64::Encode("Man"), "TWFu");
    EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
    EXPECT_EQ(Base64::Encode(""), "");
    // The width counts encoded characters: ten bytes make 16, so four lines of 4. Nine bytes make
    // 12 and end without a break after the last full line.
    EXPECT_EQ(Base64::Encode("abcdefghij", 4), "YWJj\r\nZGVm\r\nZ2hp\r\nag==");
    EXPECT_EQ(Base64::Encode("abcdefghi", 4), "YWJj\r\nZGVm\r\nZ2hp");
    EXPECT_EQ(Base64::Encode("abcdefghij", 0), "YWJjZGVmZ2hpag==");

    // The preference file's width: 45 characters per line, the last shorter.
    const QByteArray data(100, 'x');
    const QStringList lines = Base64::Encode(data, 45).split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 45);
    EXPECT_EQ(lines[2].size(), 45);
    // 100 bytes make 34 groups of four, 136 characters; three lines of 45 leave one.
    EXPECT_EQ(lines[3].size(), 136 - 3 * 45);
}

TEST(Base64Test, RoundTripsEveryByteAtEveryWidth)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    for (const int width : {0, 1, 3, 4, 45, 76, 1000}) {
        for (const int length : {0, 1, 2, 3, 4, 255, 256}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " length " << length);
            const QByteArray data = all.left(length);
            EXPECT_EQ(Base64::Decode(Base64::Encode(data, width)), data);
        }
    }
}

TEST(Base64Test, DecodingSkipsCharactersOutsideTheAlphabet)
{
    // "-" and "_" are skipped, not read as the URL alphabet, and a lone "T" holds six bits, too
    // few for a byte.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {"TWFu", "Man"},
        {"  TW\r\n\tFu\n", "Man"},
        {"T-W_F*u", "Man"},
        {"TWE=", "Ma"},
        {"TWE", "Ma"},
        {"TQ==", "M"},
        {"TWE=ignored after padding", "Ma"},
        {"T", ""},
        {"", ""},
        {QString::fromUtf8("TW\u00e9Fu"), "Man"},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Base64::Decode(text), expected);
    }
}

} // namespace
