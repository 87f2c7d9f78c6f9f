// The engine's side of the hooks that the libraries below it call: the roll
// objects of dice-set variables and of table rolls, and the random source of
// table rolls.
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "tables/tablehooks.h"

#if VL_DICE_HAS_SETS
#include "dice/sets/dicesethooks.h"
#endif

namespace {

// Gives null both for a null object and for an object of another class, so each caller has to
// supply its own fallback.
RollPtr asRoll(const BaseXMLObjPtr &object) { return std::dynamic_pointer_cast<RollClass>(object); }

// Adapter for the tables library, which handles rolls only as BaseXMLObjPtr: the methods that take
// a roll cast it back to RollClass first. It holds no state, so one shared instance serves every
// table roll.
class TableRollEngine : public Tables::RollEngine
{
public:
    QString CurrentDiceSet() override { return EvalServices::CurrentDiceSet(); }
    TablePtr DefaultDirectives() override { return EvalServices::DefaultDirectives(); }
    BaseXMLObjPtr NewRoll(const TablePtr &directives, const Variant &parent) override
    {
        return RollClass::New(directives, parent);
    }
    double Calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel) override
    {
        const RollPtr r = asRoll(roll);
        // An object that is not a roll gives 0.0, which the caller cannot tell from a roll that
        // came to 0.
        return r ? r->Calculate(diceSet, text, topLevel) : 0.0;
    }
    void Show(const BaseXMLObjPtr &roll, StyledTextPtr &text, bool showFirst, bool showSecond) override
    {
        // For an object that is not a roll, a text the caller passed in is kept unchanged and a
        // null one becomes an empty text.
        if (const RollPtr r = asRoll(roll))
            r->Show(text, showFirst, showSecond);
        else if (!text)
            text = StyledText::create();
    }
    VariantListPtr RollVariantList(const BaseXMLObjPtr &roll) override
    {
        const RollPtr r = asRoll(roll);
        return r ? r->RollVariantList() : std::make_shared<VariantListClass>();
    }
};

} // namespace

namespace EvalServices {

// Runs within Init_Dice. The table engine and random source are installed in every build, the
// dice-set hooks only when the sets library is compiled in.
void InstallSetHooks()
{
    Tables::SetRollEngine(std::make_shared<TableRollEngine>());
    // Looks the generator up on each draw instead of keeping a reference, because Init_Dice
    // replaces the generator and a kept reference would dangle.
    Tables::SetRandomSource([] { return DICE::GetRandomizer().Number(); });
#if VL_DICE_HAS_SETS
    DiceSetHooks::RollHooks hooks;
    hooks.newRoll = [](const TablePtr &directives, const Variant &parent) -> BaseXMLObjPtr {
        // Null directives become the defaults here, whereas TableRollEngine::NewRoll passes on
        // what it gets.
        return RollClass::New(directives ? directives : EvalServices::DefaultDirectives(), parent);
    };
    hooks.calculate = [](const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel) {
        const RollPtr r = asRoll(roll);
        return r ? r->Calculate(diceSet, text, topLevel) : 0.0;
    };
    hooks.setResult = [](const BaseXMLObjPtr &roll, double value) {
        if (const RollPtr r = asRoll(roll))
            r->SetResult(value);
    };
    hooks.toVariableString = [](const BaseXMLObjPtr &roll) {
        const RollPtr r = asRoll(roll);
        return r ? r->ToVariableString() : QString();
    };
    hooks.expressionCount = [](const BaseXMLObjPtr &roll) {
        const RollPtr r = asRoll(roll);
        const VariantListPtr calculators = r ? r->Calculators() : nullptr;
        // -1 means there is no roll or no list of calculators; 0 means the list exists but is
        // empty.
        return calculators ? calculators->Count() : -1;
    };
    hooks.clearTemplates = [](const BaseXMLObjPtr &roll) {
        // This hook and the value, show, string and template hooks below cast to BaseCalcClass, so
        // they also accept nodes that are not a RollClass.
        if (const auto node = std::dynamic_pointer_cast<BaseCalcClass>(roll))
            node->ClearTemplates(false);
    };
    hooks.getValue = [](const BaseXMLObjPtr &roll) {
        const auto node = std::dynamic_pointer_cast<BaseCalcClass>(roll);
        return node ? node->GetValue() : 0.0;
    };
    hooks.show = [](const BaseXMLObjPtr &roll, StyledTextPtr &text, bool option) {
        if (const auto node = std::dynamic_pointer_cast<BaseCalcClass>(roll))
            node->Show(text, option, false);
        else if (!text)
            text = StyledText::create();
    };
    hooks.rollStrings = [](const BaseXMLObjPtr &roll) {
        QStringList strings;
        // A node of another class or a null list leaves the result empty; otherwise the strings
        // keep the order of the list.
        if (const auto node = std::dynamic_pointer_cast<BaseCalcClass>(roll))
            if (const VariantListPtr list = node->RollStrings())
                for (const Variant &item : std::as_const(list->ListData))
                    strings.append(item.toString());
        return strings;
    };
    hooks.addTemplate = [](const Variant &node, const QString &templateText) {
        if (const auto calc = node.as<BaseCalcClass>())
            calc->AddTemplate(templateText);
    };
    // Both marks are fetched from the module state when the hook fires, and they are the same ones
    // Init_Dice clears.
    hooks.didSetVariable = [] { DICE::gDidSetVariable().StartUpdating(); };
    hooks.doNotSend = [] { DICE::gDoNotSend().StartUpdating(); };
    // Handed over last, once every member is filled, because the move gives up the local object.
    DiceSetHooks::SetRollHooks(std::move(hooks));
#endif
}

} // namespace EvalServices
