// What other participants cause this copy's user to be asked. A flood of
// offers from one joiner is asked about one question at a time, in the
// order the offers came, never from inside another question's wait, while
// the host passes every message on; past the bound the rest is declined as
// No would decline it, with one line for the user; the same on a joined
// copy.
#include "netfixture.h"
#include "waitingprompts.h"
#include "wirejoiner.h"

#include "net/chatsockets.h"
#include "platform/styledtext.h"
#include "net/peerquestions.h"

#include <algorithm>

namespace {

using Button = PromptBackend::Button;

int CountOf(const WireJoiner &joiner, int type)
{
    return int(std::count_if(joiner.chat.begin(), joiner.chat.end(),
                             [type](const WireJoiner::Message &m) { return m.type == type; }));
}

QByteArray ChatLineOf(const QString &asName, const QString &text)
{
    return FrameAs(
        [&](MessageClass &message) {
            auto styled = std::make_shared<StyledText>();
            styled->AppendStyleRun(StyleRun(text));
            message.CreateAs_SendText(styled, std::make_shared<VariantListClass>(), false);
        },
        asName);
}

QString OfferQuestion(int n)
{
    return QStringLiteral("Pat has requested to send you a file entitled 'f%1.bin'. Do you wish to accept this file?")
        .arg(n);
}

} // namespace

class PeerQuestionsTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        waiting = std::make_shared<WaitingPromptBackend>();
        Prompts::setBackend(waiting);
    }

    // Both wire joiners in the session, known to every copy.
    void JoinAll(std::initializer_list<WireJoiner *> joiners)
    {
        for (WireJoiner *joiner : joiners) {
            ASSERT_TRUE(joiner->Join(port));
            ASSERT_TRUE(WaitFor([&] {
                return std::all_of(copies.begin(), copies.end(), [&](const std::unique_ptr<Copy> &copy) {
                    return copy->session->GetParticipant(joiner->Name()) != nullptr;
                });
            }));
        }
    }

    std::shared_ptr<WaitingPromptBackend> waiting;
};

TEST_F(PeerQuestionsTest, AFloodOfOffersIsAskedOneQuestionAtATimeInOrderWhileEveryMessageGoesOn)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    Copy &jo = Joiner(QStringLiteral("Jo"));
    WireJoiner pat(QStringLiteral("Pat"));
    WireJoiner quin(QStringLiteral("Quin"));
    ASSERT_NO_FATAL_FAILURE(JoinAll({&pat, &quin}));
    constexpr int kOffers = 30;
    const QString after = QStringLiteral("0:Pat:after the flood");
    // The first question stands until everything came everywhere; then the
    // user says Yes to it and No to every later one.
    bool allCameWhileAsked = false;
    waiting->user = [&](const PromptBackend::Alert &, int) -> std::optional<Button> {
        if (waiting->alerts.size() > 1)
            return Button::Cancel;
        if (CountOf(quin, 11) < kOffers || CountOf(quin, 0) < 1 || !Saw(gm, after) || !Saw(jo, after))
            return std::nullopt;
        allCameWhileAsked = true;
        return Button::Action;
    };
    for (int i = 0; i < kOffers; ++i)
        pat.Offer(QStringLiteral("f%1.bin").arg(i), QStringLiteral("/far/f%1.bin").arg(i), {});
    pat.WriteOnChatConnection(ChatLineOf(QStringLiteral("Pat"), QStringLiteral("after the flood")));

    constexpr int kBound = 20;
    const size_t asked = 2 * kBound; // the host's and the joined copy's
    ASSERT_TRUE(WaitFor([&] { return waiting->alerts.size() >= asked && waiting->standing == 0; }, 60000))
        << waiting->alerts.size() << " asked";
    WaitFor([] { return false; }, 300); // nothing more is asked
    EXPECT_EQ(waiting->nested, 0) << "no question was asked inside another's wait";
    EXPECT_TRUE(allCameWhileAsked) << "the others had every offer and the chat line while the first question stood";
    EXPECT_EQ(CountOf(quin, 11), kOffers);
    ASSERT_EQ(waiting->alerts.size(), asked);
    // Each copy asked about the first offers, each once, in the order they came.
    QStringList texts;
    for (const PromptBackend::Alert &alert : waiting->alerts)
        texts << alert.message;
    for (int i = 0; i < kOffers; ++i)
        EXPECT_EQ(texts.count(OfferQuestion(i)), i < kBound ? 2 : 0) << i;
    QStringList firstOfEach = texts;
    firstOfEach.removeDuplicates();
    for (int i = 0; i < firstOfEach.size(); ++i)
        EXPECT_EQ(firstOfEach.at(i), OfferQuestion(i));
    // The one Yes asked Pat for its file; the declined ones asked nothing.
    EXPECT_TRUE(pat.WaitFor([&] { return pat.Requests() == 1; }));
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(pat.Requests(), 1);
    // One line on each copy says what was declined.
    const QString declined = QStringLiteral("Pat has offered more files than can wait for your answer: further files "
                                            "Pat offers are declined until you have answered the 20 that wait.");
    EXPECT_EQ(Prompts::ConsoleMessages().filter(declined).size(), 2)
        << Prompts::ConsoleMessages().join(u'\n').toStdString();

    // Once answered, Pat's next offer is asked about again on both copies.
    waiting->user = [](const PromptBackend::Alert &, int) -> std::optional<Button> { return Button::Cancel; };
    pat.Offer(QStringLiteral("f99.bin"), QStringLiteral("/far/f99.bin"), {});
    EXPECT_TRUE(WaitFor([&] { return waiting->alerts.size() == asked + 2 && waiting->standing == 0; }));
    EXPECT_EQ(waiting->alerts.back().message, OfferQuestion(99));
}

TEST_F(PeerQuestionsTest, OffersWaitingWhenTheirSenderLeavesAreNotAsked)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner pat(QStringLiteral("Pat"));
    ASSERT_NO_FATAL_FAILURE(JoinAll({&pat}));
    // The first question stands while Pat, with two more offers waiting
    // behind it, leaves; then the user says Yes.
    bool left = false;
    int waitingWhenLeft = 0;
    waiting->user = [&](const PromptBackend::Alert &, int) -> std::optional<Button> {
        if (!left) {
            waitingWhenLeft = gm.session->questions.Waiting(QStringLiteral("Pat"), QStringLiteral("offers"));
            if (waitingWhenLeft < 3)
                return std::nullopt;
            left = true;
            pat.Leave(true);
        }
        if (gm.session->GetParticipant(QStringLiteral("Pat")))
            return std::nullopt;
        return Button::Action;
    };
    for (int i = 0; i < 3; ++i)
        pat.Offer(QStringLiteral("f%1.bin").arg(i), QStringLiteral("/far/f%1.bin").arg(i), {});
    ASSERT_TRUE(WaitFor([&] { return left && waiting->standing == 0; }));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(waitingWhenLeft, 3);
    EXPECT_EQ(waiting->alerts.size(), 1u) << "the two behind were not asked";
    EXPECT_TRUE(ConsoleHas(QStringLiteral("Pat left the session; f0.bin was not received.")))
        << Prompts::ConsoleMessages().join(u'\n').toStdString();
    EXPECT_EQ(gm.session->questions.Waiting(), 0);
}

TEST_F(PeerQuestionsTest, QuestionsForTheSoundsOfOnesRollsAreAskedOnceEachInOrderAndBounded)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner pat(QStringLiteral("Pat"));
    ASSERT_NO_FATAL_FAILURE(JoinAll({&pat}));
    waiting->user = [](const PromptBackend::Alert &, int turns) -> std::optional<Button> {
        return turns > 2 ? std::optional<Button>(Button::Cancel) : std::nullopt;
    };
    QStringList asked;
    const auto askFor = [&](const QString &sound) {
        Communications::SessionScope scope(gm.session.get());
        gm.session->AskAboutSound(QStringLiteral("Pat"), sound, [&asked, sound] {
            asked << sound;
            Prompts::PromptForRequestMissingSoundFile(sound);
        });
    };
    // A flood of rolls naming sounds this copy lacks, the first one many times.
    for (int i = 0; i < 25; ++i) {
        askFor(QStringLiteral("s%1.wav").arg(i));
        askFor(QStringLiteral("s0.wav"));
    }
    ASSERT_TRUE(WaitFor([&] { return asked.size() >= 20 && waiting->standing == 0; }));
    WaitFor([] { return false; }, 200);
    QStringList expected;
    for (int i = 0; i < 20; ++i)
        expected << QStringLiteral("s%1.wav").arg(i);
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(waiting->nested, 0);
    EXPECT_EQ(Prompts::ConsoleMessages()
                  .filter(QStringLiteral("Pat's rolls name more missing sounds than can wait for your answer: further "
                                         "sounds are not asked for until you have answered the 20 that wait."))
                  .size(),
              1);
}

// What others cause is asked as such, so that the user's typing for
// something else cannot answer it; the same question asked for the user's
// own doing (a sound of the user's own roll) is not.
TEST_F(PeerQuestionsTest, TheQuestionsOthersCauseAreAskedAsCausedByOthers)
{
    Copy &gm = Host(QStringLiteral("Gm"));
    WireJoiner pat(QStringLiteral("Pat"));
    ASSERT_NO_FATAL_FAILURE(JoinAll({&pat}));
    waiting->user = [](const PromptBackend::Alert &, int) -> std::optional<Button> { return Button::Cancel; };
    pat.Offer(QStringLiteral("f1.bin"), QStringLiteral("/far/f1.bin"), {});
    ASSERT_TRUE(WaitFor([&] { return waiting->alerts.size() == 1 && waiting->standing == 0; }));
    {
        Communications::SessionScope scope(gm.session.get());
        gm.session->AskAboutSound(QStringLiteral("Pat"), QStringLiteral("roar.wav"),
                                  [] { Prompts::PromptForRequestMissingSoundFile(QStringLiteral("roar.wav")); });
    }
    ASSERT_TRUE(WaitFor([&] { return waiting->alerts.size() == 2 && waiting->standing == 0; }));
    Prompts::PromptForRequestMissingSoundFile(QStringLiteral("own.wav"));
    ASSERT_EQ(waiting->alerts.size(), 3u);
    EXPECT_EQ(waiting->alerts.at(0).message, OfferQuestion(1));
    EXPECT_TRUE(waiting->alerts.at(0).causedByOthers) << "the offer";
    EXPECT_TRUE(waiting->alerts.at(1).message.contains(QStringLiteral("'roar.wav'")));
    EXPECT_TRUE(waiting->alerts.at(1).causedByOthers) << "the sound of Pat's roll";
    EXPECT_FALSE(waiting->alerts.at(2).causedByOthers) << "the sound of the user's own roll";
    EXPECT_EQ(pat.Requests(), 0);
}
