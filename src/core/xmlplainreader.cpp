#include "core/xmlplainreader.h"

#include "core/lastingtexts.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstring>

namespace XmlPlain {

namespace {

// Which bytes may start and continue a name the quick reader takes, and
// which stand for themselves in a text.
struct NameBytes {
    bool start[256] = {};
    bool part[256] = {};
    // Printable ASCII that stands for itself in a text or attribute value.
    bool plainText[256] = {};
    // What appendText passes over in a text: plain text, tabs, line ends
    // and the bytes of UTF-8 sequences (which writeUtf8 checks).
    bool textRun[256] = {};
    constexpr NameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            start[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            part[c] = start[c] || (c >= '0' && c <= '9') || c == '.' || c == '-';
            plainText[c] = c >= 0x20 && c < 0x7f && c != '&' && c != '<' && c != '>';
            textRun[c] = plainText[c] || c == '\t' || c == '\n' || c >= 0x80;
        }
    }
};
constexpr NameBytes kNameBytes;

bool isNameStart(char c) { return kNameBytes.start[quint8(c)]; }

bool isNameChar(char c) { return kNameBytes.part[quint8(c)]; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether eight bytes are all plain text (kNameBytes.plainText), eight at a
// time; blank stays true while every byte is a blank.
bool plainWord(quint64 word, bool &blank)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    // Whether any byte of v is zero (exact for the word as a whole).
    const auto zeroByte = [](quint64 v) { return (v - ones) & ~v & highs; };
    const quint64 refused = (word & highs)                 // beyond ASCII
                            | ((word - ones * 0x20) & ~word & highs) // control characters
                            | zeroByte(word ^ (ones * 0x7f)) | zeroByte(word ^ (ones * '&'))
                            | zeroByte(word ^ (ones * '<')) | zeroByte(word ^ (ones * '>'));
    blank = blank && word == ones * ' ';
    return refused == 0;
}

// Whether the bytes are all plain text; blank stays true while they are
// all blanks.
inline bool plainBytes(const char *from, const char *to, bool &blank)
{
    const char *at = from;
    for (; to - at >= 8; at += 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        if (!plainWord(word, blank))
            return false;
    }
    bool spaces = true;
    for (; at < to; ++at) {
        if (!kNameBytes.plainText[quint8(*at)])
            return false;
        spaces &= *at == ' ';
    }
    blank = blank && spaces;
    return true;
}

// The first c in [from, to), or null. The texts and values between marks are
// mostly short: eight bytes at a time in place, and the library's search,
// whose set-up costs more than such a text, only for what runs on.
const char *findByte(const char *from, const char *to, char c)
{
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    const quint64 pattern = ones * quint8(c);
    const char *at = from;
    for (int words = 0; words < 4 && to - at >= 8; ++words, at += 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        const quint64 x = word ^ pattern;
        // The lowest byte flagged is the first c; flags above it may be wrong.
        static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
        if (const quint64 found = (x - ones) & ~x & highs)
            return at + std::countr_zero(found) / 8;
    }
    return static_cast<const char *>(std::memchr(at, c, size_t(to - at)));
}

// What a check hands out for a text that is not all white space: it needs
// no more of a text than that.
const QString &standIn()
{
    static const QString text = QStringLiteral("x");
    return text;
}

// Where a piece of a long text that begins at from may end: after a blank
// or a line feed near piece bytes on, which no character, reference,
// entity, line end or "]]>" runs across; to when there is none.
const char *pieceEnd(const char *from, const char *to, qsizetype piece)
{
    if (to - from <= piece)
        return to;
    const auto cut = [](char c) { return c == ' ' || c == '\n'; };
    for (const char *at = from + piece; at > from; --at)
        if (cut(at[-1]))
            return at;
    const char *const after = std::find_if(from + piece, to, cut);
    return after == to ? to : after + 1;
}

bool reservedName(QByteArrayView name)
{
    return name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
}

template <typename Word>
Word load(const char *at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first byte from at on that appendText has to look at itself: a byte
// that is not textRun (or, in an attribute value, not plainText). Plain
// words go eight bytes at a time and the few other bytes one by one, so that
// a text of many megabytes in short lines is passed in one quick sweep;
// ascii turns false at the first byte beyond ASCII.
const char *textRunEnd(const char *at, const char *to, bool attribute, bool &ascii)
{
    const bool *const run = attribute ? kNameBytes.plainText : kNameBytes.textRun;
    for (;;) {
        bool blank = true;
        while (to - at >= 8 && plainWord(load<quint64>(at), blank))
            at += 8;
        for (const char *const wordEnd = std::min(to, at + 8); at < wordEnd; ++at) {
            if (!run[quint8(*at)])
                return at;
            ascii = ascii && quint8(*at) < 0x80;
        }
        if (at == to)
            return at;
    }
}

// Whether size bytes at a and b are the same, in a few wide comparisons: the
// last word overlaps the one before it rather than going byte by byte.
bool sameBytes(const char *a, const char *b, qsizetype size)
{
    if (size >= 8) {
        for (qsizetype i = 0; i + 8 < size; i += 8) {
            if (load<quint64>(a + i) != load<quint64>(b + i))
                return false;
        }
        return load<quint64>(a + size - 8) == load<quint64>(b + size - 8);
    }
    if (size >= 4)
        return load<quint32>(a) == load<quint32>(b) && load<quint32>(a + size - 4) == load<quint32>(b + size - 4);
    // One to three bytes: the first, middle and last are all of them.
    return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
}

// Writes the character of the reference "&#...;" that starts at at, moving
// out past it, and gives its ';', or null when it is no reference XML
// accepts (its digits, or a character XML does not allow): QXmlStreamReader
// then judges it.
const char *characterReference(QChar *&out, const char *at, const char *to)
{
    const char *c = at + 2; // "&#"
    const bool hex = c < to && *c == 'x';
    if (hex)
        ++c;
    const char *const digits = c;
    char32_t code = 0;
    for (; c < to && *c != ';'; ++c) {
        int digit;
        if (*c >= '0' && *c <= '9')
            digit = *c - '0';
        else if (hex && (*c | 0x20) >= 'a' && (*c | 0x20) <= 'f')
            digit = (*c | 0x20) - 'a' + 10;
        else
            return nullptr;
        code = code * (hex ? 16 : 10) + char32_t(digit);
        if (code > 0x10FFFF)
            return nullptr;
    }
    if (c == digits || c == to)
        return nullptr;
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
                         || (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
    if (!allowed)
        return nullptr;
    if (code >= 0x10000) {
        *out++ = QChar(QChar::highSurrogate(code));
        *out++ = QChar(QChar::lowSurrogate(code));
    } else {
        *out++ = QChar(char16_t(code));
    }
    return c;
}

// Runs write at the end of out in room for bytes + 1 characters (a byte of
// the document gives at most one, and the decoder asks one more), and keeps
// what it wrote: the many short runs of a long text between its references
// cost no call of QString each.
template <typename Write>
bool appendWritten(QString &out, qsizetype bytes, Write write)
{
    const qsizetype start = out.size();
    out.resize(start + bytes + 1);
    QChar *at = out.data() + start;
    const bool written = write(at);
    out.truncate(at - out.constData());
    return written;
}

// Writes the characters of the UTF-8 bytes [from, to) at out, moving out
// past them; false when they are no proper XML characters. ascii: the caller
// saw no byte beyond ASCII there. Room for (to - from) + 1 characters.
bool writeUtf8(QChar *&out, const char *from, const char *to, bool ascii)
{
    const QByteArrayView bytes(from, to - from);
    if (ascii) {
        out = QStringDecoder(QStringDecoder::Latin1).appendToBuffer(out, bytes);
        return true;
    }
    // A zero-width no-break space that begins the run is a character of the
    // text, as QXmlStreamReader reads it, not a byte-order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QChar *const start = out;
    out = decoder.appendToBuffer(out, bytes);
    if (decoder.hasError())
        return false;
    // Not characters of XML: the two non-characters of the basic plane.
    const QStringView decoded(start, out);
    return !decoded.contains(QChar(0xFFFE)) && !decoded.contains(QChar(0xFFFF));
}

} // namespace

PlainXmlReader::PlainXmlReader(QByteArrayView utf8, Options options)
    : mPos(utf8.data()), mEnd(utf8.data() + utf8.size()), mOptions(options)
{
}

PlainXmlReader::PlainXmlReader(InParts) : mPos(nullptr), mEnd(nullptr), mInParts(true), mFinal(false) {}

void PlainXmlReader::addData(QByteArrayView bytes)
{
    if (!mInParts || mFinal)
        return;
    // What was read goes; the rest, mostly a token begun, moves to the front.
    rebase();
    const qsizetype read = mPos ? mPos - mBytes.constData() : 0;
    const qsizetype rest = mEnd - mPos;
    if (read > 0)
        mBytes.remove(0, read);
    mBytes.append(bytes);
    mPos = mBytes.constData();
    mEnd = mPos + rest + bytes.size();
}

void PlainXmlReader::endData()
{
    mFinal = true;
    mWaiting = false;
    mHolding = false;
}

void PlainXmlReader::rebase()
{
    // Nothing keeps a view into the bytes but the names of the open elements.
    (void)nameText(); // an end tag's name, made before its bytes go
    mEndName = QByteArrayView();
    mLastName = QByteArrayView();
    for (auto &[name, value] : mAttributeBytes)
        name = value = QByteArrayView();
    qsizetype size = 0;
    for (const QByteArrayView &name : mOpen)
        size += name.size();
    QByteArray names;
    names.reserve(size);
    for (QByteArrayView &name : mOpen) {
        const qsizetype at = names.size();
        names.append(name);
        name = QByteArrayView(names.constData() + at, name.size()); // the room reserved never moves
    }
    mOpenNames = std::move(names);
}

QXmlStreamReader::TokenType PlainXmlReader::wait()
{
    mWaiting = true;
    return QXmlStreamReader::Invalid;
}

bool PlainXmlReader::tokenInHand()
{
    // Looked through from where the last look stopped: a part at a time,
    // however small the parts.
    const char *const from = mPos;
    const char *at = from + mHeld.scanned;
    bool inHand = false;
    if (*from != '<') {
        // A text: to its '<', or to its last blank or line feed once there
        // is enough of it for a piece.
        inHand = findByte(at, mEnd, '<') != nullptr;
        for (const char *c = mEnd; !inHand && c > at; --c) {
            if (c[-1] == ' ' || c[-1] == '\n') {
                mHeld.lastBreak = c - from;
                break;
            }
        }
        mTextCut = inHand ? 0 : mHeld.lastBreak;
        inHand = inHand || (mEnd - from >= kTextPiece && mTextCut > 0);
        at = mEnd;
    } else if (mEnd - from < 4) {
        // Too short to tell: "<!-" may begin a comment.
    } else if (startsWith(from, mEnd, "<!--")) {
        // Up to its first "--" and the byte after, which may have come in
        // the part before.
        const char *const search = std::max(from + 4, at - 2);
        const qsizetype dashes = QByteArrayView(search, mEnd - search).indexOf(QByteArrayView("--"));
        inHand = dashes >= 0 && search + dashes + 2 < mEnd;
        at = mEnd;
    } else {
        // A tag: to its '>', past quoted attribute values.
        for (at = std::max(at, from + 1); at < mEnd && !inHand; ++at) {
            if (mHeld.quote) {
                if (*at == mHeld.quote)
                    mHeld.quote = 0;
            } else if (*at == '"' || *at == '\'') {
                mHeld.quote = *at;
            } else {
                inHand = *at == '>';
            }
        }
    }
    mHeld.scanned = at - from;
    if (inHand)
        mHeld = Held();
    return inHand;
}

const QString *PlainXmlReader::SharedTexts::find(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    const char *data = bytes.data();
    quint32 hash = quint32(size);
    if (size > 0)
        hash = ((hash * 31 + quint8(data[0])) * 31 + quint8(data[size - 1])) * 31 + quint8(data[size / 2]);
    Entry &entry = mEntries[(hash ^ (hash >> 7)) % kCount];
    if (entry.size == size && sameBytes(entry.bytes, data, size)) {
        if (!entry.made) {
            entry.made = true;
            std::optional<QString> lasting = LastingTexts::get(bytes);
            entry.text = lasting ? *std::move(lasting) : QString(QLatin1StringView(data, size));
        }
        return &entry.text;
    }
    std::memcpy(entry.bytes, data, size_t(size));
    entry.size = size;
    entry.made = false;
    entry.text = QString();
    return nullptr;
}

PlainXmlReader::Shared &PlainXmlReader::shared()
{
    thread_local Shared texts;
    return texts;
}

const QString &PlainXmlReader::nameText(QByteArrayView name)
{
    if (name.size() <= SharedTexts::kLongest)
        if (const QString *kept = mShared.names.find(name))
            return *kept;
    mMadeName = QLatin1StringView(name.data(), name.size());
    return mMadeName;
}

bool PlainXmlReader::sharedText(SharedTexts &texts, QString &out, const char *from, const char *to) const
{
    if (to - from > SharedTexts::kLongest)
        return false;
    bool blank = true;
    if (!mOptions.scanned && !plainBytes(from, to, blank))
        return false;
    if (mOptions.checkOnly && !blank) {
        out = standIn();
        return true;
    }
    const QByteArrayView bytes(from, to - from);
    if (const QString *kept = texts.find(bytes))
        out = *kept;
    else
        out = QLatin1StringView(bytes); // into out's own buffer when it has one
    return true;
}

bool PlainXmlReader::checkAttributeValue(const char *from, const char *to)
{
    bool blank = true;
    if (plainBytes(from, to, blank))
        return true;
    QString value; // read only to be checked
    return appendText(value, from, to, true);
}

QXmlStreamReader::TokenType PlainXmlReader::fail()
{
    // In parts, markup that may run past the bytes in hand is read again
    // once all of it is: only then is a fault in it one of the document.
    if (!mFinal && mMarkupStart) {
        mPos = std::exchange(mMarkupStart, nullptr);
        mHeld = Held();
        if (!tokenInHand())
            return holdOn();
    }
    mFailed = true;
    return QXmlStreamReader::Invalid;
}

QXmlStreamReader::TokenType PlainXmlReader::holdOn()
{
    mHolding = mEnd - mPos <= kLongestWaitingToken;
    if (!mHolding) {
        mFailed = true;
        return QXmlStreamReader::Invalid;
    }
    return wait();
}

QXmlStreamReader::TokenType PlainXmlReader::readNext()
{
    mWaiting = false;
    mMarkupStart = nullptr;
    if (mHolding && !mFinal) {
        if (!tokenInHand())
            return holdOn();
        mHolding = false;
    }
    return readToken();
}

QXmlStreamReader::TokenType PlainXmlReader::readToken()
{
    if (atEnd())
        return QXmlStreamReader::Invalid;
    if (!mStarted) {
        // The longest declaration taken, or the whole document.
        if (!mFinal && mEnd - mPos < 40)
            return wait();
        mStarted = true;
        return readDeclaration() ? QXmlStreamReader::StartDocument : fail();
    }
    if (mPendingEnd) {
        mPendingEnd = false;
        mOpen.pop_back();
        return QXmlStreamReader::EndElement;
    }
    if (mPos == mEnd) {
        if (!mFinal)
            return wait();
        if (!mRootSeen || !mOpen.empty())
            return fail();
        mAtEnd = true;
        return QXmlStreamReader::EndDocument;
    }
    if (*mPos != '<')
        return readText();
    mMarkupStart = mPos;
    if (startsWith(mPos, mEnd, "</"))
        return readEndTag();
    if (startsWith(mPos, mEnd, "<!--"))
        return readComment();
    if (mOptions.passOutsideDoctype && !mRootSeen && !mDoctypeSeen && startsWith(mPos, mEnd, "<!DOCTYPE"))
        return readDoctype();
    return readStartTag();
}

bool PlainXmlReader::readDeclaration()
{
    for (const char *declaration : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version=\"1.0\"?>"}) {
        if (startsWith(mPos, mEnd, declaration)) {
            mPos += std::strlen(declaration);
            return true;
        }
    }
    // Any other declaration, a byte-order mark or another encoding.
    return !startsWith(mPos, mEnd, "<?") && (mPos == mEnd || quint8(*mPos) < 0x80);
}

void PlainXmlReader::skipSpace()
{
    while (mPos < mEnd && isSpace(*mPos))
        ++mPos;
}

QByteArrayView PlainXmlReader::readName()
{
    const char *start = mPos;
    if (mPos == mEnd || !isNameStart(*mPos))
        return {};
    while (mPos < mEnd && isNameChar(*mPos))
        ++mPos;
    return QByteArrayView(start, mPos - start);
}

QXmlStreamReader::TokenType PlainXmlReader::readStartTag()
{
    ++mPos; // '<'
    const QByteArrayView name = readName();
    if (name.isEmpty() || (mRootSeen && mOpen.empty()))
        return fail();
    mEndName = QByteArrayView();
    // The texts of the tag before are kept where the bytes are the same: a
    // file's elements mostly repeat the name and attributes of the one before.
    if (!sameBytes(name, mLastName)) {
        mLastName = name;
        mLastNameText = nameText(name);
    }
    mName = mLastNameText;
    size_t count = 0;
    std::vector<QByteArrayView> &attributeNames = mAttributeNames;
    attributeNames.clear();
    for (;;) {
        const char *beforeSpace = mPos;
        skipSpace();
        if (mPos == mEnd)
            return fail();
        if (*mPos == '>') {
            ++mPos;
            break;
        }
        if (startsWith(mPos, mEnd, "/>")) {
            mPos += 2;
            mPendingEnd = true;
            break;
        }
        if (mPos == beforeSpace)
            return fail(); // attributes are parted by white space
        const QByteArrayView attributeName = readName();
        // Names beginning "xml" are the namespace declarations and other
        // reserved attributes, left to the full reader.
        if (attributeName.isEmpty() || reservedName(attributeName))
            return fail();
        for (const QByteArrayView &seen : attributeNames)
            if (seen == attributeName)
                return fail();
        attributeNames.push_back(attributeName);
        skipSpace();
        if (mPos == mEnd || *mPos != '=')
            return fail();
        ++mPos;
        skipSpace();
        if (mPos == mEnd || (*mPos != '"' && *mPos != '\''))
            return fail();
        const char quote = *mPos++;
        const char *valueEnd = findByte(mPos, mEnd, quote);
        if (!valueEnd)
            return fail();
        if (mOptions.checkOnly) {
            if (!checkAttributeValue(mPos, valueEnd))
                return fail();
            mPos = valueEnd + 1;
            continue;
        }
        if (mAttributes.size() <= count) {
            mAttributes.emplace_back();
            mAttributeBytes.emplace_back();
        }
        Attribute &attribute = mAttributes[count];
        auto &[lastName, lastValue] = mAttributeBytes[count++];
        if (!sameBytes(attributeName, lastName)) {
            attribute.name = nameText(attributeName);
            lastName = attributeName;
        }
        const QByteArrayView value(mPos, valueEnd - mPos);
        if (lastValue.data() && sameBytes(value, lastValue)) {
            // The same text as the value before.
        } else if (mOptions.scanned && valueEnd - mPos > SharedTexts::kLongest) {
            attribute.text = QString(QLatin1StringView(mPos, valueEnd - mPos));
        } else if (!sharedText(mShared.values, attribute.text, mPos, valueEnd)) {
            attribute.text = QString();
            if (!appendText(attribute.text, mPos, valueEnd, true))
                return fail();
        }
        lastValue = value;
        mPos = valueEnd + 1;
    }
    mAttributes.resize(count);
    mAttributeBytes.resize(count);
    mRootSeen = true;
    mOpen.push_back(name);
    return QXmlStreamReader::StartElement;
}

QXmlStreamReader::TokenType PlainXmlReader::readEndTag()
{
    mPos += 2; // "</"
    // Mostly the open element's name, told by one comparison.
    QByteArrayView name;
    if (!mOpen.empty() && mEnd - mPos > mOpen.back().size()
        && sameBytes(QByteArrayView(mPos, mOpen.back().size()), mOpen.back())
        && !isNameChar(mPos[mOpen.back().size()])) {
        name = mOpen.back();
        mPos += name.size();
    } else {
        name = readName();
    }
    skipSpace();
    if (name.isEmpty() || mOpen.empty() || mOpen.back() != name || mPos == mEnd || *mPos != '>')
        return fail();
    ++mPos;
    mOpen.pop_back();
    mEndName = name;
    return QXmlStreamReader::EndElement;
}

QXmlStreamReader::TokenType PlainXmlReader::readComment()
{
    mPos += 4; // "<!--"
    const QByteArrayView rest(mPos, mEnd - mPos);
    const qsizetype dashes = rest.indexOf(QByteArrayView("--"));
    // "--" may only close the comment, and not after another '-'.
    if (dashes < 0 || dashes + 2 >= rest.size() || rest.at(dashes + 2) != '>')
        return fail();
    const char *end = mPos + dashes;
    mText.truncate(0); // keeps the buffer
    for (const char *at = mPos; at < end; ++at)
        if (quint8(*at) < 0x20 && *at != '\t' && *at != '\n')
            return fail();
    if (!appendWritten(mText, end - mPos, [&](QChar *&at) { return writeUtf8(at, mPos, end, false); }))
        return fail();
    mPos = end + 3;
    return QXmlStreamReader::Comment;
}

QXmlStreamReader::TokenType PlainXmlReader::readDoctype()
{
    mDoctypeSeen = true;
    mPos += 9; // "<!DOCTYPE"
    const char *beforeSpace = mPos;
    skipSpace();
    if (mPos == beforeSpace || readName().isEmpty())
        return fail();
    beforeSpace = mPos;
    skipSpace();
    if (mPos == beforeSpace)
        return fail();
    if (startsWith(mPos, mEnd, "PUBLIC")) {
        mPos += 6;
        beforeSpace = mPos;
        skipSpace();
        if (mPos == beforeSpace || !skipLiteral(true))
            return fail();
    } else if (startsWith(mPos, mEnd, "SYSTEM")) {
        mPos += 6;
    } else {
        return fail();
    }
    beforeSpace = mPos;
    skipSpace();
    if (mPos == beforeSpace || !skipLiteral(false))
        return fail();
    skipSpace();
    if (mPos == mEnd || *mPos != '>')
        return fail(); // an internal subset among others
    ++mPos;
    return QXmlStreamReader::DTD;
}

bool PlainXmlReader::skipLiteral(bool pubid)
{
    if (mPos == mEnd || (*mPos != '"' && *mPos != '\''))
        return false;
    const char quote = *mPos++;
    const char *end = static_cast<const char *>(std::memchr(mPos, quote, size_t(mEnd - mPos)));
    if (!end)
        return false;
    static const QByteArrayView kPubidMarks = "-'()+,./:=?;!*#@$_% ";
    for (const char *at = mPos; at < end; ++at) {
        const char c = *at;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // QXmlStreamReader refuses "<" and "&" in a system literal too.
        if (pubid ? !plain && !kPubidMarks.contains(c) : quint8(c) < 0x20 || quint8(c) >= 0x80 || c == '<' || c == '&')
            return false;
    }
    mPos = end + 1;
    return true;
}

QXmlStreamReader::TokenType PlainXmlReader::readText()
{
    // Indentation between tags: white space holding a line end is layout,
    // which the parser drops whatever surrounds it, so it is passed over.
    if (!mOptions.keepLayout) {
        bool lineEnd = false;
        const char *at = mPos;
        for (; at < mEnd && isSpace(*at); ++at) {
            if (*at != '\n' && *at != '\r')
                continue;
            // The blanks of the indentation after it, eight at a time.
            lineEnd = true;
            while (mEnd - at > 8 && std::memcmp(at + 1, "        ", 8) == 0)
                at += 8;
        }
        if (lineEnd && at < mEnd && *at == '<') {
            mPos = at;
            return readNext();
        }
    }
    const char *end = findByte(mPos, mEnd, '<');
    if (!end && !mFinal) {
        // In parts: a piece of a text that goes on, once there is enough of it.
        mHeld = Held();
        if (!tokenInHand())
            return holdOn();
        end = mPos + mTextCut;
    }
    if (!end)
        end = mEnd;
    if (mOptions.checkOnly && end - mPos > kCheckedPiece) {
        if (!checkLongText(mPos, end))
            return fail();
    } else if (!sharedText(mShared.texts, mText, mPos, end)) {
        if (mText.isDetached())
            mText.truncate(0); // keeps the buffer
        else
            mText = QString();
        // Room for the whole text at once (a byte gives at most one
        // character, and the decoder asks one more): a long text grows no
        // buffer by copies.
        const qsizetype room = end - mPos + 1;
        const auto ready = std::find_if(mTextBlocks.begin(), mTextBlocks.end(), [room](const QString &block) {
            return block.capacity() >= room && block.capacity() / 2 <= room;
        });
        if (ready != mTextBlocks.end()) {
            mText = std::move(*ready);
            mTextBlocks.erase(ready);
        }
        mText.reserve(room);
        if (mOptions.scanned)
            mText.append(QLatin1StringView(mPos, end - mPos));
        else if (!appendText(mText, mPos, end, false))
            return fail();
    }
    // Only white space may stand outside the document element, and no
    // reference.
    if (mOpen.empty())
        for (const char *at = mPos; at < end; ++at)
            if (!isSpace(*at))
                return fail();
    mPos = end;
    return QXmlStreamReader::Characters;
}

bool PlainXmlReader::checkLongText(const char *from, const char *to)
{
    bool blank = true;
    for (const char *at = from; at < to;) {
        const char *const end = pieceEnd(at, to, kCheckedPiece);
        mPiece.truncate(0); // keeps the buffer
        if (!appendText(mPiece, at, end, false))
            return false;
        blank = blank && std::all_of(mPiece.cbegin(), mPiece.cend(), [](QChar c) {
                    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                });
        at = end;
    }
    if (!blank) {
        mText = standIn();
        return true;
    }
    // All white space: whether it is layout depends on its line ends.
    mText = QString();
    return appendText(mText, from, to, false);
}

bool PlainXmlReader::appendText(QString &out, const char *from, const char *to, bool attribute)
{
    return appendWritten(out, to - from, [&](QChar *&at) { return writeText(at, from, to, attribute); });
}

bool PlainXmlReader::writeText(QChar *&out, const char *from, const char *to, bool attribute)
{
    const char *run = from;
    bool ascii = true; // since run
    for (const char *at = from; at < to; ++at) {
        at = textRunEnd(at, to, attribute, ascii);
        if (at == to)
            break;
        const char c = *at;
        if (quint8(c) >= 0x20) {
            if (quint8(c) >= 0x80) {
                ascii = false;
                continue;
            }
            if (c == '<' || (c == '>' && at - from >= 2 && at[-1] == ']' && at[-2] == ']'))
                return false;
            if (c != '&')
                continue;
            if (!writeUtf8(out, run, at, ascii))
                return false;
            ascii = true;
            if (at + 1 < to && at[1] == '#') {
                const char *end = characterReference(out, at, to);
                if (!end)
                    return false;
                at = end;
                run = at + 1;
                continue;
            }
            static const struct {
                const char *name;
                char16_t character;
            } entities[] = {{"&lt;", u'<'}, {"&gt;", u'>'}, {"&amp;", u'&'}, {"&apos;", u'\''}, {"&quot;", u'"'}};
            bool known = false;
            for (const auto &entity : entities) {
                if (startsWith(at, to, entity.name)) {
                    *out++ = QChar(entity.character);
                    at += std::strlen(entity.name) - 1;
                    known = true;
                    break;
                }
            }
            if (!known)
                return false; // unknown entities
            run = at + 1;
            continue;
        }
        // Literal white space in an attribute value is normalised by XML,
        // which the full reader does.
        if (attribute || (c != '\t' && c != '\n' && c != '\r'))
            return false;
        if (c != '\r')
            continue;
        // A line end as XML reads it: a carriage return with the line feed
        // after it, or alone, is one line feed (a reference to one stays).
        if (!writeUtf8(out, run, at, ascii))
            return false;
        ascii = true;
        if (at + 1 == to || at[1] != '\n')
            *out++ = QChar(u'\n');
        run = at + 1; // a line feed after it begins the next run
    }
    return writeUtf8(out, run, to, ascii);
}

} // namespace XmlPlain
