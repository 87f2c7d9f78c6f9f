// A document read a token at a time gives each element it reads whole as the
// document parser builds it, and refuses what the parser refuses, with the
// parser's message, wherever the reader stands; the check alone takes what
// the parser takes.
#include "model/xmldocuments.h"
#include "model/xmlelementstream.h"
#include "model/xmlmodule.h"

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

namespace {

// The document given to a stream in parts of a size, each child of the
// document element read whole (by readElement, and the texts also by
// readValue) and kept as text; the token the reading ended on.
Token readInParts(XMLmodule::ElementStream &stream, const QByteArray &text, qsizetype part, QStringList &children,
                  QStringList &values)
{
    qsizetype given = 0;
    const auto feed = [&] {
        if (given == text.size()) {
            stream.endData();
            return;
        }
        const qsizetype size = std::min(part, text.size() - given);
        stream.addData(text.mid(given, size));
        given += size;
    };
    int depth = 0;
    for (;;) {
        const Token token = stream.next();
        if (token == Token::Waiting) {
            feed();
            continue;
        }
        if (token == Token::Finished || token == Token::Refused)
            return token;
        if (token == Token::End)
            --depth;
        if (token != Token::Start || ++depth != 2)
            continue;
        --depth; // read to its end
        const bool value = stream.attribute(QStringLiteral("Type")) == QStringLiteral("String");
        QDomDocument doc;
        QDomElement element;
        Variant read;
        for (;;) {
            if (value)
                read = stream.readValue(Variant());
            else
                element = stream.readElement(doc);
            if (!stream.waiting())
                break;
            feed();
        }
        if (value && !stream.refused())
            values.append(read.toString());
        else if (!element.isNull())
            children.append(doc.toString(-1));
    }
}

} // namespace

// The quick reader's stream reads the plain XML this program writes in
// parts of any size as the parser reads it whole (a long text arrives in
// pieces, a tag or a character may be cut by a part), and leaves any other
// document to the full stream, which reads it in the same parts.
TEST(ElementStream, PlainDocumentsInPartsReadAsParsedOthersAreLeftToTheFullReader)
{
    // A long text of every kind of character the quick reader takes, in
    // lines of some blanks: it is handed out in pieces.
    QByteArray line = "Two ]] blanks &amp; &lt;refs&gt; &#xd; &#233;t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2 ends\r\n";
    const QByteArray longText = line.repeated(3 * 1024 * 1024 / 4 / line.size());
    struct Case {
        const char *name;
        QByteArray text;
        bool plain;
    };
    const Case cases[] = {
        {"values with layout",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <A Type=\"String\">one</A>\n  <B Type=\"Integer\">2</B>\n"
         "  <C Type=\"String\"/>\n  <D Type=\"String\">\t\t</D>\n</Root>\n",
         true},
        {"markup cut anywhere",
         "<Root><A k=\"a&gt;b\" m='c>d'><!-- a - comment -->x<B/></A><E Type=\"String\">caf\xc3\xa9</E></Root>", true},
        {"a long text", "<Root><A Type=\"String\">" + longText + "</A><B Type=\"String\">" + longText + "x</B></Root>",
         true},
        {"a text outside the document element", "<Root/>\r\n \n", true},
        {"a namespace declared", "<Root xmlns:v=\"u\"><v:A Type=\"String\">x</v:A></Root>", false},
        {"a section", "<Root><A Type=\"String\"><![CDATA[<raw>]]></A></Root>", false},
        {"a document type", "<!DOCTYPE Root><Root><A/></Root>", false},
        {"an end tag of another name", "<Root><A>x</B></Root>", false},
        {"cut off", "<Root><A Type=\"String\">x</A><B>", false},
        {"a comment of megabytes", "<Root><!--" + QByteArray(2 * 1024 * 1024, 'c') + "--><A Type=\"String\">x</A></Root>",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument parsed;
        XMLmodule::XmlParseError parseError;
        const bool parses = XMLmodule::ParseXml(parsed, c.text, &parseError);
        // The parser's children: the texts as values, the others as text.
        const QStringList children = parsedChildren(parsed);
        QStringList parsedElements, parsedValues;
        int index = 0;
        for (QDomElement child = parsed.documentElement().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement(), ++index) {
            if (child.attribute(QStringLiteral("Type")) == QStringLiteral("String"))
                parsedValues.append(XMLmodule::FromXML(child, Variant()).toString());
            else
                parsedElements.append(children.at(index));
        }
        // Parts of a few bytes for the short documents; QXmlStreamReader
        // reads a long token given in small parts slowly.
        const std::vector<qsizetype> parts = c.text.size() < 64 * 1024 ? std::vector<qsizetype>{1, 5, 4096}
                                                                        : std::vector<qsizetype>{4093, 256 * 1024};
        for (const qsizetype part : parts) {
            SCOPED_TRACE(testing::Message() << "parts of " << part);
            XMLmodule::ElementStream plain{XMLmodule::ElementStream::PlainOnly()};
            QStringList elements, values;
            const Token ended = readInParts(plain, c.text, part, elements, values);
            EXPECT_EQ(plain.notPlain(), !c.plain);
            if (c.plain) {
                ASSERT_TRUE(parses);
                EXPECT_EQ(ended, Token::Finished);
                EXPECT_EQ(elements, parsedElements);
                EXPECT_EQ(values, parsedValues);
                continue;
            }
            EXPECT_EQ(ended, Token::Refused);
            XMLmodule::ElementStream full;
            elements.clear();
            values.clear();
            const qsizetype fullPart = c.text.size() < 64 * 1024 ? part : 256 * 1024;
            EXPECT_EQ(readInParts(full, c.text, fullPart, elements, values), parses ? Token::Finished : Token::Refused);
            EXPECT_FALSE(full.notPlain());
            if (!parses) {
                EXPECT_EQ(full.error().message, parseError.message);
                continue;
            }
            EXPECT_EQ(elements, parsedElements);
            EXPECT_EQ(values, parsedValues);
        }
    }
}
