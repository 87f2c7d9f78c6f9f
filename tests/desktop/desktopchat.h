#pragma once
// The VL Chat window as the desktop tests type into it: opened from its
// menu item, the connection dialog that comes with it closed; its entry
// clicked on the display, empty and with the keys; the chat lines a wire
// joiner was sent.
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "../net/wirejoiner.h"

#include "ui/chat/chattextfield.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Desktop {

// The chat window, mapped; null when it did not come.
inline ChatW *OpenChatWindow()
{
    if (!ProgramCommands::RunItem("ConnectOpenVLChat"))
        return nullptr;
    ChatW *chat = ChatW::IfOpen();
    if (!chat || !WaitMapped(chat))
        return nullptr;
    if (ConnectionW *dialog = ConnectionW::IfOpen())
        dialog->close();
    return chat;
}

// The chat in front, its entry emptied and clicked into.
inline void ClickIntoEmptyEntry(ChatW *chat)
{
    chat->raise();
    chat->activateWindow();
    ASSERT_TRUE(WaitActive(chat));
    chat->MessageEntryEF->clear();
    ASSERT_TRUE(ClickAt(chat->MessageEntryEF, QPoint(10, chat->MessageEntryEF->height() / 2)));
    VL_TRY_VERIFY(chat->MessageEntryEF->hasFocus());
}

inline int ChatLines(const WireJoiner &joiner)
{
    return int(std::count_if(joiner.chat.begin(), joiner.chat.end(),
                             [](const WireJoiner::Message &m) { return m.type == 0; }));
}

} // namespace Desktop
