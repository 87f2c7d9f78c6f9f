/*
 * Evaluates small roll texts with plain arithmetic and predictable dice, and plugs that evaluator
 * into the dice sets through DiceSetHooks. A calculation splits its text into expressions, sums
 * their terms and stores total, count, text and comments as values of the FakeRoll, from which the
 * other hooks read them back. Variable and link terms go out to Cache_DiceSets for a roll, whose
 * result is added. The record and the die counter are shared by the whole program, so a test that
 * counts calls or expects certain dice needs Install to have run first.
 */
#include "fakerolls.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicescripts.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "model/classtags.h"
#include "platform/numbers.h"
#include "platform/styledtext.h"
#include "platform/text.h"

namespace {

const QString kResult = QStringLiteral("Result");
const QString kExpressions = QStringLiteral("Expressions");
const QString kWorking = QStringLiteral("Working");
const QString kStrings = QStringLiteral("Strings");
// Joins a roll's comments into one stored string. A control character is used because a comment
// may hold commas, blanks or semicolon-free text of its own.
const QChar kStringSeparator = QChar(0x1F);

// Shared by dice of all sizes, so a draw depends on how many came before it: with the counter at
// 4, d4 gives 4 % 4 + 1 = 1 and d6 would give 5.
int gDieCounter = 0;

FakeRolls::Record &theRecord()
{
    static FakeRolls::Record record;
    return record;
}

// Null for a null pointer and for an object of another class, so callers can test both with one
// check.
std::shared_ptr<FakeRoll> fake(const BaseXMLObjPtr &roll) { return std::dynamic_pointer_cast<FakeRoll>(roll); }

// Sums the terms of one expression; comments go into strings.
double evaluate(const QString &diceSet, const QString &expression, QStringList &strings)
{
    double total = 0;
    for (const QString &piece : expression.split(QLatin1Char('+'))) {
        const QString term = piece.trimmed();
        // The size check keeps a lone quote from counting as both opening and closing mark; the
        // same holds for $ and _ below.
        if (term.size() >= 2 && term.startsWith(QLatin1Char('"')) && term.endsWith(QLatin1Char('"'))) {
            strings.append(term.mid(1, term.size() - 2));
        } else if (term.size() >= 2 && term.startsWith(QLatin1Char('$')) && term.endsWith(QLatin1Char('$'))) {
            // A term for which no FakeRoll comes back counts 0, through ResultOf.
            total += FakeRolls::ResultOf(
                Cache_DiceSets::DiceSets_VariableValue(diceSet, term.mid(1, term.size() - 2), false, nullptr));
        } else if (term.size() >= 2 && term.startsWith(QLatin1Char('_')) && term.endsWith(QLatin1Char('_'))) {
            total += FakeRolls::ResultOf(
                Cache_DiceSets::DiceSets_GetLinkCalculations(diceSet, term.mid(1, term.size() - 2), false, nullptr));
        } else if (term.startsWith(QLatin1Char('d'), Qt::CaseInsensitive)) {
            // "d", "d0" and "dx" all give 0 from toInt, and the lower bound of 1 keeps the modulo
            // below from dividing by zero.
            const int sides = qMax(1, term.mid(1).toInt());
            total += (gDieCounter++ % sides) + 1;
        } else {
            // Anything else is read as a number, so a die count is not understood: "1d1" ends
            // here, not in the die branch, as it does not start with d.
            total += Numbers::val(term);
        }
    }
    return total;
}

// Fills roll in place and returns the total over all expressions: "1+2;4" gives 7 with a count of
// 2. Only a top-level call opens a temporary variable set and resets the variables; a nested one
// works within what its caller set up.
double calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel)
{
    ++theRecord().calculations;
    int setID = 0;
    if (topLevel) {
        ++theRecord().topLevelRolls;
        setID = Cache_TempVariables::AddSet(std::make_shared<Dictionary>(), std::make_shared<Dictionary>());
        Cache_DiceSets::DiceSets_Variables_Reset();
    }
    QStringList strings;
    double total = 0;
    int expressions = 0;
    for (const QString &expression : text.split(QLatin1Char(';'))) {
        // Blank expressions are not counted, so "3;" still has one expression and can become a
        // variable's text.
        if (expression.trimmed().isEmpty())
            continue;
        ++expressions;
        total += evaluate(diceSet, expression, strings);
    }
    roll->SetValue(kResult, total);
    roll->SetValue(kExpressions, expressions);
    roll->SetValue(kWorking, text);
    roll->SetValue(kStrings, strings.join(kStringSeparator));
    // Pairs with AddSet above, so the roll leaves no set of its own behind; setID means something
    // only for a top-level roll.
    if (topLevel)
        Cache_TempVariables::RemoveSet(setID);
    return total;
}

// Cuts the condition at the first operator found, trying == before > and <. "2>1" becomes 2 and 1
// and holds. The sides go straight to evaluate, so a condition raises conditions but not
// calculations, though dice in it still advance the counter. Without an operator the answer is
// false.
bool conditionHolds(const QString &diceSet, const QString &condition)
{
    ++theRecord().conditions;
    QStringList ignored;
    for (const QString &op : {QStringLiteral("=="), QStringLiteral(">"), QStringLiteral("<")}) {
        const int at = condition.indexOf(op);
        if (at < 0)
            continue;
        const double left = evaluate(diceSet, condition.left(at), ignored);
        const double right = evaluate(diceSet, condition.mid(at + op.size()), ignored);
        return op == QLatin1String("==") ? left == right : op == QLatin1String(">") ? left > right : left < right;
    }
    return false;
}

// A single-expression roll as variable text: the result, then its comments in quotes, so 5 with
// the comment fire becomes 5"fire". Several expressions, or no FakeRoll, give an empty string.
QString variableText(const BaseXMLObjPtr &roll)
{
    auto r = fake(roll);
    if (!r || r->expressions() != 1)
        return QString();
    QString text = Numbers::doubleText(r->result());
    for (const QString &s : r->Value(kStrings).toString().split(kStringSeparator, Qt::SkipEmptyParts))
        text += QLatin1Char('"') + s + QLatin1Char('"');
    return text;
}

} // namespace

FakeScript::FakeScript(const Variant &parent) : BaseXMLObj(parent)
{
    SetValue(QStringLiteral("Script"), QString());
}

// Sets every value at once, so a roll not yet calculated reads as 0 with no expressions.
FakeRoll::FakeRoll(const Variant &parent) : BaseXMLObj(parent)
{
    SetValue(kResult, 0.0);
    SetValue(kExpressions, 0);
    SetValue(kWorking, QString());
    SetValue(kStrings, QString());
}

namespace FakeRolls {

Record &record() { return theRecord(); }

void Install()
{
    // Assigning into the one record keeps references from record() valid while its counts return
    // to zero.
    theRecord() = Record();
    gDieCounter = 0;
    XMLmodule::RegisterClassTag<FakeScript>(DiceScripts::kScriptTag, 21, [](const Variant &parent) -> ObjectPtr {
        return std::make_shared<FakeScript>(parent);
    });
    XMLmodule::RegisterClassTag<FakeRoll>(QStringLiteral("Roll"), 16, [](const Variant &parent) -> ObjectPtr {
        return std::make_shared<FakeRoll>(parent);
    });

    DiceSetHooks::RollHooks hooks;
    hooks.newRoll = [](const TablePtr &, const Variant &parent) -> BaseXMLObjPtr {
        return std::make_shared<FakeRoll>(parent);
    };
    hooks.calculate = calculate;
    // Changes the number alone; the working text and comments stay those of the calculation.
    hooks.setResult = [](const BaseXMLObjPtr &roll, double value) { roll->SetValue(kResult, value); };
    hooks.toVariableString = variableText;
    hooks.expressionCount = [](const BaseXMLObjPtr &roll) { return fake(roll) ? fake(roll)->expressions() : 0; };
    hooks.clearTemplates = [](const BaseXMLObjPtr &) {};
    hooks.getValue = [](const BaseXMLObjPtr &roll) { return ResultOf(roll); };
    hooks.show = [](const BaseXMLObjPtr &roll, StyledTextPtr &text, bool) {
        auto r = fake(roll);
        // Shows the text as it was given, not the single dice: "4+1" appears as "4+1=5".
        text->AppendStyleRun(StyleRun(r->text() + QStringLiteral("=") + Numbers::doubleText(r->result())));
    };
    hooks.rollStrings = [](const BaseXMLObjPtr &roll) {
        return fake(roll)->Value(kStrings).toString().split(kStringSeparator);
    };
    hooks.conditionHolds = [](const QString &diceSet, const QString &condition, const TablePtr &) {
        return conditionHolds(diceSet, condition);
    };
    hooks.addTemplate = [](const Variant &, const QString &text) { theRecord().templatesAdded.append(text); };
    hooks.didSetVariable = [] { ++theRecord().didSetVariable; };
    hooks.doNotSend = [] { ++theRecord().doNotSend; };
    DiceSetHooks::SetRollHooks(std::move(hooks));
}

// Only the hooks go: the class tags stay registered, and the record keeps its counts until the
// next Install.
void Uninstall() { DiceSetHooks::SetRollHooks({}); }

double ResultOf(const BaseXMLObjPtr &roll)
{
    auto r = fake(roll);
    return r ? r->result() : 0.0;
}

BaseXMLObjPtr Rolled(const QString &text, const QString &diceSet)
{
    auto roll = std::make_shared<FakeRoll>(Variant());
    // Not top level, so the temporary sets and variables stay untouched, but the call still adds
    // to calculations.
    calculate(roll, diceSet, text, false);
    return roll;
}

BaseXMLObjPtr Script(const QString &text)
{
    auto script = std::make_shared<FakeScript>(Variant());
    script->SetValue(QStringLiteral("Script"), text);
    return script;
}

} // namespace FakeRolls
