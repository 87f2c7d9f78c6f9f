/*
 * Prepares sound names for the network and reads them back. The sender runs its list through
 * PreSendSoundFileNames, which puts the marker before names its data sets lack. The receiver must
 * ask FileSoundExistsOnOtherMachine before PostSendSoundFileName strips the marker, as the answer
 * rests on it.
 */
#include "storage/soundnames.h"

#include "core/globalmodule.h"
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"

namespace FileNames_PathsModule {

QString SoundDoesNotExistMarker()
{
    return QStringLiteral("*SoundDoesn'tExist*");
}

void PreSendSoundFileNames(const std::shared_ptr<VariantListClass> &names)
{
    if (!names) {
        GlobalModule::xERROR(QStringLiteral("a = nil in PreSendFileNames"));
        return;
    }
    for (int i = names->UBound(); i >= 0; --i) {
        const QString name = names->ListData.at(i).toString();
        if (!FileExists_Sound(name))
            names->ListData[i] = Variant(SoundDoesNotExistMarker() + name);
    }
}

bool FileExists_Sound(const QString &name)
{
    return vl_FileExistsFromDataSets(MainAndUserDataSetNames(), name, QStringLiteral("Sounds"));
}

bool FileSoundExistsOnOtherMachine(const QString &name)
{
    return Text::InStr(name, SoundDoesNotExistMarker()) == 0;
}

QString PostSendSoundFileName(const QString &name)
{
    const QString marker = SoundDoesNotExistMarker();
    // InStr counts from 1 and gives 0 for no match, so 1 means that the marker leads; Mid then
    // starts just past it.
    if (Text::InStr(name, marker) == 1)
        return Text::Mid(name, int(marker.size()) + 1);
    return name;
}

} // namespace FileNames_PathsModule
