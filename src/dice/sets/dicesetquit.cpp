// The dice sets at quit: only a set changed here is written, and never over
// what another copy of the program or another window wrote into its file
// since this program read it, unless the user chose so, naming the file.
#include "dice/sets/cache_dicesets.h"

#include "core/errorlog.h"
#include "core/prompts.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetfileseen.h"
#include "dice/sets/dicesetwriteover.h"

#include <memory>
#include <vector>

namespace Cache_DiceSets {

namespace {

// The user's choice for a set, held to the file as it stood then: the close
// of the last window asks the quit again, which asks nothing twice.
struct Choice {
    std::weak_ptr<DiceSetClass> set;
    DiceSetFileSeen::Stamp file;
    bool writeOver = false;
};
std::vector<Choice> gChoices;

QList<DiceSetPtr> cachedSets()
{
    QList<DiceSetPtr> sets;
    if (const DictionaryPtr cache = gCache_DiceSets()) {
        const QList<Variant> all = cache->values();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (DiceSetPtr set = it->as<DiceSetClass>())
                sets.append(set);
    }
    return sets;
}

const Choice *choiceFor(const DiceSetPtr &set)
{
    for (const Choice &c : gChoices)
        if (c.set.lock() == set && c.file == DiceSetFileSeen::StampOf(set->location))
            return &c;
    return nullptr;
}

// The program ends without the quit's questions (the session ends): the
// set is not written over the other's file, and the error log keeps where
// its changes went.
void logNotWritten(const DiceSetPtr &set)
{
    FileNames_PathsModule::WriteToErrorLog(
        QStringLiteral("The dice set \"") + set->DiceSetName()
        + QStringLiteral("\" was not written as the program ended: its file had changed since it was read, and no "
                         "one was asked whether to write over it.  The changes made to it here are lost.  The file: ")
        + set->location->NativePath());
}

} // namespace

bool ChangedOverElsewhere(const DiceSetPtr &set)
{
    if (!set || !set->location || !DiceSetFileSeen::WrittenElsewhere(*set, set->location))
        return false;
    return !DiceSetFileSeen::Unchanged(*set, set->location, DiceSetFileSeen::Digest(DiceSetFileText(set).toUtf8()));
}

bool QuitDecided(const DiceSetPtr &set) { return choiceFor(set) != nullptr; }

bool AgreeToQuit()
{
    // The questions the work left waiting are this one's now.
    DropWaitingQuestions();
    for (const DiceSetPtr &set : cachedSets()) {
        if (!ChangedOverElsewhere(set) || choiceFor(set))
            continue;
        // The file as the user is asked about it: a write while the question
        // waits is not written over.
        const DiceSetFileSeen::Stamp asked = DiceSetFileSeen::StampOf(set->location);
        switch (Prompts::PromptWriteOverChangedDiceSet(set->location->NativePath(), nullptr, true)) {
        case Prompts::YesNo::Yes: gChoices.push_back({set, asked, true}); break;
        case Prompts::YesNo::No: gChoices.push_back({set, asked, false}); break;
        case Prompts::YesNo::Unanswered: ForgetQuitAnswers(); return false;
        }
    }
    return true;
}

void ForgetQuitAnswers() { gChoices.clear(); }

void Close()
{
    for (const DiceSetPtr &set : cachedSets()) {
        const Choice *choice = choiceFor(set);
        if (!ChangedOverElsewhere(set)) {
            DiceSets_WriteSingleDiceSet(set);
        } else if (choice && choice->writeOver) {
            const WritingOver over(set);
            DiceSets_WriteSingleDiceSet(set);
        } else if (!choice) {
            logNotWritten(set);
        }
    }
    ForgetQuitAnswers();
}

} // namespace Cache_DiceSets
