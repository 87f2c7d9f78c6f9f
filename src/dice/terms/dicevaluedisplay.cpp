// How a computed term shows its working: a number or dice term its rebuilt
// text and its dice; a reference the working of the roll it stands for, or
// its name in grey; a bracket term its count, repetitions, specials and
// condition; "ResultOnly", "Hide" and script calls only their value or their
// texts. Quoted texts follow the working in blue unless they set colours.
#include "dice/terms/dicevalueclass.h"

#include "core/globalmodule.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/rollcondition.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/eval/termstyle_p.h"
#include "model/numberformatting.h"
#include "model/stringmanipulation.h"
#include "model/styledtexthtml.h"
#include "platform/text.h"

#include <cmath>

using namespace TermKeys;
using namespace TermStyle;

namespace {

// A script's return value that carries no number.
constexpr double kNoNumberMarker = -999888776;

// Variant turns the double into text. appendSpecials needs this just for values it cannot write as
// a 32-bit integer, such as 2.5.
QString numberText(const DICE::SetSpecial &special) { return Variant(special.Value()).toString(); }

// The text without the number it begins with (blanks, sign, digits, point).
QStringView withoutLeadingNumber(QStringView text)
{
    // The three steps run in a fixed order: blanks, then at most one sign, then digits and points
    // in any mix. So « -12x» leaves «x», and a text without a number loses just its leading
    // blanks. The result is a view into the caller's characters, so those must outlive it.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    while (i < text.size() && (text.at(i).isDigit() || text.at(i) == u'.'))
        ++i;
    return text.mid(i);
}

} // namespace

// The display method is tested before the kind, so a reference set to "ResultOnly" shows its value
// instead of the linked roll's working. The kind decides only when none of the three method names
// matches.
void DiceValueClass::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    Q_UNUSED(ignoreTemplates);
    const DisplayScope scope;
    const RollPtr rolls = madeRollAt(Rolls); // an unmade roll is empty
    // A missing roll and an empty one count the same here. This flag later chooses between the
    // number or dice form and the bracket form of a term.
    const bool noRolls = !rolls || rolls->Empty();
    const int t = kind();
    const QString text = t == KindTerm ? calc() : QString();
    // A term with no text, condition, quoted texts or nested rolls leaves the styled text
    // untouched. Any one of these is enough to go on.
    if (t == KindTerm && text.isEmpty() && !conditional() && RollTexts().isEmpty() && noRolls)
        return;
    const bool dropped = Dropped();
    const bool underline = DoUnderline();
    // The drop and underline states are read once and handed on in Look, so the sign, working and
    // total of one term agree in style.
    const Look look{dropped, underline, WorkingColour(dropped, underline)};
    const QString method = OwnValue(MethodName).toString();
    if (Text::Equals(method, QStringLiteral("Hide"))) {
        ShowQuoteString_FromString(RollTexts(), styled, dropped);
    } else if (Text::Equals(method, QStringLiteral("ResultOnly"))) {
        showResultOnly(styled, showResult, look);
    } else if (Text::Equals(method, QStringLiteral("Script"))) {
        showScript(styled, showResult, look);
    } else if (t == KindLinkedRoll || t == KindVariable || t == KindTable) {
        showReference(styled, showResult, look);
    } else if (t == KindTerm) {
        if (noRolls)
            showNumberOrDice(styled, showResult, text, look);
        else
            showBracket(styled, showResult, look);
        // The notice comes after the whole working. It belongs to this branch, so the "Hide",
        // "ResultOnly" and "Script" displays and references do not carry it.
        if (const Variant &gaveUp = OwnValue(GaveUp); gaveUp.toBoolean())
            AppendRun(*styled, GaveUpNotice(gaveUp), kRed, true);
    } else if (t != KindForcedRoll) {
        // A forced roll shows nothing and is no error. A kind that no branch above knows is
        // reported.
        GlobalModule::xERROR(QStringLiteral("What other types are there?  DiceValueClass.Show_Override()"));
    }
}

void DiceValueClass::showSign(StyledText &styled, const Look &look)
{
    // The sign is a run of its own, so it must be written before the working it belongs to.
    if (OwnValue(Negated).toBoolean())
        AppendRun(styled, u"-", look.working);
}

void DiceValueClass::appendSpecials(StyledText &styled, const DICE::SetSpecial (&specials)[3])
{
    // Most terms have none of them.
    static constexpr char16_t marks[3] = {u'>', u'<', u'~'};
    // The index ties each special to its mark, so callers must fill the array in the order
    // greater, less, drop. The display order differs, with the drop first: a drop of 1 and a
    // greater-than of 5 read «~1>5».
    for (const int i : {2, 0, 1}) {
        if (const DICE::SetSpecial &special = specials[i]) {
            // The mark and its number extend the last run and take its style, so the callers write
            // the dice text or the closing bracket first.
            styled.AppendToLastRun(QStringView(&marks[i], 1));
            // A whole number, as specials mostly are, reads as its digits.
            const double value = special.Value();
            // The range test comes before the cast because converting a double outside the qint32
            // range is undefined in C++. 3.0 is written as «3», while 2.5, 2147483648 and NaN fail
            // the test and go through numberText.
            if (value == std::trunc(value) && std::fabs(value) < 2147483648.0)
                styled.AppendToLastRun(IntegerText(qint32(value)).view());
            else
                styled.AppendToLastRun(numberText(special));
        }
    }
}

void DiceValueClass::appendSpecials(StyledText &styled) const
{
    // The order here must match the marks in the overload that does the writing.
    const DICE::SetSpecial specials[3] = {special(GreaterThan), special(LessThan), special(NumDrop)};
    appendSpecials(styled, specials);
}

void DiceValueClass::showReference(StyledTextPtr &styled, bool showResult, const Look &look)
{
    static const char16_t markers[] = {u'_', u'$', u'|'};
    const int t = kind();
    // The view covers one character of a static array, so it stays valid after this line. A linked
    // roll takes the first marker, a variable the second and a table the third.
    const QStringView marker(&markers[t == KindLinkedRoll ? 0 : (t == KindVariable ? 1 : 2)], 1);
    showSign(*styled, look);
    const RollPtr linked = rollAt(LinkedRoll);
    // A dropped reference shows its name even if the linked roll has a working. A variable named
    // Fire then reads «$Fire$», all in one grey run because the name and second marker extend the
    // first.
    if (!linked || linked->Empty() || look.dropped) {
        AppendRun(*styled, marker, kGrey);
        styled->AppendToLastRun(OwnValue(LinkedRollName).toString());
        styled->AppendToLastRun(marker);
    } else {
        linked->Show(styled, showResult, false);
    }
    // The reference's own texts come last in both cases, after the name or the linked working.
    ShowQuoteString_FromString(RollTexts(), styled, look.dropped);
}

// All that is shown comes from the Working passed in and not from the term's stored values, so the
// caller must fill it completely.
void DiceValueClass::showWorking(StyledText &styled, const Working &working, const Look &look)
{
    if (working.negated)
        AppendRun(styled, u"-", look.working);
    const QStringView text = working.text;
    // 1-based, 0 when absent, letter case ignored.
    int p = 0;
    // The search stops at the first d. For «2d6» p becomes 2, so left(p - 1) gives the count «2»
    // and mid(p) the sides «6».
    for (qsizetype i = 0; i < text.size() && p == 0; ++i)
        if (text.at(i) == u'd' || text.at(i) == u'D')
            p = int(i) + 1;
    if (p <= 0) {
        // Without a d the text is a plain number and returns before the specials are added. A term
        // that is text only passes an empty view, which keeps its number out of the display.
        AppendRun(styled, working.stringOnly ? QStringView() : text, look.working);
        return;
    }
    // A filled-in count or number of sides takes the place of the one
    // written («0d6» shows 1d6, not 10d6; «3d0» shows 3d20).
    if (working.filledCount || working.filledSides) {
        const QStringView count = text.left(p - 1);
        const QStringView sides = text.mid(p);
        // Only the number at the start of the count is replaced, and what follows it is kept. With
        // a filled count of 1, «0d6» becomes «1», then the d, then «6».
        if (working.filledCount) {
            AppendRun(styled, StringManipulation::FormatInteger(working.numDice), look.working);
            styled.AppendToLastRun(withoutLeadingNumber(count));
        } else {
            AppendRun(styled, count, look.working);
        }
        // The letter is copied from the text, so a capital D stays a capital.
        styled.AppendToLastRun(text.mid(p - 1, 1));
        if (working.filledSides) {
            // With filled sides of 20, «3d0» gives «3d» and then «20». Characters after the
            // written number are kept behind the new one.
            styled.AppendToLastRun(StringManipulation::FormatInteger(working.diceType));
            styled.AppendToLastRun(withoutLeadingNumber(sides));
        } else {
            styled.AppendToLastRun(sides);
        }
    } else {
        AppendRun(styled, text, look.working);
    }
    appendSpecials(styled, working.specials);
}

void DiceValueClass::showNumberOrDice(StyledTextPtr &styled, bool showResult, const QString &text, const Look &look)
{
    const bool filledCount = OwnValue(DefaultNumDice).toBoolean();
    const bool filledSides = OwnValue(DefaultDiceType).toBoolean();
    // The filled numbers are read just when their flag is set. The 0 passed otherwise is not used,
    // because showWorking looks at the flags first.
    showWorking(*styled,
                Working{text,
                        OwnValue(Negated).toBoolean(),
                        filledCount,
                        filledSides,
                        filledCount ? OwnValue(NumDice).toInteger() : 0,
                        filledSides ? OwnValue(DiceType).toInteger() : 0,
                        OwnValue(StringOnly).toBoolean(),
                        {special(GreaterThan), special(LessThan), special(NumDrop)}},
                look);
    ShowQuoteString_FromString(RollTexts(), styled, look.dropped);
    // The result is held either as plain data in mRecord or as a node, and mRecord goes first.
    // Both are told the drop state before they are shown, so the dice appear in the same state as
    // the working.
    if (mRecord) {
        mRecord->dropped = look.dropped;
        RollResult::ShowData(styled, *mRecord, conditional(), showResult, recordSortOrder());
    } else if (const RollResultPtr record = result()) {
        record->Drop(look.dropped);
        record->ShowRollResult(styled, conditional(), showResult);
    }
}

void DiceValueClass::showBracket(StyledTextPtr &styled, bool showResult, const Look &look)
{
    showSign(*styled, look);
    // A count roll still plain holds no expression, so it would show nothing.
    if (!mPlainCount)
        if (const RollPtr count = rollAt(SetNum))
            count->Show(styled, showResult, false);
    AppendRun(*styled, u"[", look.working);
    if (const RollPtr rolls = rollAt(Rolls))
        rolls->ShowForBracketCalculation(styled, showResult);
    AppendRun(*styled, u"]", look.working);
    // This must follow the closing bracket directly, since the specials extend the last run. Moved
    // behind the condition or the texts, they would join the wrong run.
    appendSpecials(*styled);
    if (const RollConditionPtr condition = conditional())
        condition->Show(styled, showResult, false);
    ShowQuoteString_FromString(RollTexts(), styled, look.dropped);
    if (showResult) {
        AppendRun(*styled, u"=", look.working);
        // The total needs a record, which gets the drop state before its value is read.
        if (holdsRecord()) {
            dropRecord(look.dropped);
            AppendTotal(*styled, StringManipulation::FormatRollResult(recordValue()), look.dropped, look.underline);
        }
    }
}

void DiceValueClass::showResultOnly(StyledTextPtr &styled, bool showResult, const Look &look)
{
    // Without a record there is no number to show, and the method goes straight on to the texts.
    if (holdsRecord()) {
        showSign(*styled, look);
        dropRecord(look.dropped);
        // The value stands in for the working, so with showResult a result of 7 reads «7=7».
        const QString value = StringManipulation::FormatRollResult(recordValue());
        AppendRun(*styled, value, look.working);
        if (showResult) {
            AppendRun(*styled, u"=", look.working);
            dropRecord(look.dropped);
            AppendTotal(*styled, value, look.dropped, look.underline);
        }
    }
    const RollPtr rolls = madeRollAt(Rolls);
    // The nested rolls' texts are passed first and the term's own second, the reverse of
    // showScript.
    if (const VariantListPtr texts = rolls ? rolls->RollStrings() : nullptr)
        ShowQuoteString_FromString(StringManipulation::AddToString(texts->Implode(QStringLiteral(" ")), RollTexts(),
                                                                   QStringLiteral(" ")),
                                   styled, look.dropped);
}

void DiceValueClass::showScript(StyledTextPtr &styled, bool showResult, const Look &look)
{
    const RollPtr script = rollAt(ScriptResult);
    // Without a script result nothing is written, not even the term's quoted texts.
    if (!script)
        return;
    QString texts;
    const double v = script->GetValue();
    // Zero and the marker both count as no number, so such a script shows just its texts, with
    // neither sign nor equals sign.
    if (v != 0 && v != kNoNumberMarker) {
        showSign(*styled, look);
        script->Drop(look.dropped);
        AppendRun(*styled, StringManipulation::FormatRollResult(v), look.working);
        if (showResult) {
            AppendRun(*styled, u"=", look.working);
            dropRecord(look.dropped);
            AppendTotal(*styled, StringManipulation::FormatRollResult(script->GetValue()), look.dropped,
                        look.underline);
        }
    }
    // The term's own texts go before those the script returned.
    if (const VariantListPtr list = script->RollStrings())
        texts = StringManipulation::AddToString(RollTexts(), list->Implode(QStringLiteral(" ")), QStringLiteral(" "));
    ShowQuoteString_FromString(texts, styled, look.dropped);
}

// --- Quoted texts ----------------------------------------------------------------------

void DiceValueClass::ShowQuoteString_FromString(const QString &text, const StyledTextPtr &styled, bool dropped)
{
    // An empty text or a missing target does nothing, so callers need not test for either.
    if (text.isEmpty() || !styled)
        return;
    auto font = std::make_shared<FontInfoClass>();
    const StyledTextPtr converted = StringManipulation::HTMLToStyledText(text, font);
    if (!converted)
        return;
    const int runs = converted->StyleRunCount();
    bool anyColour = false;
    // All runs are examined before any is changed, because the next loop sets colours itself. A
    // single coloured run is enough to keep the colours and sizes of the whole text.
    for (int i = 0; i < runs; ++i)
        anyColour = anyColour || converted->StyleRun(i)->TextColor() != FontInfoClass::kNoColour;
    const int size = RunSize();
    for (int i = 0; i < runs; ++i) {
        const StyleRunPtr run = converted->StyleRun(i);
        // Grey for a dropped term overrides even colours the text set itself, but the sizes stay.
        if (dropped) {
            run->SetTextColor(kGrey);
        } else if (!anyColour) {
            run->SetTextColor(kBlue);
            run->SetSize(size);
        }
    }
    // The blank is added only behind existing text, so a quoted text that stands alone does not
    // start with a gap.
    if (styled->HasText()) {
        RunStyle separator;
        separator.Size = size;
        styled->AppendRun(u" ", styled->StyleIndex(separator));
    }
    styled->AppendRuns(*converted);
}
