/*
 * Keeps a queue of questions and puts them to the user one by one. Ask() merges, declines or
 * queues a question and, when none is being asked, starts the single-shot timer mNext. Its timeout
 * runs askNext(), which asks the front question and starts the timer again while others wait. The
 * bound, the merging and the told-once marks all compare strings built by keyOf().
 */
#include "net/peerquestions.h"

#include "core/prompts.h"
#include "net/communications.h"

#include <QPointer>
#include <algorithm>

namespace Communications {

namespace {
// How often a question waiting behind a dialog of the user's looks again.
constexpr int kBehindDialogMs = 50;
} // namespace

QString TooManyOffersText(const QString &sender)
{
    return QStringLiteral("%1 has offered more files than can wait for your answer: further files %1 offers are "
                          "declined until you have answered the %2 that wait.")
        .arg(sender)
        .arg(kMaxWaitingPerSender);
}

QString TooManySoundsText(const QString &sender)
{
    return QStringLiteral("%1's rolls name more missing sounds than can wait for your answer: further sounds are not "
                          "asked for until you have answered the %2 that wait.")
        .arg(sender)
        .arg(kMaxWaitingPerSender);
}

QString TooManyForcedRollsText(const QString &forcer)
{
    return QStringLiteral("%1 has forced more rolls that need a variable than can wait for your answer: further such "
                          "rolls %1 forces are not made until you have answered the %2 that wait.")
        .arg(forcer)
        .arg(kMaxWaitingPerSender);
}

PeerQuestions::PeerQuestions(Session *session) : mSession(session)
{
    mNext.setSingleShot(true);
    connect(&mNext, &QTimer::timeout, this, [this] { askNext(); });
}

// Lower-cased, so that Ann and ANN share one bound; the line break keeps sender and kind apart.
QString PeerQuestions::keyOf(const QString &sender, const QString &kind)
{
    return sender.toLower() + QLatin1Char('\n') + kind;
}

int PeerQuestions::Waiting(const QString &sender, const QString &kind) const
{
    const QString key = keyOf(sender, kind);
    const int waiting = int(std::count_if(mWaiting.begin(), mWaiting.end(),
                                          [&](const Question &q) { return keyOf(q.sender, q.kind) == key; }));
    // The question being asked has already left mWaiting, so it is added here: 19 queued and one
    // asked make 20, and the next is declined.
    return waiting + (mAsking && mAskingKey == key ? 1 : 0);
}

bool PeerQuestions::Ask(Question question)
{
    const QString key = keyOf(question.sender, question.kind);
    // A merged question returns false without its decline being called, as the one already waiting
    // stands for it.
    if (!question.key.isEmpty()) {
        const QString merge = key + QLatin1Char('\n') + question.key;
        if (mAsking && mAskingMerge == merge)
            return false;
        for (const Question &q : mWaiting)
            if (keyOf(q.sender, q.kind) + QLatin1Char('\n') + q.key == merge)
                return false;
    }
    if (Waiting(question.sender, question.kind) >= kMaxWaitingPerSender) {
        if (!mTold.value(key)) {
            // Marked before the box is shown, so that a question arriving while it is open does
            // not bring up a second one.
            mTold.insert(key, true);
            Prompts::MsgBox_vl(question.tooMany);
        }
        if (question.decline)
            question.decline();
        return false;
    }
    mWaiting.push_back(std::move(question));
    if (!mAsking)
        later(0);
    return true;
}

void PeerQuestions::Clear()
{
    // mAsking and its keys stay: a question still being asked belongs to a running askNext(),
    // which resets them when it returns.
    mWaiting.clear();
    mTold.clear();
    mNext.stop();
}

void PeerQuestions::later(int ms)
{
    // A wait already running is not begun anew by another wait; only 0 cuts it short.
    if (!mNext.isActive() || ms == 0)
        mNext.start(ms);
}

void PeerQuestions::askNext()
{
    if (mAsking || mWaiting.empty())
        return;
    // Never under another question or a dialog the user has open: its
    // answer comes first.
    if (Prompts::PromptOpen() || (mayAsk && !mayAsk())) {
        later(kBehindDialogMs);
        return;
    }
    // Moved out of the queue first, so that a Clear() during the wait does not destroy the
    // question being asked.
    Question question = std::move(mWaiting.front());
    mWaiting.pop_front();
    const QString key = keyOf(question.sender, question.kind);
    mAsking = true;
    mAskingKey = key;
    mAskingMerge = question.key.isEmpty() ? QString() : key + QLatin1Char('\n') + question.key;
    // Asking may let events run that delete this object; after that no member may be touched.
    const QPointer<PeerQuestions> alive(this);
    {
        SessionScope scope(mSession);
        // The user may be typing for something else as it opens.
        const Prompts::CausedByOthers caused;
        question.ask();
    }
    if (!alive)
        return;
    mAsking = false;
    mAskingKey.clear();
    mAskingMerge.clear();
    // The sender may be told again once all it had waiting were answered.
    if (Waiting(question.sender, question.kind) == 0)
        mTold.remove(key);
    if (!mWaiting.empty())
        later(0);
}

} // namespace Communications
