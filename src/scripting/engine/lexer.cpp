/*
 * Turns source text into a flat list of tokens for the compiler. The main loop looks at one or two
 * characters, hands over to the scanner for that kind of token, and each scanner moves the shared
 * position past what it read and appends its token. Line number and line start are kept alongside
 * the position, so tokens must be stamped before a line end is skipped. Comments and continued
 * line ends leave no token, while other line ends become Newline tokens. Only an unclosed text is
 * reported here; characters that fit nothing become Unknown tokens.
 */
#include "scripting/engine/lexer.h"

#include <QHash>

namespace rbs {

namespace {

// Words must be in lower case, because the lookup lowers the source word before it searches.
struct KeywordEntry {
    const char *word;
    Tok kind;
};

// ORDER: Tok keywords in token.h
const KeywordEntry keywordTable[] = {
    {"and", Tok::And}, {"as", Tok::As}, {"assigns", Tok::Assigns}, {"byref", Tok::ByRef},
    {"byval", Tok::ByVal}, {"case", Tok::Case}, {"catch", Tok::Catch}, {"class", Tok::Class},
    {"const", Tok::Const}, {"continue", Tok::Continue}, {"dim", Tok::Dim}, {"do", Tok::Do},
    {"downto", Tok::DownTo}, {"each", Tok::Each}, {"else", Tok::Else}, {"elseif", Tok::ElseIf},
    {"end", Tok::End}, {"exit", Tok::Exit}, {"false", Tok::False}, {"finally", Tok::Finally},
    {"for", Tok::For}, {"function", Tok::Function}, {"if", Tok::If}, {"in", Tok::In},
    {"inherits", Tok::Inherits}, {"is", Tok::Is}, {"isa", Tok::IsA}, {"loop", Tok::Loop},
    {"me", Tok::Me}, {"mod", Tok::Mod}, {"new", Tok::New}, {"next", Tok::Next},
    {"nil", Tok::Nil}, {"not", Tok::Not}, {"optional", Tok::Optional}, {"or", Tok::Or},
    {"paramarray", Tok::ParamArray}, {"print", Tok::Print}, {"private", Tok::Private},
    {"protected", Tok::Protected}, {"public", Tok::Public}, {"raise", Tok::Raise},
    {"redim", Tok::Redim}, {"return", Tok::Return}, {"select", Tok::Select}, {"self", Tok::Self},
    {"step", Tok::Step}, {"sub", Tok::Sub}, {"super", Tok::Super}, {"then", Tok::Then},
    {"to", Tok::To}, {"true", Tok::True}, {"try", Tok::Try}, {"until", Tok::Until},
    {"wend", Tok::Wend}, {"while", Tok::While}, {"xor", Tok::Xor},
    // the full language's words that this dialect leaves out
    {"interface", Tok::Forbidden}, {"event", Tok::Forbidden}, {"module", Tok::Forbidden},
    {"structure", Tok::Forbidden}, {"enum", Tok::Forbidden}, {"delegate", Tok::Forbidden},
    {"declare", Tok::Forbidden}, {"shared", Tok::Forbidden}, {"static", Tok::Forbidden},
    {"ptr", Tok::Forbidden}, {"implements", Tok::Forbidden}, {"handles", Tok::Forbidden},
    {"extends", Tok::Forbidden}, {"property", Tok::Forbidden}, {"goto", Tok::Forbidden},
};

const QHash<QString, Tok> &keywordMap()
{
    // Built once; read-only afterwards, so sharing it across engines is safe.
    static const QHash<QString, Tok> map = [] {
        QHash<QString, Tok> m;
        for (const auto &e : keywordTable)
            m.insert(QString::fromLatin1(e.word), e.kind);
        return m;
    }();
    return map;
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
// Takes ASCII digits only, unlike isLetterOrNumber, so other Unicode digits can continue a name
// but never start a number.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Returns 99 for a character that is no hex digit, which is above every radix, so the caller's
// single "less than radix" test also ends the literal.
int digitValue(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return 99;
}

} // namespace

Tok keywordKind(const QString &word)
{
    return keywordMap().value(word.toLower(), Tok::Identifier);
}

// Text for messages about a token kind. Keywords are found by a search through the table and shown
// with a capital first letter, as in "Elseif".
QString tokenName(Tok kind)
{
    switch (kind) {
    case Tok::Eof: return QStringLiteral("end of script");
    case Tok::Newline: return QStringLiteral("end of line");
    case Tok::Identifier: return QStringLiteral("name");
    case Tok::RParen: return QStringLiteral("\")\"");
    case Tok::LParen: return QStringLiteral("\"(\"");
    case Tok::Eq: return QStringLiteral("\"=\"");
    default: break;
    }
    for (const auto &e : keywordTable) {
        if (e.kind == kind) {
            QString w = QString::fromLatin1(e.word);
            w[0] = w[0].toUpper();
            return w;
        }
    }
    return QStringLiteral("symbol");
}

Lexer::Lexer(const QString &source, Diagnostics &diagnostics)
    : mSource(source), mDiagnostics(diagnostics)
{
}

// Past the end it returns a null character, which is no digit, letter or quote, so scanners can
// look ahead without checking the length.
QChar Lexer::peek(int ahead) const
{
    const int i = mPos + ahead;
    return i < mSource.size() ? mSource.at(i) : QChar();
}

// Stamps the current line, so it must be called before skipLineEnd moves on.
Token Lexer::make(Tok kind, int startColumn)
{
    Token t;
    t.kind = kind;
    t.line = mLine;
    t.column = startColumn;
    return t;
}

// Takes a carriage return plus line feed as one line end, so the line number rises by one. Columns
// are counted from mLineStart, which has to move together with mLine.
void Lexer::skipLineEnd()
{
    if (peek() == u'\r' && peek(1) == u'\n')
        mPos += 2;
    else
        ++mPos;
    ++mLine;
    mLineStart = mPos;
}

// Stops in front of the line end, so a comment still leaves the Newline token that closes its
// statement.
void Lexer::skipToLineEnd()
{
    while (!atEnd() && !isLineEnd(peek()))
        ++mPos;
}

void Lexer::newline()
{
    mTokens.push_back(make(Tok::Newline, mPos - mLineStart));
    skipLineEnd();
}

// Looks ahead without moving. A comment counts as blank, so a continuation underscore may be
// followed by one.
bool Lexer::restOfLineIsBlank() const
{
    for (int i = mPos; i < mSource.size(); ++i) {
        const QChar c = mSource.at(i);
        if (isLineEnd(c))
            return true;
        if (c == u'\'' || (c == u'/' && i + 1 < mSource.size() && mSource.at(i + 1) == u'/'))
            return true;
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

// The order of the tests matters: two slashes must be seen as a comment before scanOperator takes
// the first as a division, and a point followed by a digit starts a number before it can become a
// Dot. Every branch moves at least one character on, so the loop ends.
std::vector<Token> Lexer::tokenize()
{
    while (!atEnd()) {
        const QChar c = peek();
        if (c == u' ' || c == u'\t' || c == QChar(0xA0)) {
            ++mPos;
        } else if (isLineEnd(c)) {
            newline();
        } else if (c == u'\'' || (c == u'/' && peek(1) == u'/')) {
            skipToLineEnd();
        } else if (isWordStart(c)) {
            scanWord();
        } else if (isDigit(c) || (c == u'.' && isDigit(peek(1)))) {
            scanNumber();
        } else if (c == u'&') {
            scanAmpersand();
        } else if (c == u'"') {
            scanString();
        } else {
            scanOperator();
        }
    }
    // The last statement gets its Newline even when the source has no final line end, and Eof
    // closes the list.
    mTokens.push_back(make(Tok::Newline, mPos - mLineStart));
    mTokens.push_back(make(Tok::Eof, mPos - mLineStart));
    // The list is moved out, so a Lexer serves for one run.
    return std::move(mTokens);
}

void Lexer::scanWord()
{
    const int start = mPos;
    while (!atEnd() && isWordChar(peek()))
        ++mPos;
    const QString word = mSource.mid(start, mPos - start);
    // Only a lone underscore with nothing but blanks or a comment after it continues the line;
    // elsewhere it is an ordinary name.
    if (word == u"_" && restOfLineIsBlank()) {
        // Line continuation: the statement goes on on the next line.
        skipToLineEnd();
        // An underscore on the last line has no line end to skip.
        if (!atEnd())
            skipLineEnd();
        return;
    }
    const Tok kind = keywordKind(word);
    // "rem" is missing from the keyword table because it starts a comment and yields no token. The
    // test is on the whole word, so "remark" stays a name.
    if (kind == Tok::Identifier && word.compare(u"rem", Qt::CaseInsensitive) == 0) {
        skipToLineEnd();
        return;
    }
    Token t = make(kind, start - mLineStart);
    // The text keeps the spelling of the source, for keywords too.
    t.text = word;
    mTokens.push_back(t);
}

void Lexer::scanNumber()
{
    const int start = mPos;
    bool real = false;
    // Reads no digits when the number starts with its point, as in .5.
    while (isDigit(peek()))
        ++mPos;
    // The point belongs to the number only if a digit follows; "5.x" gives the integer 5, a Dot
    // and a name.
    if (peek() == u'.' && isDigit(peek(1))) {
        real = true;
        ++mPos;
        while (isDigit(peek()))
            ++mPos;
    }
    // An e counts as an exponent only with a digit behind it or behind its sign. "2e" therefore
    // ends the number at 2 and leaves e to be read as a word.
    if ((peek() == u'e' || peek() == u'E')
        && (isDigit(peek(1)) || ((peek(1) == u'-' || peek(1) == u'+') && isDigit(peek(2))))) {
        real = true;
        // Skips the e and the character after it, be it a sign or the first digit; the loop takes
        // the remaining digits.
        mPos += 2;
        while (isDigit(peek()))
            ++mPos;
    }
    const QString text = mSource.mid(start, mPos - start);
    Token t = make(Tok::IntLiteral, start - mLineStart);
    t.text = text;
    bool ok = false;
    if (!real) {
        t.intValue = text.toLongLong(&ok);
        if (!ok)
            real = true; // too large for Int64: read it as a Double
    }
    if (real) {
        t.kind = Tok::RealLiteral;
        t.realValue = text.toDouble();
    }
    mTokens.push_back(t);
}

void Lexer::scanAmpersand()
{
    const int start = mPos;
    const QChar kind = peek(1).toLower();
    // The letter after the ampersand picks the base; a colour, with c, is written in hex as well.
    // Any other letter gives 0, and the ampersand alone becomes an Unknown token.
    const int radix = kind == u'h' ? 16 : kind == u'b' ? 2 : kind == u'o' ? 8 : kind == u'c' ? 16 : 0;
    if (radix == 0) {
        ++mPos;
        mTokens.push_back(make(Tok::Unknown, start - mLineStart));
        return;
    }
    mPos += 2;
    quint64 value = 0;
    int digits = 0;
    while (!atEnd() && digitValue(peek()) < radix) {
        if (digits < 16)
            value = value * quint64(radix) + quint64(digitValue(peek()));
        ++digits;
        ++mPos;
    }
    Token t = make(kind == u'c' ? Tok::ColorLiteral : Tok::IntLiteral, start - mLineStart);
    t.text = mSource.mid(start, mPos - start);
    // A prefix without digits, such as "&h" before a space, is no literal, so the kind chosen
    // above is replaced.
    if (digits == 0) {
        t.kind = Tok::Unknown;
    } else if (kind == u'c') {
        // A colour keeps its low 24 bits: &c11223344 becomes &h223344.
        t.intValue = qint64(value & 0xFFFFFF);
    } else if (value <= 0xFFFFFFFFull) {
        // Up to 32 bits the literal is an Integer bit pattern: &hFFFFFFFF is -1.
        t.intValue = qint32(quint32(value));
    } else {
        // Above 32 bits the same holds for 64: &hFFFFFFFFFFFFFFFF is -1.
        t.intValue = qint64(value);
    }
    mTokens.push_back(t);
}

// A text ends at its closing quote or at the line end, which is left in place for the Newline
// token. An unclosed text is reported and still yields a token with what was read.
void Lexer::scanString()
{
    const int start = mPos;
    ++mPos;
    QString text;
    bool closed = false;
    while (!atEnd() && !isLineEnd(peek())) {
        const QChar c = peek();
        ++mPos;
        if (c == u'"') {
            // Two quotes in a row stand for one inside the text: "a""b" is read as a"b, and four
            // quotes in a row are a text of one quote.
            if (peek() == u'"') {
                text += u'"';
                ++mPos;
                continue;
            }
            closed = true;
            break;
        }
        text += c;
    }
    if (!closed)
        mDiagnostics.report(mLine, ErrEndQuote, QStringLiteral("The closing quote of this text is missing."));
    Token t = make(Tok::StringLiteral, start - mLineStart);
    t.text = text;
    mTokens.push_back(t);
}

// Reads one operator, or two characters for <>, <= and >=. A character that matches nothing
// becomes an Unknown token that carries it as text and is consumed too, so tokenize can go on
// behind it.
void Lexer::scanOperator()
{
    const int start = mPos - mLineStart;
    const QChar c = peek();
    const QChar n = peek(1);
    Tok kind = Tok::Unknown;
    int length = 1;
    switch (c.unicode()) {
    case '(': kind = Tok::LParen; break;
    case ')': kind = Tok::RParen; break;
    case ',': kind = Tok::Comma; break;
    case '.': kind = Tok::Dot; break;
    case '+': kind = Tok::Plus; break;
    case '-': kind = Tok::Minus; break;
    case '*': kind = Tok::Star; break;
    case '/': kind = Tok::Slash; break;
    case '\\': kind = Tok::Backslash; break;
    case '^': kind = Tok::Caret; break;
    case '=': kind = Tok::Eq; break;
    case ':': kind = Tok::Colon; break;
    case '<':
        kind = n == u'>' ? Tok::Ne : n == u'=' ? Tok::Le : Tok::Lt;
        // The length follows from the kind: the single-character form takes one character and
        // leaves the next for its own token.
        length = kind == Tok::Lt ? 1 : 2;
        break;
    case '>':
        kind = n == u'=' ? Tok::Ge : Tok::Gt;
        length = kind == Tok::Gt ? 1 : 2;
        break;
    default: break;
    }
    Token t = make(kind, start);
    t.text = mSource.mid(mPos, length);
    mPos += length;
    mTokens.push_back(t);
}

} // namespace rbs
