/*
 * Pins how connection, mode and volume become the light colours, help texts and icon names, then
 * follows volume changes through a real control. The first three tests call plain functions with
 * fixed inputs. The last one joins the control to the storing function through its callback, so a
 * change runs from the control to the callback and on to the preferences.
 */
#include "rollertestsupport.h"

#include "core/xmlpreferences.h"
#include "roller/sendtoggles.h"
#include "ui/controls/soundvolumeclass.h"

namespace {

TEST(SendToggles, LightColoursFollowConnectionAndMode)
{
    // Without a connection the light is white even in Public mode. With one, a mode such as
    // Everyone that has no colour of its own is white too.
    const struct {
        bool connected;
        const char *mode;
        Color colour;
    } cases[] = {
        {false, "Off", Color(255, 255, 255)},    {false, "Public", Color(255, 255, 255)},
        {true, "Off", Color(255, 0, 0)},         {true, "Private", Color(255, 200, 0)},
        {true, "public", Color(0, 200, 0)},      {true, "Everyone", Color(255, 255, 255)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SendToggles::LightColor(c.connected, QString::fromUtf8(c.mode)), c.colour) << c.mode;
}

TEST(SendToggles, HelpTagsSayWhetherConnected)
{
    EXPECT_EQ(SendToggles::HelpTag(true, false),
              QStringLiteral("You are NOT Connected:\nSend Dice Rolls to other VERoze users."));
    EXPECT_EQ(SendToggles::HelpTag(false, true),
              QStringLiteral("You are Connected:\nSend Sounds and Sound Files to other VERoze users."));
}

TEST(SendToggles, VolumeIconsByLevel)
{
    // 40 and 75 already belong to the higher step, and 39.9 is not rounded up into it.
    const struct {
        double volume;
        const char *icon;
    } cases[] = {{-3, "SoundOFF"}, {0, "SoundOFF"}, {0.5, "SoundLOW"}, {39.9, "SoundLOW"},
                 {40, "SoundMEDIUM"}, {74.9, "SoundMEDIUM"}, {75, "SoundHIGH"}, {100, "SoundHIGH"}};
    for (const auto &c : cases)
        EXPECT_EQ(SoundVolume::VolumeIcon(c.volume), QString::fromUtf8(c.icon)) << c.volume;
}

class VolumeTest : public RollerTest
{
};

TEST_F(VolumeTest, ChangedVolumeStoresItsWholePartAndSwitchesOwnSounds)
{
    SoundVolumeClass control;
    // 37.8 is cut to 37, not rounded to 38. Each default passed to the reads below differs from
    // the expected value, so a preference that was never written fails the test.
    control.volumeChanged = [](double v) { SendToggles::StoreOutgoingVolume(v); };
    control.ChangeVolume(37.8, true);
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), -1), 37);
    EXPECT_TRUE(XMLPreferences::GetPrefBoolean(QStringLiteral("PlayOutgoingDiceSounds"), false));
    EXPECT_EQ(control.Icon(), QStringLiteral("SoundLOW"));
    control.ChangeVolume(0, true);
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), -1), 0);
    EXPECT_FALSE(XMLPreferences::GetPrefBoolean(QStringLiteral("PlayOutgoingDiceSounds"), true));
    // Showing a stored volume stores nothing.
    control.ChangeVolume(90, false);
    EXPECT_EQ(XMLPreferences::GetPrefInteger(QStringLiteral("VolumeOutgoingSounds"), -1), 0);
    EXPECT_EQ(control.Icon(), QStringLiteral("SoundHIGH"));
}

} // namespace
