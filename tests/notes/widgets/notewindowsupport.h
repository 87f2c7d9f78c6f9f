/*
 * Puts a NoteW under the test's control: SetUp installs hooks that answer its prompts and menus
 * and supply its clock, and TearDown deletes the windows and takes the hooks out again. The hooks
 * are lambdas holding the fixture, so they record into its fields and read the answers and the
 * time from there. A test calls newWindow() first, because pane(), list() and the helpers built on
 * them go through the window pointer. It then acts through add(), clickRow() or typeText() and
 * compares rows(), beeps and menusShown with what it expects.
 */
#pragma once
// Shared by the note window tests: a private data folder, scripted prompts
// and menus, counted beeps, and a note window with helpers that read the
// outline as the user sees it.
#include "core/scriptedpromptbackend.h"
#include "support/tempdatafolder.h"
#include "support/testconsole.h"

#include "core/preferencekeys.h"
#include "notes/noteclass.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notew.h"
#include "platform/clock.h"
#include "storage/filenames.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/windowinfoclass.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace notewindowtest {

class NoteWindowFixture : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function ends just that function; the macro makes SetUp
        // return as well, so no window is tested without its data folder.
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        NoteClass::RegisterClassTag();
        WindowInfoClass::RegisterClassTag();
        prompts = ScriptedPromptBackend::install();
        Prompts::setFileNameFixer([](const FolderItemPtr &item) { return FileNames_PathsModule::FixFileName(item); });
        Prompts::setBeepHook([this] { ++beeps; });
        // Takes the place of a menu on screen. What the user would have seen is kept as one
        // string, so "Cut", a separator and a disabled "Paste" become "Cut|-|Paste (off)".
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            QStringList shown;
            for (QAction *a : menu.actions())
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
            menusShown.append(shown.join(u'|'));
            // A menu uses up one answer from the front. The match is on the action's own text, so
            // an answer is written without " (off)", and one that fits no action gives nullptr.
            const QString want = menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
            for (QAction *a : menu.actions())
                if (!a->isSeparator() && a->text() == want)
                    return a;
            return nullptr;
        });
        // The source reads the field at the time of the call, so a test moves time on by changing
        // ticks.
        Clock::setTicksSource([this] { return ticks; });
        TestConsole::Clear();
    }
    void TearDown() override
    {
        // The windows are collected before the first is deleted. Deleting one may take another
        // with it; its QPointer is then null, and deleting null does nothing.
        QList<QPointer<NoteW>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *note = qobject_cast<NoteW *>(w))
                windows.append(note);
        for (const QPointer<NoteW> &w : windows)
            delete w.data();
        // The hooks hold this fixture and must be gone before it is destroyed, but they stay until
        // the windows are deleted, since a closing window may still call them.
        ControlHooks::SetMenuPopup({});
        Clock::setTicksSource({});
        Prompts::setBeepHook({});
        Prompts::setBackend(nullptr);
        TestConsole::Clear();
        TearDownDataFolder();
    }

    NoteW *newWindow()
    {
        // The window has no parent; TearDown finds it among the top-level widgets and deletes it.
        // After a second call the helpers work on the newer window.
        auto *w = new NoteW();
        w->show();
        QApplication::setActiveWindow(w);
        window = w;
        return w;
    }
    Notes_Container &pane() const { return *window->myContainer; }
    VL_ListBox &list() const { return *window->myContainer->NoteListLB; }

    // The rows as names, each indented by one '.' per level below the top.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < list().ListCount(); ++r) {
            const NoteClassPtr note = pane().NoteOfRow(r);
            // A note at level 3 gets two dots, as in "..Forge"; a row without a note reads "?".
            out << QString(note ? note->MyLevel() - 1 : 0, u'.') + (note ? note->Name : QStringLiteral("?"));
        }
        return out;
    }
    // A note named name, added as the add button would with those keys.
    NoteClassPtr add(const QString &name, bool option = false, bool shift = false)
    {
        pane().AddNoteToList(option, shift);
        // Taken before the focus moves, so the result does not depend on what is selected once the
        // cell is closed.
        const NoteClassPtr note = pane().SelectedNote();
        if (QLineEdit *cell = list().ActiveCell()) {
            cell->setText(name);
            // Taking the focus from the cell ends the edit as a user would by clicking elsewhere.
            pane().setFocus();
            QApplication::processEvents();
        }
        // Covers the case where no cell was open or the edit left another name.
        if (note && note->Name != name)
            note->Name = name;
        return note;
    }
    void select(int row)
    {
        list().SetListIndex(row);
        QApplication::processEvents();
    }
    // A click on the row's name, as the user selects it.
    void clickRow(int row)
    {
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list.
        const QRect cell = list().visualItemRect(list().topLevelItem(row));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target, k, m); }
    void typeText(const QString &text)
    {
        pane().NoteEF->setFocus();
        QTest::keyClicks(pane().NoteEF, text);
    }
    void undo() { window->_EditUndo_Action(); }
    void redo() { window->_EditRedo_Action(); }

    std::shared_ptr<ScriptedPromptBackend> prompts;
    NoteW *window = nullptr;
    int beeps = 0;
    qint64 ticks = 1000;
    QStringList menuAnswers;
    QStringList menusShown;
};

inline PromptBackend::TextAnswer typed(const QString &text) { return {text, QStringLiteral("Okay")}; }
inline PromptBackend::TextAnswer cancelled() { return {QString(), QStringLiteral("Cancel")}; }

} // namespace notewindowtest
