/*
 * Builds the pane, keeps the outline rows in step with the note tree and carries styled text
 * between the editor and the notes. A rebuild stores the editor's text first, then drops the rows
 * and fills them again from the root. ChangeNote loads the selected note into the editor, and
 * mShownNote remembers whose text that is, so it can be stored when the selection moves on.
 * Storing is skipped while the host window's updating counter is raised, which makes the order of
 * storing and raising matter.
 */
#include "notes/widgets/notes_container.h"

#include "core/globalmodule.h"
#include "core/preferencekeys.h"
#include "core/widgets/editfieldoutput.h"
#include "notes/widgets/noteeditfield.h"
#include "notes/widgets/styledtextbuttonscontainer.h"
#include "platform/date.h"
#include "platform/styledtextdocument.h"
#include "ui/controls/arrowcontrol.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>

namespace {

// Holds the host window's updating counter for one programmatic change.
class Updating
{
public:
    // The destructor lowers the counter on early returns too, as in ChangeNote. Copying is deleted
    // because a copy would lower it a second time.
    explicit Updating(Notes_Container &pane) : mPane(pane) { mPane.setUpdatingNoteData(true); }
    ~Updating() { mPane.setUpdatingNoteData(false); }
    Updating(const Updating &) = delete;
    Updating &operator=(const Updating &) = delete;

private:
    Notes_Container &mPane;
};

} // namespace

Notes_Container::Notes_Container(QWidget *parent) : QWidget(parent)
{
    // Resizing before the controls exist works because Qt holds the resize event of a hidden
    // widget back until it is shown; resizeEvent uses the controls without a nil check.
    resize(746, 470);
    // The controls come first: Open already fills the list's columns and the editor.
    createControls();
    connectList();
    connectEditor();
    connectTools();
    Open();
}

void Notes_Container::createControls()
{
    NotesAddB = new UtilityButton(this, 0);
    NotesAddB->setGeometry(4, 4, 24, 22);
    NotesDeleteB = new UtilityButton(this, 1);
    NotesDeleteB->setGeometry(28, 4, 24, 22);
    // Disabled until a row is selected; ChangeNote switches it, the arrows and the editor.
    NotesDeleteB->setEnabled(false);
    NotesUnindentB = new ArrowControl(this);
    NotesUnindentB->DrawRight = false;
    NotesUnindentB->setGeometry(62, 11, 11, 10);
    NotesUnindentB->setEnabled(false);
    NotesIndentB = new ArrowControl(this);
    NotesIndentB->DrawRight = true;
    NotesIndentB->setGeometry(81, 11, 11, 10);
    NotesIndentB->setEnabled(false);
    NotesUtilityB = new CMUtilityButton(this);
    NotesUtilityB->setGeometry(103, 4, 26, 22);
    SearchField = new DWSearchField(this);
    SearchField->setGeometry(133, 0, 166, 30);
    SearchField->HasMenu = true;
    SearchField->HasCancelButton = true;
    SearchField->LiveSearch = false;
    SearchField->DrawFocusRing = false;

    NoteListLB = new VL_ListBox(this);
    NoteListLB->setGeometry(4, 31, 289, 410);
    NoteListLB->setColumnCount(2);
    NoteListLB->setHeaderLabels({QStringLiteral("Note Topic"), QStringLiteral("Date")});
    NoteListLB->SetHierarchical(true);
    NoteListLB->EnableDragReorder = true;
    NoteListLB->Show_Delete = false;
    // Lets the pane's eventFilter see the list's events before the list handles them.
    NoteListLB->installEventFilter(this);

    TopicST = new QLabel(QStringLiteral("Topic:"), this);
    TopicST->setGeometry(305, 5, 435, 20);
    NoteEF = new NoteEditField(this);
    NoteEF->setGeometry(305, 31, 435, 410);
    NoteEF->setStyled(true);
    // Tab leaves the editor instead of typing a tab character.
    NoteEF->setTabChangesFocus(true);
    NoteEF->setAllowUndo(true);
    NoteEF->AllowModifiedFlagging = true;
    NoteEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NoteEF->setEnabled(false);

    StyledTextButtonsCT = new StyledTextButtonsContainer(this);
    StyledTextButtonsCT->move(305, 445);
    StyledTextButtonsCT->SetupMyEditField(NoteEF);

    // The outline, the topic and the editor use the system font at 10 points.
    for (QWidget *w : std::initializer_list<QWidget *>{NoteListLB, TopicST, NoteEF}) {
        QFont f = w->font();
        f.setPointSize(10);
        w->setFont(f);
    }
}

void Notes_Container::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height(), w = width();
    // Follows the sizes in createControls: a height of 470 gives a list of 470 - 60 = 410, a width
    // of 746 an editor of 746 - 311 = 435. The floor of 40 keeps the sizes positive in a very
    // small pane.
    NoteListLB->setGeometry(4, 31, 289, std::max(40, h - 60));
    TopicST->setGeometry(305, 5, std::max(40, w - 311), 20);
    NoteEF->setGeometry(305, 31, std::max(40, w - 311), std::max(40, h - 60));
    StyledTextButtonsCT->move(305, h - 25);
}

void Notes_Container::Open()
{
    NoteListLB->SetColumnAlignment(1, VL_ListBox::AlignCenter);
    NoteListLB->SetColumnType(0, VL_ListBox::TypeCheckBox);
    Show_Hide_Date();
    {
        Updating updating(*this);
        putText(NoteClass::DefaultStyledText());
    }
    StyledTextButtonsCT->EnableControls(false);
}

// Nil when the pane sits in another kind of window; the setters below then do nothing and Modified
// and UpdatingNoteData answer false.
ModifiedDotWindowClass *Notes_Container::host() const { return qobject_cast<ModifiedDotWindowClass *>(window()); }

bool Notes_Container::Modified() const { return host() && host()->Modified(); }

void Notes_Container::setModified(bool modified)
{
    if (ModifiedDotWindowClass *w = host())
        w->setModified(modified);
}

bool Notes_Container::UpdatingNoteData() const { return host() && host()->IsUpdating(); }

void Notes_Container::setUpdatingNoteData(bool updating)
{
    // The host counts instead of keeping a flag, so each true needs its own false.
    if (ModifiedDotWindowClass *w = host())
        updating ? w->StartUpdating() : w->EndUpdating();
}

bool Notes_Container::IsUndoing() const
{
    if (ModifiedDotWindowClass *w = host())
        return w->IsUndoing();
    GlobalModule::xERROR(QStringLiteral("Notes_Container.IsUndoing: v was NOT a UndoWindowClass!"));
    return false;
}

NoteClassPtr Notes_Container::NoteOfRow(int row) const
{
    // A list without a selection has a negative index, which ends here as nil, so SelectedNote
    // needs no test of its own.
    if (row < 0 || row >= NoteListLB->ListCount())
        return nullptr;
    return NoteListLB->CellTag(row, 0).as<NoteClass>();
}

NoteClassPtr Notes_Container::SelectedNote() const { return NoteOfRow(NoteListLB->ListIndex()); }

NoteEdits::Rows Notes_Container::VisibleRows() const
{
    NoteEdits::Rows rows;
    // A row without a note stays in the result as nil, so that index r still means list row r.
    for (int r = 0; r < NoteListLB->ListCount(); ++r)
        rows.append(NoteOfRow(r));
    return rows;
}

namespace {

// Whether the text holds a word longer than any line: the layout's search for
// a word boundary then runs over the rest of the word for every line.
bool holdsEndlessWord(const QString &text)
{
    constexpr qsizetype kLongestWord = 4096;
    qsizetype run = 0;
    for (const QChar c : text) {
        // White space starts the count again. A run of exactly 4096 characters still passes; the
        // 4097th ends the scan.
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

} // namespace

// The wrap mode is chosen before the text goes in, so a very long word is not first laid out in
// the slow mode. A nil text takes the normal mode.
void Notes_Container::putText(const StyledTextPtr &text)
{
    // A word of thousands of letters breaks anywhere, as it would have to anyway.
    NoteEF->setWordWrapMode(text && holdsEndlessWord(text->Text()) ? QTextOption::WrapAnywhere
                                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    GlobalModule::QuickPutStyleText(NoteEF, text, false);
    // An empty note's one run puts no character in: what is typed into it
    // takes the run's style (the default note size), not the editor's font.
    if (NoteEF->document()->isEmpty() && text && text->StyleRunCount() > 0)
        NoteEF->setCurrentCharFormat(StyledTextDocument::CharFormat(*text->StyleRun(0)));
    NoteEF->verticalScrollBar()->setValue(0);
}

int Notes_Container::DateColumnWidth() const
{
    // The widest short date of any month, with the cell's margins: the date
    // column never cuts a date, whatever the font and the locale.
    const QFontMetrics metrics(NoteListLB->font());
    // Day 28 exists in every month and has two digits; trying all twelve months covers month names
    // of different widths.
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      Date::fromQDateTime(QDateTime(QDate(2000, month, 28), QTime(12, 0))).shortDate()));
    // In a list 280 pixels wide a quarter is 70: a date of 50 needs 62 with its margins and gets
    // 70, a date of 66 gets 78.
    return std::max(widest + kDateCellMargins, NoteListLB->viewport()->width() / 4);
}

void Notes_Container::Show_Hide_Date()
{
    // Hiding the date only sets its width to 0. The column stays, so setDateCell can fill it
    // either way.
    NoteListLB->SetColumnWidths(PreferenceKeys::ShowNoteDate.value()
                                    ? QStringLiteral("*,%1").arg(DateColumnWidth())
                                    : QStringLiteral("100%,0"));
}

void Notes_Container::InitializeNoteList()
{
    // What was typed goes into its note before the rows that show it go.
    UpdateStyledTextFromNoteEF();
    // Raised only after the store above, because UpdateStyledTextFromNoteEF returns at once while
    // the counter is up.
    Updating updating(*this);
    NoteListLB->DeleteAllRows();
    Show_Hide_Date();
    PutNotesDataToListbox(mNoteData);
}

void Notes_Container::setDateCell(int row, const NoteClassPtr &note)
{
    NoteListLB->SetCell(row, 1, note->theDate ? note->theDate->shortDate() : QString());
}

void Notes_Container::PutNotesDataToListbox(const NoteClassPtr &parent)
{
    if (!parent)
        return;
    // Only the direct children get rows here; the method does not call itself for deeper levels.
    for (const NoteClassPtr &child : parent->myChildren) {
        const bool folder = !child->myChildren.isEmpty();
        folder ? NoteListLB->AddFolder(child->Name) : NoteListLB->AddRow(child->Name);
        // Read back from the list and not counted along with the loop, so the rows need not start
        // at 0.
        const int row = NoteListLB->LastIndex();
        NoteListLB->SetCellTag(row, 0, Variant(child));
        setDateCell(row, child);
        NoteListLB->SetCellCheck(row, 0, child->Checked);
        if (folder && child->Expanded)
            NoteListLB->SetExpanded(row, true);
    }
}

bool Notes_Container::HighlightNoteInList(const NoteClassPtr &note)
{
    if (!note || !mNoteData)
        return false;
    // Only a note of the shown tree: its chain of parents reaches the root.
    bool inTree = false;
    // The walk starts at the parent, so the root itself is refused. It finishes before any
    // Expanded flag is written, which leaves the parents of a note from another tree untouched.
    for (NoteClassPtr p = note->parent(); p; p = p->parent())
        inTree = inTree || p == mNoteData;
    if (!inTree)
        return false;
    for (NoteClassPtr p = note->parent(); p; p = p->parent()) {
        p->Expanded = true;
        if (p == mNoteData)
            break;
    }
    // The rebuild reads the Expanded flags, so the parents had to be opened first for the note to
    // get a row.
    InitializeNoteList();
    for (int r = 0; r < NoteListLB->ListCount(); ++r) {
        // Compared by identity, so notes with the same name are not confused.
        if (NoteOfRow(r) == note) {
            NoteListLB->SetListIndex(r);
            NoteListLB->scrollToItem(NoteListLB->topLevelItem(r));
            break;
        }
    }
    return true;
}

void Notes_Container::ChangeNote()
{
    const NoteClassPtr note = SelectedNote();
    const bool selected = NoteListLB->ListIndex() >= 0;
    // A selection made by the program (not a click, which takes the focus
    // from the editor first) must not lose what was typed.
    if (mShownNote && mShownNote != note && !UpdatingNoteData())
        storeEditorText(mShownNote);
    // Changes hands only after the store above, which still needs the previous note.
    mShownNote = selected ? note : nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{NoteEF, TopicST, NotesDeleteB})
        w->setEnabled(selected);
    StyledTextButtonsCT->EnableControls(selected);
    NotesUnindentB->setEnabled(selected && AllowUnindentNote());
    NotesIndentB->setEnabled(selected && AllowIndentNote());
    if (!selected) {
        // Under the counter, so that emptying the editor does not count as typing.
        Updating updating(*this);
        TopicST->setText(QStringLiteral("Topic: "));
        NoteEF->clear();
        return;
    }
    if (!mNoteData || !note)
        return;
    Updating updating(*this);
    putText(note->sNote);
    TopicST->setText(QStringLiteral("Topic: ") + note->Name);
}

void Notes_Container::UpdateStyledTextFromNoteEF()
{
    if (!mNoteData || UpdatingNoteData())
        return;
    if (const NoteClassPtr note = SelectedNote())
        storeEditorText(note);
}

void Notes_Container::storeEditorText(const NoteClassPtr &note)
{
    // Leaves the window's modified flag alone; the methods that edit the tree set it themselves.
    if (NoteEF->toPlainText().isEmpty())
        note->ClearStyleAndText();
    else
        note->sNote = StyledTextDocument::Read(*NoteEF->document());
}
