#pragma once
// The running program's own session hosting as "Gm" joiners that know only
// the wire formats, its file transfer windows, and a stand-in for its user
// at a modal question while something under the question ends.
#include "../net/netfixture.h"
#include "../net/wirejoiner.h"

#include "net/communications.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetcolumns.h"
#include "net/chatsockets.h"
#include "net/filesockets.h"
#include "net/participantclass.h"
#include "tables/tableclass.h"
#include "ui/chat/filetransferw.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace TransferHost {

// Where a wire joiner keeps the file of that name.
inline QString FarPath(const QString &fileName)
{
    return QStringLiteral("/far/") + fileName;
}

// The shown transfer window whose line reads so, if any.
inline QPointer<FileTransferW> ShownTransfer(const QString &line)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<FileTransferW *>(widget);
            w && w->isVisible() && w->SendReceiveMessageST->text() == line)
            return w;
    return nullptr;
}

// Presses the button of that caption on a message box.
inline bool Press(QWidget *modal, const QString &caption)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        return false;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == caption) {
            button->click();
            return true;
        }
    return false;
}

// The program's session listens as "Gm" on a free pair of ports; the chat
// port, 0 when it could not.
inline quint16 Host()
{
    const quint16 port = FreePortPair();
    Communications::Session &host = Communications::Current();
    host.CreateOwnParticipant(QStringLiteral("Gm"), QStringLiteral("Gm"));
    return port != 0 && host.Listen(port, 10, false) ? port : 0;
}

// Ends the session and the transfer windows it left.
inline void EndHosting()
{
    Communications::Current().Disconnect();
    WaitFor([] { return false; }, 20); // lets closed sockets go
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<FileTransferW *>(widget))
            w->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline bool Paired(const QString &name)
{
    for (FileClientSocketClass *file : Communications::Current().fileServer->ActiveConnections())
        if (file->participant && file->participant->MatchesName(name))
            return true;
    return false;
}

// The joiner joined, its file connection paired.
inline bool Join(WireJoiner &joiner, quint16 port)
{
    return joiner.Join(port) && WaitFor([&] { return Paired(joiner.Name()); });
}

// The host's user makes the joiner a game master: its connection's record
// and the participant list every copy holds.
inline bool MakeGameMaster(const QString &name)
{
    Communications::Session &host = Communications::Current();
    bool made = false;
    for (EasyClientSocketClass *connection : host.server->ActiveConnections())
        if (connection->participant && connection->participant->MatchesName(name)) {
            connection->participant->setMGMStatus(QStringLiteral("GM"));
            made = true;
        }
    host.RefreshParticipants();
    return made && WaitFor([&] {
        const ParticipantPtr listed = host.GetParticipant(name);
        return listed && listed->IsGM();
    });
}

// The forced-roll answers (type 17) that reached the joiner.
inline int ForcedRollAnswers(const WireJoiner &joiner)
{
    return int(std::count_if(joiner.chat.begin(), joiner.chat.end(),
                             [](const WireJoiner::Message &m) { return m.type == 17; }));
}

// The stored value of the current dice set's variable; nil when it has none.
inline Variant StoredVariable(const QString &variable)
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(Cache_DiceSets::DiceSets_CurDiceSetString());
    const TablePtr variables = set ? set->Table_Variables() : nullptr;
    return variables ? variables->ValueForKey(variable, DiceSetColumns::kVariableValue) : Variant();
}

// The joiner offers its file to the host, whose user says Yes: the host's
// receiving window for it.
inline QPointer<FileTransferW> AcceptedOffer(WireJoiner &holder, const QString &fileName)
{
    QTimer yes;
    QObject::connect(&yes, &QTimer::timeout, [&] {
        if (Press(QApplication::activeModalWidget(), QStringLiteral("Yes")))
            yes.stop();
    });
    yes.start(10);
    const int before = holder.Requests();
    holder.Offer(fileName, FarPath(fileName), {QStringLiteral("Gm")});
    EXPECT_TRUE(holder.WaitFor([&] { return holder.Requests() > before; }));
    QPointer<FileTransferW> window;
    const QString line = QStringLiteral("Receiving ") + fileName + QStringLiteral(" from ") + holder.Name();
    EXPECT_TRUE(WaitFor([&] { return (window = ShownTransfer(line)); })) << line.toStdString();
    return window;
}

// Each way a receiving window ends: its file came, its sender left, its
// file connection was lost, its Stop was pressed.
enum class Ending { FileArrives, SenderLeaves, ConnectionLost, Stop };

// Ends the window of the holder's file fileName that way.
inline std::function<void()> EndingOf(Ending how, WireJoiner &holder, const QString &fileName,
                                      const QPointer<FileTransferW> &window)
{
    switch (how) {
    case Ending::FileArrives:
        return [&holder, fileName] {
            holder.SendFile(QStringLiteral("Gm"), fileName, FarPath(fileName), QStringLiteral("PlainFile"), "its bytes");
        };
    case Ending::SenderLeaves:
        return [&holder] { holder.Leave(true); };
    case Ending::ConnectionLost:
        return [&holder] { holder.LoseFileConnection(); };
    case Ending::Stop:
        return [window] {
            if (window)
                window->StopB->click();
        };
    }
    return {};
}

// Stands in for the user, from the event loop of whatever modal window is
// open. Once a modal window shows, something under it is ended (a transfer
// window, a joiner's connection); once that is gone (deleted, not only
// hidden) and the deletions it queued have run, the modal window is answered
// if it still stands.
class UserAtTheQuestion : public QObject
{
public:
    UserAtTheQuestion(std::function<bool()> gone, std::function<void()> end, std::function<void(QWidget *)> answer)
        : mGone(std::move(gone)), mEnd(std::move(end)), mAnswer(std::move(answer))
    {
        connect(&mLook, &QTimer::timeout, this, [this] { look(); });
        mLook.start(10);
        mWaited.start();
    }

    bool Done() const { return !mLook.isActive(); }
    // The modal window was still open after what was under it had gone.
    bool stood = false;
    QString askedText;

private:
    void look()
    {
        // A user who cannot answer closes what is open, so that no test waits for ever.
        if (mWaited.hasExpired(20000)) {
            mLook.stop();
            if (mAsked)
                mAsked->close();
            return;
        }
        if (!mSeen) {
            mAsked = QApplication::activeModalWidget();
            if (!mAsked)
                return;
            mSeen = true;
            if (auto *box = qobject_cast<QMessageBox *>(mAsked.data()))
                askedText = box->text();
            mEnd();
            return;
        }
        if (mAsked && (!mGone() || ++mTurnsAfter < 20))
            return;
        mLook.stop();
        stood = mAsked && mAsked->isVisible() && QApplication::activeModalWidget() == mAsked;
        if (stood)
            mAnswer(mAsked);
    }

    std::function<bool()> mGone;
    std::function<void()> mEnd;
    std::function<void(QWidget *)> mAnswer;
    QPointer<QWidget> mAsked;
    bool mSeen = false;
    int mTurnsAfter = 0;
    QTimer mLook;
    QElapsedTimer mWaited;
};

} // namespace TransferHost
