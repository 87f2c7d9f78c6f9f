#pragma once
// A note document as the desktop tests of text fields start one: File > New
// Note, one note added and named, its text field ready for typing.
#include "desktopsupport.h"

#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "ui/controls/vl_listbox.h"

#include <QLineEdit>
#include <QTest>

namespace Desktop {

// The new note window, mapped and in front; null when it did not come.
inline NoteW *NewNoteWithOneNote()
{
    if (!ProgramCommands::RunItem("FileNewNote"))
        return nullptr;
    NoteW *note = nullptr;
    if (!QTest::qWaitFor([&] { return (note = ProgramCommands::Shown<NoteW>()) != nullptr; }, vl::test::kWaitMs)
        || !WaitMapped(note) || !WaitActive(note))
        return nullptr;
    Notes_Container &pane = *note->myContainer;
    pane.AddNoteToList(false, false);
    if (QLineEdit *cell = pane.NoteListLB->ActiveCell()) {
        QTest::keyClicks(cell, QStringLiteral("Goblins"));
        QTest::keyClick(cell, Qt::Key_Escape);
    }
    return note;
}

} // namespace Desktop
