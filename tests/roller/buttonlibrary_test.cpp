// The user's library of dice buttons: the Button Library submenu of a
// button's menu, and importing button files with "Import Button...".
#include "buttonmenutestsupport.h"

#include "core/scriptedpromptbackend.h"
#include "dice/sets/dicebuttonclass.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetsetup.h"
#include "roller/rollerinstall.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "storage/datafolders.h"
#include "ui/shell/shellhooks.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Extends the menu fixture with what importing needs: the dice button's class tag, and a scripted
// backend in place of the real file dialogs and alerts. Tests fill the answer queues before
// choosing a menu item, then read what was asked from the same object.
class ButtonLibraryTest : public ButtonMenuTest
{
protected:
    void SetUp() override
    {
        ButtonMenuTest::SetUp();
        DiceSetSetup::Install(); // the program's start-up registers the button's class tag
        prompts = ScriptedPromptBackend::install();
    }
    void TearDown() override
    {
        // The backend is shared static state that outlives the fixture, so it is taken out here.
        // Left in place, it would go on answering in later tests.
        Prompts::setBackend(nullptr);
        ButtonMenuTest::TearDown();
    }

    // A button file of that roll and style, made from a scratch row.
    static void writeButton(const FolderItemPtr &file, const QString &roll, const QString &name)
    {
        // Row 20 is the scratch row. buttonToDiceButton reads the table as it stands, so the three
        // cells must be filled before the write; they are blanked afterwards so that the row is
        // empty again for the next call.
        setCell(20, QStringLiteral("Dice Roll Name"), Variant(name));
        setCell(20, QStringLiteral("Dice Roll"), Variant(roll));
        setCell(20, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 4")));
        ASSERT_TRUE(file);
        ASSERT_TRUE(DiceRollerW::DiceRollerW_()->buttonToDiceButton(20)->WriteToFile(file));
        for (const char *column : {"Dice Roll Name", "Dice Roll", "Button Style"})
            setCell(20, QString::fromUtf8(column), Variant(QString()));
    }
    static FolderItemPtr library() { return FileNames_PathsModule::ButtonsFolder(QStringLiteral("User_Data")); }
    // A file that cannot be read gives an empty array, so a match with the bytes of a written file
    // also shows that the other file exists.
    static QByteArray bytesOf(const FolderItemPtr &file) { return file->ReadAllBytes().value_or(QByteArray()); }

    std::shared_ptr<ScriptedPromptBackend> prompts;
};

// Searches depth first by exact text. An item is compared before its own submenu is entered, and
// that submenu is finished before the next sibling, so the first match in menu order wins. Gives
// nullptr when no level holds the text.
QAction *findItem(QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = findItem(*a->menu(), text))
                return inner;
    }
    return nullptr;
}

TEST_F(ButtonLibraryTest, LibraryListsEachDataSetsButtonsAndAChoiceOnlyImports)
{
    const QString userButtons = QDir(FileNames_PathsModule::VellomarDataFolder()->AbsolutePath())
                                    .filePath(QStringLiteral("User_Data/Buttons"));
    // The folder has to be missing at this point, or its presence after menuOf would not show that
    // building the menu made it.
    ASSERT_FALSE(QFile::exists(userButtons));
    // The user's own library is made for the menu, and shows empty.
    QStringList items = menuOf(3);
    EXPECT_TRUE(QFile::exists(userButtons));
    qsizetype at = items.indexOf(QStringLiteral("Button Library"));
    ASSERT_GE(at, 0);
    // menuOf indents by two spaces for each submenu level and marks disabled items with (off). The
    // two entries right after the title are therefore the User_Data submenu and the disabled
    // placeholder inside it.
    EXPECT_EQ(items.mid(at + 1, 2), (QStringList{QStringLiteral("  User_Data"), QStringLiteral("    No Files (off)")}));

    writeButton(library()->Child(QStringLiteral("Bow.xml")), QStringLiteral("1d8"), QStringLiteral("Bow"));
    writeButton(FileNames_PathsModule::ButtonsFolder(QStringLiteral("Main_Data"))->Child(QStringLiteral("Axe.xml")),
                QStringLiteral("1d10"), QStringLiteral("Axe"));
    // Both files were written after the first menu was built, so finding them here shows that the
    // folders are read again for the new menu.
    items = menuOf(3);
    EXPECT_TRUE(items.contains(QStringLiteral("  Main_Data")));
    EXPECT_TRUE(items.contains(QStringLiteral("    Axe")));
    EXPECT_TRUE(items.contains(QStringLiteral("    Bow")));

    // Chosen as the user chooses it: the item acts, then the button hears of the choice.
    RollerInstall::InstallHooks();
    // InstallHooks connects the roller to the lower libraries; the sending hooks are emptied again
    // at once, so the choice below runs without them.
    RollerSending::SetHooks({});
    QMenu menu;
    w->CustomDiceB_vl_ContextualMenuClick(*w->CustomDiceB[3], menu);
    QAction *bow = findItem(menu, QStringLiteral("Bow"));
    ASSERT_NE(bow, nullptr);
    bow->trigger();
    // The style checks at the end depend on this second call: it is here that the item, already
    // imported by trigger(), could be handled once more and replace Style 4.
    w->CustomDiceB[3]->MenuItemChosen(bow);
    // The hooks are static and would outlive this test's window, so they are emptied for the tests
    // that follow.
    ScriptsModule::SetRollerHooks({});
    DICE::SetRollerHooks({});
    DiceSetHooks::SetRollerHooks({});
    ShellHooks::Get().diceRoller.ImportButtonFromFile = nullptr;
    EXPECT_EQ(cell(3, "Dice Roll"), QStringLiteral("1d8"));
    EXPECT_EQ(w->CustomDiceB[3]->Title(), QStringLiteral("Bow"));
    // Never taken for a picture as well.
    EXPECT_EQ(cell(3, "Button Style"), QStringLiteral("Style 4"));
    EXPECT_EQ(w->CustomDiceB[3]->Style(), QStringLiteral("Style 4"));
}

TEST_F(ButtonLibraryTest, ImportingAnotherDataObjectReportsAndChangesNoCell)
{
    // With the script class registered, Heal.xml is a readable data object of the wrong class, so
    // the import is turned down for what the file holds.
    ScriptDataClass::RegisterClassTag();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const FolderItemPtr script = FolderItem::fromPath(elsewhere.filePath(QStringLiteral("Heal.xml")));
    auto heal = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    heal->setMScriptText(QStringLiteral("return 3"));
    ASSERT_TRUE(heal->WriteToFile(script));
    // The target row starts with its own roll and style, so an import that blanked or overwrote it
    // would show.
    setCell(6, QStringLiteral("Dice Roll"), Variant(QStringLiteral("2d4")));
    setCell(6, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 1")));
    w->UpdateButtonCaptions();

    prompts->fileAnswers.push_back(script);
    choose(6, QStringLiteral("Import Button..."));
    ASSERT_EQ(prompts->fileDialogs.size(), 1u);
    EXPECT_EQ(prompts->fileDialogs[0].title, QStringLiteral("Select Button"));
    EXPECT_EQ(cell(6, "Dice Roll"), QStringLiteral("2d4"));
    EXPECT_EQ(cell(6, "Button Style"), QStringLiteral("Style 1"));
    EXPECT_EQ(console.notices(), QStringList{QStringLiteral("The file Heal.xml does not hold a dice button.")});
    // Nor does it reach the library.
    EXPECT_FALSE(library()->Child(QStringLiteral("Heal.xml"))->Exists());
}

TEST_F(ButtonLibraryTest, ImportingAFileOfTheLibraryAsksAndCopiesNothing)
{
    const FolderItemPtr bow = library()->Child(QStringLiteral("Bow.xml"));
    writeButton(bow, QStringLiteral("1d8"), QStringLiteral("Bow"));
    // Spear.xml lies one level down. It must count as part of the library just as Bow.xml does,
    // although its folder is not the library's top.
    ASSERT_TRUE(library()->Child(QStringLiteral("Weapons"))->CreateAsFolder());
    const FolderItemPtr spear = library()->Child(QStringLiteral("Weapons"))->Child(QStringLiteral("Spear.xml"));
    writeButton(spear, QStringLiteral("1d6+1"), QStringLiteral("Spear"));
    const QByteArray bowBytes = bytesOf(bow);

    // Any question would fail here: none is answered.
    prompts->fileAnswers = {bow, spear};
    choose(1, QStringLiteral("Import Button..."));
    choose(2, QStringLiteral("Import Button..."));
    EXPECT_TRUE(prompts->alerts.empty());
    EXPECT_EQ(cell(1, "Dice Roll"), QStringLiteral("1d8"));
    EXPECT_EQ(cell(2, "Dice Roll"), QStringLiteral("1d6+1"));
    // Equal bytes show that Bow.xml was left as it was, and the missing Spear.xml at the top shows
    // that the file in Weapons was not copied up.
    EXPECT_EQ(bytesOf(bow), bowBytes);
    EXPECT_FALSE(library()->Child(QStringLiteral("Spear.xml"))->Exists());
}

TEST_F(ButtonLibraryTest, ImportingFromElsewhereAddsTheFileToTheLibrary)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const FolderItemPtr dagger = FolderItem::fromPath(elsewhere.filePath(QStringLiteral("Dagger.xml")));
    const FolderItemPtr bow = FolderItem::fromPath(elsewhere.filePath(QStringLiteral("Bow.xml")));
    // Dagger.xml has no namesake in the library, but Bow.xml does. The two Bow files differ in
    // roll, 2d8 against 1d8, so their bytes tell which one the library holds.
    writeButton(dagger, QStringLiteral("1d4"), QStringLiteral("Dagger"));
    writeButton(bow, QStringLiteral("2d8"), QStringLiteral("Longbow"));
    writeButton(library()->Child(QStringLiteral("Bow.xml")), QStringLiteral("1d8"), QStringLiteral("Bow"));
    const QByteArray oldBow = bytesOf(library()->Child(QStringLiteral("Bow.xml")));

    // A new name is copied without a question.
    prompts->fileAnswers = {dagger, bow, bow};
    // File answers are used up in order: the dagger here, then the same bow for each of the two
    // imports on button 2.
    choose(1, QStringLiteral("Import Button..."));
    EXPECT_TRUE(prompts->alerts.empty());
    EXPECT_EQ(bytesOf(library()->Child(QStringLiteral("Dagger.xml"))), bytesOf(dagger));

    // A name the library has asks first; the button keeps the import either way.
    prompts->alertAnswers = {PromptBackend::Button::Cancel, PromptBackend::Button::Action};
    choose(2, QStringLiteral("Import Button..."));
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].message,
              QStringLiteral("Button already exists in Buttons folder. Do you wish to overwrite it?"));
    // Cancel holds back only the copy to the library: the row already has 2d8 while the library's
    // file keeps its old bytes. The second import gets Action and replaces that file.
    EXPECT_EQ(cell(2, "Dice Roll"), QStringLiteral("2d8"));
    EXPECT_EQ(bytesOf(library()->Child(QStringLiteral("Bow.xml"))), oldBow);
    choose(2, QStringLiteral("Import Button..."));
    EXPECT_EQ(bytesOf(library()->Child(QStringLiteral("Bow.xml"))), bytesOf(bow));
}

} // namespace
