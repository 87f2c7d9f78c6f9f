// The highlightContext element of syntax-definition files.
#include "editor/highlightcontext.h"
#include "editor/syntaxcolors.h"
#include "editor/xmlindent.h"

#include <QDomDocument>

namespace {

// A depth of 64 is still read and 65 is refused, which bounds the recursion of loadFromXmlNode().
constexpr int kMaxContextDepth = 64;

// Takes each child that is not a comment as an entry, whatever its name, and fails on the first
// one without text. Entries read before it stay in out, but the caller drops them.
bool readEntries(const QDomNode &list, QStringList &out, QString &error)
{
    for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isComment())
            continue;
        QString text;
        if (!XmlIndent::firstChildText(child, text)) {
            error = QStringLiteral("An entry of \"%1\" has no text.").arg(list.nodeName());
            return false;
        }
        out.append(text);
    }
    return true;
}

// An absent or empty attribute leaves the flag as it was. Any value other than "true", in whatever
// letter case, clears it, so "1" means false.
void readStyle(const QDomElement &node, const QString &name, bool &flag)
{
    const QString value = node.attribute(name);
    if (!value.isEmpty())
        flag = value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// QDomElement is a handle to a shared node, so the copy taken here still changes the caller's
// document. With the element at level 1, the list goes to level 2 and its strings to level 3.
void writeEntries(QDomElement element, const QString &name, const QStringList &entries, int level)
{
    if (entries.isEmpty())
        return;
    QDomElement list = element.ownerDocument().createElement(name);
    element.appendChild(list);
    for (const QString &entry : entries)
        XmlIndent::indentNode(XmlIndent::appendTextElement(list, QStringLiteral("string"), entry), level + 2, false);
    XmlIndent::indentNode(list, level + 1, true);
}

} // namespace

// Fills this context from the node and recurses for nested ones. On failure it is left partly
// filled; a nested context that fails is not added to its parent.
bool HighlightContext::loadFromXmlNode(const QDomElement &node, int depth, QString &error)
{
    if (depth > kMaxContextDepth) {
        error = QStringLiteral("Contexts are nested more than %1 deep.").arg(kMaxContextDepth);
        return false;
    }
    Name = node.attribute(QStringLiteral("name"));
    HighlightColor = SyntaxColors::read(node.attribute(QStringLiteral("highlightColor")));
    const QString background = node.attribute(QStringLiteral("backgroundColor"));
    if (!background.isEmpty())
        setBackgroundColor(SyntaxColors::read(background));
    readStyle(node, QStringLiteral("bold"), Bold);
    readStyle(node, QStringLiteral("italic"), Italic);
    readStyle(node, QStringLiteral("underline"), Underline);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        // Names are compared in lower case, so the startRegEx that appendToXMLNode() writes is
        // found here; unknown elements are passed over.
        const QString name = child.nodeName().toLower();
        QString *pattern = name == u"startregex" ? &StartRegEx
            : name == u"endregex"                ? &EndRegEx
            : name == u"entryregex"              ? &EntryRegEx
                                                 : nullptr;
        if (pattern) {
            if (!XmlIndent::firstChildText(child, *pattern)) {
                error = QStringLiteral("The element \"%1\" of context \"%2\" has no text.").arg(child.nodeName(), Name);
                return false;
            }
        } else if (name == u"keywords" || name == u"regexes") {
            QStringList entries;
            if (!readEntries(child, entries, error))
                return false;
            for (const QString &entry : entries)
                name == u"keywords" ? addKeyword(entry) : addRegEx(entry);
        } else if (name == u"highlightcontext") {
            // The nested context takes over this one's letter-case setting, which
            // appendToXMLNode() does not write. It is loaded in full before addSubContext(),
            // because that call reads its pattern and may cache it.
            auto nested = std::make_shared<HighlightContext>(mCaseSensitive, true);
            if (!nested->loadFromXmlNode(child.toElement(), depth + 1, error))
                return false;
            addSubContext(nested);
        }
    }
    return true;
}

// Flags and patterns are written only when set, since loading a new context leaves them at their
// defaults otherwise.
void HighlightContext::appendToXMLNode(QDomElement parent, int level) const
{
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("highlightContext"));
    parent.appendChild(element);
    element.setAttribute(QStringLiteral("name"), Name);
    element.setAttribute(QStringLiteral("highlightColor"), SyntaxColors::write(HighlightColor));
    if (mHasBackground)
        element.setAttribute(QStringLiteral("backgroundColor"), SyntaxColors::write(mBackground));
    if (Bold)
        element.setAttribute(QStringLiteral("bold"), QStringLiteral("true"));
    if (Italic)
        element.setAttribute(QStringLiteral("italic"), QStringLiteral("true"));
    if (Underline)
        element.setAttribute(QStringLiteral("underline"), QStringLiteral("true"));
    const std::pair<const char *, const QString *> patterns[] = {
        {"startRegEx", &StartRegEx}, {"endRegEx", &EndRegEx}, {"entryRegEx", &EntryRegEx}};
    for (const auto &[name, text] : patterns)
        if (!text->isEmpty())
            XmlIndent::indentNode(XmlIndent::appendTextElement(element, QString::fromLatin1(name), *text), level + 1,
                                  false);
    writeEntries(element, QStringLiteral("keywords"), mKeywords, level);
    writeEntries(element, QStringLiteral("regExes"), mRegexes, level);
    // The whitespace context is left out because the constructor makes a new one on loading;
    // writing it would add a second.
    for (const HighlightContextPtr &c : mSubContexts)
        if (!c->isWhitespace())
            c->appendToXMLNode(element, level + 1);
    XmlIndent::indentNode(element, level, true);
}
