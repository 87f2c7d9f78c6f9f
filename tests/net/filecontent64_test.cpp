// The Base64 of a file's content, written into and read back from the
// message's own buffer.
#include "net/filecontent64.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// EncodedSize fixes the buffer before Encode writes to it, so comparing the result with toBase64
// checks the size too: 3 bytes take 4 characters, 4 take 8.
QByteArray encode(const QByteArray &bytes)
{
    QByteArray text(FileContent64::EncodedSize(bytes.size()), Qt::Uninitialized);
    FileContent64::Encode(bytes.constData(), bytes.size(), text.data());
    return text;
}

} // namespace

TEST(FileContent64, EncodesAsStandardBase64AndDecodesBackInPlace)
{
    QRandomGenerator random(22);
    // Lengths 1, 2 and 3 end in two, one and no padding characters.
    std::vector<QByteArray> contents = {QByteArray(), QByteArray("f"), QByteArray("fo"), QByteArray("foo"),
                                        QByteArray("foob"), QByteArray(256, '\xff')};
    QByteArray big(100003, Qt::Uninitialized);
    for (char &c : big)
        c = char(random.bounded(256));
    contents.push_back(big);
    for (const QByteArray &bytes : contents) {
        QByteArray text = encode(bytes);
        EXPECT_EQ(text, bytes.toBase64()) << bytes.size();
        // Decoding overwrites the text, so the comparison with toBase64 has to come first.
        const qsizetype size = FileContent64::DecodeInPlace(text.data(), text.size());
        ASSERT_EQ(size, bytes.size());
        EXPECT_EQ(text.left(size), bytes);
    }
}

TEST(FileContent64, RefusesAnythingButPaddedBase64AndLeavesTheTextAsItWas)
{
    // In the first text two good groups come before the '!', so a decoder that wrote as it went
    // would already have changed the buffer.
    const QByteArray texts[] = {"QUJDREVG!UhJ", "QUJDREVGR", "QU=DREVG", "QUJDRE=G", "QUJDRE==QUJD",
                                "QUJD====",     "QUJDR\nVG", "QUJDREV"};
    for (const QByteArray &original : texts) {
        QByteArray text = original;
        // Until detached, the copy shares its bytes with original, and a write through it could go
        // unnoticed.
        text.detach();
        EXPECT_EQ(FileContent64::DecodeInPlace(text.data(), text.size()), -1) << original.constData();
        EXPECT_EQ(text, original);
    }
}
