#pragma once
// Tokens of the script language. Keywords are tokens of their own so that the
// parser can match them directly; identifiers keep their spelling.
#include <QString>

namespace rbs {

enum class Tok {
    Eof, Newline, Identifier, IntLiteral, RealLiteral, StringLiteral, ColorLiteral,
    // punctuation and operators
    LParen, RParen, Comma, Dot, Plus, Minus, Star, Slash, Backslash, Caret,
    Eq, Ne, Lt, Gt, Le, Ge, Colon, Unknown,
    // keywords (ORDER: keywordTable in lexer.cpp)
    And, As, Assigns, ByRef, ByVal, Case, Catch, Class, Const, Continue, Dim, Do, DownTo,
    Each, Else, ElseIf, End, Exit, False, Finally, For, Function, If, In, Inherits, Is,
    IsA, Loop, Me, Mod, New, Next, Nil, Not, Optional, Or, ParamArray, Print, Private,
    Protected, Public, Raise, Redim, Return, Select, Self, Step, Sub, Super, Then, To,
    True, Try, Until, Wend, While, Xor,
    // words of the full language that scripts may not use
    Forbidden,
};

struct Token {
    Tok kind = Tok::Eof;
    QString text;   // identifier spelling, literal text (string without quotes)
    int line = 0;   // from 0
    int column = 0; // from 0
    qint64 intValue = 0;
    double realValue = 0;
};

// The keyword for an identifier's spelling (any letter case), or Tok::Identifier.
Tok keywordKind(const QString &word);
// A readable name for messages ("End If", "identifier").
QString tokenName(Tok kind);

} // namespace rbs
