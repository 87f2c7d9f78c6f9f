// The loot editor in its document window: lists, figures, field edits,
// painting, deleting, the Split button and the history menu.
#include "lootwidgetsfixture.h"

#include "loot/lootfiles.h"
#include "loot/widgets/lootsplitinfo_container.h"
#include "loot/widgets/slicedtextfill.h"
#include "support/waitfor.h"
#include "ui/controls/utilitybutton.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/msgconsolew.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

namespace {

using LootEditorTest = LootWidgetsFixture;

// What a list cell shows: its text in the cell's own font, or the list's.
QFont cellFont(VL_ListBox *list, int row, int column)
{
    // A row outside the list gives a null item, and the list's font is used then.
    const QTreeWidgetItem *item = list->topLevelItem(row);
    // The role is tested first because an item without a font of its own would return Qt's default
    // font, not the one the list draws with.
    return item && item->data(column, Qt::FontRole).isValid() ? item->font(column) : list->font();
}

// Every cell of the columns shows its text whole inside the list, in a font
// of 7 points or more.
void expectCellsWhole(VL_ListBox *list, const QList<int> &columns)
{
    const int margin = 3; // the style's text margin
    for (int row = 0; row < list->ListCount(); ++row)
        for (const int column : columns) {
            const QString text = list->Cell(row, column);
            const QFont font = cellFont(list, row, column);
            SCOPED_TRACE(text.toStdString());
            EXPECT_GE(font.pointSize(), 7);
            // The margin counts on both sides of the text. Fitting the column is not enough, so
            // the next check also requires the column's right edge to lie within the visible area.
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(text) + 2 * margin, list->header()->sectionSize(column));
            EXPECT_LE(list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column),
                      list->viewport()->width());
        }
}

// The figure shows whole in its label, 7 points or more, inside the group's frame.
void expectFigureWhole(QLabel *figure, const QWidget *group)
{
    SCOPED_TRACE(figure->text().toStdString());
    EXPECT_GE(figure->font().pointSize(), 7);
    EXPECT_LE(QFontMetrics(figure->font()).horizontalAdvance(figure->text()), figure->width());
    // Both rectangles are relative to their parent widgets, so this comparison needs the label and
    // the group to have the same parent.
    EXPECT_LE(figure->geometry().right(), group->geometry().right() - 2);
}

// Searches all levels below the pane and returns the first match, or null when no box has that
// title.
QGroupBox *groupNamed(QWidget *pane, const QString &title)
{
    for (QGroupBox *box : pane->findChildren<QGroupBox *>())
        if (box->title() == title)
            return box;
    return nullptr;
}

// The pane's Split Info captions of those texts share one bold size and
// start inside the group's frame.
void expectCaptionsEvenInside(QWidget *pane, const QStringList &texts)
{
    const QGroupBox *group = groupNamed(pane, QStringLiteral("Split Info"));
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(group);
    QList<QLabel *> captions;
    for (QLabel *label : pane->findChildren<QLabel *>())
        if (texts.contains(label->text()))
            captions.append(label);
    // Captions are found by their text. The count catches one that is missing, reworded or present
    // twice, which the loop below would pass over.
    ASSERT_EQ(captions.size(), texts.size());
    for (QLabel *caption : captions) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->font().pointSize(), captions.first()->font().pointSize());
        EXPECT_TRUE(caption->font().bold());
        // The captions are taken as right-aligned: the text's left end is the label's right edge
        // less the width of the text. A caption too wide for its label gives a position left of
        // the label, which shows up as crossing the frame.
        const int textLeft =
            caption->x() + caption->width() - QFontMetrics(caption->font()).horizontalAdvance(caption->text());
        EXPECT_GE(textLeft, group->x() + 4);
    }
}

TEST_F(LootEditorTest, OpensWithListsFiguresAndTitle)
{
    auto *pane = open(hoard());
    ASSERT_TRUE(pane);
    // "[*]" is Qt's placeholder for the mark of a modified window and is removed before the titles
    // are compared.
    EXPECT_EQ(document->windowTitle().remove("[*]"), "Loot: Dragon Hoard");
    EXPECT_TRUE(document->isWindowModified()); // a new loot has no file yet
    EXPECT_EQ(document->minimumSize(), document->size()); // the pane's 640 by 480 and the window's frame
    EXPECT_EQ(pane->size(), QSize(640, 480));
    ASSERT_EQ(pane->ItemsLB->ListCount(), 3);
    EXPECT_EQ(pane->ItemsLB->Cell(0, 1), "Ruby");
    EXPECT_EQ(pane->ItemsLB->Cell(1, 0), "2");
    EXPECT_EQ(pane->ItemsLB->Cell(1, 2), "12.50 gp");
    EXPECT_EQ(pane->ItemsLB->Cell(1, 3), "5.00 gp");
    EXPECT_EQ(pane->ItemsLB->Cell(1, 4), "Ann");
    EXPECT_EQ(pane->PortionsLB->ListCount(), 3);
    EXPECT_EQ(pane->PortionsLB->Cell(0, 1), "Party Fund");
    // The first column has no text for members; the share disc is painted there.
    EXPECT_EQ(pane->PortionsLB->Cell(1, 0), "");
    EXPECT_EQ(pane->TotalST->text(), "126.00 gp");
    EXPECT_EQ(pane->SellingTotalST->text(), "105.20 gp");
    // 5% of the 105.20 selling total is 5.26. The remaining 99.94 goes to a single sharer, so the
    // per player figure is the whole of it and nothing is left over.
    EXPECT_EQ(pane->PartyST->text(), "5.26 gp");
    EXPECT_EQ(pane->PerPlayerST->text(), "99.94 gp");
    EXPECT_EQ(pane->LeftoverST->text(), "0.00 gp");
    EXPECT_EQ(pane->PartyShareEF->text(), "5%");
    // Nothing is selected after opening, so neither delete button has a row to act on.
    EXPECT_FALSE(pane->DeleteB->isEnabled());
    EXPECT_FALSE(pane->DeletePlayerB->isEnabled());
    saveScreen(document, QStringLiteral("loot_editor.png"));
}

TEST_F(LootEditorTest, LongAmountsShowWholeInWidenedColumns)
{
    auto loot = LootClass::New();
    addItem(*loot, QStringLiteral("Nail"), QStringLiteral("1"));
    auto *pane = open(loot);
    ASSERT_TRUE(pane);
    // Short amounts keep the design's 60 pixels.
    EXPECT_EQ(pane->ItemsLB->header()->sectionSize(2), 60);
    EXPECT_EQ(pane->ItemsLB->header()->sectionSize(3), 60);
    // The items go straight into the loot behind the editor's back, so the lists change only with
    // LoadFields() below.
    addItem(*loot, QStringLiteral("Crown"), QStringLiteral("123456789.25"), 40);
    addItem(*loot, QStringLiteral("Ruby"), QStringLiteral("100"), 1, QString(), true);
    addMember(*loot, QStringLiteral("Ann"))->setMMoney(LootModule::DoubleStringToPreciseDouble("987654321.55"));
    pane->LoadFields();
    ASSERT_EQ(pane->ItemsLB->ListCount(), 3);
    const QFontMetrics metrics(pane->ItemsLB->font());
    for (const int column : {2, 3}) {
        SCOPED_TRACE(column);
        // This makes sure the amount really is too long for the 60 pixels of the design; otherwise
        // the width checks would prove nothing.
        EXPECT_GT(metrics.horizontalAdvance(pane->ItemsLB->Cell(1, column)), 60);
        for (int row = 0; row < 3; ++row)
            EXPECT_GT(pane->ItemsLB->header()->sectionSize(column),
                      metrics.horizontalAdvance(pane->ItemsLB->Cell(row, column)));
    }
    // The members' totals, a percentage column in the design, widen too, as
    // far as the names leave room, then show in a smaller font.
    ASSERT_EQ(pane->PortionsLB->Cell(1, 1), "Ann");
    EXPECT_GT(pane->PortionsLB->header()->sectionSize(2), 76);
    // The column cannot grow without limit, so fit is measured with the font each cell really
    // uses.
    expectCellsWhole(pane->PortionsLB, {2});
    saveScreen(document, QStringLiteral("loot_editor_long_amounts.png"));
}

TEST_F(LootEditorTest, FiguresShowWholeAtTheirPlaces)
{
    auto loot = hoard();
    loot->Member(QStringLiteral("Ann"))->setMMoney(LootModule::DoubleStringToPreciseDouble("195"));
    auto *pane = open(loot);
    ASSERT_TRUE(pane);
    document->show();
    // Positions are final only once the window is on screen and pending layout events have run;
    // measuring sooner could read old geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(document));
    QApplication::processEvents();

    // The members' totals end inside the list.
    VL_ListBox *members = pane->PortionsLB;
    const int margin = 3; // the style's text margin
    for (int row = 0; row < members->ListCount(); ++row) {
        const QString total = members->Cell(row, 2);
        SCOPED_TRACE(total.toStdString());
        // The right end of the text is worked out from where its column starts, since a total may
        // run out of the list even when its column is wide enough.
        const int textRight = members->header()->sectionViewportPosition(2) + margin
                              + QFontMetrics(members->font()).horizontalAdvance(total);
        EXPECT_LE(textRight, members->viewport()->width());
        EXPECT_GE(members->header()->sectionSize(2), QFontMetrics(members->font()).horizontalAdvance(total) + 2 * margin);
    }
    saveScreen(document, QStringLiteral("loot_window.png"));

    // A thousand crowns of a billion each.
    addItem(*loot, QStringLiteral("Crown"), QStringLiteral("999999999.99"), 1000);
    pane->LoadFields();
    QApplication::processEvents();

    // The Split Info captions share one size and start inside their group's frame.
    expectCaptionsEvenInside(pane, {"Monetary Unit:", "Party Share:", "Sell Percent:", "Party:", "Per Player:",
                                    "Leftover:"});

    // The totals under the item list: each figure whole, in order, none touching.
    const QList<QLabel *> row{pane->StaticText2, pane->TotalST, pane->StaticText4, pane->SellingTotalST};
    for (QLabel *label : row)
        EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text())) << label->text().toStdString();
    for (int i = 0; i + 1 < row.size(); ++i)
        EXPECT_LT(row.at(i)->geometry().right() + 2, row.at(i + 1)->x()) << row.at(i)->text().toStdString();
    // The row has to fit between the delete button and the right edge of the list.
    EXPECT_GT(pane->StaticText2->x(), pane->DeleteB->geometry().right());
    EXPECT_LE(pane->SellingTotalST->geometry().right(), pane->ItemsLB->geometry().right());

    // The quantity column and the Split Info figures show their texts whole.
    EXPECT_EQ(pane->ItemsLB->Cell(3, 0), QStringLiteral("1000"));
    EXPECT_GE(pane->ItemsLB->header()->sectionSize(0),
              QFontMetrics(pane->ItemsLB->font()).horizontalAdvance(QStringLiteral("1000")) + 2 * margin);
    for (QLabel *figure : {pane->PartyST, pane->PerPlayerST, pane->LeftoverST}) {
        SCOPED_TRACE(figure->text().toStdString());
        // A figure of this length may be cut in its label, but then the tooltip has to give the
        // full text.
        const bool whole = QFontMetrics(figure->font()).horizontalAdvance(figure->text()) <= figure->width();
        EXPECT_TRUE(whole || figure->toolTip() == figure->text());
    }
    saveScreen(document, QStringLiteral("loot_window_large_amounts.png"));
}

TEST_F(LootEditorTest, AfterASplitOfHugeAmountsNamesStayReadableAndFiguresShowWhole)
{
    // The three prices grow by one digit each, so the steps at which the layout gives way to
    // longer figures are all passed through.
    for (const char *price : {"12345678901234.56", "123456789012345.67", "1234567890123456.78"}) {
        SCOPED_TRACE(price);
        auto loot = LootClass::New();
        loot->setMName(QStringLiteral("Empire"));
        addMember(*loot, QStringLiteral("Ann"));
        addMember(*loot, QStringLiteral("Bartholomew"));
        addItem(*loot, QStringLiteral("Crown"), QString::fromLatin1(price));
        addItem(*loot, QStringLiteral("Sceptre"), QString::fromLatin1(price));
        auto *pane = open(loot);
        ASSERT_TRUE(pane);
        document->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(document));
        // Before the split: the Split Info figures, the party's share among
        // them, whole inside their frame.
        const QGroupBox *splitInfo = groupNamed(pane, QStringLiteral("Split Info"));
        ASSERT_TRUE(splitInfo);
        // Checks that the party's figure is about as long as the price itself, so the fit below is
        // tested with a long text.
        EXPECT_GE(pane->PartyST->text().size(), qstrlen(price) - 1);
        for (QLabel *figure : {pane->PartyST, pane->PerPlayerST, pane->LeftoverST})
            expectFigureWhole(figure, splitInfo);
        // Taking the point and two decimals off the length leaves the number of whole digits, 14
        // to 16, which keeps the picture names apart.
        saveScreen(document, QStringLiteral("loot_window_before_huge_split_%1.png").arg(qstrlen(price) - 3));

        press(pane->PushButton1);
        QApplication::processEvents();
        // The split has to go through, because only then do the members hold the huge totals
        // measured below.
        ASSERT_EQ(loot->Splits().size(), 1);

        // The members' names in full beside their totals.
        VL_ListBox *members = pane->PortionsLB;
        ASSERT_EQ(members->ListCount(), 3);
        const int margin = 3;
        for (int row = 0; row < members->ListCount(); ++row) {
            const QString name = members->Cell(row, 1);
            SCOPED_TRACE(name.toStdString());
            // Names and totals compete for the same width. The name column must still hold the
            // full name, in whatever font the cell uses.
            EXPECT_GE(members->header()->sectionSize(1),
                      QFontMetrics(cellFont(members, row, 1)).horizontalAdvance(name) + 2 * margin);
        }
        EXPECT_GE(QFontMetrics(members->font()).horizontalAdvance(members->Cell(1, 2)), 120); // a long figure
        expectCellsWhole(members, {2});

        for (QLabel *figure : {pane->PartyST, pane->PerPlayerST, pane->LeftoverST})
            expectFigureWhole(figure, splitInfo);
        // Nothing overlaps: the totals row clear of the buttons, the groups side by side.
        EXPECT_GT(pane->StaticText2->x(), pane->DeleteB->geometry().right());
        EXPECT_LT(groupNamed(pane, QStringLiteral("Items To Sell"))->geometry().right(), splitInfo->x());
        EXPECT_LE(splitInfo->geometry().right(), pane->width());
        saveScreen(document, QStringLiteral("loot_window_after_huge_split_%1.png").arg(qstrlen(price) - 3));
        // Each round opens its own window. The pointer is cleared so that nothing reaches for the
        // deleted one.
        delete document;
        document = nullptr;
    }
}

TEST(LootPaneWidths, PixelItemsWidenAndNeverShrinkOthersTakeThePixels)
{
    // least maps a column number to the pixels it needs. In the first case column 2 grows from 60
    // to 84, while column 3 needs only 50 and keeps its 60. In the second a percentage and a star
    // become fixed widths. Column numbers outside the list, such as 9 and -1, are ignored.
    const struct {
        QString widths;
        QHash<int, int> least;
        QString expected;
    } cases[] = {
        {"25,20%,60,60,70,*", {{2, 84}, {3, 50}}, "25,20%,84,60,70,*"},
        {"25,20%,60,60,70,*", {{1, 300}, {5, 90}}, "25,300,60,60,70,90"}, // found too narrow
        {"*,35%,35%", {{2, 120}}, "*,35%,120"},
        {"25,25%,60,60,*", {{9, 100}, {-1, 100}}, "25,25%,60,60,*"},
        {"16,*,40%", {}, "16,*,40%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.widths.toStdString());
        EXPECT_EQ(LootPane::WidenColumnWidths(c.widths, c.least), c.expected);
    }
}

TEST_F(LootEditorTest, ALootReadFromItsFileOpensUnmarkedAndTheFirstKeystrokeMarksIt)
{
    const FolderItemPtr file = FolderItem::fromPath(path(QStringLiteral("hoard.xml")));
    ASSERT_TRUE(hoard()->WriteToFile(file));
    // The loot is read back from disk, so the editor starts with contents equal to the file and
    // has no reason to mark the window.
    const LootPtr read = LootModule::ReadLootFile(file);
    auto *pane = open(read, file);
    ASSERT_TRUE(pane);
    EXPECT_FALSE(document->isWindowModified());
    EXPECT_EQ(read->mGlobals()->mPartyShare(), "5%");
    typeInto(pane->PartyShareEF, QStringLiteral("10"));
    EXPECT_TRUE(document->isWindowModified());
    EXPECT_EQ(read->mGlobals()->mPartyShare(), "10");
    // A fixed amount: the party takes 10.00, four keystrokes each refreshed the figures.
    EXPECT_EQ(pane->PartyST->text(), "10.00 gp");
    typeInto(pane->MonetaryUnitEF, QStringLiteral("sp"));
    // The unit is part of the cell text, so changing it has to redraw the item rows and not just
    // the figures.
    EXPECT_EQ(pane->ItemsLB->Cell(0, 2), "100.00 sp");
    // Text that is no number is stored as typed. It must not raise a message, since half-typed
    // input passes through here too.
    typeInto(pane->PartyShareEF, QStringLiteral("abc"));
    EXPECT_EQ(read->mGlobals()->mPartyShare(), "abc");
    EXPECT_TRUE(TestConsole::All().isEmpty());
}

TEST_F(LootEditorTest, TypingInTheNotesIsUndoneAndRedoneFromTheEditMenu)
{
    auto loot = hoard();
    auto *pane = open(loot);
    ASSERT_TRUE(pane);
    document->activateWindow();
    // The menu commands act on the field with the focus, and a field has that only in the active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(document));
    const QString before = pane->NotesEF->toPlainText();
    pane->NotesEF->setFocus();
    pane->NotesEF->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane->NotesEF, QStringLiteral(" Split at dawn."));
    const QString typed = before + QStringLiteral(" Split at dawn.");
    ASSERT_EQ(loot->mNotes(), typed);
    // Refresh() comes first because it decides which commands are enabled for the window's present
    // state; an action that is still disabled would ignore trigger().
    const auto choose = [&](const char *name) {
        MenuDispatch::Refresh(document);
        QAction *item = Menu1::instance()->Item(QString::fromLatin1(name));
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    };
    // One undo takes back the whole run of typing, and the loot's notes follow the field in both
    // directions.
    choose("EditUndo");
    EXPECT_EQ(pane->NotesEF->toPlainText(), before);
    EXPECT_EQ(loot->mNotes(), before);
    choose("EditRedo");
    EXPECT_EQ(pane->NotesEF->toPlainText(), typed);
    // The field's own Cut, Copy and Paste act too.
    choose("EditSelectAll");
    choose("EditCut");
    // Cutting the selected text must empty the loot's notes too, not just the field, or a save
    // would bring the old text back.
    EXPECT_EQ(loot->mNotes(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), typed);
    choose("EditPaste");
    EXPECT_EQ(loot->mNotes(), typed);
}

TEST_F(LootEditorTest, NotesOfSeveralMegabytesSurviveOpenEditAndSave)
{
    QString notes;
    // Each line ends in a newline, so the field ends with one empty block more: 60001 for 60000
    // lines. The no-break spaces show whether the text passes through unchanged.
    for (int line = 0; line < 60000; ++line)
        notes += QStringLiteral("Line %1: the hoard held gold, gems and a no-break\u00a0space.\n").arg(line);
    ASSERT_GT(notes.size(), 3'500'000);
    const LootPtr loot = hoard();
    loot->setMNotes(notes);
    const FolderItemPtr file = FolderItem::fromPath(path(QStringLiteral("notes.xml")));
    ASSERT_TRUE(loot->WriteToFile(file));
    const LootPtr read = LootModule::ReadLootFile(file);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->mNotes(), notes);
    auto *pane = open(read, file);
    ASSERT_TRUE(pane);

    // The field fills a slice at a time, read-only meanwhile, and the event
    // loop gets its turns; a save meanwhile writes every line.
    ASSERT_TRUE(pane->mNotesFill->isFilling());
    // Typing into a field that is still growing would mix with the text being added, and the part
    // shown could be taken for the whole.
    EXPECT_TRUE(pane->NotesEF->isReadOnly());
    EXPECT_LT(pane->NotesEF->blockCount(), 60001);
    // Saving must use the loot's own notes here. Text taken from the field would lose the lines
    // not yet filled in.
    ASSERT_TRUE(document->WriteFile());
    EXPECT_GT(QFileInfo(file->NativePath()).size(), 3'500'000);
    EXPECT_EQ(LootModule::ReadLootFile(file)->mNotes(), notes);
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    // A timer of zero fires whenever the event loop is idle, so the count shows that the slices
    // give way to other events rather than holding up the window.
    ticker.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->mNotesFill->isFilling(); }, vl::test::kWaitMs));
    EXPECT_GT(turns, 3);
    EXPECT_EQ(pane->NotesEF->blockCount(), 60001);
    EXPECT_FALSE(pane->NotesEF->isReadOnly());
    // Only the lengths are compared, because toPlainText() turns no-break spaces into plain ones.
    EXPECT_EQ(pane->NotesEF->document()->toPlainText().size(), notes.size());
    // Filling must not count as an edit, or the first undo would take away notes that came from
    // the file.
    EXPECT_FALSE(pane->NotesEF->document()->isUndoAvailable());

    // A plain save writes every line back.
    ASSERT_TRUE(document->WriteFile());
    EXPECT_EQ(LootModule::ReadLootFile(file)->mNotes(), notes);

    // Typed at the end, the text reaches the loot whole and is saved whole.
    QTextCursor end = pane->NotesEF->textCursor();
    end.movePosition(QTextCursor::End);
    pane->NotesEF->setTextCursor(end);
    QTest::keyClicks(pane->NotesEF, QStringLiteral("Done."));
    EXPECT_TRUE(document->isWindowModified());
    // The no-break spaces must still be there after an edit, so the field's plain text cannot
    // simply replace the stored notes.
    EXPECT_EQ(read->mNotes(), notes + QStringLiteral("Done."));
    ASSERT_TRUE(document->WriteFile());
    EXPECT_EQ(LootModule::ReadLootFile(file)->mNotes(), notes + QStringLiteral("Done."));
}

TEST_F(LootEditorTest, FullSellCellsAreOrangeAndMembersShowShareDiscs)
{
    auto *pane = open(hoard());
    document->show();
    // Row 0 is sold in full and row 1 is not. Counting pixels above a small threshold avoids
    // depending on the exact shape of the text.
    EXPECT_GT(orangePixels(pane->ItemsLB, 0), 10);
    EXPECT_EQ(orangePixels(pane->ItemsLB, 1), 0);
    const QImage discs = shot(pane->PortionsLB);
    // The middle of the cell lies well inside the disc, away from its smoothed edge, so the colour
    // can be compared exactly.
    const QColor fund = discs.pixelColor(cellRect(pane->PortionsLB, 0, 0).center());
    const QColor ann = discs.pixelColor(cellRect(pane->PortionsLB, 1, 0).center());
    EXPECT_EQ(fund, QColor(255, 0, 0));
    EXPECT_EQ(ann, QColor(0, 102, 0));
}

TEST_F(LootEditorTest, DeleteButtonsFollowSelectionAndRemoveTheSelectedRow)
{
    const LootPtr loot = hoard();
    // Two more items stand behind the one to be deleted, so removing the wrong row, or failing to
    // move the rest up, shows in the cells below.
    addItem(*loot, QStringLiteral("Fourth"), QStringLiteral("1"));
    addItem(*loot, QStringLiteral("Fifth"), QStringLiteral("1"));
    auto *pane = open(loot);
    pane->ItemsLB->setListIndex(2);
    EXPECT_TRUE(pane->DeleteB->isEnabled());
    pane->DeleteItem();
    ASSERT_EQ(loot->Items().size(), 4);
    EXPECT_EQ(pane->ItemsLB->Cell(2, 1), "Fourth");
    EXPECT_EQ(pane->ItemsLB->Cell(3, 1), "Fifth");

    // Row 0 is the fund and row 1 is Ann, so this selects Bob.
    pane->PortionsLB->SetListIndex(2);
    EXPECT_TRUE(pane->DeletePlayerB->isEnabled());
    pane->DeletePlayer();
    EXPECT_FALSE(loot->Member(QStringLiteral("Bob")));
    EXPECT_EQ(pane->PortionsLB->ListCount(), 2);
}

TEST_F(LootEditorTest, SplitWithErrorsShowsThemAndChangesNothing)
{
    const LootPtr loot = hoard();
    addItem(*loot, QStringLiteral("Axe"), QStringLiteral("3"), 1, QStringLiteral("Zed"));
    auto *pane = open(loot);
    // A new loot opens marked as modified. The mark is cleared so that the later check can tell
    // whether the refused split set it again.
    document->setWindowModified(false);
    const QString before = loot->ToXMLString();
    press(pane->PushButton1);
    EXPECT_EQ(loot->ToXMLString(), before);
    EXPECT_FALSE(document->isWindowModified());
    ASSERT_EQ(TestConsole::All().size(), 1);
    EXPECT_TRUE(TestConsole::All().first().startsWith("Loot Split Error: Loot Item assigned to unknown player: Zed"));
}

TEST_F(LootEditorTest, SplitAppliesReportsAndTheHistoryMenuOpensTheViewer)
{
    const LootPtr loot = hoard();
    auto *pane = open(loot);
    press(pane->HistoryPB);
    // With no history the button explains itself and opens no menu, so menuTexts stays empty.
    EXPECT_EQ(TestConsole::All(),
              QStringList{"There are no histories to view. Split the loot to create a history item."});
    EXPECT_TRUE(menuTexts.isEmpty());
    TestConsole::Clear();

    press(pane->PushButton1);
    ASSERT_EQ(loot->Splits().size(), 1);
    EXPECT_EQ(pane->ItemsLB->ListCount(), 0); // nothing left over
    ASSERT_EQ(TestConsole::All().size(), 1);
    EXPECT_TRUE(TestConsole::All().first().startsWith("Date Split: "));
    // The gloves have moved from the loot's list to Ann's own belongings.
    EXPECT_EQ(loot->Member(QStringLiteral("Ann"))->Items().size(), 1);

    // The choice is set before the press because the menu is answered while the press is being
    // handled.
    menuChoice = 0;
    press(pane->HistoryPB);
    const Date date = Date::now();
    EXPECT_EQ(menuTexts, QStringList{date.shortDate() + u' ' + date.shortTime()});
    BaseDialogWindow *dialog = nullptr;
    auto *viewer = dialogPane<LootSplitInfo_Container>(&dialog);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->CharactersLB->ListCount(), 3);
    // The items shown belong to the selected share holder, and none is selected yet.
    EXPECT_EQ(viewer->ItemsLB->ListCount(), 0);
    viewer->CharactersLB->SetListIndex(1); // Ann
    ASSERT_EQ(viewer->ItemsLB->ListCount(), 1);
    EXPECT_EQ(viewer->ItemsLB->Cell(0, 1), "Gloves");
    EXPECT_EQ(viewer->ItemsLB->Cell(0, 3), "5.00 gp"); // what the gloves sold for
    EXPECT_EQ(viewer->PerPlayerST->text(), "99.94 gp");
    EXPECT_EQ(dialog->windowTitle().remove("[*]"), date.shortDate() + u' ' + date.shortTime());
    saveScreen(dialog, QStringLiteral("loot_split_viewer.png"));
    // The split's own report is removed, so that the only message left is the one from the
    // viewer's button.
    TestConsole::Clear();
    press(viewer->BevelButton1);
    EXPECT_EQ(TestConsole::All(), QStringList{loot->Splits().first()->HistoryReport()});
}

TEST_F(LootEditorTest, SplitViewerShowsItsCaptionsHeadingsNamesAndFiguresWhole)
{
    // An ordinary price and a huge one, because widening for long figures must not spoil the
    // layout for short ones.
    for (const char *price : {"100", "1234567890123456.78"}) {
        SCOPED_TRACE(price);
        const LootPtr loot = hoard();
        addMember(*loot, QStringLiteral("Bartholomew"));
        addItem(*loot, QStringLiteral("Crown"), QString::fromLatin1(price));
        auto *pane = open(loot);
        ASSERT_TRUE(pane);
        press(pane->PushButton1);
        menuChoice = 0;
        press(pane->HistoryPB);
        BaseDialogWindow *dialog = nullptr;
        auto *viewer = dialogPane<LootSplitInfo_Container>(&dialog);
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

        // The captions share one size and start inside the Split Info frame.
        expectCaptionsEvenInside(viewer, {"Monetary Unit:", "Party Share:", "Sell Percent:", "Total:",
                                          "Selling Total:", "Party:", "Per Player:", "Leftover:"});
        const QGroupBox *splitInfo = groupNamed(viewer, QStringLiteral("Split Info"));
        ASSERT_TRUE(splitInfo);
        for (QLabel *figure : {viewer->TotalST, viewer->SellingTotalST, viewer->PartyST, viewer->PerPlayerST,
                               viewer->LeftoverST})
            expectFigureWhole(figure, splitInfo);

        // The share holders: headings, names and figures whole.
        VL_ListBox *shares = viewer->CharactersLB;
        ASSERT_EQ(shares->ListCount(), 4);
        QHeaderView *header = shares->header();
        // The style's own header margin is used, since headings are drawn with a different margin
        // from cells.
        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < 3; ++column) {
            const QString heading = shares->headerItem()->text(column);
            SCOPED_TRACE(heading.toStdString());
            EXPECT_GE(header->sectionSize(column),
                      QFontMetrics(header->font()).horizontalAdvance(heading) + 2 * headerMargin);
        }
        EXPECT_EQ(shares->headerItem()->text(1), QStringLiteral("Total Taken"));
        expectCellsWhole(shares, {0, 1, 2});
        EXPECT_LT(groupNamed(viewer, QStringLiteral("Party Members"))->geometry().right(),
                  groupNamed(viewer, QStringLiteral("Items Taken"))->x());
        EXPECT_GE(dialog->minimumWidth(), 640);
        saveScreen(dialog, QStringLiteral("loot_split_viewer_%1.png").arg(qstrlen(price)));
        // The viewer and the editor both go before the next round, so that its search for the
        // dialog finds the new one.
        delete dialog;
        delete document;
        document = nullptr;
    }
}

TEST_F(LootEditorTest, ReportsShowInTheConsoleInAFixedPitchFont)
{
    const LootPtr loot = hoard();
    auto *pane = open(loot);
    press(pane->PushButton1);
    QTest::qWait(1); // the console shows the newest message from the event loop
    MsgConsoleW *console = MsgConsoleW::OpenConsole();
    ASSERT_TRUE(console);
    console->show();
    console->resize(900, 560);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(console));

    // Below its bold heading, every character of the report takes the same
    // width on screen, whatever the font the desktop gives "monospace", so
    // that the columns line up.
    QTextDocument *report = console->MessageEF->document();
    // Asking for the size makes Qt lay out the whole document; without that, a block may have no
    // lines to measure yet.
    report->documentLayout()->documentSize(); // laid out as shown
    qreal advance = 0;
    int characters = 0;
    for (QTextBlock block = report->begin(); block.isValid(); block = block.next()) {
        // A block's length includes its end mark, so this skips blocks of fewer than two
        // characters, which have no distance to compare, and the bold heading.
        if (block.length() < 3 || block.begin().fragment().charFormat().fontWeight() == QFont::Bold)
            continue;
        SCOPED_TRACE(block.text().toStdString());
        const QTextLine line = block.layout()->lineAt(0);
        ASSERT_TRUE(line.isValid());
        ASSERT_EQ(block.layout()->lineCount(), 1); // not wrapped
        // The first character measured sets the width for the whole report, so lines are compared
        // with one another and not only within themselves.
        if (advance == 0)
            advance = line.cursorToX(1) - line.cursorToX(0);
        ASSERT_GT(advance, 0);
        // Each position is measured from the start of the line, so small deviations add up and
        // show. With an advance of 8, the tenth position must lie at 80, give or take 0.02.
        for (int i = 1; i < block.length() - 1; ++i, ++characters)
            ASSERT_NEAR(line.cursorToX(i) - line.cursorToX(0), i * advance, 0.02) << "before character " << i;
    }
    // Guards against a report in which nearly all blocks were skipped.
    EXPECT_GT(characters, 200);
    EXPECT_EQ(console->MessageEF->lineWrapMode(), QTextEdit::NoWrap);
    saveScreen(console, QStringLiteral("loot_report_console.png"));
    Prompts::MsgBox_vl(QStringLiteral("Plain\n\nA message without columns"));
    QTest::qWait(1);
    // Turning wrapping off must not outlast the report: an ordinary message wraps again.
    EXPECT_EQ(console->MessageEF->lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(LootEditorTest, OpenLootFileRefusesAnUnreadableFileAndBringsAnOpenOneForward)
{
    const FolderItemPtr bad = FolderItem::fromPath(path(QStringLiteral("bad.xml")));
    writeFileAt(bad->AbsolutePath(), "not xml");
    LootModule::OpenLootFile(bad);
    // Hidden windows do not count; what matters is that the unreadable file put no document on
    // screen.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<BaseDocumentWindow *>(window) && window->isVisible());

    const FolderItemPtr file = FolderItem::fromPath(path(QStringLiteral("hoard.xml")));
    ASSERT_TRUE(hoard()->WriteToFile(file));
    LootModule::OpenLootFile(file);
    // The second call must find the window already showing this file and not open another onto the
    // same data.
    LootModule::OpenLootFile(file);
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += qobject_cast<BaseDocumentWindow *>(window) && window->isVisible();
    EXPECT_EQ(open, 1);
}

} // namespace
