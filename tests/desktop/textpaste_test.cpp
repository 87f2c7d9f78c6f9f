// Pasting on a desktop: Ctrl+V, Shift+Insert and the middle button, when
// nothing owns the clipboard (or the selection), leave every field as it
// was, its selected text included, the program's own and the toolkit's bare
// ones, and the program runs on; text another program offers, with any
// line ends, is pasted as lines, and is read from it only to be pasted.
#include "desktopmouse.h"
#include "desktopnotes.h"

#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"

#include "support/waitfor.h"
#include "loot/widgets/looteditor_container.h"
#include "roller/dicerollerw.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

QString textOf(const QWidget *field)
{
    if (auto *text = qobject_cast<const QTextEdit *>(field))
        return text->toPlainText();
    return static_cast<const QPlainTextEdit *>(field)->toPlainText();
}

class PasteOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // The note text of a new note document with one note.
    static QWidget *noteText()
    {
        NoteW *note = Desktop::NewNoteWithOneNote();
        return note ? note->myContainer->NoteEF : nullptr;
    }
    // The name field of Loot > Add Loot's prompt.
    static MultiPrompter *addLootPrompt()
    {
        if (!runMenuItem("LootAddLoot"))
            return nullptr;
        MultiPrompter *prompt = nullptr;
        (void)QTest::qWaitFor([&] { return (prompt = shown<MultiPrompter>()) != nullptr; }, vl::test::kWaitMs);
        return prompt;
    }
    // The loot window that the prompt's answer opens.
    static LootEditor_Container *lootPane()
    {
        LootEditor_Container *loot = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && (loot = w->findChild<LootEditor_Container *>()))
                        return true;
                return false;
            },
            vl::test::kWaitMs);
        return loot;
    }
    // Its Notes: a bare plain text field.
    static QPlainTextEdit *lootNotes()
    {
        LootEditor_Container *loot = lootPane();
        return loot ? loot->NotesEF : nullptr;
    }

    // Typed into, then pasted into with nothing on the clipboard or the
    // selection, again and again: the field keeps what was typed.
    static void pasteNothingInto(QWidget *field, const QString &typed)
    {
        QWidget *window = field->window();
        ASSERT_TRUE(Desktop::WaitMapped(window) && Desktop::WaitActive(window));
        ASSERT_TRUE(Desktop::ClickAt(field, QPoint(12, 8)));
        ASSERT_TRUE(Desktop::TypeText(typed));
        VL_TRY_COMPARE(textOf(field), typed);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            Desktop::SetClipboardFromOutside(QString());
            ASSERT_EQ(Desktop::ClipboardAsOthersSeeIt(), QString()) << "nobody owns the clipboard";
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+v", "shift+Insert"}));
            QGuiApplication::clipboard()->clear(QClipboard::Selection);
            QTest::qWait(50);
            ASSERT_TRUE(Desktop::ClickAt(field, QPoint(12, 8), 2));
            EXPECT_EQ(textOf(field), typed);
            EXPECT_TRUE(window->isVisible());
        }
    }
};

TEST_F(PasteOnDesktop, WithNobodyOwningTheClipboardEveryMultiLineFieldStaysAsItWas)
{
    {
        SCOPED_TRACE("the prompt's field");
        MultiPrompter *prompt = addLootPrompt();
        ASSERT_TRUE(prompt);
        ASSERT_FALSE(prompt->Fields().isEmpty());
        pasteNothingInto(prompt->Fields().first(), QStringLiteral("Hoard"));
        QTest::mouseClick(prompt->OkayB, Qt::LeftButton);
    }
    {
        SCOPED_TRACE("the loot window's Notes");
        QPlainTextEdit *notes = lootNotes();
        ASSERT_TRUE(notes);
        pasteNothingInto(notes, QStringLiteral("Split at dawn"));
    }
    {
        SCOPED_TRACE("a note's text");
        QWidget *text = noteText();
        ASSERT_TRUE(text);
        pasteNothingInto(text, QStringLiteral("hp 7"));
        Desktop::SaveScreen({text->window()}, QStringLiteral("desktop_note_after_empty_paste"));
    }
}

// The roller's roll field and the loot window's Monetary Unit: lines whose
// selected text a paste with nothing to paste used to remove.
TEST_F(PasteOnDesktop, WithNobodyOwningTheClipboardTheSelectedTextOfEveryLineStays)
{
    const auto pasteNothingOver = [](QWidget *field, QLineEdit *line, const QString &typed) {
        QWidget *window = field->window();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(Desktop::WaitMapped(window) && Desktop::WaitActive(window));
        ASSERT_TRUE(Desktop::ClickAt(field, QPoint(10, field->height() / 2)));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a"}) && Desktop::TypeText(typed));
        VL_TRY_COMPARE(line->text(), typed);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a"}));
            VL_TRY_COMPARE(line->selectedText(), typed);
            Desktop::SetClipboardFromOutside(QString());
            ASSERT_EQ(Desktop::ClipboardAsOthersSeeIt(), QString()) << "nobody owns the clipboard";
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+v", "shift+Insert"}));
            EXPECT_EQ(line->text(), typed);
            EXPECT_EQ(line->selectedText(), typed);
        }
        // Text another program offers replaces the selection.
        Desktop::SetClipboardFromOutside(QStringLiteral("1d4"));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+v"}));
        VL_TRY_COMPARE(line->text(), QStringLiteral("1d4"));
    };
    {
        SCOPED_TRACE("the roller's roll field");
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        pasteNothingOver(roller->RollCB, roller->RollCB->lineEdit(), QStringLiteral("3d6+2"));
    }
    {
        SCOPED_TRACE("the loot window's Monetary Unit");
        MultiPrompter *prompt = addLootPrompt();
        ASSERT_TRUE(prompt);
        ASSERT_FALSE(prompt->Fields().isEmpty());
        qobject_cast<QTextEdit *>(prompt->Fields().first())->setPlainText(QStringLiteral("Hoard"));
        QTest::mouseClick(prompt->OkayB, Qt::LeftButton);
        LootEditor_Container *loot = lootPane();
        ASSERT_TRUE(loot);
        pasteNothingOver(loot->MonetaryUnitEF, loot->MonetaryUnitEF, QStringLiteral("gp"));
    }
}

TEST_F(PasteOnDesktop, TextOfOtherProgramsWithAnyLineEndsIsPastedAsLines)
{
    QWidget *text = noteText();
    ASSERT_TRUE(text);
    ASSERT_TRUE(Desktop::WaitMapped(text->window()) && Desktop::WaitActive(text->window()));
    for (const char *end : {"\r", "\r\n", "\n"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        Desktop::SetClipboardFromOutside(QStringLiteral("Dim x") + QString::fromLatin1(end) + QStringLiteral("xyz"));
        ASSERT_TRUE(Desktop::ClickAt(text, QPoint(12, 8)));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a", "ctrl+v"}));
        VL_TRY_COMPARE(textOf(text), QStringLiteral("Dim x\nxyz"));
    }
}

// Another program's text comes over the display connection at each read:
// megabytes of it held the window for as long. A field that takes the keys
// and the Edit items it sets leave it unread; the paste reads it once: an offer
// that gives its text only once lands whole in every kind of field.
TEST_F(PasteOnDesktop, TextAnotherProgramOffersIsReadOnlyToBePasted)
{
    const QString offered = QStringLiteral("2d8+1 ") + QString(20000, u'x') + QStringLiteral(" end");
    const auto pasteOnce = [&](QWidget *field, const std::function<QString()> &text) {
        QWidget *window = field->window();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(Desktop::WaitMapped(window) && Desktop::WaitActive(window));
        Desktop::SetClipboardFromOutside(offered, 1);
        ASSERT_TRUE(Desktop::ClickAt(field, QPoint(12, 8)));
        // Select All and the click set the Edit items, Paste among them.
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+a"}));
        ASSERT_TRUE(Desktop::TypeKeys({"ctrl+v"}));
        (void)QTest::qWaitFor([&] { return text() == offered; }, vl::test::kWaitMs);
        const QString got = text();
        EXPECT_TRUE(got == offered) << "pasted " << got.size() << " of " << offered.size() << " characters: "
                                    << got.left(20).toStdString() << "...";
    };
    {
        SCOPED_TRACE("the roller's roll field");
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller);
        QLineEdit *line = roller->RollCB->lineEdit();
        pasteOnce(roller->RollCB, [line] { return line->text(); });
    }
    {
        SCOPED_TRACE("a note's text");
        QWidget *text = noteText();
        ASSERT_TRUE(text);
        pasteOnce(text, [text] { return textOf(text); });
    }
    {
        SCOPED_TRACE("a script's text");
        copyShippedScriptFiles();
        ASSERT_TRUE(chooseItem(QStringLiteral("New General Script")));
        BaseDocumentWindow *window = nullptr;
        VL_TRY_VERIFY((window = shown<BaseDocumentWindow>()) != nullptr);
        auto *pane = window->findChild<ScriptEditor_Container *>();
        ASSERT_TRUE(pane);
        CodeEditField *field = pane->ScriptEF;
        pasteOnce(field, [field] { return field->Text(); });
    }
}

} // namespace
