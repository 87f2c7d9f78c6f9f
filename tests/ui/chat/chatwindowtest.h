/*
 * Gives chat window tests a session that is already running, with helpers that drive the window
 * through simulated keys and clicks. SetUp installs the session's windows and adds the
 * participants before it starts the session. The helpers work on the window that open() returns.
 * TearDown closes what a test left open before the base fixture goes down.
 */
#pragma once
// The chat window's fixture: a running session with Ann and Bob (a game
// master) beside this copy, the session's windows installed, and the chat
// window opened on screen.
#include "chatfixture.h"

#include "ui/chat/chatinstall.h"
#include "ui/chat/chatw.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/vl_listbox.h"
#include "ui/chat/chattextfield.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace ChatTest {

class ChatWindowTest : public ChatFixture
{
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        ControlRoutes::Install();
        ChatInstall::InstallSessionWindows(session);
        ann = addParticipant(QStringLiteral("Ann"), QStringLiteral("Annie"), Color(0, 128, 0), 12);
        bob = addParticipant(QStringLiteral("Bob"), QStringLiteral("Bobby"), Color(200, 0, 0), 12,
                             QStringLiteral("GM"));
        startSession();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<MultiPrompter *>(w) || qobject_cast<SuperChatWindow *>(w))
                w->close();
        // A deferred delete waits for an event loop, so it is forced here, before the base fixture
        // is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ChatFixture::TearDown();
    }
    ChatW *open()
    {
        ChatW *w = ChatW::ChatW_();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    void type(ChatW *w, const QString &text)
    {
        w->MessageEntryEF->setFocus();
        QTest::keyClicks(w->MessageEntryEF, text);
    }
    void selectRows(ChatW *w, std::initializer_list<int> rows)
    {
        w->ParticipantsLB->clearSelection();
        // The rows must exist, since topLevelItem gives null outside the list.
        for (int row : rows)
            w->ParticipantsLB->topLevelItem(row)->setSelected(true);
    }
    void rightClickRow(ChatW *w, int row, int column)
    {
        const QRect r = w->ParticipantsLB->visualItemRect(w->ParticipantsLB->topLevelItem(row));
        // The section position is the column's left edge in viewport coordinates, so the click
        // lands five pixels inside the column.
        const int x = w->ParticipantsLB->header()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(w->ParticipantsLB->viewport(), Qt::RightButton, {}, QPoint(x, r.center().y()));
    }
    ParticipantPtr ann;
    ParticipantPtr bob;
};

} // namespace ChatTest
