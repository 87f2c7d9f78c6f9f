#pragma once
// One highlighting context of a syntax definition: keywords, patterns, an
// entry pattern or a block from a start to an end pattern, with the colours
// and styles of its text and the nested contexts recognised inside it.
// Patterns are built once, when the context is added to its parent.
#include "editor/patterngroups.h"
#include "editor/regexcache.h"
#include "editor/textsegment.h"
#include "platform/color.h"

#include <QDomElement>
#include <QStringList>
#include <memory>
#include <vector>

class Utf16Map;
class HighlightContext;
using HighlightContextPtr = std::shared_ptr<HighlightContext>;

class HighlightContext
{
public:
    static const QString kWhitespaceName;
    static const QString kWhitespacePattern;

    HighlightContext(bool caseSensitive, bool withWhitespace);

    QString Name;
    Color HighlightColor;
    QString StartRegEx;
    QString EndRegEx;
    QString EntryRegEx;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    Color BackgroundColor() const { return mBackground; }
    // Also colours the context's own whitespace context.
    void setBackgroundColor(Color color);
    bool HasBackgroundColor() const { return mHasBackground; }
    bool caseSensitive() const { return mCaseSensitive; }

    void addKeyword(const QString &keyword);
    void addRegEx(const QString &pattern);
    void addSubContext(const HighlightContextPtr &context);
    // The pattern by which the parent recognises this context.
    QString contextRegEx() const;
    const QString &searchPattern() const { return mGroups.pattern(); }
    int subExpressionCount() const { return mGroups.groupCount(); }
    const std::vector<int> &subExpressionIndex() const { return mGroups.enclosingGroups(); }
    const std::vector<HighlightContextPtr> &subContexts() const { return mSubContexts; }
    std::vector<HighlightContextPtr> Contexts() const;
    const QStringList &keywords() const { return mKeywords; }
    const QStringList &regExes() const { return mRegexes; }
    void ListKeywords(QStringList &list) const;
    bool isWhitespace() const;
    bool isBlock() const;

    // Appends the segments of the context's text, which starts at matchStart
    // in text (text itself begins at base in the line); position is where the
    // caller searches on afterwards. True when the block stays open.
    bool highlight(QStringView text, int base, const Utf16Map &map, int matchStart, int matchLength, int &position,
                   bool callerCaseSensitive, std::vector<TextSegment> &segments) const;

    void appendToXMLNode(QDomElement parent, int level) const;
    // False with the reason in error when an element lacks its text or the
    // nesting passes the limit.
    bool loadFromXmlNode(const QDomElement &node, int depth, QString &error);
    // The first pattern of this context or its nested ones that does not compile.
    QString invalidPattern(bool callerCaseSensitive) const;

private:
    void segmentFor(QStringView text, int base, const Utf16Map &map, int start, int end,
                    std::vector<TextSegment> &segments) const;
    QString subContextRegEx() const;

    bool mCaseSensitive;
    Color mBackground;
    bool mHasBackground = false;
    std::vector<HighlightContextPtr> mSubContexts;
    QStringList mKeywords;
    QStringList mRegexes;
    PatternGroups mGroups;
    mutable QString mContextRegEx;
    mutable QString mSubContextRegEx;
    CompiledPattern mScanner;
    CompiledPattern mEnd;
    bool mOnlyWhitespaceInside = false;
};
