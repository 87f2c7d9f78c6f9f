// A question, a text prompt or a file dialog the program shows while a file
// transfer window is in front, on a desktop with a window manager: when the
// transfer window ends under it (its file came, its sender left, its
// connection was lost, Stop), it stays mapped and active, and what is typed
// on the display answers it.
#include "desktopquestions.h"
#include "desktopsupport.h"

#include "../app/transferhost.h"

#include "core/promptbackend.h"
#include "core/prompts.h"
#include "platform/folderitem.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

constexpr int kEndingTries = 12;

class TransfersOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void TearDown() override
    {
        TransferHost::EndHosting();
        ProgramOnDesktop::TearDown();
    }

    // Ann's receiving window, in front; the test fails when there is none.
    static QPointer<FileTransferW> windowInFront(WireJoiner &ann, quint16 port)
    {
        EXPECT_TRUE(TransferHost::Join(ann, port));
        const QPointer<FileTransferW> window = TransferHost::AcceptedOffer(ann, QStringLiteral("first.bin"));
        EXPECT_TRUE(window && Desktop::WaitMapped(window));
        if (window) {
            window->activateWindow();
            EXPECT_TRUE(Desktop::WaitActive(window)) << "the transfer window is in front";
        }
        return window;
    }
};

} // namespace

TEST_F(TransfersOnDesktop, AQuestionStandsWithTheKeysWhenTheTransferWindowUnderItCloses)
{
    const quint16 port = TransferHost::Host();
    ASSERT_NE(port, 0);
    for (int i = 0; i < kEndingTries; ++i) {
        const auto how = TransferHost::Ending(i % 4);
        SCOPED_TRACE(QStringLiteral("try %1, ending %2").arg(i).arg(int(how)).toStdString());
        // Fresh joiners each try: one that left cannot come back by its name.
        WireJoiner ann(QStringLiteral("Ann%1").arg(i));
        WireJoiner bob(QStringLiteral("Bob%1").arg(i));
        ASSERT_TRUE(TransferHost::Join(ann, port));
        ASSERT_TRUE(TransferHost::Join(bob, port));
        const QPointer<FileTransferW> window = TransferHost::AcceptedOffer(ann, QStringLiteral("first.bin"));
        ASSERT_TRUE(window);
        ASSERT_TRUE(Desktop::WaitMapped(window));
        window->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(window)) << "the transfer window is in front";
        bool mapped = false;
        bool active = false;
        TransferHost::UserAtTheQuestion user(
            [window] { return !window; },
            TransferHost::EndingOf(how, ann, QStringLiteral("first.bin"), window), [&](QWidget *modal) {
                mapped = Desktop::WaitMapped(modal);
                active = Desktop::WaitActive(modal);
                if (i == 0)
                    Desktop::SaveScreen({modal}, QStringLiteral("desktop_question_after_its_transfer_window"));
                // Bob's offer holds back keys until the user has seen it a moment.
                EXPECT_TRUE(WaitFor([modal] { return Desktop::TakesKeys(modal); }));
                Desktop::TypeKeys({QStringLiteral("Return")});
            });
        bob.Offer(QStringLiteral("second.bin"), TransferHost::FarPath(QStringLiteral("second.bin")),
                  {QStringLiteral("Gm")});
        ASSERT_TRUE(WaitFor([&] { return user.Done(); }, vl::test::kWaitMs));
        EXPECT_TRUE(user.stood) << "the question stayed when the transfer window went";
        EXPECT_TRUE(mapped);
        EXPECT_TRUE(active) << "the question is the active window";
        EXPECT_TRUE(bob.WaitFor([&] { return bob.Requests() == 1; })) << "Return said Yes";
        EXPECT_FALSE(window);
        // The next try starts with no question open and the second window gone.
        EXPECT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
        if (QPointer<FileTransferW> second = TransferHost::ShownTransfer(QStringLiteral("Receiving second.bin from Bob%1").arg(i)))
            second->Clear();
    }
}

TEST_F(TransfersOnDesktop, APromptAndAFileDialogTakeTheKeysWhenTheTransferWindowUnderThemCloses)
{
    const quint16 port = TransferHost::Host();
    ASSERT_NE(port, 0);
    QTemporaryDir picks;
    ASSERT_TRUE(picks.isValid());
    QFile picked(picks.filePath(QStringLiteral("picked.txt")));
    ASSERT_TRUE(picked.open(QIODevice::WriteOnly));
    picked.close();
    for (int i = 0; i < kEndingTries; ++i) {
        const auto how = TransferHost::Ending(i % 4);
        const bool fileDialog = i % 2 == 1;
        SCOPED_TRACE(QStringLiteral("try %1, ending %2, %3")
                         .arg(i)
                         .arg(int(how))
                         .arg(fileDialog ? QStringLiteral("file dialog") : QStringLiteral("text prompt"))
                         .toStdString());
        WireJoiner ann(QStringLiteral("Ann%1").arg(i));
        const QPointer<FileTransferW> window = windowInFront(ann, port);
        ASSERT_TRUE(window);
        bool active = false;
        TransferHost::UserAtTheQuestion user(
            [window] { return !window; },
            TransferHost::EndingOf(how, ann, QStringLiteral("first.bin"), window), [&](QWidget *modal) {
                active = Desktop::WaitMapped(modal) && Desktop::WaitActive(modal);
                // A file dialog's name field has the keys; the prompt's one field too.
                Desktop::TypeKeys({fileDialog ? QStringLiteral("ctrl+a") : QStringLiteral("1"),
                                   fileDialog ? QStringLiteral("p") : QStringLiteral("7")});
                if (fileDialog)
                    Desktop::TypeKeys({QStringLiteral("i"), QStringLiteral("c"), QStringLiteral("k"),
                                       QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("period"),
                                       QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("t")});
                Desktop::TypeKeys({QStringLiteral("Return")});
            });
        if (fileDialog) {
            const FolderItemPtr chosen = Prompts::SelectFolderItemPrompt(
                FolderItem::fromPath(picks.path()), QStringLiteral("Open a file"), QString(), QString());
            EXPECT_EQ(chosen ? chosen->AbsolutePath() : QString(), picked.fileName());
        } else {
            PromptBackend::TextPrompt request;
            request.parent = QApplication::activeWindow();
            request.label = QStringLiteral("A value, please.");
            const PromptBackend::TextAnswer typed = Prompts::backend().showTextPrompt(request);
            EXPECT_EQ(typed.ButtonPressed, QStringLiteral("Okay"));
            EXPECT_EQ(typed.theText, QStringLiteral("17"));
        }
        EXPECT_TRUE(user.stood) << "it stayed when the transfer window went";
        EXPECT_TRUE(active) << "it is the active window";
        EXPECT_FALSE(window);
    }
}
