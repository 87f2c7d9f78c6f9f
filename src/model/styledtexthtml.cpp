/*
 * Converts styled text to a small tag markup and back. Writing wraps each run in its own style and
 * font tags. Reading walks the markup from tag to tag: the text before a tag becomes a run in the
 * styles in force, then the tag changes one of three nesting counters or the stack of font
 * records. These live in a ReaderState for one reading. Just the font record passes back to the
 * caller, so an open bold, italic or underline ends with the piece of markup it stands in.
 */
#include "model/styledtexthtml.h"

#include "core/globalhelpers.h"
#include "core/xmlpreferences.h"
#include "model/numberformatting.h"
#include "model/updatingtrackerclass.h"
#include "platform/text.h"

#include <QList>

namespace StringManipulation {

namespace {

// Nesting of one style within one reading. An unmatched closing tag is
// reported once per reading, so hostile markup cannot flood the console and
// the error log; the count itself goes on as the tracker keeps it.
class StyleNesting : public UpdatingTrackerClass
{
public:
    void EndUpdating() override
    {
        // The base class reports when the count drops below zero, so it is bypassed once that has
        // happened. For "</b></b>" the count goes from 0 to -1 with a report, then to -2 in
        // silence.
        if (updateCount > 0 || !mReported)
            UpdatingTrackerClass::EndUpdating();
        else
            --updateCount;
        mReported = mReported || updateCount < 0;
    }

private:
    bool mReported = false;
};

struct ReaderState {
    // Three separate counters rather than one stack, so overlapping tags such as
    // "<b><i>x</b></i>", which runToHTML writes, are read back correctly.
    StyleNesting bold;
    StyleNesting italic;
    StyleNesting underline;
    // Must hold an entry before the first appendRun, which reads the last one without a check. The
    // last entry is the font in force.
    QList<FontInfoPtr> fonts; // the caller's record at the bottom
};

QString colourText(Color c)
{
    return GlobalModule::vl_Hex(c.red(), 2) + GlobalModule::vl_Hex(c.green(), 2) + GlobalModule::vl_Hex(c.blue(), 2);
}

// The text between two tags with the escapes of Text::EscapeMarkup read
// back; any other "&" stays as it stands.
QString unescapedText(const QString &segment)
{
    if (!segment.contains(u'&'))
        return segment;
    static const std::pair<QString, QChar> escapes[] = {
        {QStringLiteral("&amp;"), u'&'}, {QStringLiteral("&lt;"), u'<'}, {QStringLiteral("&gt;"), u'>'}};
    QString out;
    out.reserve(segment.size());
    // A single pass, so an ampersand just produced is not read again: "&amp;lt;" gives "&lt;" and
    // not "<".
    for (qsizetype i = 0; i < segment.size(); ++i) {
        bool replaced = false;
        if (segment.at(i) == u'&') {
            for (const auto &[escape, character] : escapes) {
                if (QStringView(segment).mid(i).startsWith(escape, Qt::CaseInsensitive)) {
                    out += character;
                    // The loop adds the last step itself: for the four characters of "&lt;" i
                    // moves 3 here and 1 there.
                    i += escape.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += segment.at(i);
    }
    return out;
}

// Opens and closes everything for each run, so the reader is back at its earlier styles and font
// before the next run starts.
QString runToHTML(const StyleRun &run)
{
    QString out;
    if (run.Bold())
        out += QStringLiteral("<b>");
    if (run.Italic())
        out += QStringLiteral("<i>");
    if (run.Underline())
        out += QStringLiteral("<u>");
    out += QStringLiteral("<font name = '") + run.Font() + QStringLiteral("' size = ") + FormatInteger(run.Size())
           + QStringLiteral(" color = &") + colourText(run.TextColor()) + u'>';
    out += Text::EscapeMarkup(run.Text());
    out += QStringLiteral("</font>");
    // Closed in the order they were opened, as stored texts have them.
    if (run.Bold())
        out += QStringLiteral("</b>");
    if (run.Italic())
        out += QStringLiteral("</i>");
    if (run.Underline())
        out += QStringLiteral("</u>");
    return out;
}

// Null means that the name is none of the three styles, and the callers go on to test for font and
// colour.
StyleNesting *styleOf(ReaderState &state, const QString &name)
{
    if (Text::Equals(name, QStringLiteral("b")))
        return &state.bold;
    if (Text::Equals(name, QStringLiteral("i")))
        return &state.italic;
    if (Text::Equals(name, QStringLiteral("u")))
        return &state.underline;
    return nullptr;
}

void pushFont(ReaderState &state, FontInfoPtr &font, FontInfoPtr record)
{
    // The stack gets its copy first, because the move below empties record. Both then refer to the
    // same font.
    state.fonts.append(record);
    font = std::move(record);
}

// Font and colour share one stack, so either closing tag takes off the latest entry, whichever
// kind opened it. Other names are ignored.
void handleClosingTag(ReaderState &state, FontInfoPtr &font, const QString &name)
{
    if (StyleNesting *style = styleOf(state, name)) {
        style->EndUpdating();
    } else if (Text::Equals(name, QStringLiteral("font")) || Text::Equals(name, QStringLiteral("color"))) {
        // The caller's own record never leaves the stack.
        if (state.fonts.size() > 1) {
            state.fonts.removeLast();
            font = state.fonts.last();
        }
    }
}

void handleTag(ReaderState &state, FontInfoPtr &font, const QString &tag)
{
    if (tag.startsWith(u'/')) {
        handleClosingTag(state, font, Text::Trim(tag.mid(1)));
    } else if (StyleNesting *style = styleOf(state, tag)) {
        style->StartUpdating();
    } else if (const int at = Text::InStr(tag, QStringLiteral("font")); at > 0) {
        // The position counts from 1: for "font size = 12" it is 1, and mid(4) starts just behind
        // the word. This test comes before the one for "color", since a font tag may contain that
        // word too.
        pushFont(state, font, std::make_shared<FontInfoClass>(Text::Trim(tag.mid(at + 3))));
    } else if (Text::Contains(tag, QStringLiteral("color"))) {
        // A colour tag starts from the defaults in black, not from the font below.
        auto record = std::make_shared<FontInfoClass>(QStringLiteral("font color"));
        // Without an "=" the record keeps the colour it was created with, but it is still pushed,
        // so that its closing tag has an entry to remove.
        if (const qsizetype equals = tag.indexOf(u'='); equals >= 0)
            record->SetColor(tag.mid(equals + 1));
        pushFont(state, font, std::move(record));
    }
}

void appendRun(StyledText &out, const ReaderState &state, const QString &segment)
{
    if (const StyleRunPtr run = FormatStyleRun(unescapedText(segment), *state.fonts.last(), state.bold.IsUpdating(),
                                               state.italic.IsUpdating(), state.underline.IsUpdating()))
        out.AppendStyleRun(*run);
}

} // namespace

QString StyledTextToHTML(const StyledTextPtr &text)
{
    QString out;
    // A text without characters (one empty run) writes nothing.
    if (!text || text->Text().isEmpty())
        return out;
    for (int i = 0; i < text->StyleRunCount(); ++i)
        out += runToHTML(*text->StyleRun(i));
    return out;
}

StyledTextPtr HTMLToStyledText(const QString &html, FontInfoPtr &font)
{
    auto result = StyledText::create();
    // The caller's reference is filled as well, so it holds a record even when the markup is
    // empty.
    if (!font)
        font = std::make_shared<FontInfoClass>();
    // Empty markup gives one empty run that carries a size and colour. Markup made of tags alone,
    // such as "<b></b>", gives no run.
    if (html.isEmpty()) {
        StyleRun empty;
        empty.SetSize(XMLPreferences::GetPrefInteger(QStringLiteral("ChatTextSize"), 12));
        empty.SetTextColor(Color(0, 0, 0));
        result->AppendStyleRun(empty);
        return result;
    }

    ReaderState state;
    state.fonts.append(font);
    // Done before the scan, which would take the marker for an unknown tag and drop it.
    const QString text = Text::ReplaceAll(html, QStringLiteral("<ENDOFLINE>"), Text::EndOfLine());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'<', pos);
        // For "a<b>c</b>" the first round appends "a", handles "b" and goes on at 4; the second
        // appends "c" in bold, handles "/b" and ends at 9.
        appendRun(*result, state, open < 0 ? text.mid(pos) : text.mid(pos, open - pos));
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            break; // the rest from the "<" on is dropped
        handleTag(state, font, Text::Trim(text.mid(open + 1, close - open - 1)));
        pos = close + 1;
    }
    return result;
}

StyleRunPtr FormatStyleRun(const QString &text, const FontInfoClass &font, bool bold, bool italic, bool underline)
{
    if (text.isEmpty())
        return nullptr;
    auto run = StyleRun::create(text);
    run->SetBold(bold);
    run->SetItalic(italic);
    run->SetUnderline(underline);
    run->SetFont(font.mName);
    run->SetSize(font.mSize);
    run->SetTextColor(font.mColor);
    return run;
}

} // namespace StringManipulation
