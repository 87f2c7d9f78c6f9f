// The code editor and the X clipboard: what Ctrl+C and Ctrl+X put there
// reaches other programs with line feeds, text another program copied pastes
// with its own line ends, and Edit > Paste follows whoever owns the
// clipboard as it changes, without a menu being opened.
#include "desktopsupport.h"
#include "slowowner.h"

#include "support/waitfor.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "ui/shell/menubar.h"
#include "ui/windows/basedocumentwindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

class CodeEditClipboardOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // A new script window in front, its text given the keys.
    CodeEditField *openScriptWindow()
    {
        if (!chooseItem(QStringLiteral("New General Script")))
            return nullptr;
        BaseDocumentWindow *window = nullptr;
        if (!QTest::qWaitFor([&] { return (window = shown<BaseDocumentWindow>()) != nullptr; }, vl::test::kWaitMs))
            return nullptr;
        if (!Desktop::WaitMapped(window) || !Desktop::WaitActive(window))
            return nullptr;
        auto *pane = window->findChild<ScriptEditor_Container *>();
        if (!pane)
            return nullptr;
        QTest::mouseClick(pane->ScriptEF, Qt::LeftButton, {}, QPoint(pane->ScriptEF->width() / 2, 5));
        if (!QTest::qWaitFor([&] { return pane->ScriptEF->hasFocus(); }, vl::test::kWaitMs))
            return nullptr;
        return pane->ScriptEF;
    }
};

TEST_F(CodeEditClipboardOnDesktop, CopiedScriptReachesOtherProgramsWithLineFeeds)
{
    CodeEditField *field = openScriptWindow();
    ASSERT_TRUE(field);
    const QString script = QStringLiteral("Dim x As Integer\rx = 5\r\nPrint Str(x)");
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        field->setText(script);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(), QStringLiteral("Dim x As Integer\nx = 5\nPrint Str(x)"));
        // Pasted back, the script keeps its own line ends.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Right"), QStringLiteral("ctrl+v")}));
        VL_TRY_COMPARE(field->Text(), script + script);
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x")}));
        VL_TRY_COMPARE(field->Text(), QString());
        VL_TRY_COMPARE(Desktop::ClipboardAsOthersSeeIt(),
                       QStringLiteral("Dim x As Integer\nx = 5\nPrint Str(x)Dim x As Integer\nx = 5\nPrint Str(x)"));
    }
}

TEST_F(CodeEditClipboardOnDesktop, TextCopiedInAnotherProgramPastesWithItsLineEnds)
{
    CodeEditField *field = openScriptWindow();
    ASSERT_TRUE(field);
    for (const QString &text : {QStringLiteral("a\nb\nc"), QStringLiteral("a\rb\rc"), QStringLiteral("a\r\nb\r\nc")}) {
        SCOPED_TRACE(text.toStdString());
        for (int round = 0; round < 3; ++round) {
            field->setText(QString());
            Desktop::SetClipboardFromOutside(text);
            ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+v")}));
            VL_TRY_COMPARE(field->Text(), text);
            EXPECT_EQ(field->LineCount(), 3);
        }
    }
}

TEST_F(CodeEditClipboardOnDesktop, PasteFollowsWhoeverOwnsTheClipboard)
{
    CodeEditField *field = openScriptWindow();
    ASSERT_TRUE(field);
    QAction *paste = MenuBarItems::EditPaste();
    ASSERT_TRUE(paste);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Nobody owns the clipboard: nothing to paste, and Ctrl+V does nothing.
        Desktop::SetClipboardFromOutside(QString());
        VL_TRY_VERIFY(!paste->isEnabled());
        field->setText(QStringLiteral("kept"));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+v")}));
        EXPECT_EQ(field->Text(), QStringLiteral("kept"));
        // Another program copies: Paste is enabled at once and pastes its text.
        Desktop::SetClipboardFromOutside(QStringLiteral("given"));
        VL_TRY_VERIFY(paste->isEnabled());
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+Right"), QStringLiteral("ctrl+v")}));
        VL_TRY_COMPARE(field->Text(), QStringLiteral("keptgiven"));
    }
}

TEST_F(CodeEditClipboardOnDesktop, AnEmptyTextFromAnotherProgramLeavesTheSelectedScript)
{
    CodeEditField *field = openScriptWindow();
    ASSERT_TRUE(field);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        field->setText(QStringLiteral("Print 1"));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a")}));
        VL_TRY_COMPARE(field->SelLength(), 7);
        Desktop::SetClipboardFromOutside(QStringLiteral(""));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+v")}));
        EXPECT_EQ(field->Text(), QStringLiteral("Print 1"));
        // Edit > Paste is off, and chosen anyway changes nothing.
        EXPECT_FALSE(MenuBarItems::EditPaste()->isEnabled());
        field->MenuAction(QStringLiteral("EditPaste"));
        EXPECT_EQ(field->Text(), QStringLiteral("Print 1"));
    }
}

TEST_F(CodeEditClipboardOnDesktop, AnotherProgramsTextIsPastedWhileTheWindowGoesOnAndKeysAfterItFollowIt)
{
    CodeEditField *field = openScriptWindow();
    ASSERT_TRUE(field);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        field->setText(QStringLiteral("Print 1"));
        {
            // An owner that answers only once the window has gone on.
            Desktop::SlowClipboardOwner owner(QStringLiteral("Print 2"));
            ASSERT_TRUE(owner.owns());
            ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
            VL_TRY_COMPARE(field->Text(), QStringLiteral("Print 2"));
            EXPECT_EQ(owner.given(), 1);
        }
        // Two megabytes come in many pieces; the keys typed at once land after them.
        const QString big = QStringLiteral("' ") + QString(2'000'000, u'z');
        Desktop::SetClipboardFromOutside(big);
        field->setText(QString());
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+v"), QStringLiteral("a"), QStringLiteral("b"),
                                       QStringLiteral("space"), QStringLiteral("c")}));
        VL_TRY_COMPARE(field->Text().size(), big.size() + 4);
        EXPECT_TRUE(field->Text() == big + QStringLiteral("ab c")) << field->Text().right(8).toStdString();
    }
}

} // namespace
