// The quick reader of the plain XML the program writes stands in for
// QXmlStreamReader on every document it accepts: such a document must be
// one QXmlStreamReader accepts too, with the same elements, attributes,
// texts and comments in the same order. The same holds for the reading of
// dictionary files, which keeps the layout and passes an outside DTD on.
// The check of a document before it is read takes exactly what the full
// reading takes, and its quick scan no more. Given in parts, however small,
// the quick reader reads a document as it reads it given whole.
#include "fuzzsupport.h"

#include "core/xmlplainreader.h"
#include "model/xmlquickcheck_p.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Token {
    QXmlStreamReader::TokenType type;
    QString name;
    QString text;
    QList<std::pair<QString, QString>> attributes;
    bool operator==(const Token &) const = default;
};

// The tokens a tree is built from; adjacent texts joined, text outside the
// document element and, with dropLayout, layout (white space holding a line
// end, which every tree of the codec drops) left out. False when the reader
// refused the document.
template<class Reader>
bool readTokens(Reader &reader, QList<Token> &out, bool dropLayout)
{
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (reader.hasError())
            return false;
        switch (type) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            Token token{type, reader.qualifiedName().toString(), {}, {}};
            for (const auto &attribute : reader.attributes())
                token.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            out.append(token);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            out.append({type, reader.qualifiedName().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            if (depth == 0)
                break;
            if (!out.isEmpty() && out.last().type == type)
                out.last().text += reader.text();
            else
                out.append({type, {}, reader.text().toString(), {}});
            break;
        case QXmlStreamReader::Comment:
            out.append({type, {}, reader.text().toString(), {}});
            break;
        default:
            break;
        }
    }
    out.removeIf([dropLayout](const Token &token) {
        if (!dropLayout || token.type != QXmlStreamReader::Characters || !token.text.contains(u'\n'))
            return false;
        for (const QChar c : token.text)
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return false;
        return true;
    });
    return !reader.hasError();
}

void print(const char *title, const QList<Token> &tokens)
{
    std::fprintf(stderr, "%s:\n", title);
    for (const Token &token : tokens) {
        std::fprintf(stderr, "  %d <%s> \"%s\"", int(token.type), qPrintable(token.name), qPrintable(token.text));
        for (const auto &[name, value] : token.attributes)
            std::fprintf(stderr, " %s=\"%s\"", qPrintable(name), qPrintable(value));
        std::fprintf(stderr, "\n");
    }
}

} // namespace

namespace {

void compare(const QByteArray &xml, XmlPlain::PlainReadOptions options)
{
    QList<Token> quick;
    XmlPlain::PlainXmlReader plain(QByteArrayView(xml), options);
    const bool dropLayout = !options.keepLayout;
    if (!readTokens(plain, quick, dropLayout))
        return; // left to QXmlStreamReader
    QList<Token> full;
    QXmlStreamReader reader(xml);
    const bool accepted = readTokens(reader, full, dropLayout);
    if (!accepted || quick != full) {
        std::fprintf(stderr, "the quick reader%s %s\n", options.keepLayout ? " of dictionaries" : "",
                     accepted ? "reads the document otherwise" : "accepts a document QXmlStreamReader refuses");
        print("quick", quick);
        print("QXmlStreamReader", full);
        std::abort();
    }
}

// The check a document's first reading makes takes exactly what the full
// reading takes: a document it passed must not fail halfway through the next.
void compareCheckOnly(const QByteArray &xml)
{
    QList<Token> full;
    XmlPlain::PlainXmlReader reader(QByteArrayView(xml), {});
    const bool read = readTokens(reader, full, true);
    QList<Token> checked;
    XmlPlain::PlainXmlReader checker(QByteArrayView(xml), {.checkOnly = true});
    const bool passed = readTokens(checker, checked, true);
    if (read != passed) {
        std::fprintf(stderr, "the quick reader's check %s a document its full reading %s\n",
                     passed ? "passes" : "refuses", read ? "takes" : "refuses");
        std::abort();
    }
}

// The quick scan before a reading accepts only documents the quick reader
// reads whole, and the reading that trusts the scan reads them the same.
void compareQuickScan(const QByteArray &xml)
{
    std::vector<qint32> counts;
    if (!XMLmodule::detail::QuickCheckPlain(QByteArrayView(xml), counts))
        return;
    QList<Token> tokens;
    XmlPlain::PlainXmlReader reader(QByteArrayView(xml), {});
    if (!readTokens(reader, tokens, true)) {
        std::fprintf(stderr, "the quick scan accepts a document the quick reader refuses\n");
        std::abort();
    }
    QList<Token> trusting;
    XmlPlain::PlainXmlReader scanned(QByteArrayView(xml), {.scanned = true});
    if (!readTokens(scanned, trusting, true) || trusting != tokens) {
        std::fprintf(stderr, "the reading after the quick scan reads the document otherwise\n");
        print("after the scan", trusting);
        print("quick", tokens);
        std::abort();
    }
}

// The quick reader given the document in parts of a size, reading each
// token once its bytes are in hand, as readTokens reads; false when it
// refused the document.
bool readInParts(const QByteArray &xml, qsizetype part, QList<Token> &out)
{
    XmlPlain::PlainXmlReader reader(XmlPlain::PlainXmlReader::InParts{});
    qsizetype given = 0;
    QList<Token> tokens;
    // Adjacent texts are joined and layout dropped by readTokens: its
    // reading of what the reader hands out, a token at a time.
    struct Fed {
        XmlPlain::PlainXmlReader &reader;
        const QByteArray &xml;
        qsizetype part;
        qsizetype &given;
        bool atEnd() const { return reader.atEnd(); }
        bool hasError() const { return reader.hasError(); }
        QXmlStreamReader::TokenType readNext()
        {
            for (;;) {
                const QXmlStreamReader::TokenType type = reader.readNext();
                if (!reader.waiting())
                    return type;
                if (given == xml.size()) {
                    reader.endData();
                } else {
                    const qsizetype size = std::min(part, xml.size() - given);
                    reader.addData(QByteArrayView(xml).sliced(given, size));
                    given += size;
                }
            }
        }
        QStringView qualifiedName() const { return reader.qualifiedName(); }
        const std::vector<XmlPlain::PlainXmlReader::Attribute> &attributes() const { return reader.attributes(); }
        QStringView text() const { return reader.text(); }
    } fed{reader, xml, part, given};
    return readTokens(fed, out, true);
}

void compareInParts(const QByteArray &xml)
{
    QList<Token> whole;
    XmlPlain::PlainXmlReader reader(QByteArrayView(xml), {});
    const bool read = readTokens(reader, whole, true);
    for (const qsizetype part : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(64), xml.size() + 1}) {
        QList<Token> inParts;
        const bool readInPart = readInParts(xml, part, inParts);
        if (readInPart != read || (read && inParts != whole)) {
            std::fprintf(stderr, "the quick reader given parts of %lld bytes %s\n", qlonglong(part),
                         readInPart != read ? (read ? "refuses a document it takes whole" : "takes a document it refuses whole")
                                            : "reads the document otherwise");
            print("in parts", inParts);
            print("whole", whole);
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    compare(xml, {});
    compare(xml, {.keepLayout = true, .passOutsideDoctype = true});
    compareCheckOnly(xml);
    compareQuickScan(xml);
    compareInParts(xml);
    return 0;
}
