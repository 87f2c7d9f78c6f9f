// The script editor's Find window on the desktop, with keys through the X
// server: Return and keypad Enter press Next, the default button, as Ctrl+G
// does; Ctrl+Return finds and closes the window.
#include "desktopmouse.h"
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/msgconsolew.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <utility>

namespace {

using FindOnDesktop = Desktop::ProgramOnDesktop;

TEST_F(FindOnDesktop, ReturnAndEnterInTheFindBoxPressNext)
{
    FindWindow::resetShared();
    ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
    BaseDocumentWindow *script = nullptr;
    VL_TRY_VERIFY((script = shown<BaseDocumentWindow>()) != nullptr);
    ASSERT_TRUE(Desktop::WaitMapped(script) && Desktop::WaitActive(script));
    auto *pane = script->findChild<ScriptEditor_Container *>();
    ASSERT_TRUE(pane);
    CodeEditField *field = pane->ScriptEF;
    field->setText(QStringLiteral("x y x y"));
    // A message the new window reported floats above it: answered first, so
    // that the click reaches the field.
    for (MsgConsoleW *console; !Prompts::ConsoleMessages().isEmpty() && (console = MsgConsoleW::OpenConsole());)
        console->OkayB->click();
    ASSERT_TRUE(Desktop::ClickAt(field, QPoint(field->width() / 2, 5)));
    VL_TRY_VERIFY(field->hasFocus());
    field->setSelStart(0);

    ASSERT_TRUE(runMenuItem("FindFind"));
    FindWindow *window = FindWindow::CurrentFindWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Desktop::WaitMapped(window) && Desktop::WaitActive(window));
    QComboBox *box = window->findBox();
    ASSERT_TRUE(Desktop::ClickAt(box, QPoint(10, box->height() / 2)));
    ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a"}) && Desktop::TypeText(QStringLiteral("y")));
    VL_TRY_COMPARE(box->currentText(), QStringLiteral("y"));

    // Each search goes on to the other "y", past the end and round again.
    int expected = 2;
    const auto next = [&expected] { return std::exchange(expected, expected == 2 ? 6 : 2); };
    for (int i = 0; i < 10; ++i) {
        for (const char *key : {"Return", "KP_Enter", "ctrl+g"}) {
            SCOPED_TRACE(std::to_string(i) + " " + key);
            ASSERT_TRUE(Desktop::TypeKeys({QString::fromLatin1(key)}));
            const int found = next();
            VL_TRY_COMPARE(field->SelStart(), found);
            EXPECT_EQ(field->SelLength(), 1);
            EXPECT_EQ(FindWindow::CurrentFindWindow(), window);
        }
    }
    Desktop::SaveScreen({window}, QStringLiteral("desktop_find_window"));
    ASSERT_TRUE(Desktop::TypeKeys({"ctrl+Return"}));
    const int found = next();
    VL_TRY_COMPARE(field->SelStart(), found);
    VL_TRY_VERIFY(FindWindow::CurrentFindWindow() == nullptr);
}

} // namespace
