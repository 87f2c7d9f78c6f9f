// Base64 payloads inside documents.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/base64stringobj.h"

using namespace xmltest;

TEST(Base64StringObj, WritesOneLineOfBase64InItsInnerElement)
{
    // Three bytes fill four Base64 characters exactly, so YWJj has no padding.
    auto payload = std::make_shared<Base64StringObj>(QByteArray("abc"));
    EXPECT_EQ(payload->Base64Text(), QStringLiteral("YWJj"));
    RootDocument d;
    QDomNode owner = d.root.appendChild(d.doc.createElement(QStringLiteral("Owner")));
    payload->ToXML(owner, d.doc, 2);
    EXPECT_EQ(d.content(), QStringLiteral("<Owner>\n          <Base64String Type=\"Base64String\">YWJj\n          "
                                          "</Base64String></Owner>"));
    // 10000 bytes make 3334 groups of four, 13336 characters, far beyond the length at which MIME
    // encoders break lines.
    const Base64StringObj big(QByteArray(10000, 'z'));
    EXPECT_FALSE(big.Base64Text().contains(u'\n'));
}

TEST(Base64StringObj, EveryByteSurvivesADocument)
{
    QByteArray bytes;
    // Includes the zero byte, which would cut a C string short, and the values above 127, which
    // are no ASCII.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    ConsoleCheck console;
    const auto back = roundTrip(Variant(std::make_shared<Base64StringObj>(bytes))).as<Base64StringObj>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetString(), bytes);
    // An empty payload must come back empty and, unlike an element with no child at all, without a
    // report.
    const auto empty = roundTrip(Variant(std::make_shared<Base64StringObj>())).as<Base64StringObj>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetString(), QByteArray());
    EXPECT_TRUE(console.empty());
}

TEST(Base64StringObj, ElementWithoutContentIsReported)
{
    ConsoleCheck console;
    // No inner element here: the reader reports it but still returns an object, with an empty
    // payload.
    const Parsed p = parse(QStringLiteral("<P Type=\"Base64String\"/>"));
    const auto payload = XMLmodule::FromXML(p.element, Variant()).as<Base64StringObj>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->GetString(), QByteArray());
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("xnode.Child <= 0 in Base64StringObj.FromXML()")));
}

TEST(Base64StringObj, PayloadReadAndWrittenAgainDoesNotGrowItsIndent)
{
    // The text is written with a line break and indent before the closing tag. If reading kept
    // them, each trip would add more.
    const auto once = roundTrip(Variant(std::make_shared<Base64StringObj>(QByteArray("dice")))).as<Base64StringObj>();
    ASSERT_TRUE(once);
    const auto twice = roundTrip(Variant(once)).as<Base64StringObj>();
    ASSERT_TRUE(twice);
    // Four bytes are one full group and one single byte, hence the two padding signs.
    EXPECT_EQ(twice->Base64Text(), QStringLiteral("ZGljZQ=="));
    EXPECT_EQ(written(Variant(twice)), written(Variant(std::make_shared<Base64StringObj>(QByteArray("dice")))));
}
