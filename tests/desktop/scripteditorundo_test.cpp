// The script editor on the desktop: Ctrl+Z and Ctrl+Shift+Z after a Replace
// All over thousands of lines take it back and bring it again in one step
// each, with the Edit items and the view settled at the end, and without a
// round trip to the X server for every line (asking the clipboard's owner at
// each undone edit froze the window for seconds).
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "ui/shell/menubar.h"
#include "ui/windows/basedocumentwindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

class ScriptEditorUndoOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        copyShippedScriptFiles();
    }
    // Bytes this program has read from the X server so far: every reply to a
    // question asked of the server adds at least 32.
    static quint64 readFromServer()
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? xcb_total_read(x11->connection()) : 0;
    }
    static QString dimLines(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("Dim n%1 As Integer = %1 // note\r").arg(i);
        text.chop(1);
        return text;
    }
};

TEST_F(ScriptEditorUndoOnDesktop, UndoAndRedoOfAReplaceAllOverManyLinesSettleOnceWithoutAskingTheServerPerLine)
{
    constexpr int kLines = 6000;
    ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
    BaseDocumentWindow *window = nullptr;
    VL_TRY_VERIFY((window = shown<BaseDocumentWindow>()) != nullptr);
    ASSERT_TRUE(Desktop::WaitMapped(window));
    ASSERT_TRUE(Desktop::WaitActive(window));
    auto *pane = window->findChild<ScriptEditor_Container *>();
    ASSERT_TRUE(pane);
    CodeEditField *field = pane->ScriptEF;
    const QString text = dimLines(kLines);
    field->setText(text);
    // A click in the text, as the user gives it the keys.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, 5));
    VL_TRY_VERIFY(field->hasFocus());
    // Another program holds text on the clipboard: Paste stays enabled.
    Desktop::SetClipboardFromOutside(QStringLiteral("from elsewhere"));
    FindWindow::shared().lastSearchTerm = QStringLiteral("note");
    FindWindow::shared().lastReplaceTerm = QStringLiteral("memo");
    field->setSelStart(0);
    ASSERT_EQ(FindWindow::replaceAll(), kLines);
    QString replaced = text;
    replaced.replace(QStringLiteral("note"), QStringLiteral("memo"));
    ASSERT_EQ(field->Text(), replaced);
    QApplication::processEvents();

    const auto settled = [&](const char *step, const QString &expected, int caretLine) {
        SCOPED_TRACE(step);
        EXPECT_EQ(field->Text(), expected);
        EXPECT_EQ(field->CaretLine(), caretLine);
        // The caret's line is on screen.
        EXPECT_GE(field->CaretLine(), field->ScrollPosition());
        EXPECT_LT(field->CaretLine(), field->ScrollPosition() + field->MaxVisibleLines());
        EXPECT_EQ(field->SelLength(), 0);
        EXPECT_FALSE(MenuBarItems::EditCopy()->isEnabled());
        EXPECT_FALSE(MenuBarItems::EditCut()->isEnabled());
        EXPECT_TRUE(MenuBarItems::EditPaste()->isEnabled());
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        quint64 before = readFromServer();
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+z")}));
        VL_TRY_VERIFY(field->Text() == text);
        quint64 read = readFromServer() - before;
        EXPECT_LT(read, quint64(kLines) * 8) << "bytes read from the X server during the Undo";
        settled("undone", text, 0);

        before = readFromServer();
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+shift+z")}));
        VL_TRY_VERIFY(field->Text() == replaced);
        read = readFromServer() - before;
        EXPECT_LT(read, quint64(kLines) * 8) << "bytes read from the X server during the Redo";
        settled("redone", replaced, kLines - 1);
        if (round == 0)
            Desktop::SaveScreen({window}, QStringLiteral("desktop_script_editor_redo"));
    }
}

} // namespace
