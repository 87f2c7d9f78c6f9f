#pragma once
// The roll objects that dice-set variables hold, reached through the dice
// engine's hooks (dicesethooks.h). Every function gives the neutral result
// when no engine is installed or the roll is nil: no roll, 0, empty text.
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <memory>

class BaseXMLObj;
class StyledText;
class TableClass;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using StyledTextPtr = std::shared_ptr<StyledText>;
using TablePtr = std::shared_ptr<TableClass>;

namespace RollValues {

// A new, empty roll with these directives (nil: the default directives).
BaseXMLObjPtr NewRoll(const TablePtr &directives, const Variant &parent);
// A new roll with the default directives whose result is 0.
BaseXMLObjPtr ZeroRoll(const Variant &parent);
// A new roll with the default directives holding a copy of value's properties.
BaseXMLObjPtr CopyRoll(const BaseXMLObjPtr &value, const Variant &parent);

double Calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel);
QString ToVariableString(const BaseXMLObjPtr &roll);
// The number of expressions; -1 when it cannot be told.
int ExpressionCount(const BaseXMLObjPtr &roll);
// False, after telling the user, for a roll that a variable cannot hold
// without losing it: one of other than exactly one expression (its variable
// text would be empty).
bool StorableInVariable(const BaseXMLObjPtr &roll, const QString &variableName);
void ClearTemplates(const BaseXMLObjPtr &roll);
double GetValue(const BaseXMLObjPtr &roll);
// The styled working (Show with the option and False).
StyledTextPtr Show(const BaseXMLObjPtr &roll, bool option);
QStringList RollStrings(const BaseXMLObjPtr &roll);
bool ConditionHolds(const QString &diceSet, const QString &condition, const TablePtr &directives);

// The roll a variable stores for value: a copy, or, when value nests deeper
// than a stored roll may (a variable assigned from itself again and again,
// each roll holding the one before), a roll of its result alone.
BaseXMLObjPtr RollToStore(const BaseXMLObjPtr &value, const QString &diceSet);

// --- The work budget of one roll ------------------------------------------------
// A roll must end promptly whatever its text: the outermost roll in progress
// has one budget of work (dice rolled, bracket repetitions, reruns, and the
// nodes it makes or copies), shared by every roll nested in it. Spending past
// it fails, after telling the user once per roll; the roll then ends with what
// it has.
// Room for the million dice that one set's rerolls may roll, and the nodes
// and kept dice around them.
constexpr qint64 kRollWorkBudget = 1200000;
// What one node of a roll's tree costs (an expression, a term, an operator, a
// die record, a nested roll, or a copy of one): its bag of properties takes
// the time and memory of many dice.
constexpr qint64 kRollNodeWork = 40;
// What a value the roll keeps and shows costs (a die kept, a value of a
// stored roll it holds or copies): its display costs more than rolling it.
constexpr qint64 kHeldValueWork = 8;
// What holding a roll of one number costs, at most: holding a tree no bigger
// is paid for by the nodes around it.
constexpr qint64 kSmallHeldWork = 2048;
// Copying such a small tree makes all its objects anew: it costs a quarter
// of holding it, as much as a bracket rerunning an assignment a thousand
// times can pay.
constexpr qint64 kSmallCopyShare = 4;
// Opens the budget of the outermost roll while it lives (nested scopes join it).
class RollWorkScope
{
public:
    RollWorkScope();
    ~RollWorkScope();
    RollWorkScope(const RollWorkScope &) = delete;
    RollWorkScope &operator=(const RollWorkScope &) = delete;
};
namespace RollWorkDetail {
// The budget of the roll in progress. It lives in rollvalues.cpp; it shows
// here only for the inline part of SpendRollWork, which a roll calls for
// every term and set.
struct State {
    int scopes = 0;  // RollWorkScope nesting
    int paidFor = 0; // WorkPaidFor nesting
    int flat = 0;    // rolls of one number being made
    qint64 spent = 0;
    bool reported = false;
};
extern State gState;
bool spendRollWorkSlowly(qint64 units);
} // namespace RollWorkDetail
// Spends units of the running roll's budget; False once it is spent. Outside
// any roll nothing is counted.
// (Always inline: a roll calls it for every term, set and node.)
Q_ALWAYS_INLINE bool SpendRollWork(qint64 units)
{
    RollWorkDetail::State &work = RollWorkDetail::gState;
    if (work.scopes == 0 || work.paidFor > 0)
        return true;
    if (work.flat == 0 && work.spent + units <= kRollWorkBudget) {
        work.spent += units;
        return true;
    }
    return RollWorkDetail::spendRollWorkSlowly(units);
}
bool RollWorkSpent();
// Whether spending units now, in any steps, would neither fail nor spend the
// budget: work kept to be done later may be charged at once.
inline bool RollWorkLeftFor(qint64 units)
{
    const RollWorkDetail::State &work = RollWorkDetail::gState;
    return work.scopes == 0 || work.paidFor > 0 || work.flat > 0 || work.spent + units < kRollWorkBudget;
}
// While it lives, nothing is counted and the budget is not spent: a node
// made late from plain data the roll has already paid for (a term's die
// record) costs it nothing again.
class WorkPaidFor
{
public:
    WorkPaidFor();
    ~WorkPaidFor();
    WorkPaidFor(const WorkPaidFor &) = delete;
    WorkPaidFor &operator=(const WorkPaidFor &) = delete;
};
// Spends what holding (and so showing) value costs the running roll:
// kHeldValueWork for each value in its tree, kRollNodeWork for each object.
// False once the budget is spent; value is then not to be held.
bool SpendHeldRollWork(const BaseXMLObjPtr &value);

// Marks the roll in progress: a variable was set / it is not to be sent.
void DidSetVariable();
void DoNotSend();

// The depth of nested variable and button-link evaluations. A reference that
// would go deeper than kMaxDepth is refused with one report, and every
// further reference is refused quietly until the outermost evaluation ends,
// so a reference cycle ends with value 0 instead of exhausting the stack.
class ReferenceDepth
{
public:
    static constexpr int kMaxDepth = 64;

    // routine and name go into the report.
    ReferenceDepth(const QString &routine, const QString &name);
    ~ReferenceDepth();
    ReferenceDepth(const ReferenceDepth &) = delete;
    ReferenceDepth &operator=(const ReferenceDepth &) = delete;

    // False when the evaluation must not go on.
    bool allowed() const { return mEntered; }

private:
    bool mEntered = false;
};

} // namespace RollValues
