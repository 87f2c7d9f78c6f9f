#include "dice/sets/dicesetwriteover.h"

#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetfileseen.h"
#include "dice/sets/dicesethooks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Cache_DiceSets {

namespace {

using DiceSetFileSeen::Stamp;

// A question while a dialog is open waits this long before it looks again.
constexpr int kBehindDialogMs = 200;

struct Waiting {
    std::weak_ptr<DiceSetClass> set;
    QPointer<QObject> over;
};

// The file of a set as it stood when something was decided or told about it.
struct Held {
    std::weak_ptr<DiceSetClass> set;
    Stamp file;
};

struct State {
    int depth = 0;                // user actions under way, nested
    QPointer<QObject> over;       // the window of the outermost one
    std::vector<Waiting> waiting; // sets to ask about, in the order met
    bool scheduled = false;
    bool asking = false;
    std::vector<Held> refused; // No, held to the file as it stood
    std::vector<Held> told;    // the console named the file as it stood
    DiceSetPtr writingOver;
};

State &state()
{
    static State s;
    return s;
}

bool heldFor(std::vector<Held> &held, const DiceSetPtr &set, const Stamp &file)
{
    std::erase_if(held, [](const Held &h) { return h.set.expired(); });
    return std::any_of(held.begin(), held.end(),
                       [&](const Held &h) { return h.set.lock() == set && h.file == file; });
}

bool dialogOpen()
{
    if (Prompts::PromptOpen())
        return true;
    // Without windows (a program without a display) no dialog is open.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
}

// The set is still the one the cache holds under its name: a reload made
// another of its file.
bool stillCached(const DiceSetPtr &set)
{
    const DictionaryPtr cache = gCache_DiceSets();
    return cache && cache->value(set->DiceSetName()).as<DiceSetClass>() == set;
}

void askWaiting();

void schedule(int ms)
{
    State &s = state();
    if (s.scheduled || !QCoreApplication::instance())
        return;
    s.scheduled = true;
    QTimer::singleShot(ms, QCoreApplication::instance(), [] {
        state().scheduled = false;
        askWaiting();
    });
}

QObject *windowFor(const Waiting &w)
{
    if (w.over)
        return w.over.data();
    const auto &window = DiceSetHooks::Roller().window;
    return window ? window() : nullptr;
}

// One question at a time, never under another question or a dialog.
void askWaiting()
{
    State &s = state();
    if (s.asking || s.waiting.empty())
        return;
    if (dialogOpen()) {
        schedule(kBehindDialogMs);
        return;
    }
    s.asking = true;
    while (!s.waiting.empty() && !dialogOpen()) {
        const Waiting next = s.waiting.front();
        s.waiting.erase(s.waiting.begin());
        const DiceSetPtr set = next.set.lock();
        if (!set || !stillCached(set) || !ChangedOverElsewhere(set) || QuitDecided(set))
            continue;
        const Stamp asked = DiceSetFileSeen::StampOf(set->location);
        if (heldFor(s.refused, set, asked))
            continue;
        const Prompts::YesNo answer =
            Prompts::PromptWriteOverChangedDiceSet(set->location->NativePath(), windowFor(next), false);
        // The question waited in an event loop: the cache may have read the
        // file again, or the file changed, which is asked about as it is now.
        if (!stillCached(set))
            continue;
        if (DiceSetFileSeen::StampOf(set->location) != asked) {
            if (answer != Prompts::YesNo::Unanswered)
                s.waiting.push_back(next);
            continue;
        }
        switch (answer) {
        case Prompts::YesNo::Yes: {
            const WritingOver over(set);
            WriteDiceSetFile(set);
            break;
        }
        case Prompts::YesNo::No: s.refused.push_back({set, asked}); break;
        case Prompts::YesNo::Unanswered: break;
        }
    }
    s.asking = false;
    if (!s.waiting.empty())
        schedule(kBehindDialogMs);
}

void noteWaiting(const DiceSetPtr &set)
{
    State &s = state();
    for (const Waiting &w : s.waiting)
        if (w.set.lock() == set)
            return;
    s.waiting.push_back({set, s.over});
}

void tellOnce(const DiceSetPtr &set, const FolderItemPtr &file, const Stamp &now)
{
    State &s = state();
    if (heldFor(s.told, set, now))
        return;
    s.told.push_back({set, now});
    Prompts::MsgBox_vl(QStringLiteral("The dice set \"") + set->DiceSetName()
                       + QStringLiteral("\" was not written: its file has changed since it was read.  Its changes "
                                        "stay here, and the quit asks whether to write them over the file.  The "
                                        "file: ")
                       + file->NativePath());
}

} // namespace

UserWrites::UserWrites(QObject *over)
{
    State &s = state();
    if (!s.over)
        s.over = over;
    ++s.depth;
}

UserWrites::~UserWrites()
{
    State &s = state();
    if (--s.depth > 0)
        return;
    s.over = nullptr;
    if (!s.waiting.empty())
        schedule(0);
}

bool MayWriteOver(const DiceSetPtr &set, const FolderItemPtr &file)
{
    State &s = state();
    if (s.writingOver && s.writingOver == set)
        return true;
    const Stamp now = DiceSetFileSeen::StampOf(file);
    // After No the user hears once that this copy's changes wait for the
    // quit: without it the next changes look written.
    if (heldFor(s.refused, set, now)) {
        tellOnce(set, file, now);
        return false;
    }
    // Inside a question's or a dialog's wait the write is not the action's
    // own: the action waits for that answer.
    if (s.depth > 0 && !dialogOpen()) {
        noteWaiting(set);
        return false;
    }
    tellOnce(set, file, now);
    return false;
}

WritingOver::WritingOver(const DiceSetPtr &set) : mBefore(std::exchange(state().writingOver, set)) {}

WritingOver::~WritingOver() { state().writingOver = std::move(mBefore); }

void TellChangesReadOver()
{
    const DictionaryPtr cache = gCache_DiceSets();
    if (!cache)
        return;
    for (const Variant &value : cache->values()) {
        const DiceSetPtr set = value.as<DiceSetClass>();
        if (ChangedOverElsewhere(set))
            Prompts::MsgBox_vl(QStringLiteral("The changes made here to the dice set \"") + set->DiceSetName()
                               + QStringLiteral("\" were not written, and its file, which had changed since it was "
                                                "read, was read again in their place.  The file: ")
                               + set->location->NativePath());
    }
}

void DropWaitingQuestions() { state().waiting.clear(); }

void ForgetWriteOverAnswers()
{
    State &s = state();
    s.waiting.clear();
    s.refused.clear();
    s.told.clear();
}

} // namespace Cache_DiceSets
