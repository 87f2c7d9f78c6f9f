#pragma once
// The syntax definition of one language: its top-level contexts matched by
// one combined pattern, the colour of unclaimed text, letter-case matching,
// the block-start and block-end markers and the document-symbol patterns.
// One definition may serve several editor fields.
#include "editor/highlightcontext.h"
#include "editor/symbolsdefinition.h"
#include "platform/dictionary.h"

#include <utility>

class HighlightDefinition
{
public:
    HighlightDefinition();

    QString Name;
    Color DefaultColor;
    bool CaseSensitive() const { return mCaseSensitive; }
    void setCaseSensitive(bool value) { mCaseSensitive = value; }

    void addContext(const HighlightContextPtr &context);
    void addSymbol(const SymbolsDefinitionPtr &symbol);
    // Adds a marker; an expression already in the table has its value replaced.
    void addBlockStartMarker(const QString &pattern, double indent);
    void addBlockEndMarker(const QString &pattern);

    // Appends the segments of text and returns the context still open at its
    // end, or null. continued is the context the previous line left open.
    HighlightContextPtr highlight(const QString &text, std::vector<TextSegment> &segments,
                                  const HighlightContextPtr &continued) const;
    // The same for a piece of a long line: no token starting at or after
    // stopAfter (UTF-16 units) is taken; resume receives the code-point
    // position where the text was left, or -1 when a token ran into the
    // end of the text and may have been cut there.
    HighlightContextPtr highlight(const QString &text, std::vector<TextSegment> &segments,
                                  const HighlightContextPtr &continued, int stopAfter, int &resume) const;
    int isBlockStart(const QString &text) const;
    bool isBlockEnd(const QString &text) const;
    bool SupportsCodeBlocks() const { return !mStartMarkers.empty() && !mEndMarkers.empty(); }
    // Symbols of a line keyed by name (DocumentSymbol values); null for none.
    DictionaryPtr ScanSymbols(const QString &text) const;
    std::vector<HighlightContextPtr> Contexts() const;
    QStringList Keywords() const;

    // Reads a definition document; on any failure returns false, keeps the
    // definition as it was and says why in errorString().
    bool loadFromXml(const QString &text);
    bool loadFromFile(const QString &path);
    QString toXml() const;
    bool saveAsXml(const QString &path) const;
    QString errorString() const { return mError; }

private:
    bool read(const QString &text, QString &error);
    QString invalidPattern() const;

    bool mCaseSensitive = false;
    std::vector<HighlightContextPtr> mContexts;
    PatternGroups mGroups;
    CompiledPattern mScanner;
    std::vector<std::pair<QString, double>> mStartMarkers;
    std::vector<QString> mEndMarkers;
    CompiledPattern mStartMarker;
    CompiledPattern mEndMarker;
    std::vector<SymbolsDefinitionPtr> mSymbols;
    PatternGroups mSymbolGroups;
    CompiledPattern mSymbolScanner;
    QString mError;
};

using HighlightDefinitionPtr = std::shared_ptr<HighlightDefinition>;
