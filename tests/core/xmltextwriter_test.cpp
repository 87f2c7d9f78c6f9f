// The text writer must print exactly what QDomDocument prints for the same
// nodes: files written either way are compared byte for byte.
#include "core/xmllayout.h"
#include "core/xmltextwriter.h"

#include <QDomDocument>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Gives the DOM's own text for a node, the reference that the escaping tests hold the writer
// against. The indent of -1 keeps QDom from adding line breaks or spaces of its own, so a
// difference can only come from markup or escaping.
QString printed(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text;
}

// Escapes the text in one call into an empty string, with nothing said to come before it. Only the
// content comes back, so the tests put the tags around it before comparing.
QString writtenText(const QString &text)
{
    QString out;
    XmlLayout::appendEscapedText(out, text);
    return out;
}

QString writtenAttribute(const QString &value)
{
    QString out;
    XmlLayout::appendEscapedAttribute(out, value);
    return out;
}

} // namespace

TEST(XmlTextWriter, EveryCharacterIsEscapedAsTheDomEscapesIt)
{
    QDomDocument doc;
    int compared = 0;
    // Each value is one UTF-16 unit, so surrogate halves standing alone are compared too; U+0000
    // is left out. The counter is an int because a 16-bit one would wrap after 0xFFFF and never
    // end the loop.
    for (int code = 1; code <= 0xFFFF; ++code) {
        const QString c = QString(QChar(char16_t(code)));
        QDomElement withText = doc.createElement(QStringLiteral("E"));
        withText.appendChild(doc.createTextNode(c));
        QDomElement withAttribute = doc.createElement(QStringLiteral("E"));
        withAttribute.setAttribute(QStringLiteral("A"), c);
        ASSERT_EQ(QStringLiteral("<E>") + writtenText(c) + QStringLiteral("</E>"), printed(withText)) << code;
        ASSERT_EQ(QStringLiteral("<E A=\"") + writtenAttribute(c) + QStringLiteral("\"/>"), printed(withAttribute))
            << code;
        ++compared;
    }
    EXPECT_EQ(compared, 0xFFFF);
}

TEST(XmlTextWriter, RunsThatCouldEndMarkupAreEscapedAsTheDomEscapesThem)
{
    // Besides the whole "]]>", these hold its near misses: one bracket too few, one too many, a
    // space between the brackets, and the ">" coming first. The last entry is a null string.
    const QString texts[] = {QStringLiteral("]]>"), QStringLiteral("a]]>b]]>"), QStringLiteral("]>"),
                             QStringLiteral("]]]>"), QStringLiteral("] ]>"), QStringLiteral(">]]"),
                             QStringLiteral("<&>\"'\r\n\t"), QString()};
    QDomDocument doc;
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QDomElement withText = doc.createElement(QStringLiteral("E"));
        withText.appendChild(doc.createTextNode(text));
        QDomElement withAttribute = doc.createElement(QStringLiteral("E"));
        withAttribute.setAttribute(QStringLiteral("A"), text);
        // For the null string this expects "<E></E>": a text node with nothing in it still makes
        // the DOM print both tags, not "<E/>".
        EXPECT_EQ(QStringLiteral("<E>") + writtenText(text) + QStringLiteral("</E>"), printed(withText));
        EXPECT_EQ(QStringLiteral("<E A=\"") + writtenAttribute(text) + QStringLiteral("\"/>"), printed(withAttribute));
    }
}

TEST(XmlTextWriter, EscapesAnywhereInALongTextAreThoseOfTheDom)
{
    // Texts are passed over several characters at a time: each character
    // that needs an escape, at every place of such a stretch and of the
    // text's end, among letters beyond ASCII and the last plane's halves.
    const QString escaped[] = {QStringLiteral("<"),  QStringLiteral("&"),  QStringLiteral("\r"),
                               QStringLiteral(">"),  QStringLiteral("]]>"), QStringLiteral("\""),
                               QStringLiteral("\n"), QStringLiteral("\t"), QStringLiteral("\U0001F3B2")};
    const QString filler = QStringLiteral("ab\u00e9\u9000\uFFFD z'");
    QDomDocument doc;
    for (const QString &special : escaped) {
        for (int at = 0; at < 26; ++at) {
            SCOPED_TRACE(special.toStdString() + " at " + std::to_string(at));
            QString text;
            // The filler has 8 characters and repeats. For at = 13 the text gets 13 of them, the
            // last being filler.at(12 % 8), which is U+FFFD, and then the special one.
            while (text.size() < at)
                text += filler.at(text.size() % filler.size());
            text += special;
            // The tail runs from 0 to 10 characters, apart from the position: at = 13 leaves 2
            // after the special one, while 0, 11 and 22 leave none, so it also ends the text.
            for (int i = 0; i < at % 11; ++i)
                text += filler.at(i % filler.size());
            QDomElement withText = doc.createElement(QStringLiteral("E"));
            withText.appendChild(doc.createTextNode(text));
            QDomElement withAttribute = doc.createElement(QStringLiteral("E"));
            withAttribute.setAttribute(QStringLiteral("A"), text);
            ASSERT_EQ(QStringLiteral("<E>") + writtenText(text) + QStringLiteral("</E>"), printed(withText));
            ASSERT_EQ(QStringLiteral("<E A=\"") + writtenAttribute(text) + QStringLiteral("\"/>"),
                      printed(withAttribute));
        }
    }
}

TEST(XmlTextWriter, ATextEscapedInPartsGivesTheEscapesOfTheWhole)
{
    // A "]]>" split between two parts is still escaped: the part after
    // looks at the end of the part before.
    const QString texts[] = {QStringLiteral("a]]>b"), QStringLiteral("]]]>>]]"), QStringLiteral("]>]]\r>x<&"),
                             QStringLiteral("]]")};
    for (const QString &text : texts) {
        // Both ends are included, so the first part and the second part are each empty once.
        for (qsizetype split = 0; split <= text.size(); ++split) {
            SCOPED_TRACE(text.toStdString() + " split at " + std::to_string(split));
            QString parts;
            XmlLayout::appendEscapedText(parts, QStringView(text).first(split));
            // Two characters of the part before are enough, as "]]>" has only two ahead of its
            // ">". With "a]]>b" split at 3, the second call gets ">b" and is told of "]]". At a
            // split of 0 or 1 fewer exist, and the minimum keeps last() within the part's length.
            XmlLayout::appendEscapedText(parts, QStringView(text).sliced(split),
                                         QStringView(text).first(split).last(std::min<qsizetype>(split, 2)));
            EXPECT_EQ(parts, writtenText(text));
        }
    }
}

TEST(XmlTextWriter, LaidOutElementsPrintAsTheirDom)
{
    // <Root> holding a text element, an empty one, one with an empty text
    // and a nested one, each laid out by IndentNode.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Root"));
    // The root must hang in the document, because the comparison at the end prints the whole
    // document and not a single element.
    doc.appendChild(root);
    QDomElement a = doc.createElement(QStringLiteral("A"));
    root.appendChild(a);
    a.setAttribute(QStringLiteral("Type"), QStringLiteral("String"));
    a.appendChild(doc.createTextNode(QStringLiteral("x < y")));
    XmlLayout::IndentNode(a, 1, false);
    QDomElement empty = doc.createElement(QStringLiteral("Empty"));
    root.appendChild(empty);
    XmlLayout::IndentNode(empty, 1, false);
    QDomElement blank = doc.createElement(QStringLiteral("Blank"));
    root.appendChild(blank);
    blank.appendChild(doc.createTextNode(QString()));
    XmlLayout::IndentNode(blank, 1, false);
    QDomElement outer = doc.createElement(QStringLiteral("Outer"));
    root.appendChild(outer);
    QDomElement inner = doc.createElement(QStringLiteral("Inner"));
    outer.appendChild(inner);
    // True goes with an element whose end tag is laid out on its own: on the writer's side Inner,
    // Outer and Root each have a second indent() of the same level just before endElement(). Those
    // given false have none.
    XmlLayout::IndentNode(inner, 2, true);
    XmlLayout::IndentNode(outer, 1, true);
    XmlLayout::IndentNode(root, 0, true);

    QString out;
    XmlLayout::TextWriter w(out);
    w.indent(0);
    w.startElement(QStringLiteral("Root"));
    w.indent(1);
    w.startElement(QStringLiteral("A"));
    w.attribute(QStringLiteral("Type"), QStringLiteral("String"));
    w.text(QStringLiteral("x < y"));
    w.endElement();
    w.indent(1);
    w.startElement(QStringLiteral("Empty"));
    w.endElement();
    w.indent(1);
    w.startElement(QStringLiteral("Blank"));
    // Not an idle call: it stands for the empty text node in the DOM, which sets Blank, printed
    // with two tags, apart from Empty, printed as one.
    w.text(QString());
    w.endElement();
    w.indent(1);
    w.startElement(QStringLiteral("Outer"));
    w.indent(2);
    w.startElement(QStringLiteral("Inner"));
    w.indent(2);
    w.endElement();
    w.indent(1);
    w.endElement();
    w.indent(0);
    w.endElement();
    // With -1 the DOM adds no whitespace, so all the layout compared here comes from IndentNode on
    // one side and indent() on the other.
    EXPECT_EQ(out, doc.toString(-1));
    // Six elements were started and six ended, so none may be left open.
    EXPECT_EQ(w.depth(), 0);
}
