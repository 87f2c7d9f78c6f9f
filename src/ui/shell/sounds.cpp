/*
 * Turns play requests into SoundThread objects: a single name is wrapped in a one-item list, while
 * a message is split into names that are handled one by one. The message's type picks the list,
 * and each name is then played, replaced by a default or passed to the request path. The network
 * hooks are one shared set that starts out empty, so they are tested before use, and nothing is
 * requested until requestSound is installed.
 */
#include "ui/shell/sounds.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/plainfilename.h"
#include "storage/soundnames.h"
#include "ui/shell/filetypes.h"
#include "ui/shell/soundthread.h"

namespace Sounds {

namespace {

NetworkHooks &hooks()
{
    static NetworkHooks h;
    return h;
}

void playOne(const QString &name, double volume)
{
    auto list = std::make_shared<VariantListClass>();
    list->Append(name);
    PlaySounds(list, volume);
}

bool sentByThisUser(const QString &sender)
{
    // Without an ownSender hook no message counts as this user's own.
    return hooks().ownSender && Text::Equals(sender, hooks().ownSender());
}

// A sound the sender has and this copy lacks: ask for it when allowed.
void requestMissing(const QString &sender, const QString &name)
{
    if (!PreferenceKeys::AllowNewSoundsDownload.value() || !hooks().requestSound)
        return;
    const bool dedicated = hooks().serverIsDedicated && hooks().serverIsDedicated();
    if (dedicated) {
        hooks().requestSound(sender, name);
        return;
    }
    // A roll a window is showing asks nothing from inside its showing.
    const auto ask = [sender, name] {
        // This may run after requestMissing has returned, so sender and name are captured by value
        // and the hook is tested again.
        if (Prompts::PromptForRequestMissingSoundFile(name) && hooks().requestSound)
            hooks().requestSound(sender, name);
    };
    if (hooks().askInTurn)
        hooks().askInTurn(sender, name, ask);
    else
        ask();
}

} // namespace

void SetNetworkHooks(NetworkHooks h)
{
    // Replaces the whole set: a hook left empty in h is empty from now on, even if an earlier call
    // had set it.
    hooks() = std::move(h);
}

void PlaySounds(const VariantListPtr &names, double volume)
{
    auto thread = std::make_shared<SoundThread>();
    thread->Setup(names, volume);
    thread->Start();
}

void PlaySounds(const QString &name, double volume)
{
    playOne(name, volume);
}

void PlaySounds(const SoundMessage &message, double volume)
{
    VariantListPtr names;
    if (message.MessageType == 1)
        names = message.DiceRoll_Sounds;
    else if (message.MessageType == 17)
        names = message.ForceRollReturned_Sounds;
    else {
        GlobalModule::xERROR(QStringLiteral("Unknown messagetype in Sounds.PlaySounds()"));
        return;
    }
    if (!names || names->IsEmpty()) {
        // An empty list is still played: Setup adds the multiple-dice default when
        // UseDefaultDiceSounds is on, and otherwise the thread finishes at once.
        PlaySounds(std::make_shared<VariantListClass>(), volume);
        return;
    }
    for (const Variant &item : names->ListData) {
        const QString received = item.toString();
        if (!FileNames_PathsModule::FileSoundExistsOnOtherMachine(received)) {
            // Neither side has it: the thread plays a default in its place.
            playOne(FileNames_PathsModule::PlainFileName(FileNames_PathsModule::PostSendSoundFileName(received)), volume);
            continue;
        }
        // A name from a peer is only ever a plain name inside the Sounds folders.
        const QString name = FileNames_PathsModule::PlainFileName(received);
        if (name.isEmpty())
            continue;
        // This user's own sound goes to the thread even when its file is not found, because the
        // thread can put a default in its place and a request would only go back to this user.
        if (FileNames_PathsModule::FileExists_Sound(name))
            playOne(name, volume);
        else if (sentByThisUser(message.Sender))
            playOne(name, volume);
        else
            requestMissing(message.Sender, name);
    }
}

qint32 Volume_Incoming()
{
    return PreferenceKeys::VolumeIncomingSounds.value();
}

qint32 Volume_Outgoing()
{
    return PreferenceKeys::VolumeOutgoingSounds.value();
}

QString ChooseSoundFile()
{
    const FolderItemPtr folder = FileNames_PathsModule::SoundsFolder(QStringLiteral("User_Data"));
    const FolderItemPtr chosen = Prompts::SelectFolderItemPrompt(folder, QStringLiteral("Select Sound File"),
                                                                 QString(), Sounds_FileTypes::All());
    if (!chosen || !folder)
        return QString();
    const QString name = chosen->Name();
    const FolderItemPtr there = FileNames_PathsModule::vl_GetFile(folder, name);
    if (there && Text::Equals(there->AbsolutePath(), chosen->AbsolutePath()))
        return name;
    const FolderItemPtr target = folder->Child(name);
    // Another file of that name is never overwritten; the caller gets an empty name, as after a
    // cancelled prompt.
    if (!target || target->Exists())
        return QString();
    chosen->CopyFileTo(*folder);
    // The target did not exist before the copy, so finding it now shows that the copy was made.
    return target->Exists() ? target->Name() : QString();
}

} // namespace Sounds
