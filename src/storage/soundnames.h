#pragma once
// Sound names in rolls sent over the network. The sender marks each name its
// own data folder lacks, so that a receiver lacking it too knows whether to
// ask the sender for the file.
#include <QString>
#include <memory>

class VariantListClass;

namespace FileNames_PathsModule {

// The marker written in front of a name the sender lacks.
QString SoundDoesNotExistMarker();

// Marks, in place, every name of the list that is not found locally.
void PreSendSoundFileNames(const std::shared_ptr<VariantListClass> &names);
// True when a sound of that name lies in the "Sounds" folder of "Main_Data"
// or "User_Data", at any depth.
bool FileExists_Sound(const QString &name);
// True when the received name carries no marker anywhere.
bool FileSoundExistsOnOtherMachine(const QString &name);
// The name without one leading marker.
QString PostSendSoundFileName(const QString &name);

} // namespace FileNames_PathsModule
