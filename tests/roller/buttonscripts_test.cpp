// The scripts of a dice button through its menu: a new script of the dice
// set (name prompt, then the script editor), the scripts its roll uses and
// its event scripts, with the script editor replaced by a recorder.
#include "buttonmenutestsupport.h"

#include "model/vl_datanotifier.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "storage/datafolders.h"
#include "support/waitfor.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// These tests follow a script from the menu to the editor and back. A menu action opens the editor
// through the shell hooks, which installEditor replaces with lambdas that only add to the opened
// list. The token recorded there names the request and carries its data; confirm puts an edited
// script into it and returns it to the button, which then stores the result. So installEditor must
// come before a choice, and a choice before confirm. TearDown puts the saved hooks back.
class ButtonScriptsTest : public ButtonMenuTest
{
protected:
    // One call to the editor. The dialog hook fills the token and leaves the file null, the
    // document hook does the reverse.
    struct Opened {
        std::shared_ptr<ScriptDataClass> script;
        std::shared_ptr<vl_DataNotifier> token;
        FolderItemPtr file;
    };

    void SetUp() override
    {
        ButtonMenuTest::SetUp();
        ScriptDataClass::RegisterClassTag(); // as the program's start-up does
        mSaved = ScriptsModule::Shell();
    }
    void TearDown() override
    {
        // The recorder lambdas hold a pointer to this fixture, so they must not stay installed
        // after the test ends.
        ScriptsModule::SetShellHooks(mSaved);
        ButtonMenuTest::TearDown();
    }
    // The script editor, recording what it is asked to open.
    void installEditor()
    {
        // Starting from the saved hooks keeps all the others as they were; only the two editor
        // entries change.
        ScriptsModule::ShellHooks hooks = mSaved;
        hooks.editInDialogWindow = [this](const std::shared_ptr<ScriptDataClass> &script,
                                          const std::shared_ptr<vl_DataNotifier> &token) {
            opened.push_back({script, token, nullptr});
            // No window is made, so the caller gets null and the test plays the user's part
            // through the token.
            return nullptr;
        };
        hooks.editInDocumentWindow = [this](const std::shared_ptr<ScriptDataClass> &script, const FolderItemPtr &file) {
            opened.push_back({script, nullptr, file});
            return nullptr;
        };
        ScriptsModule::SetShellHooks(hooks);
    }
    // The editor confirmed with that text.
    static void confirm(const std::shared_ptr<vl_DataNotifier> &token, const QString &text)
    {
        // The answer is a new script object, not the one the editor was given, so a test sees the
        // change only if the button stores what comes back.
        auto edited = ScriptDataClass::New(QStringLiteral("DiceRoll"));
        edited->setMScriptText(text);
        // The answer has to be in the token before it is returned, because the receiver reads it
        // from there.
        token->myData = Variant(edited);
        token->Return_To_Sender(nullptr);
    }
    static std::shared_ptr<ScriptDataClass> setScript(const QString &name)
    {
        const TablePtr scripts = Cache_DiceSets::DiceSets_CurDiceSet()->Table_Scripts();
        // Null when the set has no scripts table or holds no script of that name.
        return scripts ? scripts->ValueForKey(name, QString()).as<ScriptDataClass>() : nullptr;
    }
    static MultiPrompter *openPrompter()
    {
        // Hidden prompters are passed over, since a closed window can still be among the top-level
        // widgets.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<MultiPrompter *>(top); p && p->isVisible())
                return p;
        return nullptr;
    }
    // The name prompt's answer as it comes back to the button.
    void answerName(int index, const QString &name)
    {
        // The token is built by hand with the prompt's message name, so the button handles the
        // reply without any prompt window being opened.
        auto token = std::make_shared<vl_DataNotifier>(RequesterOf(w->CustomDiceB[size_t(index)]), Variant(),
                                                       QStringLiteral("New Dice Set Script"), 0, 0);
        auto answers = std::make_shared<VariantListClass>();
        // The reply is a list with one entry per prompted field, here the name alone.
        answers->AppendArray(QStringList{name});
        token->myData = Variant(answers);
        token->Return_To_Sender(nullptr);
    }

    std::vector<Opened> opened;

private:
    ScriptsModule::ShellHooks mSaved;
};

TEST_F(ButtonScriptsTest, ScriptItemsWaitForTheScriptEditor)
{
    // The hooks are still those found at set-up, without an editor. Each menuOf call fills a new
    // menu, so the items become enabled after installEditor with the same window.
    QStringList items = menuOf(0);
    EXPECT_TRUE(items.contains(QStringLiteral("New Dice Set Script (off)")));
    EXPECT_TRUE(items.contains(QStringLiteral("  Paint... (off)")));
    installEditor();
    items = menuOf(0);
    EXPECT_TRUE(items.contains(QStringLiteral("New Dice Set Script")));
    EXPECT_TRUE(items.contains(QStringLiteral("  Paint...")));
}

TEST_F(ButtonScriptsTest, NewDiceSetScriptAsksItsNameOpensTheEditorAndIsCalledByTheRoll)
{
    installEditor();
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("1d6")));
    w->UpdateButtonCaptions();
    choose(0, QStringLiteral("New Dice Set Script"));
    MultiPrompter *prompter = openPrompter();
    ASSERT_NE(prompter, nullptr);
    // The real prompter is used here, unlike in answerName. These assertions guard the access to
    // its first field.
    ASSERT_EQ(prompter->Fields().size(), 1);
    auto *name = qobject_cast<QTextEdit *>(prompter->Fields()[0]);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->toPlainText(), QString());
    // Separators and the like cannot be in a script's name.
    name->setPlainText(QStringLiteral("a/b:c"));
    QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
    // The reply may come back through the event loop, so the test waits for the editor instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, vl::test::kWaitMs));
    EXPECT_EQ(console.notices(),
              QStringList{QStringLiteral("Note:\n\nThe script name had some invalid characters and was changed.\n"
                                         "The new name is: abc\n\nYou can cancel creating this script by hitting "
                                         "cancel on the Script Editor.")});
    ASSERT_EQ(opened.size(), 1u);
    const std::shared_ptr<vl_DataNotifier> token = opened[0].token;
    ASSERT_TRUE(token);
    EXPECT_EQ(token->myMessageCaller, QStringLiteral("EditNewScriptFromButton"));
    // The cleaned name travels in the token, which is how the later answer knows where to store
    // the script: "a/b:c" has lost its slash and colon and become "abc".
    EXPECT_EQ(token->callerData.toString(), QStringLiteral("abc"));
    EXPECT_TRUE(opened[0].script->mScriptText().isEmpty());
    // Nothing is stored until the editor confirms.
    EXPECT_FALSE(setScript(QStringLiteral("abc")));

    confirm(token, QStringLiteral("return 5"));
    ASSERT_TRUE(setScript(QStringLiteral("abc")));
    EXPECT_EQ(setScript(QStringLiteral("abc"))->mScriptText(), QStringLiteral("return 5"));
    // Confirming also adds the call to the roll, after a semicolon: "1d6" becomes 1d6;
    // Script("abc").
    EXPECT_EQ(cell(0, "Dice Roll"), QStringLiteral("1d6; Script(\"abc\")"));
    EXPECT_EQ(fileCell(0, "Dice Roll"), QStringLiteral("1d6; Script(\"abc\")"));
}

TEST_F(ButtonScriptsTest, ANameTakenByAScriptOfTheSetOpensNothing)
{
    installEditor();
    ASSERT_TRUE(Cache_DiceSets::DiceSets_CurDiceSet()->Table_Scripts());
    // The script goes straight into the table, so the name is taken before the prompt's answer
    // arrives.
    Cache_DiceSets::DiceSets_CurDiceSet()->Table_Scripts()->SetValueForKey(
        QStringLiteral("Boom"), Variant(ScriptDataClass::New(QStringLiteral("DiceRoll"))), QString());
    answerName(2, QStringLiteral("Boom"));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(console.notices(), QStringList{QStringLiteral("Error:\n\nThat name is already take by a script!  Please "
                                                            "try again with a different name.")});
}

TEST_F(ButtonScriptsTest, EventItemEditsACopyAndTheAnswerFillsItsCell)
{
    installEditor();
    choose(1, QStringLiteral("Pre Roll..."));
    const auto stored = Cache_DiceSets::DiceSets_CurButtons()
                            ->ValueForKey_ByKeyPos(1, QStringLiteral("Pre Roll Event"))
                            .as<ScriptDataClass>();
    ASSERT_TRUE(stored); // an empty script is put in the cell at once
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].script, stored); // the editor works on a copy
    EXPECT_EQ(opened[0].token->myMessageCaller, QStringLiteral("Pre Roll Event"));
    EXPECT_EQ(cell(1, "Button Style"), QString()); // never taken for a picture

    // A command differing only in letter case is still that event's.
    opened[0].token->myMessageCaller = QStringLiteral("pre roll event");
    confirm(opened[0].token, QStringLiteral("return 1"));
    // Reading the set again from disk shows that the answer was saved and not just placed in the
    // cached table.
    const auto filed = Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(Cache_DiceSets::DiceSets_CurDiceSet()->location);
    ASSERT_TRUE(filed);
    const auto script = filed->Table_Buttons()->ValueForKey_ByKeyPos(1, QStringLiteral("Pre Roll Event")).as<ScriptDataClass>();
    ASSERT_TRUE(script);
    EXPECT_EQ(script->mScriptText(), QStringLiteral("return 1"));
}

TEST_F(ButtonScriptsTest, ScriptItemOfTheRollOpensTheSetsScriptOrSaysItIsMissing)
{
    installEditor();
    auto hit = ScriptDataClass::New(QStringLiteral("DiceRoll"));
    hit->setMScriptText(QStringLiteral("return 2"));
    Cache_DiceSets::DiceSets_CurDiceSet()->Table_Scripts()->SetValueForKey(QStringLiteral("Hit"), Variant(hit), QString());
    // In a Qt menu text an ampersand marks the shortcut letter, so this name tests that the script
    // is still found by its exact name after passing through a menu item.
    Cache_DiceSets::DiceSets_CurDiceSet()->Table_Scripts()->SetValueForKey(QStringLiteral("Hit&Run"), Variant(hit),
                                                                           QString());
    setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 1")));
    setCell(0, QStringLiteral("Dice Roll"), Variant(QStringLiteral("script(Hit&Run)")));
    // Chosen from the menu as the user chooses it.
    QMenu menu;
    w->CustomDiceB_vl_ContextualMenuClick(*w->CustomDiceB[0], menu);
    QAction *item = nullptr;
    // value(0) gives null for an empty submenu, which the assertion below then catches. The menu
    // must outlive the item, so it stays in scope until the choice is made.
    for (QAction *a : menu.actions())
        if (a->menu() && a->text() == QStringLiteral("Dice Set Scripts Used"))
            item = a->menu()->actions().value(0);
    ASSERT_TRUE(item);
    // Going through the menu item, not choose(), also tests how the button turns an item back into
    // a script name and its tag.
    w->CustomDiceB[0]->MenuItemChosen(item);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].token->myMessageCaller, QStringLiteral("EditDiceSetScriptFromButton"));
    EXPECT_EQ(opened[0].token->callerData.toString(), QStringLiteral("Hit&Run"));
    confirm(opened[0].token, QStringLiteral("return 3"));
    EXPECT_EQ(setScript(QStringLiteral("Hit&Run"))->mScriptText(), QStringLiteral("return 3"));
    // Editing a script the roll already uses leaves the roll text alone; only a new script adds a
    // call.
    EXPECT_EQ(cell(0, "Dice Roll"), QStringLiteral("script(Hit&Run)"));

    // A name from the roll never leads out of the Scripts folder.
    const FolderItemPtr outside =
        FileNames_PathsModule::ScriptsFolder(QString())->Parent()->Child(QStringLiteral("Evil.xml"));
    // A real script is written one level above the Scripts folder, so "../Evil" is refused for its
    // path and not because nothing is there.
    ASSERT_TRUE(hit->WriteToFile(outside));
    for (const char *name : {"Missing", "../Evil"})
        choose(0, QString::fromUtf8(name), QStringLiteral("Dice Set Script"));
    // The one entry is from the edit above; neither name opened the editor, and each gave one
    // notice.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(console.notices().size(), 2);
    EXPECT_TRUE(console.notices()[0].startsWith(QStringLiteral("Couldn't find the script in the Dice Set")));
    // The unchanged style shows that neither name was taken for a picture file.
    EXPECT_EQ(cell(0, "Button Style"), QStringLiteral("Style 1"));
}

} // namespace
