#include "dice/sets/rollvalues.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicesethooks.h"
#include "model/basexmlobj.h"
#include "platform/styledtext.h"

namespace RollValues {

namespace {
const DiceSetHooks::RollHooks &hooks() { return DiceSetHooks::Roll(); }

int gDepth = 0;
bool gRefusing = false; // set by the first refusal, cleared when the depth is back to 0
} // namespace

BaseXMLObjPtr NewRoll(const TablePtr &directives, const Variant &parent)
{
    if (!hooks().newRoll)
        return nullptr;
    return hooks().newRoll(directives ? directives : Cache_Directives::Directives_GetDefault(), parent);
}

BaseXMLObjPtr ZeroRoll(const Variant &parent)
{
    BaseXMLObjPtr roll = NewRoll(nullptr, parent);
    if (roll && hooks().setResult)
        hooks().setResult(roll, 0.0);
    return roll;
}

BaseXMLObjPtr CopyRoll(const BaseXMLObjPtr &value, const Variant &parent)
{
    BaseXMLObjPtr copy = NewRoll(nullptr, parent);
    if (copy && value)
        copy->Copy_BaseXMLObj(*value);
    return copy;
}

double Calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel)
{
    if (!roll || !hooks().calculate)
        return 0.0;
    return hooks().calculate(roll, diceSet, text, topLevel);
}

QString ToVariableString(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().toVariableString)
        return QString();
    return hooks().toVariableString(roll);
}

int ExpressionCount(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().expressionCount)
        return -1;
    return hooks().expressionCount(roll);
}

bool StorableInVariable(const BaseXMLObjPtr &roll, const QString &variableName)
{
    const int count = ExpressionCount(roll);
    if (count < 0 || count == 1)
        return true;
    Prompts::MsgBox_vl(QStringLiteral("The variable '") + variableName
                       + QStringLiteral("' was not changed: a variable can hold the result of one expression, "
                                        "and this roll has ")
                       + QString::number(count) + QStringLiteral("."));
    return false;
}

void ClearTemplates(const BaseXMLObjPtr &roll)
{
    if (roll && hooks().clearTemplates)
        hooks().clearTemplates(roll);
}

double GetValue(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().getValue)
        return 0.0;
    return hooks().getValue(roll);
}

StyledTextPtr Show(const BaseXMLObjPtr &roll, bool option)
{
    StyledTextPtr text = StyledText::create();
    if (roll && hooks().show)
        hooks().show(roll, text, option);
    return text;
}

QStringList RollStrings(const BaseXMLObjPtr &roll)
{
    if (!roll || !hooks().rollStrings)
        return {};
    return hooks().rollStrings(roll);
}

bool ConditionHolds(const QString &diceSet, const QString &condition, const TablePtr &directives)
{
    if (!hooks().conditionHolds)
        return false;
    return hooks().conditionHolds(diceSet, condition, directives);
}

void DidSetVariable()
{
    if (hooks().didSetVariable)
        hooks().didSetVariable();
}

void DoNotSend()
{
    if (hooks().doNotSend)
        hooks().doNotSend();
}

ReferenceDepth::ReferenceDepth(const QString &routine, const QString &name)
{
    if (gRefusing)
        return;
    if (gDepth >= kMaxDepth) {
        gRefusing = true;
        GlobalModule::xERROR(routine + QStringLiteral(" : variables and button links refer to each other more than ")
                             + QString::number(kMaxDepth) + QStringLiteral(" levels deep (at \"") + name
                             + QStringLiteral("\").  Please make sure you are not doing a never-ending circular "
                                              "reference in your Dice Rolling Buttons!!!"));
        return;
    }
    ++gDepth;
    mEntered = true;
}

ReferenceDepth::~ReferenceDepth()
{
    if (!mEntered)
        return;
    if (--gDepth == 0)
        gRefusing = false;
}

} // namespace RollValues
