#include "core/xmltextwriter.h"

#include "platform/text.h"

namespace XmlLayout {

namespace {

// Appends text with the characters that need it replaced; attribute values
// escape more than text does.
template<bool Attribute>
void appendEscaped(QString &out, QStringView text)
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i].unicode() > u'>')
            continue; // every character replaced below comes before '>'
        QLatin1StringView replacement;
        switch (data[i].unicode()) {
        case u'<': replacement = QLatin1StringView("&lt;"); break;
        case u'&': replacement = QLatin1StringView("&amp;"); break;
        case u'\r': replacement = QLatin1StringView("&#xd;"); break;
        case u'>':
            if (i >= 2 && data[i - 1] == u']' && data[i - 2] == u']')
                replacement = QLatin1StringView("&gt;");
            break;
        case u'"':
            if (Attribute)
                replacement = QLatin1StringView("&quot;");
            break;
        case u'\n':
            if (Attribute)
                replacement = QLatin1StringView("&#xa;");
            break;
        case u'\t':
            if (Attribute)
                replacement = QLatin1StringView("&#x9;");
            break;
        default: break;
        }
        if (replacement.isNull())
            continue;
        out.append(data + start, i - start);
        out.append(replacement);
        start = i + 1;
    }
    out.append(data + start, size - start);
}

} // namespace

void appendEscapedText(QString &out, QStringView text) { appendEscaped<false>(out, text); }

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
