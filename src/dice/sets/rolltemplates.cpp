// Roll templates: a text with "[roll text, type]" placeholders and
// "{condition, then, else}" blocks that a roll fills in after its working.
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/sets/rollvalues.h"
#include "dice/sets/tempvariables_p.h"
#include "model/basexmlobj.h"
#include "model/fontinfoclass.h"
#include "model/sectionsearch.h"
#include "model/styledtextcopy.h"
#include "model/styledtexthtml.h"
#include "platform/styledtext.h"
#include "platform/text.h"

namespace Cache_TempVariables {

namespace {

const QString kRoll = QStringLiteral("Roll");

// The type a template's variable set records: "Roll" unless the text names
// one of the three types (kept as written).
QString recordedType(const QString &type)
{
    for (const QString &known : {QStringLiteral("String"), QStringLiteral("Number"), kRoll})
        if (Text::Equals(type, known))
            return type;
    return kRoll;
}

// Splits text at its first comma outside the dice language's paired sections;
// second is empty and found False when there is none.
struct Split {
    QString first;
    QString second;
    bool found = false;
};

Split splitAtComma(const QString &text)
{
    const int comma = SectionSearch::FindStr(text, QStringLiteral(","), 1);
    if (comma <= 0)
        return {text, QString(), false};
    return {text.left(comma - 1), text.mid(comma), true};
}

// One render: the output, the plain text waiting to be converted, and the font
// state that each converted stretch leaves for the next.
class TemplateRender
{
public:
    TemplateRender(int setID, const QString &diceSet, bool option, const TablePtr &directives,
                   const FontInfoPtr &font)
        : mSetID(setID), mDiceSet(diceSet), mOption(option), mDirectives(directives),
          mFont(std::make_shared<FontInfoClass>(font ? *font : FontInfoClass()))
    {
    }

    StyledTextPtr render(const QString &text)
    {
        int brackets = 0;
        int braces = 0;
        int placeholderStart = 0;
        int blockStart = 0;
        for (int p = 1; p <= text.size(); ++p) {
            const QChar c = text.at(p - 1);
            if (c == QLatin1Char('[')) {
                if (brackets == 0)
                    placeholderStart = p + 1;
                ++brackets;
            } else if (c == QLatin1Char(']')) {
                if (brackets == 1 && braces == 0)
                    placeholder(text.mid(placeholderStart - 1, p - placeholderStart));
                brackets = qMax(0, brackets - 1);
            } else if (c == QLatin1Char('{')) {
                if (braces == 0)
                    blockStart = p + 1;
                ++braces;
            } else if (c == QLatin1Char('}')) {
                if (braces == 1 && brackets == 0)
                    block(text.mid(blockStart - 1, p - blockStart));
                braces = qMax(0, braces - 1);
            } else if (brackets == 0 && braces == 0) {
                mPending += c;
            }
        }
        flush();
        return mOutput;
    }

private:
    void flush()
    {
        if (mPending.isEmpty())
            return;
        appendHtml(mPending);
        mPending.clear();
    }

    void appendHtml(const QString &html)
    {
        StringManipulation::AppendStyledText(mOutput, StringManipulation::HTMLToStyledText(html, mFont));
    }

    // "[roll text, type]": the roll text computed as a nested roll, written in
    // its type ("Roll" when none is given).
    void placeholder(const QString &innerText)
    {
        flush();
        const QString inner = Text::Trim(innerText);
        if (inner.isEmpty())
            return;
        const Split parts = splitAtComma(inner);
        const QString rollText = Text::Trim(parts.first);
        QString type = Text::Trim(parts.second);
        if (type.isEmpty())
            type = kRoll;
        BaseXMLObjPtr roll = RollValues::NewRoll(mDirectives, Variant());
        RollValues::Calculate(roll, mDiceSet, rollText, false);
        appendHtml(Cache_DiceSets::DiceSets_FormatRollOutput(roll, type, mOption));
    }

    // "{condition, then, else}": the part the condition chooses, rendered as a
    // template of its own from the font state at the block.
    void block(const QString &innerText)
    {
        flush();
        const QString inner = Text::Trim(innerText);
        if (inner.isEmpty())
            return;
        const Split condition = splitAtComma(inner);
        QString thenPart;
        QString elsePart;
        if (condition.found) {
            const Split parts = splitAtComma(condition.second);
            thenPart = parts.first;
            elsePart = parts.second;
        }
        const bool holds = RollValues::ConditionHolds(mDiceSet, Text::Trim(condition.first), mDirectives);
        const QString &chosen = holds ? thenPart : elsePart;
        if (chosen.isEmpty())
            return;
        StringManipulation::AppendStyledText(
            mOutput, LoadTemplateStyledText(chosen, mSetID, mDiceSet, mOption, mDirectives, mFont));
    }

    int mSetID;
    QString mDiceSet;
    bool mOption;
    TablePtr mDirectives;
    FontInfoPtr mFont;
    StyledTextPtr mOutput = StyledText::create();
    QString mPending;
};

} // namespace

int AddTemplateVarSet(const QString &templateText)
{
    auto values = std::make_shared<Dictionary>();
    auto types = std::make_shared<Dictionary>();
    for (int open = Text::InStr(1, templateText, QStringLiteral("[")); open > 0;
         open = Text::InStr(open + 1, templateText, QStringLiteral("["))) {
        const int close = Text::InStr(open + 1, templateText, QStringLiteral("]"));
        if (close <= 0)
            continue;
        const QString inner = templateText.mid(open, close - open - 1);
        const int comma = Text::InStr(inner, QStringLiteral(","));
        const QString name = Text::Trim(comma > 0 ? inner.left(comma - 1) : inner);
        if (name.isEmpty())
            continue;
        const QString type = comma > 0 ? recordedType(Text::Trim(inner.mid(comma))) : kRoll;
        values->setValue(name, Variant(RollValues::NewRoll(Cache_Directives::Directives_GetDefault(), Variant())));
        types->setValue(name, type);
    }
    if (values->count() == 0)
        return -1;
    const int id = AddSet(values, types);
    MarkTemplateSet(id);
    return id;
}

StyledTextPtr LoadTemplateStyledText(const QString &templateText, int setID, const QString &diceSet, bool option,
                                     const TablePtr &directives, const FontInfoPtr &font)
{
    return TemplateRender(setID, diceSet, option, directives, font).render(templateText);
}

} // namespace Cache_TempVariables
