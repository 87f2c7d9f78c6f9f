/*
 * Builds the white space laid out around DOM elements and filters text down to what XML can carry.
 * The node functions put indentText's result into the tree as real text nodes, so running them
 * twice on a node adds the layout twice. The filter works on plain strings and touches no DOM.
 */
#include "core/xmllayout.h"

#include "platform/text.h"

#include <QDomDocument>

#include <array>

namespace XmlLayout {

QString indentText(int level)
{
    // Every element of a written DOM asks for one; the usual levels are made
    // once and shared.
    constexpr int kMade = 32;
    // Filled on the first call only; entry 2, for example, holds a line end and ten spaces.
    static const std::array<QString, kMade> made = [] {
        std::array<QString, kMade> texts;
        for (int i = 0; i < kMade; ++i)
            texts[size_t(i)] = Text::EndOfLine() + QString(5 * i, u' ');
        return texts;
    }();
    // A negative level counts as 0, which also keeps the array index in range.
    const int l = qMax(0, level);
    return l < kMade ? made[size_t(l)] : Text::EndOfLine() + QString(5 * l, u' ');
}

// QDomNode is a shared handle, so the copy taken by value still changes the caller's tree.
void CloseNode(QDomNode node, int level)
{
    node.appendChild(node.ownerDocument().createTextNode(indentText(level)));
}

void IndentNode(QDomNode node, int level, bool closing)
{
    // Without a parent the leading text is skipped, but closing still takes effect.
    QDomNode parent = node.parentNode();
    if (!parent.isNull())
        parent.insertBefore(node.ownerDocument().createTextNode(indentText(level)), node);
    if (closing)
        CloseNode(node, level);
}

namespace {
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

QString xmlSafeText(const QString &text)
{
    qsizetype firstBad = 0;
    while (firstBad < text.size()) {
        const QChar c = text.at(firstBad);
        if (c.unicode() >= 0x20 && c.unicode() < 0xD800) {
            ++firstBad; // the common characters, allowed without more ado
            continue;
        }
        // A proper pair always encodes U+10000 to U+10FFFF, all allowed, so it needs no range
        // check.
        if (c.isHighSurrogate() && firstBad + 1 < text.size() && text.at(firstBad + 1).isLowSurrogate())
            firstBad += 2;
        else if (!c.isSurrogate() && allowedInXml(c.unicode()))
            ++firstBad;
        else
            break;
    }
    if (firstBad == text.size())
        return text; // the usual case: nothing to drop, no copy
    QString out;
    out.reserve(text.size());
    // Starts over from 0 to copy the good beginning too: "a", U+0001, "b" becomes "ab".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c).append(text.at(i + 1));
            ++i;
        } else if (!c.isSurrogate() && allowedInXml(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

} // namespace XmlLayout
