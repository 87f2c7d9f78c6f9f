#include "core/xmltextwriter.h"

#include "platform/text.h"

#include <QtAlgorithms>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace XmlLayout {

namespace {

// Whether c is one of the characters replaced below (in attribute values,
// more of them): every one comes before '>'.
template<bool Attribute>
constexpr bool mayNeedEscape(char16_t c)
{
    return c == u'<' || c == u'&' || c == u'\r' || c == u'>'
           || (Attribute && (c == u'"' || c == u'\n' || c == u'\t'));
}

// The index of the first character from i on that may need an escape, or
// size. Texts are mostly runs that need none: they are passed over eight
// characters at a time and copied at once.
template<bool Attribute>
qsizetype nextCandidate(const char16_t *data, qsizetype i, qsizetype size)
{
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i gt = _mm_set1_epi16(u'>');
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i tab = _mm_set1_epi16(u'\t');
    for (; i + 8 <= size; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chars, lt), _mm_cmpeq_epi16(chars, amp)),
                                    _mm_or_si128(_mm_cmpeq_epi16(chars, cr), _mm_cmpeq_epi16(chars, gt)));
        if (Attribute)
            hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi16(chars, quote),
                                                   _mm_or_si128(_mm_cmpeq_epi16(chars, lf), _mm_cmpeq_epi16(chars, tab))));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + qCountTrailingZeroBits(uint(mask)) / 2;
    }
#endif
    while (i < size && (data[i] > u'>' || !mayNeedEscape<Attribute>(data[i])))
        ++i;
    return i;
}

// Appends text with the characters that need it replaced; attribute values
// escape more than text does. before holds the (at most two) characters
// that came just before text in the same text node, for a "]]>" that
// spans them.
template<bool Attribute>
void appendEscaped(QString &out, QStringView text, QStringView before = {})
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    const auto at = [&](qsizetype i) -> char16_t {
        if (i >= 0)
            return data[i];
        return before.size() + i >= 0 ? before.at(before.size() + i).unicode() : u'\0';
    };
    qsizetype start = 0;
    for (qsizetype i = nextCandidate<Attribute>(data, 0, size); i < size;
         i = nextCandidate<Attribute>(data, i + 1, size)) {
        QLatin1StringView replacement;
        switch (data[i]) {
        case u'<': replacement = QLatin1StringView("&lt;"); break;
        case u'&': replacement = QLatin1StringView("&amp;"); break;
        case u'\r': replacement = QLatin1StringView("&#xd;"); break;
        case u'>':
            if (at(i - 1) == u']' && at(i - 2) == u']')
                replacement = QLatin1StringView("&gt;");
            break;
        case u'"': replacement = QLatin1StringView("&quot;"); break;
        case u'\n': replacement = QLatin1StringView("&#xa;"); break;
        case u'\t': replacement = QLatin1StringView("&#x9;"); break;
        default: break;
        }
        if (replacement.isNull())
            continue;
        out.append(text.sliced(start, i - start));
        out.append(replacement);
        start = i + 1;
    }
    out.append(text.sliced(start));
}

} // namespace

void appendEscapedText(QString &out, QStringView text) { appendEscaped<false>(out, text); }

void appendEscapedText(QString &out, QStringView text, QStringView before) { appendEscaped<false>(out, text, before); }

void appendEscapedAttribute(QString &out, QStringView value) { appendEscaped<true>(out, value); }

void TextWriter::startElement(const QString &name)
{
    closeStartTag();
    mOut.append(u'<');
    mOut.append(name);
    mOpen.push_back(name);
    mStartTagOpen = true;
}

void TextWriter::attribute(QStringView name, QStringView value)
{
    mOut.append(u' ');
    mOut.append(name);
    mOut.append(QLatin1StringView("=\""));
    appendEscapedAttribute(mOut, value);
    mOut.append(u'"');
}

void TextWriter::text(QStringView text)
{
    closeStartTag();
    appendEscapedText(mOut, text);
}

void TextWriter::indent(int level)
{
    static const QString lineEnd = Text::EndOfLine();
    text(lineEnd);
    if (level > 0)
        mOut.resize(mOut.size() + 5 * qsizetype(level), u' ');
}

void TextWriter::raw(QStringView markup)
{
    closeStartTag();
    mOut.append(markup);
}

void TextWriter::endElement()
{
    if (mOpen.empty())
        return;
    if (mStartTagOpen) {
        mOut.append(QLatin1StringView("/>"));
        mStartTagOpen = false;
    } else {
        mOut.append(QLatin1StringView("</"));
        mOut.append(mOpen.back());
        mOut.append(u'>');
    }
    mOpen.pop_back();
}

void TextWriter::closeStartTag()
{
    if (!mStartTagOpen)
        return;
    mOut.append(u'>');
    mStartTagOpen = false;
}

} // namespace XmlLayout
