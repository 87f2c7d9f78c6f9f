/*
 * Keeps three replaceable factories, for term nodes, die records and light terms, and sends each
 * request to the one installed. With none installed, nodes and records come from the plain
 * classes, while light terms come back null.
 */
#include "dice/eval/termnode.h"

#include "dice/eval/plainterm_p.h"

namespace DICE {

namespace {

// Static inside the function, so the slot exists as soon as anyone installs a factory, even from
// another file's static initialiser.
TermFactory &termFactory()
{
    static TermFactory factory;
    return factory;
}

DieRecordFactory &recordFactory()
{
    static DieRecordFactory factory;
    return factory;
}

LightTermsFactory gLightFactory = nullptr;

} // namespace

void SetLightTermsFactory(LightTermsFactory factory) { gLightFactory = factory; }
bool KeepsTermsLight() { return gLightFactory != nullptr; }

std::unique_ptr<LightTerms> NewLightTerms(LightContext &&context)
{
    // The move is only a cast: without a factory the caller's context keeps its contents.
    return gLightFactory ? gLightFactory(std::move(context)) : nullptr;
}

void SetTermFactory(TermFactory factory) { termFactory() = std::move(factory); }
void SetDieRecordFactory(DieRecordFactory factory) { recordFactory() = std::move(factory); }

BaseCalcPtr NewTerm(const QString &diceSet, const TablePtr &directives, const Variant &parent)
{
    if (const TermFactory &make = termFactory())
        return make(diceSet, directives, parent);
    return std::make_shared<PlainTermNode>(diceSet, directives, parent);
}

BaseCalcPtr NewDieRecord(const TablePtr &directives)
{
    if (const DieRecordFactory &make = recordFactory())
        return make(directives);
    return std::make_shared<PlainDieRecord>(directives, Variant());
}

DiceTermNode *AsTerm(const BaseCalcPtr &node) { return ObjectCasts::cast<DiceTermNode>(node.get()); }
DieRecordNode *AsDieRecord(const BaseCalcPtr &node) { return ObjectCasts::cast<DieRecordNode>(node.get()); }

} // namespace DICE
