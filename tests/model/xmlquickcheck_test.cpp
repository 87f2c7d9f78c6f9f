// The quick scan before a document is read accepts only what the full check
// accepts, and counts the cells of each element as it does.
#include "core/xmlplainreader.h"
#include "model/xmldocuments.h"
#include "model/xmlquickcheck_p.h"
#include "model/xmlstream_p.h"

#include <QDomDocument>
#include <optional>
#include <gtest/gtest.h>

using namespace XMLmodule;
using namespace XMLmodule::detail;

namespace {

// For each element in document order, how many of its child elements are
// cells, as the DOM of the accepted document shows.
void countCells(const QDomNode &node, std::vector<qint32> &counts)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const size_t at = counts.size();
        counts.push_back(0);
        for (QDomNode grand = child.firstChild(); !grand.isNull(); grand = grand.nextSibling())
            if (grand.isElement() && grand.nodeName().compare(QStringLiteral("value"), Qt::CaseInsensitive) == 0)
                ++counts[at];
        countCells(child, counts);
    }
}

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

TEST(XmlQuickCheck, PlainDocumentsAreAcceptedWithTheCellCountsOfTheirTree)
{
    const QByteArray documents[] = {
        kDeclaration + "<Root>\n<!--Open Gaming Content-->\n     <Object Type=\"Table\">\n          <Value Type=\"String\">Cell 1</Value>\n"
                       "          <VALUE Type=\"Integer\">3</VALUE>\n          <Values Type=\"Integer\">3</Values>\n"
                       "          <Value Type='Object'/>\n     </Object>\n</Root>\n",
        "<Root a=\"1\" b='2'><Value>\t</Value><Inner><value/></Inner></Root>",
        kDeclaration + "<!-- a - comment --><Root/>\n",
    };
    for (const QByteArray &xml : documents) {
        std::vector<qint32> quick;
        ASSERT_TRUE(QuickCheckPlain(QByteArrayView(xml), quick)) << xml.constData();
        QDomDocument doc;
        ASSERT_TRUE(ParseXml(doc, xml)) << xml.constData();
        std::vector<qint32> expected;
        countCells(doc, expected);
        EXPECT_EQ(quick, expected) << xml.constData();
    }
}

TEST(XmlQuickCheck, AnythingBeyondPlainMarkupIsLeftToTheFullCheck)
{
    const QByteArray documents[] = {
        "<Root>a &amp; b</Root>",                       // an entity
        "<Root>caf\xc3\xa9</Root>",                     // beyond ASCII
        "<Root>a\r\nb</Root>",                          // a carriage return
        "<Root>a > b</Root>",                           // a '>' in a text
        "<Root><A></B></Root>",                         // wrong end tag
        "<Root><A></Root>",                             // unclosed element
        "<Root/><Second/>",                             // two document elements
        "<Root a=\"1\" a=\"2\"/>",                      // a repeated attribute
        "<Root xmlns=\"urn:x\"/>",                      // a reserved attribute
        "<Root a=\"1\"b=\"2\"/>",                       // attributes not parted
        "<Root a=\"x&lt;\"/>",                          // an entity in a value
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root/>", // another declaration
        "<!DOCTYPE Root><Root/>",                       // a DTD
        "<Root><!-- a -- b --></Root>",                 // "--" inside a comment
        "<Root><![CDATA[x]]></Root>",                   // CDATA
        "<Root><?pi x?></Root>",                        // a processing instruction
        "text<Root/>",                                  // text outside the document element
        "",                                             // nothing
    };
    for (const QByteArray &xml : documents) {
        std::vector<qint32> counts;
        EXPECT_FALSE(QuickCheckPlain(QByteArrayView(xml), counts)) << xml.constData();
    }
}

TEST(XmlQuickCheck, ScanInPartsGivesTheAnswerAndCountsOfOneScan)
{
    const QByteArray documents[] = {
        kDeclaration + "<Root>\n<!--Open Gaming Content-->\n     <Object Type=\"Table\">\n          <Value Type=\"String\">"
                       "Cell 1</Value>\n          <Value Type='Object'/>\n     </Object>\n</Root>\n",
        "<Root a=\"1\" b='2'><Value>\t</Value><Inner><value/></Inner></Root>",
        "<Root><A></B></Root>",
        "<Root><A></Root>",
        "<Root/><Second/>",
        "<Root>caf\xc3\xa9</Root>",
        "",
    };
    for (const QByteArray &xml : documents) {
        std::vector<qint32> whole;
        const bool plain = QuickCheckPlain(QByteArrayView(xml), whole);
        for (const qsizetype part : {1, 3, 64}) {
            SCOPED_TRACE(part);
            std::vector<qint32> counts;
            PlainCheck check(QByteArrayView(xml), counts);
            PlainCheck::Result result = PlainCheck::Result::More;
            int steps = 0;
            while ((result = check.step(part)) == PlainCheck::Result::More)
                ++steps;
            EXPECT_EQ(result == PlainCheck::Result::Plain, plain) << xml.constData();
            if (plain) {
                EXPECT_EQ(counts, whole) << xml.constData();
                EXPECT_GE(steps, xml.size() / part / 40) << xml.constData(); // a node is never cut
            }
        }
    }
}

TEST(XmlQuickCheck, LayoutTextCountsNoNodeAsTheParseCountsNone)
{
    // More elements than half the nodes a document may hold, each on a line
    // of its own: the line ends and blanks are layout, which the parse drops
    // uncounted, so the scan takes the document; texts between them count.
    const qint64 elements = kMaxDocumentNodes / 2 + kMaxDocumentNodes / 8;
    for (const char *between : {"\n", "x"}) {
        SCOPED_TRACE(between);
        const QByteArray xml = "<Root>" + (QByteArray(between) + "<a/>").repeated(elements) + "\n</Root>";
        std::vector<qint32> counts;
        EXPECT_EQ(QuickCheckPlain(QByteArrayView(xml), counts), QByteArray(between) != "x");
    }
}

TEST(XmlQuickCheck, DocumentsLeftToTheFullCheckAreStillReadOrRefused)
{
    // Left to the full check: an entity is read, a fault refused with its error.
    DocumentStream stream;
    ASSERT_TRUE(stream.open("<Root><Value Type=\"String\">a &amp; b</Value></Root>", nullptr));
    StreamEvent event;
    QStringList texts;
    while (stream.next(event))
        if (event.kind == StreamEvent::Kind::Text)
            texts.append(event.text);
    EXPECT_EQ(texts, QStringList{QStringLiteral("a & b")});
    EXPECT_EQ(stream.valueChildren(0), 1);
    DocumentStream refused;
    XmlParseError error;
    EXPECT_FALSE(refused.open("<Root><Value>a</Root>", &error));
    EXPECT_FALSE(error.message.isEmpty());
}

TEST(XmlQuickCheck, ScannedDocumentsGiveTheirTextsAndValuesWhole)
{
    // Texts and values past the length of the shared ones, with tabs and
    // line ends, read after the quick scan as they stand.
    const QString longText = QStringLiteral("a\tlong text of a cell, well past forty characters,\nover two lines");
    const QString longValue = QStringLiteral("a value of an attribute well past forty characters");
    const QByteArray xml = kDeclaration + "<Root>\n     <Value Type=\"String\" Note=\"" + longValue.toLatin1() + "\">"
                           + longText.toLatin1() + "</Value>\n     <Value Type=\"String\">\t</Value>\n</Root>\n";
    std::vector<qint32> counts;
    ASSERT_TRUE(QuickCheckPlain(QByteArrayView(xml), counts));
    DocumentStream stream;
    ASSERT_TRUE(stream.open(xml, nullptr));
    StreamEvent event;
    QStringList texts;
    QStringList notes;
    while (stream.next(event)) {
        if (event.kind == StreamEvent::Kind::Text)
            texts.append(event.text);
        for (const auto &attribute : event.attributes)
            if (attribute.name == QStringLiteral("Note"))
                notes.append(attribute.value);
    }
    EXPECT_EQ(texts, (QStringList{longText, QStringLiteral("\t")}));
    EXPECT_EQ(notes, QStringList{longValue});
    EXPECT_EQ(stream.valueChildren(0), 2);
}

TEST(XmlPlainReading, RepeatedTagsKeepEachTagsOwnAttributes)
{
    // The texts of the tag before are kept for the same bytes only: a tag
    // with fewer, more, reordered or emptied attributes reads as it stands.
    const QByteArray xml = "<R><A a=\"1\" b=\"\"/><A a=\"1\"/><A a=\"2\" b=\"x\"/><B b=\"\" a=\"2\"/><A/><A a=\"\"/></R>";
    for (const bool scanned : {false, true}) {
        QStringList plain;
        XmlPlain::PlainXmlReader reader(QByteArrayView(xml), {.scanned = scanned});
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement) {
                QString tag = reader.name().toString();
                for (const auto &attribute : reader.attributes())
                    tag += u' ' + attribute.qualifiedName().toString() + u'=' + attribute.value().toString()
                           + (attribute.value().isNull() ? u"(null)"_qs : QString());
                plain.append(tag);
            }
        ASSERT_FALSE(reader.hasError());
        QStringList full;
        QXmlStreamReader stream(xml);
        while (!stream.atEnd())
            if (stream.readNext() == QXmlStreamReader::StartElement) {
                QString tag = stream.name().toString();
                for (const auto &attribute : stream.attributes())
                    tag += u' ' + attribute.qualifiedName().toString() + u'=' + attribute.value().toString();
                full.append(tag);
            }
        EXPECT_EQ(plain, full) << scanned;
    }
}

TEST(XmlPlainReading, ShortTextsDifferingInOneByteReadAsTheyStand)
{
    // Texts of each shared length, one after another, each differing from the
    // one before in a single byte: no text is taken for another.
    QByteArray xml = "<R>";
    QStringList expected;
    for (int length = 1; length <= 40; ++length) {
        const QByteArray plain(length, 'a');
        for (int at = 0; at < length; ++at) {
            QByteArray changed = plain;
            changed[at] = 'b';
            for (const QByteArray &text : {plain, changed}) {
                xml += "<V k=\"" + text + "\">" + text + "</V>";
                expected << QString::fromLatin1(text) << QString::fromLatin1(text);
            }
        }
    }
    xml += "</R>";
    for (const bool scanned : {false, true}) {
        QStringList read;
        XmlPlain::PlainXmlReader reader(QByteArrayView(xml), {.scanned = scanned});
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && reader.name() == u"V")
                read << reader.attributes().at(0).value().toString();
            else if (token == QXmlStreamReader::Characters)
                read << reader.text().toString();
        }
        ASSERT_FALSE(reader.hasError());
        EXPECT_EQ(read, expected) << scanned;
    }
}

namespace {

// The texts and attributes a reader hands out, in order; nothing when it
// refuses the document. White space outside the document element, which
// every parse drops, is left out.
template<class Reader>
std::optional<QStringList> readTexts(Reader &reader)
{
    QStringList read;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            for (const auto &attribute : reader.attributes())
                read << attribute.qualifiedName().toString() + u'=' + attribute.value().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            read << reader.text().toString();
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return read;
}

} // namespace

TEST(XmlPlainReading, CharacterReferencesReadAsTheFullReaderReadsThem)
{
    // The references this program writes (a carriage return in a value) and
    // those of other writers, in texts and attribute values: the quick reader
    // takes them, with the characters QXmlStreamReader gives.
    const QByteArray taken[] = {
        "<R><V>a&#xd;b</V></R>",
        "<R><V>caf&#233; &#xF1;&#xf1; &#x1F3B2; &#65;&#x000041;</V></R>",
        "<R><V A=\"&#xd;&#xa;&#x9;&#233;\" B='&#60;&#x26;'>&#60;x&#62; &amp;&#38;</V></R>",
        "<R><V>&#x20;</V><W>\n  &#xd;\n</W><X>&#xD7FF;&#xE000;&#xFFFD;&#x10FFFF;</X></R>",
        "<R>&#x9;<V/>&#10;</R>",
    };
    for (const QByteArray &xml : taken) {
        XmlPlain::PlainXmlReader quick{QByteArrayView(xml)};
        const std::optional<QStringList> read = readTexts(quick);
        ASSERT_TRUE(read) << xml.constData();
        QXmlStreamReader full(xml);
        EXPECT_EQ(read, readTexts(full)) << xml.constData();
        XmlPlain::PlainXmlReader check(QByteArrayView(xml), {.checkOnly = true});
        EXPECT_TRUE(readTexts(check)) << xml.constData();
    }
    // References XML does not take are left to QXmlStreamReader, which
    // refuses them.
    const QByteArray refused[] = {
        "<R>&#0;</R>",       "<R>&#x1;</R>",      "<R>&#xD800;</R>",   "<R>&#xFFFE;</R>", "<R>&#x110000;</R>",
        "<R>&#99999999999999999999;</R>",         "<R>&#X41;</R>",     "<R>&#;</R>",      "<R>&#x;</R>",
        "<R>&#65</R>",       "<R>&#6 5;</R>",     "<R>&#x4g;</R>",     "<R V=\"&#1;\"/>", "&#x20;<R/>",
        "<R/>&#x20;",
    };
    for (const QByteArray &xml : refused) {
        XmlPlain::PlainXmlReader quick{QByteArrayView(xml)};
        EXPECT_FALSE(readTexts(quick)) << xml.constData();
        QXmlStreamReader full(xml);
        EXPECT_FALSE(readTexts(full)) << xml.constData();
    }
}

TEST(XmlPlainReading, FilesOfCarriageReturnLineEndsReadAsTheFullReaderReadsThem)
{
    // Files another program wrote with a carriage return before each line
    // feed, or alone: the quick reader takes their layout and texts, with
    // the tokens QXmlStreamReader gives, kept layout and all; a carriage
    // return in an attribute value or a comment is left to QXmlStreamReader.
    struct Case {
        const char *name;
        QByteArray xml;
        bool taken;
    };
    const Case cases[] = {
        {"line ends throughout",
         kDeclaration.chopped(1) + "\r\n<Root>\r\n     <Value\r\n Type=\"String\">two\r\nlines\r\n</Value>\r\n"
             "     <Value Type=\"String\">\t</Value>\r\n</Root>\r\n",
         true},
        {"lone carriage returns", "\r<Root>\r  <V>a\rb\r</V>\r  <V>\r</V>\r</Root>\r", true},
        {"carriage return in an attribute value", "<Root>\r\n<V A=\"a\r\nb\"/></Root>", false},
        {"carriage return in a comment", "<Root><!-- a\r\nb --></Root>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool keepLayout : {false, true}) {
            SCOPED_TRACE(keepLayout);
            QXmlStreamReader fullReader(c.xml);
            const std::optional<QStringList> full = readTexts(fullReader);
            ASSERT_TRUE(full);
            XmlPlain::PlainXmlReader quickReader(QByteArrayView(c.xml), {.keepLayout = keepLayout});
            const std::optional<QStringList> quick = readTexts(quickReader);
            ASSERT_EQ(bool(quick), c.taken);
            if (!quick)
                continue;
            // Without the layout, the texts that are not all white space.
            QStringList expected = *full;
            if (!keepLayout)
                expected.removeIf([](const QString &text) { return text.trimmed().isEmpty() && text.contains(u'\n'); });
            EXPECT_EQ(*quick, expected);
        }
    }
}

TEST(XmlPlainReading, LongTextsReadAsTheFullReaderReadsThemWhereverTheirMarksFall)
{
    // Long texts of short lines are passed eight bytes at a time, and a
    // check reads them a piece at a time: a mark of each kind, at every
    // place in such a word, again where the first piece ends and at the end
    // of a text, reads as QXmlStreamReader reads it, or leaves the document
    // to it.
    struct Case {
        const char *name;
        QByteArray mark;
        bool taken; // by the quick reader; else by QXmlStreamReader or by none
    };
    const Case cases[] = {
        {"two-byte character", "\xC3\xA9", true},
        {"three-byte character", "\xE2\x82\xAC", true},
        {"four-byte character, a surrogate pair", "\xF0\x9F\x8E\xB2", true},
        {"reference to a carriage return", "&#xd;", true},
        {"reference beyond the basic plane", "&#x1F3B2;", true},
        {"entities", "&amp;&lt;", true},
        {"tab and line end", "\t\n", true},
        {"greater-than sign", "a>b", true},
        {"zero-width no-break space", "\xEF\xBB\xBF", true},
        {"zero-width no-break space after a reference", "&amp;\xEF\xBB\xBF", true},
        {"carriage return and line feed", "\r\n", true},
        {"lone carriage return", "\r", true},
        {"two carriage returns and a line feed", "\r\r\n", true},
        {"carriage return before a reference to a line feed", "\r&#xa;", true},
        {"reference to a carriage return before a line end", "&#xd;\r\n&#xd;", true},
        {"carriage return and line feed between accented letters", "\xC3\xA9\r\n\xC3\xA9\r", true},
        {"end of a CDATA section", "]]>", false},
        {"non-character U+FFFE", "\xEF\xBF\xBE", false},
        {"cut UTF-8 sequence", "\xC3x", false},
        {"surrogate in UTF-8", "\xED\xA0\x80", false},
        {"control character", "\x01", false},
    };
    constexpr qsizetype piece = XmlPlain::PlainXmlReader::kCheckedPiece;
    QByteArray lines;
    for (int i = 0; i < piece / 60 - 1; ++i)
        lines += QByteArray(59, 'x') + '\n';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool inValue =
            c.taken && !c.mark.contains('\t') && !c.mark.contains('\n') && !c.mark.contains('\r');
        for (int place = 0; place < 17; ++place) {
            SCOPED_TRACE(place);
            // The second mark from eight bytes before the first piece's end
            // to eight after.
            const QByteArray text = QByteArray(place, 'x') + c.mark + lines
                                    + QByteArray(piece - 8 - c.mark.size() - lines.size(), 'x') + c.mark + "y";
            const QByteArray value = inValue ? QByteArray(place, 'v') + c.mark + QByteArray(40, 'v') + c.mark : "v";
            // And the mark at the end of a text, just before a tag.
            const QByteArray last = QByteArray(place + 1, 'w') + c.mark;
            const QByteArray xml = "<R><V A=\"" + value + "\">" + text + "</V><W>" + last + "</W></R>";
            QXmlStreamReader fullReader(xml);
            const std::optional<QStringList> full = readTexts(fullReader);
            XmlPlain::PlainXmlReader quickReader{QByteArrayView(xml)};
            const std::optional<QStringList> quick = readTexts(quickReader);
            XmlPlain::PlainXmlReader checkReader(QByteArrayView(xml), {.checkOnly = true});
            EXPECT_EQ(bool(readTexts(checkReader)), c.taken);
            ASSERT_EQ(bool(quick), c.taken);
            if (quick)
                EXPECT_EQ(quick, full);
            // The whole reading, by whichever reader takes the document.
            DocumentStream stream;
            ASSERT_EQ(stream.open(xml, nullptr), bool(full));
            if (!full)
                continue;
            StreamEvent event;
            QString read;
            while (stream.next(event))
                if (event.kind == StreamEvent::Kind::Text)
                    read += event.text;
            EXPECT_EQ(read, full->mid(1).join(QString()));
        }
    }
}
