/*
 * Checks what happens to a finished roll: whether it is sent, whether its sounds play, and which
 * typed rolls stay local. Most tests swap the hooks of RollerSending for recorders, pass a roll to
 * SendResult, then compare the returned Outcome with what was recorded. Hooks, preferences and the
 * do-not-send flag are shared state, so they must be set before the SendResult call they are meant
 * to affect.
 */
#include "rollertestsupport.h"

#include "core/xmlpreferences.h"
#include "dice/eval/rollclass.h"

namespace {

class RollSendingTest : public RollerTest
{
protected:
    // Records what reaches the network and the speakers.
    void record(bool builderAccepts)
    {
        RollerSending::Hooks h;
        // Sending does not wait for a connection: the tests below get sent as true with this hook
        // returning false.
        h.hasConnection = [] { return false; };
        h.sendDiceRoll = [this, builderAccepts](const RollPtr &roll) {
            // The total is noted before the answer is given, so a refused roll is recorded too.
            sentTotals.append(roll->GetValue());
            return builderAccepts;
        };
        h.playOutgoing = [this](const VariantListPtr &names) {
            QStringList list;
            // A null list still adds an empty entry, so an empty played means the hook was never
            // called.
            if (names)
                for (const Variant &v : names->ListData)
                    list.append(v.toString());
            played.append(list.join(QLatin1Char(';')));
        };
        // The hooks capture this, so they must not outlive the test; the fixture's TearDown
        // replaces them with empty ones.
        RollerSending::SetHooks(h);
    }

    QList<double> sentTotals;
    QStringList played;
};

TEST_F(RollSendingTest, StandardDieIsSentAndPlaysItsOwnSound)
{
    record(true);
    feed({17});
    const RollPtr r = DICE::Roll(RollerSending::StandardDieText(20), DICE::TargetFor(&mResult), false);
    const RollerSending::Outcome out = RollerSending::SendResult(r);
    EXPECT_TRUE(out.sent);
    EXPECT_EQ(sentTotals, QList<double>{17});
    EXPECT_EQ(played, QStringList{QStringLiteral("DiceRoll_d20.wav")});
}

TEST_F(RollSendingTest, RefusedMessageStillPlaysTheSounds)
{
    record(false);
    const RollerSending::Outcome out = RollerSending::SendResult(roll(RollerSending::StandardDieText(6), true));
    EXPECT_FALSE(out.sent);
    EXPECT_TRUE(out.soundsPlayed);
    EXPECT_EQ(played.size(), 1);
}

TEST_F(RollSendingTest, DoNotSendSilencesBothMessageAndSound)
{
    record(true);
    const RollPtr r = roll(RollerSending::StandardDieText(6), true);
    // The flag is raised after the roll is made and lowered right after SendResult, so it covers
    // the sending alone.
    DICE::gDoNotSend().StartUpdating();
    const RollerSending::Outcome out = RollerSending::SendResult(r);
    DICE::gDoNotSend().ClearUpdating();
    EXPECT_FALSE(out.sent);
    EXPECT_FALSE(out.soundsPlayed);
    EXPECT_TRUE(sentTotals.isEmpty());
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(RollSendingTest, OutgoingSoundsOffOrEmptyRollPlayNothing)
{
    record(true);
    XMLPreferences::SetPrefBoolean(QStringLiteral("PlayOutgoingDiceSounds"), false, false);
    RollerSending::SendResult(roll(RollerSending::StandardDieText(6), true));
    // Sounds are turned on again so that the silence of the next roll comes from its blank text
    // and not from the preference.
    XMLPreferences::SetPrefBoolean(QStringLiteral("PlayOutgoingDiceSounds"), true, false);
    RollerSending::SendResult(roll(QStringLiteral("   "), true));
    EXPECT_TRUE(played.isEmpty());
    EXPECT_EQ(sentTotals.size(), 2); // the builder decides what an empty roll sends
}

TEST_F(RollSendingTest, WithoutHooksNothingIsSentAndThereIsNoConnection)
{
    EXPECT_FALSE(RollerSending::HasConnection());
    // The fixture has left all hooks empty, and a null roll must be accepted as well.
    const RollerSending::Outcome out = RollerSending::SendResult(nullptr);
    EXPECT_FALSE(out.sent);
}

TEST_F(RollSendingTest, NetworkSendModeOffBuildsNoMessageButPlays)
{
    RollerSending::InstallNetworkHooks();
    int playedCount = 0;
    // Only the sound hook is replaced in this copy; the installed message builder stays, since its
    // reading of the preference is what is tested.
    RollerSending::Hooks h = RollerSending::Current();
    h.playOutgoing = [&](const VariantListPtr &) { ++playedCount; };
    RollerSending::SetHooks(h);
    XMLPreferences::SetPrefString(QStringLiteral("Send_DiceRolls"), QStringLiteral("Off"), false);
    EXPECT_FALSE(RollerSending::SendResult(roll(RollerSending::StandardDieText(8), true)).sent);
    EXPECT_EQ(playedCount, 1);
    XMLPreferences::SetPrefString(QStringLiteral("Send_DiceRolls"), QStringLiteral("Public"), false);
    // A true result means the message was built and accepted, not delivered, as there is still no
    // connection.
    EXPECT_TRUE(RollerSending::SendResult(roll(RollerSending::StandardDieText(8), true)).sent);
    EXPECT_FALSE(RollerSending::HasConnection());
}

// A question mark counts only outside paired quotes or hash signs. In the last case the quoted one
// is skipped, but the one after the closing quote keeps the roll here.
TEST(TypedRollIsSent, QuestionMarkOutsidePairedSectionsKeepsTheRollHere)
{
    const struct {
        const char *text;
        bool sent;
    } cases[] = {
        {"2d6+3", true},
        {"1d20 ?", false},
        {"?1d6", false},
        {"1d6 \"who goes first?\"", true},
        {"1d6 #what?.wav#", true},
        {"1d6 \"a?\" ?", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RollerSending::TypedRollIsSent(QString::fromUtf8(c.text)), c.sent) << c.text;
}

} // namespace
