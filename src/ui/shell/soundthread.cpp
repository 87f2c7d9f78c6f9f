#include "ui/shell/soundthread.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "dice/eval/dicemodule.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "ui/shell/soundplayer.h"

#include <QTimer>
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
    if (mRunning)
        return;
    mRunning = true;
    active().push_back(shared_from_this());
    next();
}

void SoundThread::next()
{
    // One name per turn of the event loop, so a long queue never holds it up.
    while (!soundFiles.IsEmpty()) {
        const QString name = soundFiles.Lop().toString();
        const FolderItemPtr file = FileNames_PathsModule::vl_GetFileFromDataSets(
            FileNames_PathsModule::MainAndUserDataSetNames(), name, QStringLiteral("Sounds"));
        if (file && file->Exists()) {
            std::weak_ptr<SoundThread> self = weak_from_this();
            SoundOutput::Player().play(file->AbsolutePath(), int(std::lround(myVolume)), [self, name](bool played) {
                auto thread = self.lock();
                if (!thread)
                    return;
                if (!played)
                    thread->PlayDefaultSound(name);
                QTimer::singleShot(0, [self] {
                    if (auto t = self.lock())
                        t->next();
                });
            });
            return;
        }
        if (!isMessageSound(name))
            PlayDefaultSound(name);
    }
    finished();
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
