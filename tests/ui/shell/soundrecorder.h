#pragma once
// The silent player of the tests: it records every sound it is asked to play
// (file name and volume) and ends each one when the test says so, or at the
// next turn of the event loop; it tells the sound's length when given one.
#include "ui/shell/soundplayer.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <deque>

class SoundRecorder : public SoundPlayer
{
public:
    struct Played {
        QString name;   // the file's name
        QString folder; // the data set it came from, e.g. "Main_Data"
        int volume;
    };

    static std::shared_ptr<SoundRecorder> install()
    {
        auto recorder = std::make_shared<SoundRecorder>();
        SoundOutput::SetPlayer(recorder);
        return recorder;
    }

    void play(const QString &path, int volume, Reports reports) override
    {
        const auto done = reports.done;
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (lengths.contains(name))
            QTimer::singleShot(0, [tell = reports.length, ms = lengths.value(name)] { tell(ms); });
        played.push_back({name, QFileInfo(info.path()).dir().dirName(), volume});
        const bool ok = !unplayable.contains(name);
        if (autoFinish)
            QTimer::singleShot(0, [done, ok] { done(ok); });
        else
            pending.push_back([done, ok] { done(ok); });
    }

    // Ends the oldest sound still playing.
    void finishNext()
    {
        if (pending.empty())
            return;
        auto f = pending.front();
        pending.pop_front();
        f();
    }

    QStringList names() const
    {
        QStringList out;
        for (const Played &p : played)
            out.append(p.name);
        return out;
    }

    bool autoFinish = true;
    QMap<QString, qint64> lengths; // the length told of a sound, by file name
    QStringList unplayable;
    std::vector<Played> played;
    std::deque<std::function<void()>> pending;
};
