// The item and member dialogs and the loot editor's handling of their
// replies.
#include "lootwidgetsfixture.h"

#include "loot/widgets/lootitem_container.h"
#include "loot/widgets/lootplayer_container.h"
#include "ui/controls/ok_cancel_container.h"
#include "ui/controls/utilitybutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <functional>

namespace {

// Drives the loot editor the way a user would and checks what its item and member dialogs send
// back. Each test starts from the same small loot in an open editor, opens a dialog, fills its
// fields and closes it through OK, Cancel or a key. The reply reaches the editor through the event
// loop, so events are processed before the loot, the lists or the console messages are checked.
// Together the tests cover accepted, cancelled, refused and outdated replies.
class LootPanesTest : public LootWidgetsFixture
{
protected:
    void SetUp() override
    {
        LootWidgetsFixture::SetUp();
        // The tests count on these contents: three items, with Gloves at index 1 and Arrows at 2,
        // and three members, with Ann at row 1.
        loot = hoard();
        editor = open(loot);
    }
    // Answers the newest dialog holding T with OK or Cancel.
    template<class T>
    T *answer(bool ok)
    {
        BaseDialogWindow *dialog = nullptr;
        T *pane = dialogPane<T>(&dialog);
        // With no dialog of this kind open nothing is pressed and only the events run, so a caller
        // may answer both kinds without knowing which one is showing.
        if (dialog)
            press(ok ? dialog->mOkayCancelContainer->OkB : dialog->mOkayCancelContainer->CancelB);
        QApplication::processEvents(); // the reply comes from the event loop
        return pane;
    }
    LootPtr loot;
    LootEditor_Container *editor = nullptr;
};

TEST_F(LootPanesTest, AddedItemJoinsTheLootOnOkOnly)
{
    editor->AddItem();
    BaseDialogWindow *dialog = nullptr;
    auto *pane = dialogPane<LootItem_Container>(&dialog);
    ASSERT_TRUE(pane);
    EXPECT_EQ(dialog->windowTitle().remove("[*]"), "Item");
    EXPECT_EQ(pane->QuantityEF->text(), "1");
    EXPECT_EQ(pane->PriceEF->text(), "0");
    EXPECT_FALSE(dialog->mOkayCancelContainer->ApplyB->isVisible());
    EXPECT_GE(dialog->minimumHeight(), 236);
    EXPECT_EQ(pane->TakenByPM->count(), 4); // nobody, then the members
    EXPECT_EQ(pane->TakenByPM->currentText(), "");
    typeInto(pane->NameEF, QStringLiteral("Rope"));
    typeInto(pane->PriceEF, QStringLiteral("1.5"));
    typeInto(pane->QuantityEF, QStringLiteral("3"));
    // findText gives -1 for a name not in the list, which would leave no taker chosen and fail the
    // mTakenBy check below.
    pane->TakenByPM->setCurrentIndex(pane->TakenByPM->findText(QStringLiteral("Bob")));
    answer<LootItem_Container>(true);
    ASSERT_EQ(loot->Items().size(), 4);
    const LootItemPtr rope = loot->Items().last();
    EXPECT_EQ(rope->mName(), "Rope");
    EXPECT_EQ(rope->mPrice()->ToString(), "1.5");
    EXPECT_EQ(rope->mQuantity(), 3);
    EXPECT_EQ(rope->mTakenBy(), "Bob");
    EXPECT_EQ(editor->ItemsLB->ListCount(), 4);

    // The same steps ended with Cancel must leave the four items as they are.
    editor->AddItem();
    answer<LootItem_Container>(false);
    EXPECT_EQ(loot->Items().size(), 4);
}

TEST_F(LootPanesTest, ReturnAndKeypadEnterPressOkInTheItemAndNewPlayerWindows)
{
    // Qt reports the two keys under different codes, and the keypad one also carries a modifier.
    // Each row has its own member name because both passes share one loot and a taken name is
    // refused; item names may repeat, so "Rope" serves twice.
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *member;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier, "Cy"},
                {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, "Di"}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        // Counted anew in each pass, since the pass before has already added an item and a member.
        const qsizetype items = loot->Items().size();
        const qsizetype members = loot->Members().size();
        editor->AddItem();
        auto *item = dialogPane<LootItem_Container>();
        ASSERT_TRUE(item);
        typeInto(item->NameEF, QStringLiteral("Rope"));
        QTest::keyClick(item->NameEF, k.key, k.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(loot->Items().size(), items + 1);
        EXPECT_EQ(loot->Items().last()->mName(), "Rope");

        editor->AddPlayer();
        BaseDialogWindow *dialog = nullptr;
        auto *member = dialogPane<LootPlayer_Container>(&dialog);
        ASSERT_TRUE(member);
        EXPECT_EQ(dialog->windowTitle().remove("[*]"), "New Player");
        typeInto(member->NameEF, QString::fromLatin1(k.member));
        QTest::keyClick(member->NameEF, k.key, k.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(loot->Members().size(), members + 1);
        EXPECT_TRUE(loot->Member(QString::fromLatin1(k.member)));
    }
}

// The item and member windows open unchanged, their titles without the
// changed mark, however they are opened: "+" under a list or a double-click
// on a row. The fields' own values, shown as the window opens, are no change.
TEST_F(LootPanesTest, ItemAndMemberWindowsOpenWithoutTheChangedMark)
{
    // The point is in viewport coordinates, so the clicks below go to the viewport and not to the
    // list itself. The two lists have different types, hence one helper for each.
    const auto rowCentre = [](VL_ListBox *list, int row) {
        return list->visualRect(list->model()->index(row, 1)).center();
    };
    const auto modelRowCentre = [](VL_ModelListBox *list, int row) {
        return list->visualRect(list->model()->index(row, 1)).center();
    };
    // The openers are stored as functions so that each click, and the row position it needs,
    // happens only when its case runs.
    const struct {
        const char *how;
        std::function<void()> open;
        const char *title;
        bool member;
    } cases[] = {
        {"+ under Party Members", [this] { QTest::mouseClick(editor->AddPlayerB, Qt::LeftButton); }, "New Player", true},
        {"member double-clicked",
         [&] { QTest::mouseDClick(editor->PortionsLB->viewport(), Qt::LeftButton, {}, rowCentre(editor->PortionsLB, 1)); },
         "Ann", true},
        {"+ under Items To Sell", [this] { QTest::mouseClick(editor->AddB, Qt::LeftButton); }, "Item", false},
        {"item double-clicked",
         [&] { QTest::mouseDClick(editor->ItemsLB->viewport(), Qt::LeftButton, {}, modelRowCentre(editor->ItemsLB, 1)); },
         "Gloves", false},
    };
    // The loot's own changed state is compared with this starting value, so the check holds
    // whichever state the editor opened in.
    const bool lootChanged = document->isWindowModified();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        c.open();
        QApplication::processEvents();
        BaseDialogWindow *dialog = nullptr;
        if (c.member)
            ASSERT_TRUE(dialogPane<LootPlayer_Container>(&dialog));
        else
            ASSERT_TRUE(dialogPane<LootItem_Container>(&dialog));
        // The native window has the final title, in which Qt has replaced the "[*]" placeholder
        // with a star or with nothing. windowTitle() still returns the placeholder, which is why
        // other tests strip it.
        ASSERT_TRUE(dialog->windowHandle());
        // The title as the window shows it.
        EXPECT_EQ(dialog->windowHandle()->title(), QString::fromLatin1(c.title));
        EXPECT_FALSE(dialog->isWindowModified());
        EXPECT_EQ(document->isWindowModified(), lootChanged) << "opening a window changed the loot";
        if (c.member) {
            // Typing is a change: the mark comes.
            auto *pane = dialogPane<LootPlayer_Container>();
            // Typed only after the checks for an unchanged window, as it sets the mark they rule
            // out.
            typeInto(pane->MoneyEF, QStringLiteral("3"));
            EXPECT_EQ(dialog->windowHandle()->title(), QString::fromLatin1(c.title) + u'*');
        }
        // Only one of the two kinds is open, and the other call does nothing. Cancel drops the
        // typed money, so the next case meets the same rows.
        answer<LootPlayer_Container>(false);
        answer<LootItem_Container>(false);
        // A dialog left open here could be taken for the next case's own.
        ASSERT_FALSE(dialogPane<LootPlayer_Container>() || dialogPane<LootItem_Container>());
    }
}

TEST_F(LootPanesTest, EscapePressesCancelInTheItemWindow)
{
    const qsizetype items = loot->Items().size();
    editor->AddItem();
    // A QPointer turns null when its dialog is destroyed, so the check after Escape works whether
    // the dialog was deleted or just hidden. dialogPane fills a plain pointer, hence the second
    // variable.
    QPointer<BaseDialogWindow> dialog;
    BaseDialogWindow *shown = nullptr;
    auto *item = dialogPane<LootItem_Container>(&shown);
    ASSERT_TRUE(item);
    dialog = shown;
    typeInto(item->NameEF, QStringLiteral("Rope"));
    QTest::keyClick(item->NameEF, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(loot->Items().size(), items);
}

TEST_F(LootPanesTest, EditedItemReplacesItsOriginAndKeepsItsDates)
{
    const LootItemPtr gloves = loot->Items().at(1);
    gloves->setMDateAdded_Loot(Date(2020, 1, 2, 3, 4, 5));
    // The lower-case spelling differs from the member's name on purpose: the dialog must still
    // pick "Ann", and OK then stores that spelling.
    gloves->setMTakenBy(QStringLiteral("ann"));
    editor->EditItem(1);
    BaseDialogWindow *dialog = nullptr;
    auto *pane = dialogPane<LootItem_Container>(&dialog);
    ASSERT_TRUE(pane);
    EXPECT_EQ(dialog->windowTitle().remove("[*]"), "Gloves");
    EXPECT_EQ(pane->TakenByPM->currentText(), "Ann");
    EXPECT_FALSE(pane->TakenByST->isVisibleTo(pane));
    saveScreen(dialog, QStringLiteral("loot_item_editor.png"));
    // A second request for the same item brings the open dialog forward.
    editor->EditItem(1);
    int dialogs = 0;
    // The visibility test leaves out dialogs that are closed but not yet deleted. Each match adds
    // 1 to the sum.
    for (QWidget *window : QApplication::topLevelWidgets())
        dialogs += qobject_cast<BaseDialogWindow *>(window) && window->isVisible();
    EXPECT_EQ(dialogs, 1);
    typeInto(pane->NameEF, QStringLiteral("Gauntlets"));
    answer<LootItem_Container>(true);
    // Still three items: the reply takes the place of index 1 and is not appended.
    ASSERT_EQ(loot->Items().size(), 3);
    const LootItemPtr edited = loot->Items().at(1);
    EXPECT_EQ(edited->mName(), "Gauntlets");
    EXPECT_EQ(edited->mTakenBy(), "Ann");
    EXPECT_EQ(edited->mDateAdded_Loot(), Date(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(editor->ItemsLB->Cell(1, 1), "Gauntlets");
}

TEST_F(LootPanesTest, EditReplyForAnItemDeletedMeanwhileIsDropped)
{
    editor->EditItem(1);
    // The row is selected first because deletion works on the selection, while the dialog for that
    // item stays open.
    editor->ItemsLB->setListIndex(1);
    editor->DeleteItem();
    // Cleared just before the answer, so the single message expected below can only come from the
    // late reply.
    TestConsole::Clear();
    answer<LootItem_Container>(true);
    EXPECT_EQ(loot->Items().size(), 2);
    // Arrows moved up from index 2 to 1, the place the dialog was opened for. Finding it there
    // shows that the reply did not overwrite the item that closed the gap.
    EXPECT_EQ(loot->Items().at(1)->mName(), "Arrows");
    ASSERT_EQ(TestConsole::All().size(), 1);
    EXPECT_TRUE(TestConsole::All().first().contains("no longer in the loot"));
}

TEST_F(LootPanesTest, QuantityTextsReadTheirLeadingNumber)
{
    // Reading stops at the first character that doesn't fit a whole number, so "2.9" gives 2, and
    // text without a leading number gives 0. Values beyond 32 bits stop at the nearest limit:
    // 99999999999 becomes 2147483647.
    const std::vector<std::pair<QString, qint32>> cases = {
        {"12abc", 12}, {"2.9", 2}, {"abc", 0}, {"", 0}, {"-3", -3}, {" 7", 7},
        {"99999999999", std::numeric_limits<qint32>::max()}, {"-99999999999", std::numeric_limits<qint32>::min()},
    };
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(LootItem_Container::QuantityFromText(text), value);
    }
}

TEST_F(LootPanesTest, ItemAMemberHoldsShowsAFixedTaker)
{
    const LootItemPtr held = LootItemClass::New();
    held->setMName(QStringLiteral("Amulet"));
    held->setMTakenBy(QStringLiteral("Ann"));
    held->setMDateAdded_Personal(Variant(Date::now()));
    // The item goes into Ann's own list and not the loot's, so it is opened through a hand-made
    // token instead of the editor's EditItem.
    loot->Member(QStringLiteral("Ann"))->mItems()->Append(Variant(held));
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(held), QStringLiteral("EditPlayerLootItem"), 0, 0);
    auto data = std::make_shared<Dictionary>();
    data->setValue(QStringLiteral("loot"), Variant(loot));
    token->callerData = Variant(data);
    held->Call_EditInDialogWindow(token);
    BaseDialogWindow *dialog = nullptr;
    auto *pane = dialogPane<LootItem_Container>(&dialog);
    ASSERT_TRUE(pane);
    // isVisibleTo asks about the field's state relative to the pane, so the result doesn't depend
    // on whether the window itself is showing.
    EXPECT_TRUE(pane->TakenByST->isVisibleTo(pane));
    EXPECT_FALSE(pane->TakenByPM->isVisibleTo(pane));
    EXPECT_EQ(pane->TakenByST->text(), "Ann");
    saveScreen(dialog, QStringLiteral("loot_item_editor_fixed_taker.png"));
}

TEST_F(LootPanesTest, MemberEditorTotalsFollowTheMoneyAndCancelKeepsTheMember)
{
    const LootPlayerPtr ann = loot->Member(QStringLiteral("Ann"));
    const LootItemPtr held = LootItemClass::New();
    held->setMName(QStringLiteral("Shield"));
    held->setMPrice(LootModule::DoubleStringToPreciseDouble(QStringLiteral("2.5")));
    held->setMQuantity(3);
    // Added before the window opens, so that its list starts with this one row.
    ann->mItems()->Append(Variant(held));
    editor->EditPlayer(1);
    BaseDialogWindow *dialog = nullptr;
    auto *pane = dialogPane<LootPlayer_Container>(&dialog);
    ASSERT_TRUE(pane);
    EXPECT_EQ(dialog->windowTitle().remove("[*]"), "Ann");
    ASSERT_EQ(pane->ItemsLB->ListCount(), 1);
    EXPECT_EQ(pane->ItemsLB->Cell(0, 2), "2.50 gp");
    // Column 2 is the price of one and column 3 that of the whole row: 3 times 2.50 is 7.50.
    EXPECT_EQ(pane->ItemsLB->Cell(0, 3), "7.50 gp");
    typeInto(pane->MoneyEF, QStringLiteral("10"));
    // The totals follow the typing, before any OK: 10 in money plus 7.50 in items is 17.50. The
    // selling total counts the money in full and the shields at 1.50, giving 11.50.
    EXPECT_EQ(pane->TotalWorthST->text(), "17.50 gp");
    EXPECT_EQ(pane->SellWorthST->text(), "11.50 gp");
    EXPECT_TRUE(dialog->isWindowModified());
    saveScreen(dialog, QStringLiteral("loot_member_editor.png"));
    pane->ItemsLB->SetListIndex(0);
    // Both the typed money and this deletion happen inside the dialog, and Cancel must undo the
    // two together: Ann keeps 0 money and her one item.
    pane->DeleteItem();
    answer<LootPlayer_Container>(false);
    EXPECT_EQ(ann->mMoney()->ToString(), "0");
    EXPECT_EQ(ann->Items().size(), 1);
}

TEST_F(LootPanesTest, AddPlayerRefusesBlankAndTakenNames)
{
    // "ann" clashes with the member "Ann", so names are compared without regard to case, and the
    // message repeats the name as typed.
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "A player's name can not be blank"},
        {"ann", "A player named ann already exists."},
    };
    for (const auto &[name, message] : cases) {
        SCOPED_TRACE(name.toStdString());
        TestConsole::Clear();
        editor->AddPlayer();
        auto *pane = dialogPane<LootPlayer_Container>();
        ASSERT_TRUE(pane);
        typeInto(pane->NameEF, name);
        answer<LootPlayer_Container>(true);
        // Comparing the whole list demands exactly one message, with nothing before or after it.
        EXPECT_EQ(TestConsole::All(), QStringList{message});
        EXPECT_EQ(loot->Members().size(), 3);
    }
    EXPECT_EQ(loot->Member(QStringLiteral("Ann"))->mName(), "Ann");

    // After two refusals a free name must still be accepted, and it lands in the fourth row.
    editor->AddPlayer();
    auto *pane = dialogPane<LootPlayer_Container>();
    typeInto(pane->NameEF, QStringLiteral("Cy"));
    answer<LootPlayer_Container>(true);
    EXPECT_EQ(loot->Members().size(), 4);
    EXPECT_EQ(editor->PortionsLB->Cell(3, 1), "Cy");
}

TEST_F(LootPanesTest, EditPlayerRenameMovesTheEntryAndKeepsItsMoney)
{
    // An amount other than 0 is needed, or a renamed entry that lost its money would look the same
    // as one that kept it.
    loot->Member(QStringLiteral("Ann"))->setMMoney(LootModule::DoubleStringToPreciseDouble(QStringLiteral("7")));
    editor->EditPlayer(1);
    auto *pane = dialogPane<LootPlayer_Container>();
    ASSERT_TRUE(pane);
    typeInto(pane->NameEF, QStringLiteral("Bob"));
    TestConsole::Clear();
    answer<LootPlayer_Container>(true);
    EXPECT_EQ(TestConsole::All(), QStringList{"A player named Bob already exists."});
    // Bob's share setting must stay off, as the refused rename may not touch the entry that
    // already has the name.
    EXPECT_FALSE(loot->Member(QStringLiteral("Bob"))->mGetsShare());

    // Ann is still at row 1 because the refusal changed nothing. The pane is looked up again since
    // the earlier dialog has been answered.
    editor->EditPlayer(1);
    pane = dialogPane<LootPlayer_Container>();
    typeInto(pane->NameEF, QStringLiteral("Anna"));
    answer<LootPlayer_Container>(true);
    EXPECT_FALSE(loot->Member(QStringLiteral("Ann")));
    ASSERT_TRUE(loot->Member(QStringLiteral("Anna")));
    EXPECT_EQ(loot->Member(QStringLiteral("Anna"))->mMoney()->ToString(), "7");
    // The old name is gone, the new one is there and the count is still three, so the entry moved
    // and was not copied.
    EXPECT_EQ(loot->Members().size(), 3);
}

} // namespace
