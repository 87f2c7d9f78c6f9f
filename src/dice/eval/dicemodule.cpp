// The DICE module's state and its roll entry points.
#include "dice/eval/dicemodule.h"

#include "core/xmlpreferences.h"
#include "dice/eval/evalclasstags_p.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/randomizer.h"
#include "dice/terms/termsetup.h"
#include "dice/eval/rollclass.h"
#include "model/numberformatting.h"
#include "platform/clock.h"
#include "platform/date.h"

#include <cmath>
#include <limits>

namespace DICE {

namespace {

// The randomizer stays null until Init_Dice or GetRandomizer fills it, so other code should reach
// it through GetRandomizer.
struct ModuleState {
    std::unique_ptr<Randomizer> randomizer;
    UpdatingTrackerClass didSetVariable;
    UpdatingTrackerClass doNotSend;
    RollerHooks roller;
};

ModuleState &state()
{
    // A local static is built on the first call, so code that runs during another file's static
    // initialisation still finds a finished state.
    static ModuleState s;
    return s;
}

} // namespace

// The added 0.1 keeps the divisor from being zero, since the mouse sum is a whole number. With
// 1000 seconds, 50 ticks and the mouse at (300, 200) the seed is 1050.1 / 500.1, about 2.1.
double ComputeSeed(double seconds, double ticks, int mouseX, int mouseY)
{
    const double a = seconds + ticks + 0.1;
    const double m = double(mouseX + mouseY) + 0.1;
    return a / m;
}

void Init_Dice()
{
    ModuleState &s = state();
    // Destroys any earlier generator, so a reference taken from GetRandomizer before this call
    // must not be used after it.
    s.randomizer = std::make_unique<Randomizer>();
    int x = 0;
    int y = 0;
    // The hooks must be set before Init_Dice for the mouse to count; otherwise the position stays
    // (0, 0) and the divisor is 0.1.
    if (s.roller.mousePosition)
        s.roller.mousePosition(x, y);
    const double seconds = Date::now().totalSeconds();
    s.randomizer->SetSeed(ComputeSeed(seconds, double(Clock::ticks()), x, y));
    s.didSetVariable.ClearUpdating();
    s.doNotSend.ClearUpdating();
    EvalClassTags::Register();
    EvalServices::InstallSetHooks();
    DiceTerms::Install();
}

Randomizer &GetRandomizer()
{
    ModuleState &s = state();
    // A generator made here does not get a seed from ComputeSeed; a later Init_Dice replaces it.
    if (!s.randomizer)
        s.randomizer = std::make_unique<Randomizer>();
    return *s.randomizer;
}

double INF() { return std::numeric_limits<double>::infinity(); }

UpdatingTrackerClass &gDidSetVariable() { return state().didSetVariable; }
UpdatingTrackerClass &gDoNotSend() { return state().doNotSend; }

// Replaces the whole set at once: a hook left empty in the argument is off afterwards, even if it
// was set before.
void SetRollerHooks(RollerHooks hooks) { state().roller = std::move(hooks); }

RollPtr Roll(const QString &text, const RollTargetPtr &target, bool append)
{
    QList<RollTargetPtr> targets;
    if (target)
        targets.append(target);
    return Roll(text, targets, append);
}

RollPtr Roll(const QString &text, const QList<RollTargetPtr> &targets, bool append)
{
    RollPtr roll = RollClass::New(EvalServices::DefaultDirectives());
    roll->Calculate(EvalServices::CurrentDiceSet(), text, true);
    if (!targets.isEmpty())
        ShowResult(roll, targets, append);
    return roll;
}

StyledTextPtr ShowResult(const RollPtr &roll, const QList<RollTargetPtr> &targets, bool append)
{
    StyledTextPtr text = StyledText::create();
    // A null roll gives an empty text and leaves the targets as they were.
    if (!roll)
        return text;
    roll->Show(text, true, false);
    ShowResult(text, targets, roll->GetValue(), append);
    return text;
}

void ShowResult(const StyledTextPtr &text, const QList<RollTargetPtr> &targets, double value, bool append)
{
    const StyledTextPtr shown = text ? text : StyledText::create();
    for (auto it = targets.crbegin(); it != targets.crend(); ++it) {
        const RollTargetPtr &target = *it;
        if (!target)
            continue;
        switch (target->TargetKind()) {
        case RollTarget::EditField:
            if (shown->StyleRunCount() <= kMaxStyledRuns)
                target->PutStyledText(*shown, append);
            else
                target->SetText(shown->Text());
            target->ScrollToBottom();
            break;
        case RollTarget::StaticText: {
            // Truncated toward zero; values beyond an Integer are held at its ends.
            const double whole = std::isnan(value) ? 0 : std::trunc(value);
            // The bounds are compared as doubles before the cast, because casting a double outside
            // the int range is undefined. So 2147483650.7 gives 2147483647, -2.9 gives -2, and the
            // infinities land on the two ends.
            const qint32 n = whole >= 2147483647.0 ? 2147483647 : whole <= -2147483648.0 ? qint32(-2147483647 - 1) : qint32(whole);
            target->SetText(StringManipulation::FormatInteger(n));
            break;
        }
        case RollTarget::Other:
            break;
        }
    }
}

void RefreshVariables()
{
    const RollerHooks &hooks = state().roller;
    // Calling an empty std::function throws, so both hooks are tested before they are used.
    if (hooks.isDiceRollerOpen && hooks.isDiceRollerOpen() && hooks.updateButtonCaptions)
        hooks.updateButtonCaptions();
}

const QString kDiceRollTextSizeKey = QStringLiteral("ChatTextSize");
int DefaultDiceRollTextSize() { return XMLPreferences::GetPrefInteger(kDiceRollTextSizeKey, 12); }

} // namespace DICE
