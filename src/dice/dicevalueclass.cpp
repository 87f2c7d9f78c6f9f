/*
 * Evaluates one term of a dice roll. The state lives in stored values under the TermKeys names,
 * not in members of its own. The first GetValue_Override on a plain term runs DoCalc, which takes
 * off a leading minus and passes the text on to DoCalcBracket or DoCalcNormal; later calls read
 * the stored result or the nested rolls. Linked kinds take their value from the LinkedRoll
 * instead. Terms have to be made through New, since the constructor cannot yet give its nested
 * rolls a parent.
 */
#include "dice/dicevalueclass.h"

#include "core/globalmodule.h"
#include "dice/dicemodule.h"
#include "dice/evalservices_p.h"
#include "dice/rollclass.h"
#include "dice/rollcondition.h"
#include "dice/rollresult.h"
#include "dice/termhelpers_p.h"
#include "dice/termhooks.h"
#include "platform/text.h"

#include <cmath>

namespace TermKeys {
const QString Calc = QStringLiteral("Calc");
const QString Calculated = QStringLiteral("Calculated");
const QString Rolls = QStringLiteral("Rolls");
const QString Conditional = QStringLiteral("Conditional");
const QString DefaultDiceType = QStringLiteral("DefaultDiceType");
const QString DefaultNumDice = QStringLiteral("DefaultNumDice");
const QString DiceType = QStringLiteral("DiceType");
const QString GaveUp = QStringLiteral("GaveUp");
const QString GreaterThan = QStringLiteral("GreaterThan");
const QString LessThan = QStringLiteral("LessThan");
const QString MinIndex = QStringLiteral("MinIndex");
const QString NumDice = QStringLiteral("NumDice");
const QString NumDrop = QStringLiteral("NumDrop");
const QString SetNum = QStringLiteral("SetNum");
const QString LinkedRoll = QStringLiteral("LinkedRoll");
const QString LinkedRollName = QStringLiteral("LinkedRollName");
const QString RollType = QStringLiteral("RollType");
const QString ScriptResult = QStringLiteral("ScriptResult");
const QString ResultOnlyOnly = QStringLiteral("ResultOnlyOnly");
const QString Round = QStringLiteral("Round");
const QString MethodName = QStringLiteral("MethodName");
const QString StringOnly = QStringLiteral("StringOnly");
const QString NormalType = QStringLiteral("NormalType");
// Written only on a term whose text began with a minus sign.
const QString Negated = QStringLiteral("Negated");
} // namespace TermKeys

namespace TermHelpers {
int &TermNestingDepth()
{
    // One count for the whole program, because the terms that nest are different objects. It is
    // returned by reference so that the guard in DoCalc can change it.
    static int depth = 0;
    return depth;
}
int &ReferenceDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace TermHelpers

using namespace TermKeys;

namespace {

// A leading minus sign (after blanks) is cut off text; True when there was one.
bool takeLeadingMinus(QString &text)
{
    // Only one minus is taken and the blanks before it stay: " -2d6" becomes " 2d6", and "--2"
    // becomes "-2". In "2-3" the digit comes first, so nothing is cut.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'-') {
            text.remove(i, 1);
            return true;
        }
        if (!text.at(i).isSpace())
            return false;
    }
    return false;
}

} // namespace

// --- Construction ---------------------------------------------------------------------

DiceValueClass::DiceValueClass(const QString &diceSet, const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent)
{
    // Each key of TermKeys gets its start value in this constructor except Negated, which DoCalc
    // adds when it finds a minus.
    StoreValue(Calc, QString());
    StoreValue(Calculated, false);
    StoreValue(Rolls, newNestedRoll());
    StoreValue(Conditional, Variant());
    StoreValue(DefaultDiceType, false);
    StoreValue(DefaultNumDice, false);
    StoreValue(DiceType, qint32(-1));
    StoreValue(CalcKeys::DoUnderline, false);
    StoreValue(CalcKeys::Dropped, false);
    StoreValue(GaveUp, false);
    StoreValue(GreaterThan, Variant());
    StoreValue(LessThan, Variant());
    StoreValue(MinIndex, qint32(-1));
    StoreValue(NumDice, qint32(-1));
    StoreValue(NumDrop, Variant());
    StoreValue(CalcKeys::Result, Variant());
    StoreValue(SetNum, newNestedRoll());
    StoreValue(LinkedRoll, newNestedRoll());
    StoreValue(LinkedRollName, QString());
    StoreValue(RollType, qint32(KindTerm));
    StoreValue(ScriptResult, newNestedRoll());
    StoreValue(ResultOnlyOnly, false);
    StoreValue(Round, QStringLiteral("Default"));
    SetDiceSet(diceSet);
    StoreValue(MethodName, QString());
    StoreValue(StringOnly, false);
    StoreValue(NormalType, QStringLiteral("Dice"));
}

DiceValuePtr DiceValueClass::New(const QString &diceSet, const TablePtr &directives, const Variant &parent)
{
    auto term = std::make_shared<DiceValueClass>(diceSet, directives, parent);
    // The nested rolls were made before the term had an owner to point to.
    const Variant self(term);
    // These are the four keys the constructor fills through newNestedRoll. A further nested roll
    // has to be listed here too, or its parent stays nil.
    for (const QString &key : {Rolls, SetNum, LinkedRoll, ScriptResult})
        if (const RollPtr roll = term->rollAt(key))
            roll->setMParent(self);
    return term;
}

BaseCalcPtr DiceValueClass::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    // The blank term takes the dice set current at the time of the call, not the one this term was
    // made with.
    return New(EvalServices::CurrentDiceSet(), directives, parent);
}

// Builds the text piece by piece: "2d" followed by "6" gives "2d6". Calculated is not cleared
// here, so the text should be complete before the first GetValue.
void DiceValueClass::AddSymbol(const QString &text) { StoreValue(Calc, OwnValue(Calc).toString() + text); }

bool DiceValueClass::HasConditional() { return conditional() != nullptr; }

QString DiceValueClass::GaveUpNotice()
{
    return Text::EndOfLine() + QStringLiteral(" -- Gave up after ") + QString::number(DICE::kMaxBoundRerolls)
         + QStringLiteral(" rolls. --") + Text::EndOfLine();
}

// --- State helpers ----------------------------------------------------------------------

int DiceValueClass::kind() const { return Value(RollType).toInteger(); }
QString DiceValueClass::calc() const { return Value(Calc).toString(); }
RollPtr DiceValueClass::rollAt(const QString &key) const { return OwnValue(key).as<RollClass>(); }
RollResultPtr DiceValueClass::result() const { return Value(CalcKeys::Result).as<RollResult>(); }
RollConditionPtr DiceValueClass::conditional() const { return Value(Conditional).as<RollCondition>(); }

RollPtr DiceValueClass::newNestedRoll()
{
    // During construction there is no owning pointer yet; New sets the parent.
    const BaseXMLObjPtr self = weak_from_this().expired() ? nullptr : selfPointer();
    return RollClass::New(mDirectives(), self ? Variant(self) : Variant());
}

RollResultPtr DiceValueClass::newResult(double value)
{
    // The record's parent is the term's owning pointer, so this must not be called during
    // construction.
    auto record = RollResult::New(mDirectives(), Variant(selfPointer()));
    record->SetResult(value);
    return record;
}

double DiceValueClass::rounded(double value, const QString &round, const QString &message)
{
    // For -2.5, "Default" keeps -2.5, "Ceil" gives -2, "Floor" -3 and "Round" -3, as std::round
    // takes halves away from zero. An unknown name queues the message and leaves the value
    // unrounded.
    if (Text::Equals(round, QStringLiteral("Default")))
        return value;
    if (Text::Equals(round, QStringLiteral("Ceil")))
        return std::ceil(value);
    if (Text::Equals(round, QStringLiteral("Floor")))
        return std::floor(value);
    if (Text::Equals(round, QStringLiteral("Round")))
        return std::round(value);
    GlobalModule::xERROR(message);
    return value;
}

// --- Value -----------------------------------------------------------------------------

double DiceValueClass::GetValue_Override()
{
    const int t = kind();
    double v = 0;
    if (t == KindLinkedRoll || t == KindVariable || t == KindTable) {
        const RollPtr linked = rollAt(LinkedRoll);
        v = linked ? linked->GetValue() : 0;
        // The linked roll keeps its own sign, so the minus is applied at every reading.
        // Subtracting from 0.0 turns a zero into plain 0, where a unary minus would give negative
        // zero.
        if (OwnValue(Negated).toBoolean())
            v = 0.0 - v;
    } else if (t == KindTerm) {
        if (!Value(Calculated).toBoolean()) {
            // Set before DoCalc, so that a term reached again during its own evaluation does not
            // start over. A calculation that was refused is not tried again either.
            StoreValue(Calculated, true);
            DoCalc();
        }
        // A stored result takes precedence; the nested rolls are asked only when there is none.
        if (const RollResultPtr record = result())
            v = record->GetValue();
        else if (const RollPtr rolls = rollAt(Rolls))
            v = rolls->GetValue();
    } else if (t != KindForcedRoll) {
        // A forced roll passes without a message and counts 0 here; an unknown kind also counts 0
        // but is reported.
        GlobalModule::xERROR(QStringLiteral("What other types are there? DiceValueClass.GetValue_Override()"));
    }
    // Rounding comes after the sign: a linked 2.5 that is negated gives -2 with "Ceil", where
    // rounding first would give -3.
    return rounded(v, Value(Round).toString(),
                   QStringLiteral("DiceValueClass.GetValue_Override : Unkonwn rounding type"));
}

void DiceValueClass::DoCalc()
{
    // The guard has to stay a named local, so that this level counts as entered until DoCalc
    // returns, nested evaluations included.
    TermHelpers::NestingGuard nesting(TermHelpers::TermNestingDepth(), DiceTerms::kMaxTermNesting);
    if (!nesting.Entered()) {
        GlobalModule::xERROR(QStringLiteral("DiceValueClass.DoCalc : the roll nests more than ")
                             + QString::number(DiceTerms::kMaxTermNesting)
                             + QStringLiteral(" terms deep; the term counts 0."));
        return;
    }
    // A leading minus negates the whole term: «-2d6» is -(2d6), not a count.
    QString text = calc();
    const bool negate = takeLeadingMinus(text);
    if (negate) {
        // The evaluation methods take no argument, so the shortened text must be stored before
        // they run. For "-2d6", Calc becomes "2d6" and Negated alone remembers the sign.
        StoreValue(Calc, text);
        StoreValue(Negated, true);
    }
    // FindStr counts from 1 and gives 0 for no match; a bracket anywhere in the text selects the
    // bracket form.
    if (DICE::FindStr(text, QStringLiteral("["), 1) != 0)
        DoCalcBracket();
    else
        DoCalcNormal();
    // The sign goes on once the evaluation is done, so a result of 7 is stored as -7 and later
    // readings need no further change.
    if (negate)
        if (const RollResultPtr record = result())
            record->SetResult(0.0 - record->GetValue());
}

QString DiceValueClass::DoConditional(QString &text)
{
    QString block;
    const int w = DICE::FindStr(text, QStringLiteral("if"), 1);
    if (w != 0) {
        // The search starts at the "if", so an "end" before it is not taken. Without a closing
        // "end" the text stays whole and the returned block is empty.
        const int e = DICE::FindStr(text, QStringLiteral("end"), w);
        if (e != 0) {
            // Positions count from 1, while mid counts from 0. In "2d6 if x end", w is 5 and e is
            // 10: mid(4, 8) gives "if x end" and left(4) leaves "2d6 " with its blank.
            block = text.mid(w - 1, e + 3 - w);
            text = text.left(w - 1);
        }
    }
    // Stored whether or not a block was cut, so Calc and the caller's text agree afterwards.
    StoreValue(Calc, text);
    return block;
}
