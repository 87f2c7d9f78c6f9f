#include "model/xmlquickcheck_p.h"

#include "model/xmldocuments.h"

#include "core/xmlplainreader.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <utility>

namespace XMLmodule::detail {

namespace {

// What each byte may be where the scan takes it: the quick reader's names,
// and the characters that stand for themselves in a text (with tabs and line
// ends) or in an attribute value.
struct ScanBytes {
    bool nameStart[256] = {};
    bool namePart[256] = {};
    bool value[256] = {};
    bool text[256] = {};
    constexpr ScanBytes()
    {
        for (int c = 0; c < 256; ++c) {
            nameStart[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            namePart[c] = nameStart[c] || (c >= '0' && c <= '9') || c == '.' || c == '-';
            value[c] = c >= 0x20 && c < 0x7f && c != '&' && c != '<' && c != '>';
            text[c] = value[c] || c == '\t' || c == '\n';
        }
    }
};
constexpr ScanBytes kScan;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

const char *skipSpace(const char *at, const char *end)
{
    while (at < end && isSpace(*at))
        ++at;
    return at;
}

// The end of the name that starts at at; at itself when none starts there.
const char *nameEnd(const char *at, const char *end)
{
    if (at == end || !kScan.nameStart[quint8(*at)])
        return at;
    while (at < end && kScan.namePart[quint8(*at)])
        ++at;
    return at;
}

// IsValueElementName for a name of ASCII letters, digits and marks: only
// letters fold onto letters.
bool isCellName(const char *name, qsizetype size)
{
    if (size != 5)
        return false;
    static constexpr char kValue[] = "value";
    for (int i = 0; i < 5; ++i)
        if ((name[i] | 0x20) != kValue[i])
            return false;
    return true;
}

bool startsWith(const char *at, const char *end, const char *prefix)
{
    const size_t size = std::strlen(prefix);
    return size_t(end - at) >= size && std::memcmp(at, prefix, size) == 0;
}

} // namespace

PlainCheck::PlainCheck(QByteArrayView xml, std::vector<qint32> &valueChildren)
    : mAt(xml.data()), mEnd(xml.data() + xml.size()), valueChildren(valueChildren)
{
    valueChildren.clear();
}

PlainCheck::Result PlainCheck::step(qsizetype bytes)
{
    if (!started) {
        started = true;
        if (!declaration())
            return Result::NotPlain;
    }
    const char *const stop = mEnd - mAt > bytes ? mAt + bytes : mEnd;
    if (!scan(stop))
        return Result::NotPlain;
    if (mAt < mEnd)
        return Result::More;
    return rootSeen && open.empty() ? Result::Plain : Result::NotPlain;
}

bool PlainCheck::declaration()
{
    for (const char *declaration : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version=\"1.0\"?>"}) {
        if (startsWith(mAt, mEnd, declaration)) {
            mAt += std::strlen(declaration);
            return true;
        }
    }
    return mAt == mEnd || (quint8(*mAt) < 0x80 && !startsWith(mAt, mEnd, "<?"));
}

bool PlainCheck::scan(const char *stop)
{
    // The place in locals, which the compiler keeps in registers.
    const char *at = mAt;
    const char *const end = mEnd;
    const auto keep = qScopeGuard([&] { mAt = at; });
    while (at < stop) {
        if (*at != '<') {
            if (open.empty()) {
                // Only white space stands outside the document element.
                for (; at < end && *at != '<'; ++at)
                    if (!isSpace(*at))
                        return false;
                continue;
            }
            // Indentation, the most of a document's bytes: a line end and
            // blanks, eight at a time.
            const bool lineEnd = *at == '\n';
            if (lineEnd)
                for (++at; end - at >= 8 && std::memcmp(at, "        ", 8) == 0;)
                    at += 8;
            const char *const rest = at;
            // A text runs up to the next tag.
            while (at < end && kScan.text[quint8(*at)])
                ++at;
            if (at < end && *at != '<')
                return false;
            // White space holding a line end is layout, which the parse drops
            // without counting it; any other text may count.
            if (lineEnd && std::all_of(rest, at, isSpace))
                continue;
            if (++nodes > kMaxDocumentNodes)
                return false;
            continue;
        }
        if (end - at >= 2 && at[1] == '/') {
            // The name must be the open element's, and end there.
            const char *name = at + 2;
            if (open.empty() || end - name <= open.back().size
                || !XmlPlain::sameBytes(QByteArrayView(open.back().name, open.back().size),
                                        QByteArrayView(name, open.back().size))
                || kScan.namePart[quint8(name[open.back().size])])
                return false;
            at = name + open.back().size;
            at = skipSpace(at, end);
            if (at == end || *at != '>')
                return false;
            ++at;
            open.pop_back();
            continue;
        }
        if (end - at >= 2 && at[1] == '!' && startsWith(at, end, "<!--")) {
            // The first "--" closes the comment; its text is ASCII.
            at += 4;
            for (;; ++at) {
                if (at == end || (quint8(*at) < 0x20 && *at != '\t' && *at != '\n') || quint8(*at) >= 0x7f)
                    return false;
                if (*at == '-' && end - at >= 2 && at[1] == '-')
                    break;
            }
            if (end - at < 3 || at[2] != '>' || ++nodes > kMaxDocumentNodes)
                return false;
            at += 3;
            continue;
        }
        // A start tag. Declarations and instructions get no answer.
        // Mostly the name of the tag before, told by one comparison.
        const char *name = at + 1;
        if (lastNameSize > 0 && end - name > lastNameSize
            && XmlPlain::sameBytes(QByteArrayView(lastName, lastNameSize), QByteArrayView(name, lastNameSize))
            && !kScan.namePart[quint8(name[lastNameSize])])
            at = name + lastNameSize;
        else
            at = nameEnd(name, end);
        if (at == name || (rootSeen && open.empty()))
            return false;
        const qsizetype nameSize = at - name;
        lastName = name;
        lastNameSize = nameSize;
        attributeNames.clear();
        bool empty = false;
        for (;;) {
            const char *beforeSpace = at;
            at = skipSpace(at, end);
            if (at == end)
                return false;
            if (*at == '>') {
                ++at;
                break;
            }
            if (*at == '/') {
                if (end - at < 2 || at[1] != '>')
                    return false;
                at += 2;
                empty = true;
                break;
            }
            const char *attribute = at;
            at = nameEnd(attribute, end);
            const qsizetype attributeSize = at - attribute;
            // Attributes are parted by white space; names beginning "xml" are
            // left to the full check.
            if (attribute == beforeSpace || attributeSize == 0
                || (attributeSize >= 3 && (attribute[0] | 0x20) == 'x' && (attribute[1] | 0x20) == 'm'
                    && (attribute[2] | 0x20) == 'l'))
                return false;
            for (const auto &[seen, size] : attributeNames)
                if (size == attributeSize && std::memcmp(seen, attribute, size_t(size)) == 0)
                    return false;
            attributeNames.emplace_back(attribute, attributeSize);
            at = skipSpace(at, end);
            if (at == end || *at != '=')
                return false;
            at = skipSpace(at + 1, end);
            if (at == end || (*at != '"' && *at != '\''))
                return false;
            // The value, in one pass up to its closing quote.
            const char quote = *at++;
            while (at < end && *at != quote && kScan.value[quint8(*at)])
                ++at;
            if (at == end || *at != quote)
                return false;
            ++at;
        }
        if (open.size() + 1 > size_t(kMaxElementDepth) || ++nodes > kMaxDocumentNodes)
            return false;
        if (!open.empty() && isCellName(name, nameSize))
            ++valueChildren[size_t(open.back().element)];
        const qint64 element = qint64(valueChildren.size());
        valueChildren.push_back(0);
        rootSeen = true;
        if (!empty)
            open.push_back({name, nameSize, element});
    }
    return true;
}

bool QuickCheckPlain(QByteArrayView xml, std::vector<qint32> &valueChildren)
{
    PlainCheck check(xml, valueChildren);
    return check.step(xml.size()) == PlainCheck::Result::Plain;
}

} // namespace XMLmodule::detail
