// Script calls: «Script(Attack, 3, bonus=2)» reaches the bracket evaluator
// as Script[...]; the first piece names the script, the others are its
// parameters (Param1, Param2, ... and, for name=value, the name too). The
// script runs in the script runtime, which returns the roll whose value
// becomes the term's.
#include "dice/terms/dicevalueclass.h"

#include "core/globalmodule.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/termhooks.h"
#include "platform/dictionary.h"
#include "platform/text.h"

using namespace TermKeys;

namespace {

// The text without the double quotes that enclose the whole of it.
QString unquoted(const QString &text)
{
    if (!text.isEmpty() && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
    return text;
}

// The pieces of the text between the brackets, cut at "," outside double
// quotes and other sections; each trimmed.
QStringList argumentPieces(const QString &inner)
{
    static const VariantListPtr separators = [] {
        auto list = std::make_shared<VariantListClass>();
        list->Append(QStringLiteral(","));
        list->Append(QStringLiteral("\""));
        return list;
    }();
    QStringList pieces;
    for (int start = 1;;) {
        const int comma = DICE::FindStr(inner, QStringLiteral(","), separators, start);
        if (comma == 0) {
            pieces.append(Text::Trim(inner.mid(start - 1)));
            return pieces;
        }
        pieces.append(Text::Trim(inner.mid(start - 1, comma - start)));
        start = comma + 1;
    }
}

} // namespace

void DiceValueClass::DoScriptCall(const QString &inner)
{
    const RollPtr count = newNestedRoll();
    count->Calculate(DiceSet(), QStringLiteral("1"), true);
    storeNested(SetNum, count);
    clearSpecials();
    StoreValue(GaveUp, false);

    const QStringList pieces = argumentPieces(inner);
    auto parameters = std::make_shared<Dictionary>();
    for (int k = 1; k < pieces.size(); ++k) {
        const QString piece = unquoted(pieces.at(k));
        QString value = piece;
        const int equals = Text::InStrExact(1, piece, QStringLiteral("="));
        if (equals != 0) {
            value = Text::Trim(piece.mid(equals));
            parameters->setValue(Text::Trim(piece.left(equals - 1)), value);
        }
        parameters->setValue(QStringLiteral("Param") + QString::number(k), value);
    }
    const QString name = unquoted(pieces.value(0));
    if (const auto scripts = Value(CalcKeys::RollScripts).as<VariantListClass>())
        scripts->Append(name);

    const DiceTerms::ScriptHooks &runtime = DiceTerms::Scripts();
    const ObjectPtr script = runtime.getScript ? runtime.getScript(name, DiceSet()) : nullptr;
    RollPtr roll;
    bool recorded = false;
    if (!script) {
        roll = notFoundRoll(name);
    } else {
        TermHelpers::NestingGuard depth(TermHelpers::ReferenceDepth(), DiceTerms::kMaxReferenceDepth);
        if (!depth.Entered())
            GlobalModule::xERROR(QStringLiteral("DiceValueClass : the script ") + name
                                 + QStringLiteral(" runs through more than ")
                                 + QString::number(DiceTerms::kMaxReferenceDepth)
                                 + QStringLiteral(" buttons, variables, tables or scripts that roll one another;"
                                                  " it counts 0."));
        else if (runtime.runScriptForRoll)
            roll = runtime.runScriptForRoll(script, DiceSet(), mDirectives(), parameters);
        if (!roll)
            roll = newNestedRoll();
        keepResult(roll->GetValue());
        recorded = true;
    }
    storeNested(ScriptResult, roll);
    if (!recorded) {
        mRecord.reset();
        StoreValue(CalcKeys::Result, Variant());
    }
    storeNested(Rolls, roll);
}

RollPtr DiceValueClass::notFoundRoll(const QString &name)
{
    // The message is set as the text of a term of its own, never read as a
    // roll text, so a name holding quotes or markers stays plain text.
    const RollPtr roll = newNestedRoll();
    const auto calculator = std::make_shared<Calculator>(mDirectives(), Variant(roll));
    const DiceValuePtr term = New(DiceSet(), mDirectives(), Variant(calculator));
    term->StoreValue(Calculated, true);
    term->StoreValue(StringOnly, true);
    term->StoreValue(CalcKeys::RollTexts, QStringLiteral("Script not found - ") + name);
    term->keepResult(0);
    calculator->PrintOrder()->Append(Variant(term));
    roll->SetCalculator_Copy(calculator);
    return roll;
}
