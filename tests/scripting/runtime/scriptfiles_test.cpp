// Finding scripts by name, running scripts made for a later version, broken
// script files, the document's pictures and its edited copy coming back.
#include "scriptingfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "model/generalinfoclass.h"
#include "model/vl_datanotifier.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Works with script files on disk and with what running scripts ask of the program: finding by
// name, the question for a later version, damaged files, previews, editing and the output hooks.
// writeScriptFile lays down the files, and setRequiredVersion then rewrites one to demand another
// version, so the file must already exist with its header. Answers go into prompts->answers before
// a run, and prompts->asked records the questions put. Hooks must likewise be set before the
// script or call that reaches them.
void setRequiredVersion(const QString &path, const QString &version, ScriptingTest &test)
{
    Q_UNUSED(test);
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->ReadFromFile(FolderItem::fromPath(path), Variant());
    script->mGeneralInfo()->RequiredVersion = version;
    // ASSERT_TRUE needs a function that returns void. On failure it leaves this helper only, and
    // the calling test goes on with the failure recorded.
    ASSERT_TRUE(script->WriteToFile(FolderItem::fromPath(path)));
}

} // namespace

TEST_F(ScriptingTest, FinderTakesNameFormsAndPrefersUserData)
{
    writeScriptFile(QStringLiteral("Attack"), QStringLiteral("Print \"user\""));
    writeScriptFile(QStringLiteral("Attack"), QStringLiteral("Print \"main\""), {}, false, QStringLiteral("Main_Data"));
    writeScriptFile(QStringLiteral("Deep"), QStringLiteral("Print \"lib\""), {}, true);
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("Main_Data/Scripts/Combat"))));
    writeScriptFile(QStringLiteral("Parry"), QStringLiteral("Print \"sub\""), {}, false, QStringLiteral("Main_Data"));
    // writeScriptFile was given no subfolder, so the file is moved into Combat afterwards. The
    // folder has to be made first, since a rename does not create it.
    QFile::rename(dataPath(QStringLiteral("Main_Data/Scripts/Parry.xml")), dataPath(QStringLiteral("Main_Data/Scripts/Combat/Parry.xml")));

    struct Case {
        QString name;
        QString text;
    };
    // Each file prints a word of its own, so the text tells which one was found: "user" wins over
    // "main" for every form of the name, while "lib" and "sub" show that the library folder and
    // subfolders are searched.
    const QList<Case> cases = {{QStringLiteral("Attack"), QStringLiteral("Print \"user\"")},
                               {QStringLiteral("Attack.xml"), QStringLiteral("Print \"user\"")},
                               {QStringLiteral(" Attack "), QStringLiteral("Print \"user\"")},
                               {QStringLiteral("Deep"), QStringLiteral("Print \"lib\"")},
                               {QStringLiteral("Parry"), QStringLiteral("Print \"sub\"")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ScriptDataPtr script = ScriptsModule::GetScript_FromFile(c.name, false, Variant());
        ASSERT_TRUE(script);
        EXPECT_EQ(script->mScriptText(), c.text);
        // The script keeps the name as it was asked for, with its blanks or its ".xml".
        EXPECT_EQ(script->mName, c.name);
        EXPECT_EQ(script->mContextRun(), QString());
    }
    // A dice set's own script hides the file of the same name.
    const ScriptDataPtr own = addSetScript(defaultSet(), QStringLiteral("Attack"), QStringLiteral("Print \"set\""));
    // Compares pointers: the set's own script object comes back, not a copy. The empty set name
    // leads to the default set here.
    EXPECT_EQ(ScriptsModule::GetScript_FromDiceSet(QStringLiteral(" Attack "), QString()), own);
    // A set that does not exist leads to the file, even though the default set now has an Attack
    // of its own.
    EXPECT_EQ(ScriptsModule::GetScript_FromDiceSet(QStringLiteral("Attack"), QStringLiteral("No Such Set"))->mScriptText(),
              QStringLiteral("Print \"user\""));
}

TEST_F(ScriptingTest, ScriptForALaterVersionRunsOnlyWhenTheUserAgrees)
{
    writeScriptFile(QStringLiteral("Future"), QStringLiteral("Print \"ran\""));
    const QString path = dataPath(QStringLiteral("User_Data/Scripts/Future.xml"));
    setRequiredVersion(path, QStringLiteral("Version: 99.0.0 Revision 1140"), *this);

    // Cancel declines the question, so Run must return false and print nothing.
    prompts->answers = {PromptBackend::Button::Cancel};
    ScriptDataPtr script = ScriptsModule::GetScript_FromFile(QStringLiteral("Future"), false, Variant());
    EXPECT_FALSE(script->Run(QStringLiteral("Future"), FolderItem::fromPath(path), nullptr));
    EXPECT_TRUE(messages().isEmpty());

    prompts->answers = {PromptBackend::Button::Action};
    // Read from the file again, so the second attempt owes nothing to the object that was refused.
    script = ScriptsModule::GetScript_FromFile(QStringLiteral("Future"), false, Variant());
    EXPECT_TRUE(script->Run(QStringLiteral("Future"), FolderItem::fromPath(path), nullptr));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\nran")});
    // One question for each run. The second also shows that the declined run left the required
    // version in the file as it was.
    EXPECT_EQ(prompts->asked.size(), 2);
    // The successful run recorded the running version in the file.
    EXPECT_TRUE(ScriptsModule::GetScript_FromFile(QStringLiteral("Future"), false, Variant())->RequiredVersionIsMet());
}

// The question for a later version's script waits in an event loop of its
// own, which must not run inside a paint: a paint script that calls such a
// script is told it can not, and nothing is asked or run.
TEST_F(ScriptingTest, APaintScriptCannotRunAScriptForALaterVersion)
{
    writeScriptFile(QStringLiteral("Future"), QStringLiteral("Print \"ran\""));
    setRequiredVersion(dataPath(QStringLiteral("User_Data/Scripts/Future.xml")), QStringLiteral("Version: 99.0.0 Revision 1140"),
                       *this);
    // The answer at hand is consent, so if the question were put after all, the script would run
    // and the checks on the messages would notice.
    prompts->answers = {PromptBackend::Button::Action};
    paintFace(4, 4, QStringLiteral("CallScript \"Future\""));
    EXPECT_TRUE(prompts->asked.isEmpty()) << prompts->asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().filter(QStringLiteral("ran")).isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(errors(), QStringList{QStringLiteral("A paint script can not run Future, a script made for a later version.")});
    // Outside a paint the user is asked.
    clearConsole();
    // The file still asks for the later version, as the paint ran nothing that could have updated
    // it, so the same call now brings up the question.
    EXPECT_TRUE(runMenu(QStringLiteral("CallScript \"Future\"")));
    EXPECT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\nran")});
}

TEST_F(ScriptingTest, BrokenScriptFilesRunNothingAndCrashNothing)
{
    // The first file breaks off inside a tag and can not be parsed. The second is sound XML but
    // holds an object that is no script, so it gets past the parser and must be turned down later.
    writeFile(QStringLiteral("User_Data/Scripts/Broken.xml"), "<Root><Object Type=\"ScriptFileClass\"><Script");
    writeFile(QStringLiteral("User_Data/Scripts/Table.xml"), "<Root><Object Type=\"Table\"/></Root>");
    for (const char *name : {"Broken", "Table"}) {
        SCOPED_TRACE(name);
        clearConsole();
        // Only the called script is broken. The menu script that calls it must still finish with
        // success.
        EXPECT_TRUE(runMenu(QStringLiteral("CallScript \"") + QString::fromLatin1(name) + QStringLiteral("\"")));
        EXPECT_TRUE(messages().filter(QStringLiteral("Script Message")).isEmpty());
        // The failure has to leave some word in the console, whose exact text is not fixed here.
        EXPECT_FALSE(console().isEmpty());
    }
}

TEST_F(ScriptingTest, PreviewShowsTheTextOrSaysThereIsNone)
{
    const ScriptDataPtr empty = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    const QImage none = empty->Call_PreviewMe();
    EXPECT_EQ(none.size(), QSize(200, 50));
    // The pictures are kept for looking at; the result of saving them is not checked.
    none.save(QStringLiteral(VL_SCREENS_DIR "/script_preview_empty.png"));
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    script->setMScriptText(QStringLiteral("Dim total As Integer = RollDice(\"3d6\")\nReturnValue(total, \"hits\")"));
    const QImage shown = script->Call_PreviewMe();
    EXPECT_EQ(shown.size(), QSize(200, 200));
    shown.save(QStringLiteral(VL_SCREENS_DIR "/script_preview_text.png"));
    // Some dark text pixels near the top left, none in the lower part.
    auto darkIn = [](const QImage &image, const QRect &area) {
        // bottom() and right() of a QRect lie inside the area, hence <=. For QRect(5, 5, 150, 30)
        // the rows run from 5 to 34.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(shown, QRect(5, 5, 150, 30)));
    // Covers rows 120 to 189 of the 200. The script's two lines end above them, so a dark pixel
    // here would mean text in the wrong place.
    EXPECT_FALSE(darkIn(shown, QRect(5, 120, 190, 70)));
    EXPECT_TRUE(darkIn(none, QRect(20, 10, 160, 30)));
    EXPECT_TRUE(script->Call_PaintMe(2, 50, 15).isNull());
    // In a cell 50 wide a click at x = 45 is taken and one at 30 is not, so only a part at the
    // right end responds.
    EXPECT_TRUE(script->Call_MouseActionXY(45, 5, 50, 15));
    EXPECT_FALSE(script->Call_MouseActionXY(30, 5, 50, 15));
}

TEST_F(ScriptingTest, EditedCopyComesBackIntoTheScript)
{
    const ScriptDataPtr script = addSetScript(defaultSet(), QStringLiteral("Edit"), QStringLiteral("' old"));
    ScriptDataPtr opened;
    ScriptsModule::ShellHooks shell;
    // Stands in for the editor: it keeps the copy it is given and returns null, so no window
    // opens.
    shell.editInDialogWindow = [&opened](const ScriptDataPtr &copy, const DataNotifierPtr &) -> EditingDialogWindow * {
        opened = copy;
        return nullptr;
    };
    ScriptsModule::SetShellHooks(shell);
    auto token = std::make_shared<vl_DataNotifier>(Variant(script), Variant(), QString(), 0, 0);
    script->Call_EditObjCopy(token);
    ASSERT_TRUE(opened);
    // The editor must get an object of its own, or typing would change the script before the edit
    // is handed back.
    EXPECT_NE(opened, script);
    opened->setMScriptText(QStringLiteral("' new"));
    EXPECT_EQ(script->mScriptText(), QStringLiteral("' old"));
    // The token carried no data when editing began. The edited copy has to be put in before
    // Call_DataAvailable, which takes the new text from there and saves the set.
    token->myData = Variant(opened);
    script->Call_DataAvailable(token);
    EXPECT_EQ(script->mScriptText(), QStringLiteral("' new"));
    EXPECT_TRUE(diceSetFile(DiceSetNames::kDefaultSet).contains("' new"));
}

TEST_F(ScriptingTest, OutputTextShowsTheTextAsTypedWithoutSending)
{
    // Collects text whether it arrives styled or plain, so the test does not depend on which of
    // the two calls is used.
    struct Recorder : DICE::RollTarget {
        QStringList texts;
        Kind TargetKind() const override { return EditField; }
        void PutStyledText(const StyledText &text, bool) override { texts.append(text.Text()); }
        void SetText(const QString &text) override { texts.append(text); }
        void ScrollToBottom() override {}
    };
    auto field = std::make_shared<Recorder>();
    ScriptsModule::RollerHooks roller;
    roller.isDiceRollerOpen = [] { return true; };
    // The lambda shares ownership of the field, so what the script writes can be read through the
    // test's own pointer afterwards.
    roller.diceTargetFields = [field] { return QList<DICE::RollTargetPtr>{field}; };
    ScriptsModule::SetRollerHooks(roller);
    // Texts and sounds go into the same list, so the final comparison checks their order too.
    QStringList sent;
    ScriptsModule::ShellHooks shell;
    shell.sendText = [&sent](const QString &text, const QStringList &to) { sent.append(text + QLatin1Char('>') + to.join(QLatin1Char(','))); };
    shell.playSound = [&sent](const QString &name) { sent.append(QStringLiteral("sound:") + name); };
    ScriptsModule::SetShellHooks(shell);
    // The doubled quotes reach the field as single ones and [now] stays as typed. The text of
    // blanks for everyone sends nothing.
    EXPECT_TRUE(runMenu(QStringLiteral("OutputText \"He said \"\"run\"\" [now]\"\nOutputText \"\"\n"
                                       "SendText_ToAll \"   \"\nSendText_ToSpecific \"hi\", \"Ann, Bob\"\n"
                                       "PlaySoundFile \"../../etc/Roar.wav\"")));
    ASSERT_FALSE(field->texts.isEmpty());
    EXPECT_TRUE(field->texts.first().contains(QStringLiteral("He said \"run\" [now]"))) << field->texts.first().toStdString();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("OutputText : The text to output was blank.  No text was outputted.")});
    // Only the file name of the sound is passed on, without its folders. The recipients are joined
    // with a bare comma, so the blank after it comes from the script's own text.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("hi>Ann, Bob"), QStringLiteral("sound:Roar.wav")}));
}
