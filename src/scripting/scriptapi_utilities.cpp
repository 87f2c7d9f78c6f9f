// Script timers, creating a dice set, comparing values, the microsecond
// clock, the line end and the double quote.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "core/timers.h"
#include "dice/sets/cache_dicesets.h"
#include "model/variantsorder.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "scripting/scripttimerclass.h"

namespace ScriptApi {

namespace {

using Args = rbs::Args;

// Provides small script calls that keep no state here: each lambda fetches its arguments by
// position and passes them to a helper or straight on to another module. Timers are handed to the
// Timers module under their trimmed name, and new dice sets to the dice set cache. Requests are
// checked before anything is handed over, so a refused one leaves nothing behind.
void startTimer(const QString &givenName, double delay, const QString &script, qint32 runs)
{
    const QString name = Text::Trim(givenName);
    // A negative count means endless runs. StopTimer finds timers by name, so an endless one
    // without a name could not be stopped by a script; a name of blanks only counts as none after
    // the trim.
    if (name.isEmpty() && runs < 0) {
        GlobalModule::xERROR(QStringLiteral("StartTimer() : An infinite Timer must have a name so that it can be stopped."));
        return;
    }
    // Written as a negated comparison so that a delay that is not a number is refused too: it
    // would pass a test for delay <= 0.
    if (!(delay > 0)) {
        GlobalModule::xERROR(QStringLiteral("StartTimer() : The timer's delay is too small.  This must be a positive "
                                            "decimal number representing the number of seconds to wait before firing"));
        return;
    }
    // Zero runs is a valid request to do nothing. The check comes after the others, so a bad delay
    // is still reported.
    if (runs == 0)
        return;
    auto timer = std::make_shared<ScriptTimerClass>();
    // The timer is set up before it is added, so the Timers module never holds one without its
    // delay and script.
    timer->Setup(delay, script, runs);
    Timers::AddTimer(name, timer);
}

bool createDiceSet(const QString &name)
{
    if (Cache_DiceSets::DiceSets_HasSetNamed(name))
        return false;
    const DiceSetPtr set = DiceSetClass::New();
    // The set is named before it is cached because the name it ends up with can differ from the
    // one given, and the checks below need the final one.
    set->SetDiceSetName(name, true);
    // A name that cleans to an existing set's name must not replace that set.
    if (set->DiceSetName().isEmpty() || Cache_DiceSets::DiceSets_HasSetNamed(set->DiceSetName()))
        return false;
    Cache_DiceSets::DiceSets_AddUpdateDiceSet(set);
    return true;
}

Variant compare(const Variant &a, const Variant &b) { return Variant(qint32(Variants::VariantCompare(a, b))); }

} // namespace

void RegisterUtilities(ScriptContext_Master &c)
{
    c.addMethod("EndOfLine", {}, Type::String, [](Args &) { return Variant(Text::EndOfLine()); });
    c.addMethod("Quote", {}, Type::String, [](Args &) { return Variant(QStringLiteral("\"")); });
    c.addSub("StartTimer", {S("name"), D("delay"), S("script"), I("runs")},
             [](Args &a) { startTimer(a.string(0), a.number(1), a.string(2), a.integer(3)); });
    c.addSub("StopTimer", {S("name")}, [](Args &a) { Timers::RemoveTimer_ByName(a.string(0)); });
    c.addMethod("CreateDiceSet", {S("name")}, Type::Boolean, [](Args &a) { return Variant(createDiceSet(a.string(0))); });
    // One overload per type, each with both parameters of that type, so the values reach the
    // comparison as their own kind and not turned into texts first.
    c.addMethod("VariantCompare", {I("a"), I("b")}, Type::Integer,
                [](Args &a) { return compare(Variant(a.integer(0)), Variant(a.integer(1))); });
    c.addMethod("VariantCompare", {S("a"), S("b")}, Type::Integer,
                [](Args &a) { return compare(Variant(a.string(0)), Variant(a.string(1))); });
    c.addMethod("VariantCompare", {D("a"), D("b")}, Type::Integer,
                [](Args &a) { return compare(Variant(a.number(0)), Variant(a.number(1))); });
    c.addMethod("VariantCompare", {B("a"), B("b")}, Type::Integer,
                [](Args &a) { return compare(Variant(a.boolean(0)), Variant(a.boolean(1))); });
    c.addMethod("VariantCompare", {C("a"), C("b")}, Type::Integer,
                [](Args &a) { return compare(Variant(a.color(0)), Variant(a.color(1))); });
    c.addMethod("VariantCompare", {Param::Date(QStringLiteral("a")), Param::Date(QStringLiteral("b"))}, Type::Integer,
                [](Args &a) { return compare(Variant(a.date(0)), Variant(a.date(1))); });
    c.addMethod("GetMicroSeconds", {}, Type::Double, [](Args &) { return Variant(Clock::microseconds()); });
}

} // namespace ScriptApi
