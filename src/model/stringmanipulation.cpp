/*
 * Plain-text helpers that work on positions counted from 1, leaning on Text for comparing and
 * cutting and on SectionSearch where paired sections must be passed over. FindStrings is the most
 * involved: it gathers the hits of each search text separately through collect(), then sorts them
 * into one list of records. Lists arriving as Variants are first turned into strings by
 * itemTexts(), where a nil list becomes an empty one. The functions share no state, so they can be
 * called in any order.
 */
#include "model/stringmanipulation.h"

#include "core/globalconstants.h"
#include "core/globalmodule.h"
#include "model/sectionsearch.h"
#include "platform/dictionary.h"
#include "platform/text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace StringManipulation {

namespace {

QStringList itemTexts(const VariantListPtr &list)
{
    QStringList out;
    if (list)
        for (const Variant &item : list->ListData)
            out.append(item.toString());
    return out;
}

struct Occurrence {
    int position;
    QString found;
};

// Every non-overlapping occurrence of find from start on.
void collect(std::vector<Occurrence> &out, const QString &text, const QString &find, int start, bool skipSections,
             const QStringList &symbols)
{
    int pos = start;
    // A start below 1 collects nothing, and a search that returns 0 ends the loop.
    while (pos >= 1) {
        pos = skipSections ? SectionSearch::FindStr(text, find, symbols, pos) : Text::InStr(pos, text, find);
        if (pos > 0) {
            out.push_back({pos, find});
            // Stepping over the whole hit keeps occurrences apart: "aa" in "aaaa" is found at 1
            // and 3, not at 2. An empty find would never advance, so the caller has to filter it
            // out.
            pos += int(find.size());
        }
    }
}

} // namespace

QString RemoveAllSpacesNotInSection(const QString &text, const VariantListPtr &delimiters)
{
    return RemoveAllSpacesNotInSection(text, itemTexts(delimiters));
}

QString RemoveAllSpacesNotInSection(const QString &text, const QStringList &delimiters)
{
    // One pass that copies what stays: a section whole, from its opening
    // delimiter to the next one (ignoring case), and outside sections every
    // character but blanks. A section left open runs to the end untouched.
    QVarLengthArray<QChar, 8> marks;
    // Only one-character delimiters can open a section; longer or empty ones are ignored.
    for (const QString &d : delimiters)
        if (d.size() == 1)
            marks.append(d.at(0));
    const auto opensSection = [&](QChar c) {
        return std::any_of(marks.begin(), marks.end(), [c](QChar m) { return Text::SameLetter(m, c); });
    };
    QString result;
    result.reserve(text.size());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (opensSection(c)) {
            // A section ends at the character that opened it, so other delimiters inside have no
            // effect. With "#" as delimiter, "a #b c# d" becomes "a#b c#d".
            const qsizetype closing = text.indexOf(c, i + 1, Qt::CaseInsensitive);
            if (closing < 0) {
                result.append(QStringView(text).mid(i));
                break;
            }
            result.append(QStringView(text).mid(i, closing - i + 1));
            // Continues after the closing delimiter, which would otherwise be taken for the
            // opening of a new section.
            i = closing;
        } else if (c != u' ') {
            result.append(c);
        }
    }
    return result;
}

bool IsWhiteSpace(const QString &text)
{
    return Text::Trim(text).isEmpty();
}

int InStrBackwards(const QString &text, const QString &find, int start, int mode)
{
    if (start == 0)
        start = int(text.size());
    // An empty find matches where the search begins, so start itself is returned, even beyond the
    // end of the text; a negative start gives 0.
    if (find.isEmpty())
        return qMax(start, 0);
    // Pieces that begin past the end are too short to match.
    for (int pos = qMin(start, int(text.size())); pos >= 1; --pos) {
        // Only the beginning of a match is bound by start. In "abcabc", "bc" from 4 is found at 2,
        // while from 5 it is found at 5 and reaches character 6.
        if (Text::StrComp(Text::Mid(text, pos, int(find.size())), find, mode) == 0)
            return pos;
    }
    return 0;
}

QString AddToString(const QString &base, const QString &addition, const QString &separator)
{
    return base.isEmpty() ? addition : base + separator + addition;
}

bool IsBooleanStringTrue(const QString &text)
{
    for (const char *word : {"y", "t", "yes", "True"})
        if (Text::Equals(text, QLatin1String(word)))
            return true;
    return false;
}

VariantListPtr FindStrings(const QString &text, const VariantListPtr &finds, int start, bool skipSections,
                           const VariantListPtr &delimiters)
{
    // An empty list differs from nil: it leaves no symbol sections to skip, while nil brings in
    // the default symbols.
    const QStringList symbols = delimiters ? itemTexts(delimiters) : GlobalConstants::kAllSymbolsArray();
    std::vector<Occurrence> found;
    for (const QString &find : itemTexts(finds)) {
        if (!find.isEmpty())
            collect(found, text, find, start, skipSections, symbols);
    }
    // Hits arrive grouped by search text, so they need sorting by position. The sort must be
    // stable to keep hits at the same position in the order of finds.
    std::stable_sort(found.begin(), found.end(),
                     [](const Occurrence &a, const Occurrence &b) { return a.position < b.position; });

    auto result = std::make_shared<VariantListClass>();
    for (const Occurrence &o : found) {
        auto record = std::make_shared<Dictionary>();
        record->setValue(QStringLiteral("Position"), qint32(o.position));
        record->setValue(QStringLiteral("String"), o.found);
        result->Append(record);
    }
    return result;
}

VariantListPtr Explode(const QString &text, const QString &separator)
{
    auto result = std::make_shared<VariantListClass>();
    // Handled apart because Qt's split would add an empty piece at both ends for an empty
    // separator. Here an empty text gives an empty list.
    if (separator.isEmpty()) {
        for (const QChar c : text)
            result->Append(QString(c));
        return result;
    }
    result->AppendArray(text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive));
    return result;
}

bool CompareWithoutOneSection(const QString &longer, const QString &shorter, int position, int sectionLength)
{
    // With this length check passed, comparing the parts before and after the section is enough.
    // For "abXYcd" and "abcd" with position 3 and length 2, "ab" is compared with "ab" and "cd"
    // with "cd".
    if (longer.size() != shorter.size() + sectionLength) {
        GlobalModule::xERROR(QStringLiteral("StringManipulation.CompareWithoutOneSection: The strings must be the "
                                            "same length after applying the sectionlength"));
        return false;
    }
    if (position < 1)
        return false; // no section can stand before the first character
    if (position >= 2 && !Text::Equals(Text::Left(longer, position - 1), Text::Left(shorter, position - 1)))
        return false;
    // Skipped when position lies past the end of shorter, because no text then follows the
    // section.
    if (position <= shorter.size()
        && !Text::Equals(Text::Mid(longer, position + sectionLength), Text::Mid(shorter, position)))
        return false;
    return true;
}

int NumberOfLines(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // A line end at the very end counts as starting one more, empty line.
    return int(text.count(Text::EndOfLine())) + 1;
}

int StrNComp(const QString &first, const QString &second, int mode, int count)
{
    // The first text is checked before the second, so the result is -1 when both are too short.
    if (first.size() < count)
        return -1;
    if (second.size() < count)
        return 1;
    return Text::StrComp(Text::Left(first, count), Text::Left(second, count), mode);
}

} // namespace StringManipulation
