// The pane's search, its utility menu and its print commands.
#include "notes/widgets/notes_container.h"

#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/printingpromptw.h"
#include "platform/text.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/controls/vl_listbox.h"

#include <QApplication>
#include <QMenu>
#include <QTextCursor>

namespace {
bool is(const QString &text, const char *caption) { return text.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0; }
} // namespace

void Notes_Container::Search_GenerateTermsAndResults(const QString &text)
{
    // Text still in the editor goes into its note first, so the search sees what was typed last.
    UpdateStyledTextFromNoteEF();
    switch (mSearch.Begin(text, mNoteData)) {
    // A mixed search is refused with a message, an empty result with a beep alone; in both cases
    // the selection and focus stay as they were.
    case NoteSearch::Start::BothAndOr:
        Prompts::Beep();
        Prompts::MsgBox_vl(QStringLiteral("Error") + Text::EndOfLine() + Text::EndOfLine()
                           + QStringLiteral("You may not use both \"AND\" and \"OR\" in the same search"));
        return;
    case NoteSearch::Start::Nothing:
        Prompts::Beep();
        return;
    case NoteSearch::Start::Found:
        // Focus is dropped only if it lies inside this pane; a widget elsewhere keeps it.
        // Search_ShowResults then gives the focus to the editor if the hit is in the text.
        if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
        Search_ShowResults();
        return;
    }
}

void Notes_Container::Search_ShowResults()
{
    // Each call moves one hit forward. The editor is saved before the step because highlighting
    // another note changes what the editor holds.
    UpdateStyledTextFromNoteEF();
    const NoteSearch::Step step = mSearch.Next();
    if (!step.note)
        return;
    // The note must be selected before the cursor is set, since the positions count within that
    // note's text. A note already selected is not highlighted again.
    if (SelectedNote() != step.note)
        HighlightNoteInList(step.note);
    // A negative start means the hit has no range in the text, so showing the note is enough.
    if (step.selStart < 0)
        return;
    NoteEF->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = NoteEF->textCursor();
    cursor.setPosition(step.selStart);
    // The first position sets the anchor and this one moves only the cursor: start 10 and length 4
    // select characters 10 to 13.
    cursor.setPosition(step.selStart + step.selLength, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection appears only once it is set back.
    NoteEF->setTextCursor(cursor);
}

void Notes_Container::SearchField_Menu(QMenu &base)
{
    const bool stepping = SearchField->CancelVisible && mSearch.Found();
    QAction *again = base.addAction(QStringLiteral("Find Again"));
    again->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    again->setEnabled(stepping);
    base.addAction(QStringLiteral("Find From Beginning"))->setEnabled(stepping);
    base.addSeparator();
    for (const QString &recent : SearchField->Searches)
        base.addAction(recent);
}

void Notes_Container::SearchField_MenuAction(const QString &text)
{
    if (is(text, "Find Again")) {
        Search_ShowResults();
    } else if (is(text, "Find From Beginning")) {
        // Rewinding comes first, so the step that follows shows the first hit again.
        mSearch.Restart();
        Search_ShowResults();
    } else {
        // A caption that isn't one of the two commands is a recent search and goes back into the
        // field.
        SearchField->setText(text);
    }
}

void Notes_Container::NotesUtilityB_Menu(QMenu &base)
{
    QAction *date = base.addAction(QStringLiteral("Show Note Date"));
    date->setCheckable(true);
    date->setChecked(PreferenceKeys::ShowNoteDate.value());
    base.addAction(QStringLiteral("Print Note Item..."))->setEnabled(NoteListLB->ListIndex() >= 0);
    base.addAction(QStringLiteral("Print All Items..."))->setEnabled(bool(mNoteData));
}

void Notes_Container::NotesUtilityB_Action(const QString &text)
{
    if (is(text, "Show Note Date")) {
        // The preference changes before the list is rebuilt, so code that reads it during the
        // rebuild gets the new value.
        PreferenceKeys::ShowNoteDate.set(!PreferenceKeys::ShowNoteDate.value(), true);
        // The note itself is kept, not its row number, because the rebuild makes the rows anew.
        const NoteClassPtr remembered = mNoteData ? SelectedNote() : nullptr;
        if (mNoteData)
            InitializeNoteList();
        else
            Show_Hide_Date();
        if (remembered)
            HighlightNoteInList(remembered);
    } else if (is(text, "Print Note Item...")) {
        PrintNote();
    } else if (is(text, "Print All Items...")) {
        PrintNoteAll();
    }
}

int Notes_Container::CountItems(const NoteClassPtr &note) const { return NoteEdits::CountItems(note); }

void Notes_Container::PrintNote()
{
    const NoteClassPtr note = SelectedNote();
    if (!note)
        return;
    UpdateStyledTextFromNoteEF();
    auto *prompt = new PrintingPromptW(window());
    // The note is added to the count of its sub-items: 3 below it give 4. A count of 1 makes the
    // prompt print at once, without asking.
    prompt->Show(note, CountItems(note) + 1);
}

void Notes_Container::PrintNoteAll()
{
    if (!mNoteData)
        return;
    UpdateStyledTextFromNoteEF();
    auto *prompt = new PrintingPromptW(window());
    // The third argument picks the overload that prints without asking; the root is not added to
    // the count.
    prompt->Show(mNoteData, CountItems(mNoteData), true);
}
