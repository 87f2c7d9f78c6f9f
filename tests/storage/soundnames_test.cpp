// Marking the sound names of a network roll that one side lacks.
#include "storagefixture.h"

#include "model/variantlistclass.h"
#include "storage/soundnames.h"

using namespace FileNames_PathsModule;

namespace {

// The tests follow a sound name from the sending side to the receiving one. PreSendSoundFileNames
// puts the marker before each name that is not found in the data sets' Sounds folders, changing
// the list in place. On the other side FileSoundExistsOnOtherMachine reads the marker as the
// sender lacking the sound, and PostSendSoundFileName takes it off again.
const QString kMarker = QStringLiteral("*SoundDoesn'tExist*");

QStringList texts(const VariantListClass &list)
{
    QStringList out;
    for (const Variant &v : list.ListData)
        out.append(v.toString());
    return out;
}

} // namespace

using SoundNamesTest = StorageTest;

TEST_F(SoundNamesTest, OnlyMissingNamesAreMarked)
{
    makeFile("VellomarData/Main_Data/Sounds/Bell.wav");
    auto names = std::make_shared<VariantListClass>();
    names->AppendArray(QStringList{"Bell.wav", "Gong.wav"});
    PreSendSoundFileNames(names);
    EXPECT_EQ(texts(*names), (QStringList{"Bell.wav", kMarker + "Gong.wav"}));
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(SoundNamesTest, EmptyAndNilLists)
{
    auto empty = std::make_shared<VariantListClass>();
    PreSendSoundFileNames(empty);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_TRUE(console().isEmpty());
    PreSendSoundFileNames(nullptr);
    // A nil list is logged as an error, while an empty one is simply left as it is.
    EXPECT_EQ(errors(), QStringList{"a = nil in PreSendFileNames"});
}

TEST_F(SoundNamesTest, SoundInASubFolderOfTheUsersSetIsFound)
{
    makeFile("VellomarData/User_Data/Sounds/Drums/Snare.wav");
    EXPECT_TRUE(FileExists_Sound("Snare.wav"));
    EXPECT_FALSE(FileExists_Sound("Kick.wav"));
    EXPECT_FALSE(exists("VellomarData/Main_Data/Sounds")) << "the look-up creates no Sounds folder";
}

TEST_F(SoundNamesTest, SoundNameThatTriesToLeaveTheSoundsFolderIsNotFoundOutside)
{
    // The file lies in the set but outside Sounds. Both spellings below reduce to "Secret.wav",
    // which no Sounds folder holds.
    makeFile("VellomarData/User_Data/Secret.wav");
    EXPECT_FALSE(FileExists_Sound("../Secret.wav"));
    EXPECT_FALSE(FileExists_Sound("..\\..\\User_Data\\Secret.wav"));
}

TEST_F(SoundNamesTest, MarkedNamesRoundTrip)
{
    auto names = std::make_shared<VariantListClass>();
    names->AppendArray(QStringList{kMarker + "Gong.wav"});
    PreSendSoundFileNames(names);
    const QString twice = names->ListData.at(0).toString();
    // A name that already starts with the marker is treated like any other: no such sound exists,
    // so it gets a second one. Receiving takes off one marker only, which gives back the name as
    // it was before sending.
    EXPECT_EQ(twice, kMarker + kMarker + "Gong.wav");
    EXPECT_EQ(PostSendSoundFileName(twice), kMarker + "Gong.wav");
}

TEST_F(SoundNamesTest, ReceivedNames)
{
    struct Case {
        QString name;
        bool senderHasIt;
        QString unmarked;
    };
    // The marker counts only at the start of the name, in any letter case. In the middle it is
    // part of the name, so the last row is reported as present and comes back unchanged.
    const std::vector<Case> cases = {
        {"Bell.wav", true, "Bell.wav"},
        {kMarker + "Bell.wav", false, "Bell.wav"},
        {"*sounddoesn'texist*Bell.wav", false, "Bell.wav"},
        {"Bell" + kMarker + ".wav", false, "Bell" + kMarker + ".wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FileSoundExistsOnOtherMachine(c.name), c.senderHasIt);
        EXPECT_EQ(PostSendSoundFileName(c.name), c.unmarked);
    }
}
