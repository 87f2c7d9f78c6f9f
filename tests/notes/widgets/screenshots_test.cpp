// Pictures of the note windows for people to look at (not compared): the
// window with a nested, searched outline, the cell menu, the print question
// and the first printed page.
#include "notes/widgets/notewindowsupport.h"
#include "notes/widgets/pdfprintdialogs.h"

#include "notes/widgets/noteprinting.h"
#include "notes/widgets/printingpromptw.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/shell/pagesetup.h"

#include <QDir>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace notewindowtest;

namespace {

class NoteScreens : public NoteWindowFixture
{
protected:
    void SetUp() override
    {
        NoteWindowFixture::SetUp();
        // mkpath also succeeds when the folder is already there, so a later run writes over the
        // earlier pictures.
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    }
    // The folder is a string macro joined to the slash at compile time, so it has to be a plain
    // literal.
    static QString shot(const char *name) { return QStringLiteral(VL_SCREENS_DIR "/") + QString::fromLatin1(name); }
    // Quests > Sword > Forge, a collapsed folder, and a styled note found by a search.
    void fillWindow()
    {
        newWindow();
        window->resize(766, 490);
        add("Villains");
        // The option flag is passed for the notes that are to lie inside another: The Baron, Sword
        // and Forge.
        add("The Baron", true, false);
        add("Quests");
        add("Sword", true, false);
        add("Forge", true, false);
        typeText("The smith at the forge asks for dragon scales.");
        pane().NoteEF->selectAll();
        pane().NoteEF->SetColor(Color(150, 20, 20));
        QTextCursor c = pane().NoteEF->textCursor();
        // Positions 4 to 9 of the text cover "smith", so the bold word lies inside the coloured
        // text.
        c.setPosition(4);
        c.setPosition(9, QTextCursor::KeepAnchor);
        pane().NoteEF->setTextCursor(c);
        pane().NoteEF->SetBold(true);
        window->myNoteData->myChildren.at(1)->Expanded = false; // Villains collapses
        // Expanded was changed on the note itself, so the list is built again to take it up.
        pane().InitializeNoteList();
        pane().SearchField->setText(QStringLiteral("dragon"));
        pane().SearchField->NewSearch(QStringLiteral("dragon"));
    }
};

} // namespace

TEST_F(NoteScreens, NoteWindow)
{
    fillWindow();
    // The search has to lead to Forge, the note holding the word, and leave the word selected in
    // its text.
    ASSERT_EQ(pane().SelectedNote()->Name, QStringLiteral("Forge"));
    EXPECT_EQ(pane().NoteEF->textCursor().selectedText(), QStringLiteral("dragon"));
    EXPECT_TRUE(window->grab().save(shot("note_window.png")));
}

TEST_F(NoteScreens, CellMenu)
{
    fillWindow();
    // The handler fills a menu that is never popped up, so the size must be worked out before the
    // picture is taken.
    QMenu menu;
    pane().NoteListLB_CellMenu(menu);
    menu.adjustSize();
    EXPECT_TRUE(menu.grab().save(shot("note_cell_menu.png")));
}

TEST_F(NoteScreens, PrintPromptAndFirstPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    NotePrinting::SetDialogs(PdfDialogs(pdf));
    auto root = NoteClass::create();
    auto note = NoteClass::create(root);
    root->myChildren.append(note);
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Session %1: the party travelled north and met the ferryman.").arg(i + 1);
    note->sNote->SetText(lines.join(u'\n'));
    // The first ten characters are "Session 1:".
    note->sNote->SetBold(0, 10, true);
    auto kid = NoteClass::create(note);
    note->myChildren.append(kid);

    PrintingPromptW prompt;
    // The prompt lives on the stack, so closing it must not delete it.
    prompt.setAttribute(Qt::WA_DeleteOnClose, false);
    prompt.Show(note, 2);
    EXPECT_TRUE(prompt.grab().save(shot("note_print_prompt.png")));
    // The file is loaded straight afterwards, so printing has to be finished when the click
    // returns.
    QTest::mouseClick(prompt.PrintItemB, Qt::LeftButton);
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    // Letter is 8.5 by 11 inches, at 72 points to the inch 612 by 792, so one pixel stands for one
    // point.
    EXPECT_TRUE(doc.render(0, QSize(612, 792)).save(shot("note_print_page1.png")));
    NotePrinting::SetDialogs({});
}
