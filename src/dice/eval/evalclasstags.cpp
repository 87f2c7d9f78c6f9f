/*
 * Ties XML class tags to factories that build the matching expression nodes. Registering builds no
 * node: each factory runs later with the parent it is handed, and asks EvalServices for directives
 * at that moment. Three tags are registered unconditionally, while the two for plain nodes give
 * way to a registration that is already there.
 */
#include "dice/eval/evalclasstags_p.h"

#include "dice/eval/arithclass.h"
#include "dice/eval/calculator.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/plainterm_p.h"
#include "dice/eval/rollclass.h"
#include "model/classtags.h"

namespace EvalClassTags {

void Register()
{
    // A node read from XML starts with blank directives and takes its keys
    // from the document.
    XMLmodule::RegisterClassTag<RollClass>(QStringLiteral("Roll"), kRollOrder, [](const Variant &parent) {
        return std::make_shared<RollClass>(EvalServices::BlankDirectives(), parent);
    });
    // The tag's spelling is the key that documents are matched by, so correcting it would cut off
    // those that use it.
    XMLmodule::RegisterClassTag<ArithClass>(QStringLiteral("Airthmetic"), kArithOrder, [](const Variant &parent) {
        return std::make_shared<ArithClass>(EvalServices::BlankDirectives(), parent);
    });
    XMLmodule::RegisterClassTag<Calculator>(QStringLiteral("Calculator"), kCalculatorOrder, [](const Variant &parent) {
        return std::make_shared<Calculator>(EvalServices::BlankDirectives(), parent);
    });
    // Tested once, when Register runs. The place in the test order comes from the constant, not
    // from the call order: this tag is registered after "Calculator" (11) but has place 10.
    if (!XMLmodule::HasClassTag(QStringLiteral("DiceValue")))
        XMLmodule::RegisterClassTag<PlainTermNode>(QStringLiteral("DiceValue"), kDiceValueOrder,
                                                   [](const Variant &parent) {
                                                       // The dice set is the one current when the node is
                                                       // built, not when the tag was registered.
                                                       return std::make_shared<PlainTermNode>(
                                                           EvalServices::CurrentDiceSet(),
                                                           EvalServices::BlankDirectives(), parent);
                                                   });
    if (!XMLmodule::HasClassTag(QStringLiteral("RollResult")))
        XMLmodule::RegisterClassTag<PlainDieRecord>(QStringLiteral("RollResult"), kRollResultOrder,
                                                    [](const Variant &parent) {
                                                        return std::make_shared<PlainDieRecord>(
                                                            EvalServices::BlankDirectives(), parent);
                                                    });
}

} // namespace EvalClassTags
