#pragma once
// The questions other participants cause this copy's user to be asked (an
// offered file, a sound a roll names): asked one at a time, in the order
// they came, each from its own turn of the event loop, never from inside
// another question's wait nor under a dialog the user has open. Meanwhile
// the session goes on reading and passing on messages. One participant
// keeps at most kMaxWaitingPerSender of a kind waiting; what comes past
// that is declined as No would decline it, and the user is told once. Each
// is asked under Prompts::CausedByOthers: it may open while the user types
// for something else, and no key typed for that may answer it.
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

namespace Communications {

class Session;

constexpr int kMaxWaitingPerSender = 20;

// What the user reads once a participant has that many of a kind waiting.
QString TooManyOffersText(const QString &sender);
QString TooManySoundsText(const QString &sender);
QString TooManyForcedRollsText(const QString &forcer);

class PeerQuestions : public QObject
{
public:
    struct Question {
        QString sender;
        QString kind;                  // offers, sounds: each kind has its own bound
        QString key;                   // one like it already waiting: not asked again ("" never merges)
        std::function<void()> ask;     // asks and acts on the answer
        std::function<void()> decline; // past the bound, in place of asking (may be empty)
        QString tooMany;               // the line the user reads once the bound is reached
    };

    explicit PeerQuestions(Session *session);

    // Queues the question. False when it was declined or merged.
    bool Ask(Question question);
    // Waiting from sender of that kind, the one being asked included.
    int Waiting(const QString &sender, const QString &kind) const;
    int Waiting() const { return int(mWaiting.size()) + (mAsking ? 1 : 0); }
    bool Asking() const { return mAsking; }
    // The session ended: nothing of it is asked any more.
    void Clear();
    // Whether a question may be put to the user now (no dialog of the
    // user's is open); none installed: always.
    std::function<bool()> mayAsk;

private:
    void askNext();
    void later(int ms);
    static QString keyOf(const QString &sender, const QString &kind);

    Session *mSession;
    std::deque<Question> mWaiting;
    bool mAsking = false;
    QString mAskingKey; // sender and kind of the one asked
    QString mAskingMerge;
    QHash<QString, bool> mTold; // sender and kind whose bound was told
    QTimer mNext;
};

} // namespace Communications
