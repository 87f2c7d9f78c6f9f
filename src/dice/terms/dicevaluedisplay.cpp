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

using namespace TermKeys;
using namespace TermStyle;

namespace {

// A script's return value that carries no number.
constexpr double kNoNumberMarker = -999888776;

QString numberText(const RollPtr &roll) { return Variant(roll->GetValue()).toString(); }

// The text without the number it begins with (blanks, sign, digits, point).
QString withoutLeadingNumber(const QString &text)
{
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

void DiceValueClass::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    Q_UNUSED(ignoreTemplates);
    const DisplayScope scope;
    const RollPtr rolls = madeRollAt(Rolls); // an unmade roll is empty
    const bool noRolls = !rolls || rolls->Empty();
    const int t = kind();
    if (t == KindTerm && calc().isEmpty() && !conditional() && RollTexts().isEmpty() && noRolls)
        return;
    const QString method = OwnValue(MethodName).toString();
    if (Text::Equals(method, QStringLiteral("Hide"))) {
        ShowQuoteString_FromString(RollTexts(), styled);
    } else if (Text::Equals(method, QStringLiteral("ResultOnly"))) {
        showResultOnly(styled, showResult);
    } else if (Text::Equals(method, QStringLiteral("Script"))) {
        showScript(styled, showResult);
    } else if (t == KindLinkedRoll || t == KindVariable || t == KindTable) {
        showReference(styled, showResult);
    } else if (t == KindTerm) {
        if (noRolls)
            showNumberOrDice(styled, showResult);
        else
            showBracket(styled, showResult);
        if (OwnValue(GaveUp).toBoolean())
            AppendRun(*styled, GaveUpNotice(OwnValue(GaveUp)), kRed, true);
    } else if (t != KindForcedRoll) {
        GlobalModule::xERROR(QStringLiteral("What other types are there?  DiceValueClass.Show_Override()"));
    }
}

void DiceValueClass::showSign(StyledText &styled)
{
    if (OwnValue(Negated).toBoolean())
        AppendRun(styled, QStringLiteral("-"), WorkingColour(Dropped(), DoUnderline()));
}

QString DiceValueClass::specialsText() const
{
    // Most terms have none of them.
    QString text;
    if (const RollPtr drop = specialAt(NumDrop))
        text += QStringLiteral("~") + numberText(drop);
    if (const RollPtr greater = specialAt(GreaterThan))
        text += QStringLiteral(">") + numberText(greater);
    if (const RollPtr less = specialAt(LessThan))
        text += QStringLiteral("<") + numberText(less);
    return text;
}

void DiceValueClass::showReference(StyledTextPtr &styled, bool showResult)
{
    static const QString markers[] = {QStringLiteral("_"), QStringLiteral("$"), QStringLiteral("|")};
    const int t = kind();
    const QString &marker = markers[t == KindLinkedRoll ? 0 : (t == KindVariable ? 1 : 2)];
    showSign(*styled);
    const RollPtr linked = rollAt(LinkedRoll);
    if (!linked || linked->Empty() || Dropped())
        AppendRun(*styled, marker + OwnValue(LinkedRollName).toString() + marker, kGrey);
    else
        linked->Show(styled, showResult, false);
    ShowQuoteString_FromRollTexts(styled);
}

void DiceValueClass::showNumberOrDice(StyledTextPtr &styled, bool showResult)
{
    const QString text = calc();
    const int p = Text::InStr(text, QStringLiteral("d"));
    QString shown;
    if (p > 0) {
        // A filled-in count or number of sides takes the place of the one
        // written («0d6» shows 1d6, not 10d6; «3d0» shows 3d20).
        const bool filledCount = OwnValue(DefaultNumDice).toBoolean();
        const bool filledSides = OwnValue(DefaultDiceType).toBoolean();
        if (filledCount || filledSides) {
            QString count = text.left(p - 1);
            QString sides = text.mid(p);
            if (filledCount)
                count = StringManipulation::FormatInteger(OwnValue(NumDice).toInteger()) + withoutLeadingNumber(count);
            if (filledSides)
                sides = StringManipulation::FormatInteger(OwnValue(DiceType).toInteger()) + withoutLeadingNumber(sides);
            shown = count + text.at(p - 1) + sides;
        } else {
            shown = text;
        }
        shown += specialsText();
    } else if (!OwnValue(StringOnly).toBoolean()) {
        shown = text;
    }
    const bool dropped = Dropped();
    showSign(*styled);
    AppendRun(*styled, shown, WorkingColour(dropped, DoUnderline()));
    ShowQuoteString_FromRollTexts(styled);
    if (const RollResultPtr record = result()) {
        record->Drop(dropped);
        record->ShowRollResult(styled, conditional(), showResult);
    }
}

void DiceValueClass::showBracket(StyledTextPtr &styled, bool showResult)
{
    const Color working = WorkingColour(Dropped(), DoUnderline());
    showSign(*styled);
    if (const RollPtr count = rollAt(SetNum))
        count->Show(styled, showResult, false);
    AppendRun(*styled, QStringLiteral("["), working);
    if (const RollPtr rolls = rollAt(Rolls))
        rolls->ShowForBracketCalculation(styled, showResult);
    AppendRun(*styled, QStringLiteral("]") + specialsText(), working);
    if (const RollConditionPtr condition = conditional())
        condition->Show(styled, showResult, false);
    ShowQuoteString_FromRollTexts(styled);
    if (showResult) {
        AppendRun(*styled, QStringLiteral("="), working);
        if (const RollResultPtr record = result()) {
            record->Drop(Dropped());
            AppendTotal(*styled, StringManipulation::FormatRollResult(record->GetValue()), Dropped(), DoUnderline());
        }
    }
}

void DiceValueClass::showResultOnly(StyledTextPtr &styled, bool showResult)
{
    const Color working = WorkingColour(Dropped(), DoUnderline());
    if (const RollResultPtr record = result()) {
        showSign(*styled);
        record->Drop(Dropped());
        const QString value = StringManipulation::FormatRollResult(record->GetValue());
        AppendRun(*styled, value, working);
        if (showResult) {
            AppendRun(*styled, QStringLiteral("="), working);
            record->Drop(Dropped());
            AppendTotal(*styled, value, Dropped(), DoUnderline());
        }
    }
    const RollPtr rolls = madeRollAt(Rolls);
    if (const VariantListPtr texts = rolls ? rolls->RollStrings() : nullptr)
        ShowQuoteString_FromString(StringManipulation::AddToString(texts->Implode(QStringLiteral(" ")), RollTexts(),
                                                                   QStringLiteral(" ")),
                                   styled);
}

void DiceValueClass::showScript(StyledTextPtr &styled, bool showResult)
{
    const RollPtr script = rollAt(ScriptResult);
    if (!script)
        return;
    QString texts;
    const double v = script->GetValue();
    if (v != 0 && v != kNoNumberMarker) {
        const Color working = WorkingColour(Dropped(), DoUnderline());
        showSign(*styled);
        script->Drop(Dropped());
        AppendRun(*styled, StringManipulation::FormatRollResult(v), working);
        if (showResult) {
            AppendRun(*styled, QStringLiteral("="), working);
            if (const RollResultPtr record = result())
                record->Drop(Dropped());
            AppendTotal(*styled, StringManipulation::FormatRollResult(script->GetValue()), Dropped(), DoUnderline());
        }
    }
    if (const VariantListPtr list = script->RollStrings())
        texts = StringManipulation::AddToString(RollTexts(), list->Implode(QStringLiteral(" ")), QStringLiteral(" "));
    ShowQuoteString_FromString(texts, styled);
}

// --- Quoted texts ----------------------------------------------------------------------

void DiceValueClass::ShowQuoteString_FromRollTexts(const StyledTextPtr &styled)
{
    ShowQuoteString_FromString(RollTexts(), styled);
}

void DiceValueClass::ShowQuoteString_FromString(const QString &text, const StyledTextPtr &styled)
{
    if (text.isEmpty() || !styled)
        return;
    auto font = std::make_shared<FontInfoClass>();
    const StyledTextPtr converted = StringManipulation::HTMLToStyledText(text, font);
    if (!converted)
        return;
    const int runs = converted->StyleRunCount();
    bool anyColour = false;
    for (int i = 0; i < runs; ++i)
        anyColour = anyColour || converted->StyleRun(i)->TextColor() != FontInfoClass::kNoColour;
    const int size = RunSize();
    for (int i = 0; i < runs; ++i) {
        const StyleRunPtr run = converted->StyleRun(i);
        if (Dropped()) {
            run->SetTextColor(kGrey);
        } else if (!anyColour) {
            run->SetTextColor(kBlue);
            run->SetSize(size);
        }
    }
    if (styled->HasText()) {
        StyleRun separator(QStringLiteral(" "));
        separator.SetSize(size);
        styled->AppendStyleRun(separator);
    }
    for (int i = 0; i < runs; ++i)
        styled->AppendStyleRun(*converted->StyleRun(i));
}
