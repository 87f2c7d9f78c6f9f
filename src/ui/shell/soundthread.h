#pragma once
// Plays one list of sound names, one after another, each to its end, without
// blocking the event loop: every play request of Sounds gets a thread of its
// own, so sounds of different requests overlap. A name is a file in the
// Sounds folder of Main_Data, else of User_Data. A sound that is missing or
// does not play is replaced by a default dice sound while the preference
// UseDefaultDiceSounds allows; the chat's message sounds are never replaced.
// A sound whose player neither ends nor fails is given up after a while, so
// the queue moves on.
#include "model/variantlistclass.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

class SoundThread : public std::enable_shared_from_this<SoundThread>
{
public:
    static constexpr const char *kSingle = "DiceRoll_Single.wav";
    static constexpr const char *kMultiple = "DiceRoll_Multiple.wav";

    // How long a sound may play before it is given up: its length plus the
    // grace, or the whole limit while its length is unknown.
    struct StallLimits {
        int unknownLengthMs = 30000;
        int graceMs = 2000;
    };
    // The limits in force (tests shorten them).
    static StallLimits &Limits();

    // Keeps its own copy of the list; an empty copy gets the multiple-dice
    // default while defaults are allowed.
    void Setup(const VariantListPtr &list, double volume);
    // Plays the queue asynchronously; the thread keeps itself alive until the
    // queue is empty.
    void Start();
    // Puts the default that stands for name at the front of the queue, or
    // reports that a default itself is missing.
    void PlayDefaultSound(const QString &name);

    // The names still to play (tests).
    QStringList Queue() const;
    bool Running() const { return mRunning; }

    // Threads still playing (tests).
    static int ActiveCount();

private:
    void next();
    void nextTurn();
    void play(const QString &path, const QString &name);
    void checkStall(quint64 sound, int afterMs);
    void finished();

    VariantListClass soundFiles;
    double myVolume = 0;
    bool mRunning = false;
    // The sound playing (0: none), what was last started, and since when.
    quint64 mPlaying = 0;
    quint64 mStarted = 0;
    QElapsedTimer mPlayingFor;
    qint64 mGiveUpAtMs = 0;
};
