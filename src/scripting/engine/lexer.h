#pragma once
// Turns script text into tokens with line and column. Lines end at CR, LF or
// CR LF; a line ending in "_" continues on the next. An unclosed string is
// reported (error 68) and still yields its token so parsing goes on.
#include "scripting/engine/diagnostics.h"
#include "scripting/engine/token.h"

#include <QString>
#include <vector>

namespace rbs {

class Lexer
{
public:
    Lexer(const QString &source, Diagnostics &diagnostics);
    std::vector<Token> tokenize();

private:
    bool atEnd() const { return mPos >= mSource.size(); }
    QChar peek(int ahead = 0) const;
    bool isLineEnd(QChar c) const { return c == u'\n' || c == u'\r'; }
    void skipLineEnd();
    void skipToLineEnd();
    bool restOfLineIsBlank() const;
    void newline();
    Token make(Tok kind, int startColumn);

    void scanWord();
    void scanNumber();
    void scanAmpersand();
    void scanString();
    void scanOperator();

    QString mSource;
    Diagnostics &mDiagnostics;
    std::vector<Token> mTokens;
    int mPos = 0;
    int mLine = 0;
    int mLineStart = 0;
};

} // namespace rbs
