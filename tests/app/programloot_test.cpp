// The Loot menu of the program as main sets it up: Add Loot asks for the
// name, opens the loot editor bound to its file in User_Data, Save writes
// it, and the Loot menu's file item opens the saved loot again.
#include "appfixture.h"

#include "app/app.h"
#include "app/appservices.h"
#include "app/installhooks.h"
#include "core/prompts.h"
#include "loot/lootclass.h"
#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/widgets/looteditor_container.h"
#include "loot/widgets/lootsplitinfo_container.h"
#include "storage/datafolders.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/utilitybutton.h"
#include "ui/shell/filetypes.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/menumodule.h"
#include "ui/shell/shellhooks.h"
#include "ui/shell/shellmenuitem.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Both tests end one program run and start another inside the test body, so the inherited app
// member is replaced midway and anything compared across the restart has to be held in a local
// value or read back from disk.
class ProgramLoot : public AppTest::ProgramFixture
{
protected:
    // Runs also when a failed ASSERT has left a test early with its windows still open. They are
    // gathered as QPointers first, because a plain pointer would dangle once a window goes
    // together with an earlier one.
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<BaseDocumentWindow *>(window) || qobject_cast<MultiPrompter *>(window))
                windows.append(window);
        for (const QPointer<QWidget> &window : windows)
            delete window.data(); // deleting one may have deleted another
        ProgramFixture::TearDown();
    }
    // Takes the first visible match, and Qt promises no order for top-level widgets, so the answer
    // is definite only while one window of type T is showing. Null when there is none.
    template<class T>
    static T *visible()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<T *>(window); found && found->isVisible())
                return found;
        return nullptr;
    }
    // The caption must match exactly. Command items that are not a ShellMenuItem have no caption
    // to compare and are passed over; null means no such entry.
    static QAction *lootMenuItem(const QString &caption)
    {
        for (QAction *item : Menu1::instance()->CommandItems())
            if (const auto *own = dynamic_cast<const ShellMenuItem *>(item); own && own->Caption() == caption)
                return item;
        return nullptr;
    }
};

TEST_F(ProgramLoot, AddLootSaveAndReopenFromTheLootMenu)
{
    QAction *addLoot = Menu1::instance()->Item(QStringLiteral("LootAddLoot"));
    ASSERT_TRUE(addLoot && addLoot->isEnabled());
    addLoot->trigger();
    // Looked up straight after the trigger, which works only because the menu command returns
    // while its prompt is still open.
    auto *prompter = visible<MultiPrompter>();
    ASSERT_TRUE(prompter);
    ASSERT_EQ(prompter->Fields().size(), 1);
    qobject_cast<QTextEdit *>(prompter->Fields().first())->setPlainText(QStringLiteral("Dragon Hoard"));
    QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
    QTest::qWait(50);

    auto *window = visible<BaseDocumentWindow>();
    ASSERT_TRUE(window);
    auto *editor = qobject_cast<LootEditor_Container *>(window->mContainer());
    ASSERT_TRUE(editor);
    // Qt keeps the "[*]" placeholder for the modified mark in windowTitle(), so it is cut out
    // before comparing.
    EXPECT_EQ(window->windowTitle().remove("[*]"), "Loot: Dragon Hoard");
    const FolderItemPtr file = window->mFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), "Dragon Hoard.xml");
    // The window is bound to its file from the start, but nothing is on disk until the first save.
    EXPECT_FALSE(file->Exists());
    const LootPtr loot = editor->mLoot;
    for (const QString &name : {QStringLiteral("Ann"), QStringLiteral("Bob")})
        loot->mPlayerLists()->setValue(name, Variant(LootPlayerClass::New(name)));
    // Three items at 30 each: Crown is taken by Ann, while Ruby and Coins have an empty taker.
    // Ann's single item after the restart is the Crown.
    for (const QString &name : {QStringLiteral("Crown"), QStringLiteral("Ruby"), QStringLiteral("Coins")}) {
        auto item = LootItemClass::New();
        item->setMName(name);
        item->setMPrice(LootModule::DoubleStringToPreciseDouble(QStringLiteral("30")));
        item->setMTakenBy(name == QLatin1String("Crown") ? QStringLiteral("Ann") : QString());
        loot->mLootList()->Append(Variant(item));
    }
    // Players and items were put straight into the loot, behind the editor's back, so its fields
    // are loaded again before the button is clicked.
    editor->LoadFields();
    // Emptied here so that the first message found below comes from the split.
    Prompts::ConsoleMessages().clear();
    QTest::mouseClick(editor->PushButton1, Qt::LeftButton);
    ASSERT_EQ(loot->Splits().size(), 1);
    ASSERT_FALSE(Prompts::ConsoleMessages().isEmpty());
    EXPECT_TRUE(Prompts::ConsoleMessages().first().startsWith("Date Split: "));
    // Kept as text from this run rather than as a fixed amount: the check after the restart is
    // that the money survives saving, whatever the split worked out.
    const QString annMoney = loot->Member(QStringLiteral("Ann"))->mMoney()->ToString();

    // Show History lists the split; choosing it opens the split's viewer.
    QStringList offered;
    // Stands in for the user at the popup: notes each caption and picks the first entry. With an
    // empty menu value(0) gives null, so nothing is chosen and the count below fails instead of
    // the test crashing. The hook refers to a local list, so it is taken out again right after the
    // click.
    ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *item : menu.actions())
            offered << item->text();
        return menu.actions().value(0);
    });
    QTest::mouseClick(editor->HistoryPB, Qt::LeftButton);
    ControlHooks::SetMenuPopup({});
    EXPECT_EQ(offered.size(), 1);
    QPointer<BaseDialogWindow> viewer;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *shown = qobject_cast<BaseDialogWindow *>(top);
            shown && shown->isVisible() && qobject_cast<LootSplitInfo_Container *>(shown->mContainer()))
            viewer = shown;
    ASSERT_TRUE(viewer);
    // Three rows for two added players; the file saved below also holds a Party___Fund entry of
    // type LootPlayer.
    EXPECT_EQ(qobject_cast<LootSplitInfo_Container *>(viewer->mContainer())->CharactersLB->ListCount(), 3);
    delete viewer.data();

    ASSERT_TRUE(window->WriteFile());
    ASSERT_TRUE(file->Exists());
    const QByteArray saved = file->ReadAllBytes().value_or(QByteArray());
    EXPECT_TRUE(saved.contains("<Party___Fund Type=\"LootPlayer\">"));
    EXPECT_TRUE(saved.contains("<WhereSaved Type=\"String\">User_Data</WhereSaved>"));
    // Gone before the restart, so that the later lookup of a visible document window can find only
    // the reopened one.
    delete window;

    // Quit and start again.
    AppTest::ReleaseApp(app);
    app = AppTest::StartProgram();
    MenuModule::BuildLootMenus();
    QAction *entry = lootMenuItem(QStringLiteral("Dragon Hoard"));
    ASSERT_TRUE(entry);
    entry->trigger();
    auto *reopened = visible<BaseDocumentWindow>();
    ASSERT_TRUE(reopened);
    auto *again = qobject_cast<LootEditor_Container *>(reopened->mContainer());
    ASSERT_TRUE(again);
    // Loading a file must not count as an edit.
    EXPECT_FALSE(reopened->isWindowModified());
    EXPECT_EQ(again->mLoot->Splits().size(), 1);
    EXPECT_EQ(again->mLoot->Member(QStringLiteral("Ann"))->mMoney()->ToString(), annMoney);
    EXPECT_EQ(again->mLoot->Member(QStringLiteral("Ann"))->Items().size(), 1);
    EXPECT_EQ(again->PortionsLB->ListCount(), 3);
}

// The typed name and the file name part ways here: "../.hidden hoard" is stored as "hidden
// hoard.xml", while the loot keeps the name as typed.
TEST_F(ProgramLoot, NamesThatWouldHideTheFileSaveVisiblyUnderSaveLootAndReopen)
{
    // Does nothing more if no prompt appears; the checks after each call then fail for want of a
    // message or a window.
    auto addLoot = [&](const QString &name) {
        Menu1::instance()->Item(QStringLiteral("LootAddLoot"))->trigger();
        auto *prompter = visible<MultiPrompter>();
        if (!prompter)
            return;
        qobject_cast<QTextEdit *>(prompter->Fields().first())->setPlainText(name);
        QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
        QTest::qWait(50);
    };

    // Nothing visible is left of these names: refused with a message.
    Prompts::ConsoleMessages().clear();
    addLoot(QStringLiteral("../.."));
    EXPECT_FALSE(visible<BaseDocumentWindow>());
    ASSERT_FALSE(Prompts::ConsoleMessages().isEmpty());
    EXPECT_EQ(Prompts::ConsoleMessages().last(), QStringLiteral("Loot's name can not be used as a file name."));

    addLoot(QStringLiteral("../.hidden hoard"));
    auto *window = visible<BaseDocumentWindow>();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->mFile());
    EXPECT_EQ(window->mFile()->Name(), QStringLiteral("hidden hoard.xml"));

    // The loot window's own texts of File > Save and Save As.
    QApplication::setActiveWindow(window);
    // The menu texts depend on the window in front, so they are refreshed for this one before
    // being read.
    MenuDispatch::Refresh(window);
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSave"))->text(), QStringLiteral("&Save Loot"));
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSaveAs"))->text(), QStringLiteral("Save Loot &As..."));
    EXPECT_TRUE(Menu1::instance()->Item(QStringLiteral("FileSave"))->isEnabled());
    // Saves through the menu command, where the test above calls WriteFile directly.
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("FileSave"), window));
    ASSERT_TRUE(window->mFile()->Exists());
    delete window;

    AppTest::ReleaseApp(app);
    app = AppTest::StartProgram();
    MenuModule::BuildLootMenus();
    // The entry carries the file's name without its extension, not the name that was typed.
    QAction *entry = lootMenuItem(QStringLiteral("hidden hoard"));
    ASSERT_TRUE(entry);
    entry->trigger();
    auto *reopened = visible<BaseDocumentWindow>();
    ASSERT_TRUE(reopened);
    // The title shows the typed name again, which the file name alone could not give back.
    EXPECT_EQ(reopened->windowTitle().remove("[*]"), QStringLiteral("Loot: ../.hidden hoard"));
}

} // namespace
