#pragma once
// The one way the program makes sound: a player that starts a sound file at
// a volume and says, later, whether it played to its end. The application
// uses Qt Multimedia; tests install a silent recorder.
#include <QString>
#include <functional>
#include <memory>

class SoundPlayer
{
public:
    // What a started sound tells its caller, on the main event loop.
    struct Reports {
        // Once: True when the sound played and stopped, False when the file
        // could not be opened as a sound. A player that stalls never calls
        // it; the queue gives the sound up after a while.
        std::function<void(bool played)> done;
        // The sound's length in milliseconds, once known; may never come.
        std::function<void(qint64 ms)> length;
    };

    virtual ~SoundPlayer() = default;
    // Starts playing the file at volume 0-100 and returns at once.
    virtual void play(const QString &path, int volume, Reports reports) = 0;
};

namespace SoundOutput {

// The installed player; without one a Qt Multimedia player is made.
SoundPlayer &Player();
// Null restores the Qt Multimedia player.
void SetPlayer(std::shared_ptr<SoundPlayer> player);

} // namespace SoundOutput
