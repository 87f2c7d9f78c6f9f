// A document read a token at a time gives each element it reads whole as the
// document parser builds it, and refuses what the parser refuses, with the
// parser's message, wherever the reader stands; the check alone takes what
// the parser takes.
#include "model/xmldocuments.h"
#include "model/xmlelementstream.h"

#include <QBuffer>
#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

using Token = XMLmodule::ElementStream::Token;

// Each child of the document element, as text.
QStringList parsedChildren(const QDomDocument &doc)
{
    QStringList children;
    for (QDomNode child = doc.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        QDomDocument alone;
        alone.appendChild(alone.importNode(child, true));
        children.append(alone.toString(-1));
    }
    return children;
}

// The next token that is no other kind (the document's start, text).
Token nextTold(XMLmodule::ElementStream &stream)
{
    Token token;
    while ((token = stream.next()) == Token::Other) {
    }
    return token;
}

} // namespace

TEST(ElementStream, ElementsReadWholeAreTheParsersAndFaultsItsRefusals)
{
    QByteArray deep;
    for (int i = 0; i < XMLmodule::kMaxElementDepth; ++i)
        deep += "<d>";
    struct Case {
        const char *name;
        QByteArray text;
    };
    const Case cases[] = {
        {"plain values", "<Root>\n  <A Type=\"String\">one</A>\n  <B Type=\"Integer\">2</B>\n</Root>"},
        {"names with a prefix as written",
         "<Root xmlns:v=\"\" w:k=\"1\"><v:A Type=\"String\">x</v:A><B xmlns:a=\"u\" xmlns:b=\"u\" a:k=\"1\" b:k=\"2\"/></Root>"},
        {"white space kept and dropped",
         "<Root><A Type=\"String\">\t\t</A><B>\n  <C>  </C>\n</B><D> \n </D></Root>"},
        {"comments, sections and instructions",
         "<Root><!--c--><A><!--before-->text<?pi x?><![CDATA[<raw>]]> more</A></Root>"},
        {"text split by children", "<Root><A>one<B/>two<C>three</C> four </A></Root>"},
        {"an end tag of another prefix", "<Root><v:A>x</w:A></Root>"},
        {"one attribute twice", "<Root><A k=\"1\" k=\"2\"/></Root>"},
        {"a document type", "<!DOCTYPE Root><Root><A/></Root>"},
        {"nested too deeply", "<Root><A>" + deep + "</A></Root>"},
        {"cut off", "<Root><A>x</A><B>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument parsed;
        XMLmodule::XmlParseError parseError;
        const bool parses = XMLmodule::ParseXml(parsed, c.text, &parseError);
        EXPECT_EQ(XMLmodule::WellFormedXml(c.text), parses);

        // Every child of the document element read whole, and the same
        // children passed over, which refuses what reading them refuses.
        for (const bool read : {true, false}) {
            SCOPED_TRACE(read ? "read" : "passed over");
            QByteArray bytes = c.text;
            QBuffer device(&bytes);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            XMLmodule::ElementStream stream(&device);
            QStringList children;
            int depth = 0;
            Token token;
            while ((token = stream.next()) != Token::Finished && token != Token::Refused) {
                if (token == Token::End)
                    --depth;
                if (token != Token::Start || ++depth != 2)
                    continue;
                --depth; // read to its end
                if (!read) {
                    stream.skipElement();
                    continue;
                }
                QDomDocument doc;
                const QDomElement element = stream.readElement(doc);
                if (!element.isNull())
                    children.append(doc.toString(-1));
                else
                    EXPECT_TRUE(stream.refused());
            }
            EXPECT_EQ(token == Token::Finished, parses);
            EXPECT_EQ(stream.refused(), !parses);
            if (!parses) {
                EXPECT_EQ(stream.error().message, parseError.message);
                EXPECT_EQ(stream.error().line, parseError.line);
                continue;
            }
            if (read)
                EXPECT_EQ(children, parsedChildren(parsed));
        }
    }
}

TEST(ElementStream, NamesAndAttributesAreThoseWritten)
{
    QByteArray bytes = "<v:Root xmlns:v=\"u\"><Info v:Type=\"a\" Type=\"GeneralInfo\"/></v:Root>";
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    XMLmodule::ElementStream stream(&device);
    ASSERT_EQ(nextTold(stream), Token::Start);
    EXPECT_EQ(stream.name(), QStringLiteral("v:Root"));
    EXPECT_EQ(stream.attribute(QStringLiteral("xmlns:v")), QStringLiteral("u"));
    ASSERT_EQ(nextTold(stream), Token::Start);
    EXPECT_EQ(stream.name(), QStringLiteral("Info"));
    EXPECT_EQ(stream.attribute(QStringLiteral("Type")), QStringLiteral("GeneralInfo"));
    EXPECT_EQ(stream.attribute(QStringLiteral("v:Type")), QStringLiteral("a"));
    EXPECT_EQ(stream.attribute(QStringLiteral("type")), QString());
    EXPECT_EQ(nextTold(stream), Token::End);
    EXPECT_EQ(nextTold(stream), Token::End);
    EXPECT_EQ(nextTold(stream), Token::Finished);
}
