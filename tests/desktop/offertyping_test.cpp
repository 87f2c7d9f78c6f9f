// A file another participant offers while the user types a chat line, on a
// desktop with a window manager: the question opens mid-line and takes the
// keys, but nothing the user goes on typing for the line answers it (no
// blank, Return, Enter, Escape, Tab or access key): it stays open, the sender
// is asked for nothing and nothing is received. Once the typing has paused,
// Return accepts the file, once, and it is received into "Received Files".
#include "desktopchat.h"
#include "desktopquestions.h"
#include "desktopsupport.h"

#include "../app/transferhost.h"

#include "platform/folderitem.h"
#include "storage/datafolders.h"
#include "ui/windows/typingguard.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTextEdit>

namespace {

class OfferWhileTyping : public Desktop::ProgramOnDesktop
{
protected:
    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        // The wait is the guard's; the test moves its clock on.
        TypingGuard::SetClock([this] { return clockMs; });
    }
    void TearDown() override
    {
        TypingGuard::SetClock(nullptr);
        TransferHost::EndHosting();
        ProgramOnDesktop::TearDown();
    }

    static int receivedFiles()
    {
        const FolderItemPtr folder = FileNames_PathsModule::GetFileFolder();
        return folder ? int(QDir(folder->AbsolutePath()).entryList(QDir::Files).size()) : -1;
    }

    qint64 clockMs = 1000000;
};

} // namespace

TEST_F(OfferWhileTyping, WhatIsTypedForTheChatLineDoesNotAnswerTheOfferThatOpensMidLine)
{
    // The rest of the line, typed after the question took the keys.
    const QList<QStringList> rests = {
        {"space", "t", "h", "e", "r", "e", "Return"},
        {"Return", "KP_Enter", "space", "Escape", "Tab", "space"},
        {"y", "e", "s", "alt+y", "alt+n", "Tab", "Return", "Escape"},
    };
    constexpr int kTries = 6;
    const quint16 port = TransferHost::Host();
    ASSERT_NE(port, 0);
    WireJoiner ann(QStringLiteral("Ann"));
    ASSERT_TRUE(TransferHost::Join(ann, port));
    ChatW *chat = Desktop::OpenChatWindow();
    ASSERT_TRUE(chat);
    for (int i = 0; i < kTries; ++i) {
        const QStringList &rest = rests.at(i % rests.size());
        SCOPED_TRACE(QStringLiteral("try %1: %2").arg(i).arg(rest.join(u' ')).toStdString());
        const QString name = QStringLiteral("map%1.png").arg(i);
        ASSERT_NO_FATAL_FAILURE(Desktop::ClickIntoEmptyEntry(chat));
        ASSERT_TRUE(Desktop::TypeKeys({"h", "e", "l", "l", "o"}));
        VL_TRY_COMPARE(chat->MessageEntryEF->toPlainText(), QStringLiteral("hello"));
        const int lines = Desktop::ChatLines(ann);
        const int requests = ann.Requests();
        const int files = receivedFiles();

        bool active = false;
        bool stood = false;
        int requestsWhileTyped = -1;
        int filesWhileTyped = -1;
        TransferHost::UserAtTheQuestion user([] { return true; }, [] {}, [&](QWidget *modal) {
            active = Desktop::WaitActive(modal);
            ASSERT_TRUE(Desktop::TypeKeys(rest));
            stood = modal->isVisible() && QApplication::activeModalWidget() == modal;
            requestsWhileTyped = ann.Requests();
            filesWhileTyped = receivedFiles();
            if (i == 0)
                Desktop::SaveScreen({chat, modal}, QStringLiteral("desktop_offer_over_chat_line"));
            if (!stood)
                return;
            // The user stops typing, reads, and says Yes.
            clockMs += TypingGuard::kQuietMs;
            ASSERT_TRUE(Desktop::TakesKeys(modal));
            ASSERT_TRUE(Desktop::TypeKeys({"Return"}));
        });
        ann.Offer(name, TransferHost::FarPath(name), {QStringLiteral("Gm")});
        ASSERT_TRUE(WaitFor([&] { return user.Done(); }, vl::test::kWaitMs));
        EXPECT_EQ(user.askedText, QStringLiteral("Ann has requested to send you a file entitled '") + name
                                      + QStringLiteral("'. Do you wish to accept this file?"));
        EXPECT_TRUE(active) << "the question took the keys";
        EXPECT_TRUE(stood) << "the question was still open after the typing";
        EXPECT_EQ(requestsWhileTyped, requests) << "the typing asked Ann for nothing";
        EXPECT_EQ(filesWhileTyped, files);
        ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); })) << "Return answered it";
        EXPECT_TRUE(ann.WaitFor([&] { return ann.Requests() == requests + 1; })) << "Return said Yes";

        // Ann sends it: it is received, and was asked for once.
        ann.SendFile(QStringLiteral("Gm"), name, TransferHost::FarPath(name), QStringLiteral("PlainFile"),
                     "its bytes");
        EXPECT_TRUE(WaitFor([&] { return receivedFiles() == files + 1; }));
        EXPECT_EQ(ann.Requests(), requests + 1);
        EXPECT_EQ(Desktop::ChatLines(ann), lines) << "no line went into the chat";
        EXPECT_EQ(chat->MessageEntryEF->toPlainText(), QStringLiteral("hello"))
            << "what was typed before the question is kept";
        if (QPointer<FileTransferW> shown = TransferHost::ShownTransfer(QStringLiteral("Receiving ") + name
                                                                         + QStringLiteral(" from Ann")))
            shown->Clear();
    }
}
