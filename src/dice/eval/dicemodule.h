#pragma once
// The front door of the dice engine (the DICE module): the one random source,
// the two marks a top-level roll leaves for the dice roller window, the roll
// entry points that compute a text and show it in target controls, dice
// rolling, and the search of roll texts that skips the language's sections.
//
// The window layer is above this library, so the targets of Roll and
// ShowResult are the small RollTarget interface that edit fields and static
// texts implement there; the dice roller window reaches in through hooks.
#include "model/updatingtrackerclass.h"
#include "model/variantlistclass.h"
#include "platform/styledtext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BaseCalcClass;
class RollClass;
class Randomizer;
class TableClass;
using BaseCalcPtr = std::shared_ptr<BaseCalcClass>;
using RollPtr = std::shared_ptr<RollClass>;
using TablePtr = std::shared_ptr<TableClass>;

namespace DICE {

// --- Targets of a shown roll ---------------------------------------------------

// An edit field or a static text that shows a roll. The window layer
// implements it over QTextEdit / QLabel.
class RollTarget
{
public:
    enum Kind { EditField, StaticText, Other };
    virtual ~RollTarget() = default;
    virtual Kind TargetKind() const = 0;
    // Edit field: the styled text run by run; with append True after a blank
    // line at the chat text size, otherwise replacing the field's text.
    virtual void PutStyledText(const StyledText &text, bool append) = 0;
    // The field's or the label's whole text, unstyled.
    virtual void SetText(const QString &text) = 0;
    // Edit field: scrolls so that the end of the text is in view.
    virtual void ScrollToBottom() = 0;
};
using RollTargetPtr = std::shared_ptr<RollTarget>;

// --- Module state ------------------------------------------------------------------

// Creates and seeds the generator and the two marks (start-up, once), and
// installs the engine's side of the hooks of the libraries below it.
void Init_Dice();
// The one random source; made on first use when Init_Dice has not run.
Randomizer &GetRandomizer();
// The seed Init_Dice computes: (seconds + ticks + 0.1) / (mouseX + mouseY + 0.1).
double ComputeSeed(double seconds, double ticks, int mouseX, int mouseY);
// Positive infinity.
double INF();
// Raised when a dice-set variable is written during the roll in progress.
UpdatingTrackerClass &gDidSetVariable();
// Raised by the directive "DoNotSend": the roll is not to be sent.
UpdatingTrackerClass &gDoNotSend();

// --- Entry points ----------------------------------------------------------------

// Computes text as a top-level roll in the current dice set with the default
// directives and shows it in the target (nil: nothing shown).
RollPtr Roll(const QString &text, const RollTargetPtr &target, bool append);
RollPtr Roll(const QString &text, const QList<RollTargetPtr> &targets, bool append);
// Renders the roll with Show(True, False), shows it and returns the text.
StyledTextPtr ShowResult(const RollPtr &roll, const QList<RollTargetPtr> &targets, bool append);
// Puts the text into every edit field (plain above kMaxStyledRuns runs) and
// the value as a whole number into every static text, last target first.
void ShowResult(const StyledTextPtr &text, const QList<RollTargetPtr> &targets, double value, bool append);
constexpr int kMaxStyledRuns = 300;
// Refreshes the dice roller's buttons when its window is open.
void RefreshVariables();
// The size of roll output: the preference "ChatTextSize", default 12.
int DefaultDiceRollTextSize();
// The preference that size is kept under.
extern const QString kDiceRollTextSizeKey;

// --- Hooks of the windows above --------------------------------------------------

struct RollerHooks {
    // WindowStuffModule.IsDiceRollerOpen.
    std::function<bool()> isDiceRollerOpen;
    // DiceRollerW.UpdateButtonCaptions on the open dice roller window.
    std::function<void()> updateButtonCaptions;
    // The mouse position in global screen coordinates, for the seed.
    std::function<void(int &x, int &y)> mousePosition;
};
void SetRollerHooks(RollerHooks hooks);

// --- Dice rolling ----------------------------------------------------------------

// Kinds of a set of dice: "Maximum" adds a die for every highest face,
// "Minimum" for every 1; anything else ("Dice") adds nothing.
// One die: uniform from 1 to sides (a die of fewer than one side gives 0).
int GetRandomDiceValue(int sides);
// Rolls a set into a new die record (with the directives, no parent):
// rerolled until its total lies strictly between the bounds (at most
// kMaxBoundRerolls rerolls), the lowest drop-count dice left out. A set that
// would pass kMaxDiceInSet dice, or dice of fewer than one side, is refused
// with a message and gives an empty record. setsRolled, when given, receives
// how many whole sets were rolled (0 when the set was refused).
BaseCalcPtr RollDiceValue(int numDice, int sides, const RollPtr &greaterThan, const RollPtr &lessThan,
                          const RollPtr &numDrop, const TablePtr &directives, const QString &kind,
                          int *setsRolled = nullptr);
double RollDice(int numDice, int sides, const RollPtr &greaterThan, const RollPtr &lessThan,
                const RollPtr &numDrop, const TablePtr &directives, const QString &kind);
// The number a term's text begins with (Numbers::val); a number beyond the
// range of a Double is refused with a message and gives 0.
double NumberInRollText(QStringView text);
constexpr int kMaxBoundRerolls = 1000;
constexpr int kMaxDiceInSet = 100000;
// A record of more dice than this draws the internal report "HERE I AM!!".
constexpr int kManyDiceReport = 100;

// --- Roll-text scanning ------------------------------------------------------------

// The marks of the self-paired sections: "#", the double quote, "_", "$", "@", ":".
const QStringList &AllSymbols();
// Position (from 1) of find at or after start outside every section; 0 when
// none. Nil symbols: AllSymbols(). Started at an opener it finds its closer.
int FindStr(const QString &source, const QString &find, const VariantListPtr &symbols, int start);
int FindStr(const QString &source, const QString &find, int start = 1);
// Whether an "if" block opens at i (0-based): "if" in any letter case.
inline bool OpensIfAt(QStringView text, qsizetype i)
{
    return (text.at(i) == u'i' || text.at(i) == u'I') && i + 1 < text.size()
           && (text.at(i + 1) == u'f' || text.at(i + 1) == u'F');
}
// Whether text is plain ASCII that opens no section or block (no symbol,
// "[", "?", "|" or "if"): FindStr finds in it what a plain search finds.
bool OpensNoSection(QStringView text);
// The smallest position of any of the characters, by FindStr; 0 when none.
int FindFirstOf(const QString &source, const QString &characters, int start);
// The names of the scripts the text calls ("script(name, ...)"), in order.
VariantListPtr FindScriptsInRoll(const QString &text);
// True when the text is made only of sound tokens, ";" and blanks.
bool IsA_Sound(const QString &text);
// "#DiceRoll_d" + sides + ".wav#".
QString ConstructSidedDiceSound(int sides);
// Whether the name is a standard single-die sound (DiceRoll_d4 ... d100).
bool IsSingleByDefault(const QString &name);
// The preference "Send_Sounds" ("Off", "Private" or "Public"; default "Public").
QString SendDiceSoundsType();

} // namespace DICE
