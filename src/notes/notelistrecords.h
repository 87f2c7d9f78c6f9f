#pragma once
// The undo records of the note outline: the data of a "Listbox Undo" item,
// a dictionary with "Listbox_Action" ("DeleteNote", "UndeleteNote",
// "MoveNote", "ChangeNoteName"), "Listbox_Data" (the live note, not a copy),
// "Listbox_Row", "Parent_Object" and "ListBox_Name".
//
// Two records are equal when they hold the very same notes (and equal other
// values): the window's undo stack drops a record equal to its newest one,
// and two pasted copies of one note are equal in content but are two edits.
// Comparing by identity also never walks a subtree.
#include "notes/noteclass.h"
#include "platform/dictionary.h"

namespace NoteListRecords {

inline const QString kAction = QStringLiteral("Listbox_Action");
inline const QString kData = QStringLiteral("Listbox_Data");
inline const QString kRow = QStringLiteral("Listbox_Row");
inline const QString kParent = QStringLiteral("Parent_Object");
inline const QString kName = QStringLiteral("ListBox_Name");

inline const QString kDeleteNote = QStringLiteral("DeleteNote");
inline const QString kUndeleteNote = QStringLiteral("UndeleteNote");
inline const QString kMoveNote = QStringLiteral("MoveNote");
inline const QString kChangeNoteName = QStringLiteral("ChangeNoteName");

// The note was taken out of parent at row; applying puts it back.
DictionaryPtr MakeDelete(const NoteClassPtr &note, int row, const NoteClassPtr &parent);
// The note was added; applying deletes it again.
DictionaryPtr MakeUndelete(const NoteClassPtr &note, const NoteClassPtr &parent, int row);
// The note was moved away from parent at row; applying moves it back.
DictionaryPtr MakeMove(const NoteClassPtr &note, int row, const NoteClassPtr &parent);
// The note's name was changed from name; nil for a nil note.
DictionaryPtr MakeChangeName(const NoteClassPtr &note, const QString &name);

QString Action(const DictionaryPtr &record);
NoteClassPtr Note(const DictionaryPtr &record);
NoteClassPtr Parent(const DictionaryPtr &record);
int Row(const DictionaryPtr &record);
QString Name(const DictionaryPtr &record);

} // namespace NoteListRecords
