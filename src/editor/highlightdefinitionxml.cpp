// Reading and writing syntax-definition documents (root "highlightDefinition").
#include "editor/highlightdefinition.h"
#include "editor/syntaxcolors.h"
#include "editor/xmlindent.h"
#include "model/xmldocuments.h"
#include "platform/numbers.h"
#include "platform/savefile.h"

#include <QDomDocument>
#include <QFile>

namespace {

// The highest version read() accepts. The error text there and the attribute toXml() writes spell
// out 1.2 on their own, so a new version means changing all three.
constexpr double kVersion = 1.2;
const QString kRoot = QStringLiteral("highlightDefinition");

// Case is ignored, so "Symbols" and "symbols" are the same element to read().
bool named(const QDomNode &node, const char *name)
{
    return node.nodeName().compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
}

// The document's first node, an XML declaration aside.
QDomNode rootOf(const QDomDocument &doc)
{
    QDomNode node = doc.firstChild();
    // Qt's DOM keeps the XML declaration as a processing instruction named "xml". Any other
    // leading node is returned as it is, and read() refuses it unless it is the root element.
    while (!node.isNull() && node.isProcessingInstruction() && node.nodeName().compare(u"xml", Qt::CaseInsensitive) == 0)
        node = node.nextSibling();
    return node;
}

} // namespace

// Reads into a fresh definition and moves it over this one only on success. A failed load
// therefore changes nothing but mError, and a good one replaces the old markers, symbols and
// contexts instead of adding to them.
bool HighlightDefinition::loadFromXml(const QString &text)
{
    HighlightDefinition fresh;
    QString error;
    if (!fresh.read(text, error)) {
        mError = error;
        return false;
    }
    *this = std::move(fresh);
    mError.clear();
    return true;
}

// Fills the object as it goes and stops at the first fault, which error then describes. After
// false the object may be half filled, which is why loadFromXml() calls this on a throwaway.
bool HighlightDefinition::read(const QString &text, QString &error)
{
    QDomDocument doc;
    XMLmodule::XmlParseError parseError;
    if (!XMLmodule::ParseXml(doc, text, &parseError)) {
        error = QStringLiteral("The syntax definition is not well-formed XML (line %1, column %2): %3")
                    .arg(parseError.line)
                    .arg(parseError.column)
                    .arg(parseError.message);
        return false;
    }
    const QDomNode root = rootOf(doc);
    if (root.isNull() || !root.isElement() || !named(root, "highlightDefinition")) {
        error = QStringLiteral("The document is no syntax definition: its root is not \"highlightDefinition\".");
        return false;
    }
    const QString version = root.toElement().attribute(QStringLiteral("version"));
    // The test is strict: 1.2 itself passes, while 1.3 is refused before any child is read.
    if (Numbers::val(version) > kVersion) {
        error = QStringLiteral("The syntax definition has version %1; this program reads up to 1.2.").arg(version);
        return false;
    }
    // Elements with a name not handled below are passed over without an error.
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QDomElement element = child.toElement();
        QString value;
        if (named(child, "name") || named(child, "blockStartMarker") || named(child, "blockEndMarker")) {
            if (!XmlIndent::firstChildText(child, value)) {
                error = QStringLiteral("The element \"%1\" has no text.").arg(child.nodeName());
                return false;
            }
            if (named(child, "name"))
                Name = value;
            else if (named(child, "blockEndMarker"))
                addBlockEndMarker(value);
            else
                addBlockStartMarker(value, Numbers::val(element.attribute(QStringLiteral("indent"))));
        } else if (named(child, "symbols")) {
            for (QDomNode s = child.firstChild(); !s.isNull(); s = s.nextSibling()) {
                if (!s.isElement())
                    continue;
                auto symbol = std::make_shared<SymbolsDefinition>();
                if (!symbol->loadFromXmlNode(s.toElement(), error))
                    return false;
                addSymbol(symbol);
            }
        } else if (named(child, "contexts")) {
            DefaultColor = SyntaxColors::read(element.attribute(QStringLiteral("defaultColor")));
            // Must come before the loop, since each context is constructed with mCaseSensitive.
            // Any value but "yes", or no attribute at all, means that case is ignored.
            setCaseSensitive(element.attribute(QStringLiteral("caseSensitive")).compare(u"yes", Qt::CaseInsensitive) == 0);
            for (QDomNode c = child.firstChild(); !c.isNull(); c = c.nextSibling()) {
                if (!c.isElement())
                    continue;
                auto context = std::make_shared<HighlightContext>(mCaseSensitive, true);
                if (!context->loadFromXmlNode(c.toElement(), 1, error))
                    return false;
                addContext(context);
            }
        }
    }
    // Left until everything has been added, because the combined patterns are complete only then.
    const QString bad = invalidPattern();
    if (!bad.isEmpty()) {
        error = QStringLiteral("The syntax definition holds an invalid pattern: %1").arg(bad);
        return false;
    }
    return true;
}

// Returns the first pattern that does not compile, or an empty string if all do. The contexts' own
// patterns are tried before the combined one, so that the error names the small faulty part rather
// than the long whole.
QString HighlightDefinition::invalidPattern() const
{
    for (const HighlightContextPtr &c : mContexts) {
        if (!RegexCache::compile(c->contextRegEx(), mCaseSensitive).isValid())
            return c->contextRegEx();
        const QString bad = c->invalidPattern(mCaseSensitive);
        if (!bad.isEmpty())
            return bad;
    }
    // Parts that compile alone can still clash once joined, for instance by using one group name
    // twice.
    if (!mScanner.get(mGroups.pattern(), mCaseSensitive).isValid())
        return mGroups.pattern();
    // Markers and symbol entries are compiled with case ignored, whatever mCaseSensitive says.
    for (const auto &marker : mStartMarkers)
        if (!RegexCache::compile(marker.first, false, false).isValid())
            return marker.first;
    for (const QString &marker : mEndMarkers)
        if (!RegexCache::compile(marker, false, false).isValid())
            return marker;
    for (const SymbolsDefinitionPtr &s : mSymbols)
        if (!RegexCache::compile(s->EntryRegex, false, false).isValid())
            return s->EntryRegex;
    if (!mSymbolGroups.pattern().isEmpty() && !mSymbolScanner.get(mSymbolGroups.pattern(), false, false).isValid())
        return mSymbolGroups.pattern();
    return QString();
}

// The bytes are decoded as UTF-8 whatever encoding the XML declaration names, which matches what
// saveAsXml() writes.
bool HighlightDefinition::loadFromFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        mError = QStringLiteral("The syntax definition \"%1\" cannot be opened.").arg(path);
        return false;
    }
    return loadFromXml(QString::fromUtf8(file.readAll()));
}

// Each element is indented once its content is in place. indentNode() gets the depth, 1 for the
// root's children, then true for elements that hold other elements and false for those that hold
// text.
QString HighlightDefinition::toXml() const
{
    QDomDocument doc;
    QDomElement root = doc.createElement(kRoot);
    doc.appendChild(root);
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    XmlIndent::indentNode(XmlIndent::appendTextElement(root, QStringLiteral("name"), Name), 1, false);
    if (!mStartMarkers.empty()) {
        QDomElement start =
            XmlIndent::appendTextElement(root, QStringLiteral("blockStartMarker"), mStartMarkers.front().first);
        // The indent is held as a floating-point number but written whole: 2.4 becomes "2".
        start.setAttribute(QStringLiteral("indent"), QString::number(qRound(mStartMarkers.front().second)));
        XmlIndent::indentNode(start, 1, false);
        if (!mEndMarkers.empty())
            XmlIndent::indentNode(
                XmlIndent::appendTextElement(root, QStringLiteral("blockEndMarker"), mEndMarkers.front()), 1, false);
    }
    QDomElement symbols = doc.createElement(QStringLiteral("symbols"));
    root.appendChild(symbols);
    for (const SymbolsDefinitionPtr &s : mSymbols)
        s->appendToXMLNode(symbols, 2);
    XmlIndent::indentNode(symbols, 1, true);
    QDomElement contexts = doc.createElement(QStringLiteral("contexts"));
    root.appendChild(contexts);
    contexts.setAttribute(QStringLiteral("defaultColor"), SyntaxColors::write(DefaultColor));
    contexts.setAttribute(QStringLiteral("caseSensitive"), mCaseSensitive ? QStringLiteral("yes") : QStringLiteral("no"));
    for (const HighlightContextPtr &c : mContexts)
        if (!c->isWhitespace())
            c->appendToXMLNode(contexts, 2);
    XmlIndent::indentNode(contexts, 1, true);
    XmlIndent::indentNode(root, 0, true);
    return XmlIndent::serialize(doc);
}

// An empty path gives false before anything is built. mError is not set here, so the result is the
// only sign of a failure.
bool HighlightDefinition::saveAsXml(const QString &path) const
{
    if (path.isEmpty())
        return false;
    // A failed write leaves the old file whole.
    return SaveFile::Replace(path, toXml().toUtf8()).ok;
}
