#pragma once
// Plays one list of sound names, one after another, each to its end, without
// blocking the event loop: every play request of Sounds gets a thread of its
// own, so sounds of different requests overlap. A name is a file in the
// Sounds folder of Main_Data, else of User_Data. A sound that is missing or
// does not play is replaced by a default dice sound while the preference
// UseDefaultDiceSounds allows; the chat's message sounds are never replaced.
#include "model/variantlistclass.h"

#include <QObject>
#include <memory>

class SoundThread : public std::enable_shared_from_this<SoundThread>
{
public:
    static constexpr const char *kSingle = "DiceRoll_Single.wav";
    static constexpr const char *kMultiple = "DiceRoll_Multiple.wav";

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
    void finished();

    VariantListClass soundFiles;
    double myVolume = 0;
    bool mRunning = false;
};
