/*
 * Works through a queue of sound names on the event loop, driven by timers and player reports.
 * next takes the first name, play starts its file and arms a stall check, and whichever comes
 * first, the done report or the expired check, moves the queue on. mPlaying holds the number of
 * the current sound, so callbacks left over from an earlier one are ignored. The list in active()
 * owns a started thread until finished removes it, while timers and reports hold weak pointers.
 * The object must be owned by a shared_ptr, and Setup has to fill the queue before Start.
 */
#include "ui/shell/soundthread.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "dice/eval/dicemodule.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "ui/shell/soundplayer.h"

#include <QTimer>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Threads that play keep themselves here until their queue is empty.
std::vector<std::shared_ptr<SoundThread>> &active()
{
    static std::vector<std::shared_ptr<SoundThread>> threads;
    return threads;
}

const QString kNoDefaults = QStringLiteral(
    "No default sounds found for dice sounds.  Please make sure that you have a Sounds folder in your Main Data "
    "folder and that the files DiceRoll_Multiple.wav and DiceRoll_Single.wav are in that Sounds folder.");

bool isDefaultName(const QString &name)
{
    return Text::Equals(name, QLatin1String(SoundThread::kSingle))
           || Text::Equals(name, QLatin1String(SoundThread::kMultiple));
}

bool isMessageSound(const QString &name)
{
    return Text::Equals(name, PreferenceKeys::ReceiveMessageSoundFile.value())
           || Text::Equals(name, PreferenceKeys::ReceivePvtMessageSoundFile.value());
}

} // namespace

void SoundThread::Setup(const VariantListPtr &list, double volume)
{
    myVolume = volume;
    soundFiles.Clear();
    if (list)
        soundFiles.Copy_VariantListClass(*list);
    if (soundFiles.IsEmpty() && PreferenceKeys::UseDefaultDiceSounds.value())
        soundFiles.Append(QString::fromLatin1(kMultiple));
}

void SoundThread::Start()
{
    // A second Start during play would enter the thread twice in active() and run two chains of
    // next on one queue.
    if (mRunning)
        return;
    mRunning = true;
    // The entry must exist before next runs: with an empty queue next calls finished at once, and
    // an entry added after that would never be removed.
    active().push_back(shared_from_this());
    next();
}

SoundThread::StallLimits &SoundThread::Limits()
{
    static StallLimits limits;
    return limits;
}

void SoundThread::next()
{
    if (soundFiles.IsEmpty()) {
        finished();
        return;
    }
    const QString name = soundFiles.Lop().toString();
    const FolderItemPtr file = FileNames_PathsModule::vl_GetFileFromDataSets(
        FileNames_PathsModule::MainAndUserDataSetNames(), name, QStringLiteral("Sounds"));
    if (file && file->Exists()) {
        play(file->AbsolutePath(), name);
        return;
    }
    // The default goes to the front of the queue, so it takes the missing sound's place: with A
    // missing, the queue A, B becomes default, B.
    if (!isMessageSound(name))
        PlayDefaultSound(name);
    // One name per turn of the event loop, so a long queue of missing names
    // never holds it up.
    nextTurn();
}

void SoundThread::nextTurn()
{
    QTimer::singleShot(0, [self = weak_from_this()] {
        if (auto thread = self.lock())
            thread->next();
    });
}

void SoundThread::play(const QString &path, const QString &name)
{
    // Numbers start at 1, which leaves 0 free to mean that nothing is playing.
    const quint64 sound = ++mStarted;
    mPlaying = sound;
    mPlayingFor.start();
    mGiveUpAtMs = Limits().unknownLengthMs;
    std::weak_ptr<SoundThread> self = weak_from_this();
    SoundPlayer::Reports reports;
    reports.done = [self, sound, name](bool played) {
        auto thread = self.lock();
        // A sound given up already may still end late.
        if (!thread || thread->mPlaying != sound)
            return;
        // From here on the pending stall check and any second report for this sound no longer
        // match and do nothing.
        thread->mPlaying = 0;
        if (!played)
            thread->PlayDefaultSound(name);
        thread->nextTurn();
    };
    reports.length = [self, sound](qint64 ms) {
        auto thread = self.lock();
        if (!thread || thread->mPlaying != sound)
            return;
        thread->mGiveUpAtMs = ms + Limits().graceMs;
        // With the default grace of 2000 ms, a length of 5000 ms learnt 300 ms into the sound sets
        // the limit to 7000 and arms a check 6700 ms from now. The bounds turn a limit already
        // past into a delay of 0 and keep a huge one within int.
        thread->checkStall(sound, int(qBound(qint64(0), thread->mGiveUpAtMs - thread->mPlayingFor.elapsed(), qint64(INT_MAX))));
    };
    // Armed before the player starts, so a player that sends no report at all is covered too.
    checkStall(sound, mGiveUpAtMs);
    SoundOutput::Player().play(path, int(std::lround(myVolume)), std::move(reports));
}

// Each check looks at the time to give up in force when it fires: a length
// learnt later moves it, earlier by a check armed with it, later by the
// checks that find the time not yet come.
void SoundThread::checkStall(quint64 sound, int afterMs)
{
    QTimer::singleShot(afterMs, Qt::PreciseTimer, [self = weak_from_this(), sound] {
        auto thread = self.lock();
        if (!thread || thread->mPlaying != sound)
            return;
        const qint64 left = thread->mGiveUpAtMs - thread->mPlayingFor.elapsed();
        if (left > 0) {
            // A 60-second sound moves the default limit from 30000 to 62000 ms, so the first
            // check, firing at about 30000, finds some 32000 ms left and arms another.
            thread->checkStall(sound, int(qMin<qint64>(left, INT_MAX)));
            return;
        }
        // Cleared so that a late done report is ignored even when the queue is empty and no new
        // number replaces this one.
        thread->mPlaying = 0;
        GlobalModule::xERROR_LogOnly(QStringLiteral("A sound did not end in time and was given up."));
        thread->next();
    });
}

void SoundThread::finished()
{
    mRunning = false;
    auto &threads = active();
    for (auto it = threads.begin(); it != threads.end(); ++it) {
        if (it->get() == this) {
            // Last owner may be this entry: keep this alive to the end of the call.
            auto keep = *it;
            threads.erase(it);
            return;
        }
    }
}

void SoundThread::PlayDefaultSound(const QString &name)
{
    // A missing default must not be replaced by a default, or the same name could return to the
    // front of the queue again and again.
    if (isDefaultName(name)) {
        GlobalModule::xERROR(kNoDefaults);
        return;
    }
    if (!PreferenceKeys::UseDefaultDiceSounds.value())
        return;
    soundFiles.Insert(0, QString::fromLatin1(DICE::IsSingleByDefault(name) ? kSingle : kMultiple));
}

QStringList SoundThread::Queue() const
{
    QStringList names;
    for (const Variant &v : soundFiles.ListData)
        names.append(v.toString());
    return names;
}

int SoundThread::ActiveCount()
{
    return int(active().size());
}
