// Windows in their places on a desktop with a window manager: a dialog a
// window opens as it opens is centred on where that window really stands,
// whole on the screen with its title bar; a prompt belongs to the window
// that asks it, whichever window's menu bar gave the command; a message
// already on show when a modal dialog opens comes above the dialog and is
// answered there.
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "app/appservices.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "ui/chat/chatw.h"
#include "ui/chat/connectionw.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/tableeditor/tableeditorw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

class WindowsOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(WindowsOnDesktop, ConnectionDialogStandsWholeOnScreenCentredOnTheChatWindow)
{
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // A fresh program: no place stored for the dialog.
        XMLPreferences::prefs()->remove(PreferenceKeys::ConnectionWindow);
        ASSERT_TRUE(runMenuItem("ConnectOpenVLChat"));
        ChatW *chat = ChatW::IfOpen();
        ConnectionW *dialog = ConnectionW::IfOpen();
        ASSERT_TRUE(chat && dialog);
        ASSERT_TRUE(Desktop::WaitMapped(chat) && Desktop::WaitMapped(dialog));
        ASSERT_TRUE(Desktop::WaitActive(dialog));
        // Its place once the window manager has framed both windows.
        const auto centred = [&] {
            return (dialog->frameGeometry().center() - chat->frameGeometry().center()).manhattanLength() <= 4;
        };
        EXPECT_TRUE(QTest::qWaitFor(centred, vl::test::kWaitMs))
            << "dialog centre " << dialog->frameGeometry().center().x() << "," << dialog->frameGeometry().center().y()
            << " chat centre " << chat->frameGeometry().center().x() << "," << chat->frameGeometry().center().y();
        // Framed by the window manager, whole on the screen.
        VL_TRY_VERIFY(dialog->frameGeometry().height() > dialog->height());
        VL_TRY_VERIFY(screenArea().contains(dialog->frameGeometry()));
        if (i == 0)
            Desktop::SaveScreen({chat, dialog}, QStringLiteral("desktop_connection_dialog"));
        dialog->close();
        chat->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VL_TRY_VERIFY(!ChatW::IfOpen() && !ConnectionW::IfOpen());
    }
}

TEST_F(WindowsOnDesktop, NewTableFromTheScriptEditorsMenuBarAsksInFrontOfTheNewTableEditor)
{
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
        BaseDocumentWindow *script = nullptr;
        VL_TRY_VERIFY((script = shown<BaseDocumentWindow>()) != nullptr);
        ASSERT_TRUE(Desktop::WaitMapped(script));
        ASSERT_TRUE(Desktop::WaitActive(script));
        // The script editor's own menu bar gives the command.
        ASSERT_TRUE(chooseItem(QStringLiteral("New Table")));
        MultiPrompter *prompt = nullptr;
        VL_TRY_VERIFY((prompt = shown<MultiPrompter>()) != nullptr);
        auto *editor = qobject_cast<TableEditorW *>(prompt->parentWidget());
        ASSERT_TRUE(editor) << "the prompt belongs to "
                            << (prompt->parentWidget() ? prompt->parentWidget()->metaObject()->className() : "nothing");
        ASSERT_TRUE(Desktop::WaitMapped(prompt) && Desktop::WaitMapped(editor));
        ASSERT_TRUE(Desktop::WaitActive(prompt));
        // Centred on the editor's frame, where the window manager put it.
        const auto offset = [&] { return prompt->frameGeometry().center() - editor->frameGeometry().center(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return offset().manhattanLength() <= 4; }, vl::test::kWaitMs))
            << "prompt centre off the editor's by " << offset().x() << "," << offset().y();
        if (i == 0)
            Desktop::SaveScreen({script, editor, prompt}, QStringLiteral("desktop_new_table_from_script_editor"));
        prompt->OkayB->click();
        ProgramCommands::CloseWindows({});
    }
}

TEST_F(WindowsOnDesktop, MessageOnShowBeforeAModalDialogOpensIsAnsweredAboveIt)
{
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        Prompts::MsgBox_vl(QStringLiteral("The relay is out of order."));
        MsgConsoleW *console = MsgConsoleW::OpenConsole();
        ASSERT_TRUE(console);
        ASSERT_TRUE(Desktop::WaitMapped(console));
        // A modal dialog opens over everything (File > Page Setup... opens one).
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Page Setup"));
        dialog.resize(500, 400);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_TRUE(Desktop::WaitMapped(&dialog));
        // The console comes above it, on the screen, clear of it.
        VL_TRY_VERIFY(console->parentWidget() == &dialog);
        ASSERT_TRUE(Desktop::WaitMapped(console));
        VL_TRY_VERIFY(screenArea().contains(console->frameGeometry()));
        if (i == 0) {
            QTest::qWait(300); // drawn
            Desktop::SaveScreen({&dialog, console}, QStringLiteral("desktop_console_over_modal_dialog"));
        }
        // OK clicked through the display, as the user clicks it.
        QTest::qWait(100);
        const QPoint ok = console->OkayB->mapToGlobal(console->OkayB->rect().center());
        Desktop::RunWhileAnswering(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(ok.x()), QString::number(ok.y()),
                                    QStringLiteral("click"), QStringLiteral("1")});
        VL_TRY_VERIFY(Prompts::ConsoleMessages().isEmpty());
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        dialog.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
