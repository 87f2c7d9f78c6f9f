// The script document: its XML form, contexts, joining with libraries and
// the paint check; dice-set files keep their scripts.
#include "scriptingfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicescripts.h"
#include "model/generalinfoclass.h"
#include "model/vl_datanotifier.h"
#include "scripting/scriptsmodule.h"
#include "tables/tableclass.h"

namespace {

// Exercises the script document apart from running it: the round trip through XML and dice-set
// files, its contexts, the joining with libraries and the check for paint scripts. lines builds
// blocks of a known length, so that the first line of each joined block can be worked out by hand.
// entry reads those line numbers from mLibraryLocations, and the tests call it only after
// GetScriptWithLibraries. Library files have to be written before the join that looks for them.
QString lines(int count, const QString &word)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(word + QString::number(i));
    return out.join(QLatin1Char('\n'));
}

// Gives -99 for a key that is not there, which stays apart from the -1 that stands for a library
// that was listed but not found.
int entry(const ScriptDataPtr &script, const QString &key)
{
    return script->mLibraryLocations->hasKey(key) ? script->mLibraryLocations->value(key).toInteger() : -99;
}

} // namespace

TEST_F(ScriptingTest, DiceSetScriptsSurviveWritingAndReadingTheSetFile)
{
    const DiceSetPtr set = defaultSet();
    ASSERT_TRUE(set);
    // The text holds <, & and quotes, which XML gives a meaning of its own, so it survives only if
    // it is escaped on writing and restored on reading.
    addSetScript(set, QStringLiteral("Loot"), QStringLiteral("ReturnValue(\"a < b & \"\"c\"\"\")"));
    const TablePtr buttons = set->Table_Buttons();
    // A second script goes into a cell of the Buttons table, one level deeper than the Scripts
    // table, so the set file must carry scripts in both places.
    const ScriptDataPtr paint = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll, Variant(set));
    paint->setMScriptText(QStringLiteral("GraphicsDrawLine(0, 0, 5, 5)"));
    set->SetTableValue(QStringLiteral("Buttons"), 0, Variant(paint), QStringLiteral("Paint Event"));
    Cache_DiceSets::DiceSets_WriteSingleDiceSet(set);
    EXPECT_TRUE(diceSetFile(DiceSetNames::kDefaultSet).contains("ScriptFileClass"));

    // Without this the set could come from memory and the checks below would pass whatever the
    // file holds.
    Cache_DiceSets::Forget();
    Cache_DiceSets::Initialize();
    const DiceSetPtr read = defaultSet();
    ASSERT_TRUE(read);
    const auto loot = read->Table_Value(QStringLiteral("Scripts"), Variant(QStringLiteral("Loot"))).as<ScriptDataClass>();
    ASSERT_TRUE(loot);
    EXPECT_EQ(loot->mScriptText(), QStringLiteral("ReturnValue(\"a < b & \"\"c\"\"\")"));
    EXPECT_EQ(loot->mContextData(), QStringLiteral("DiceRoll"));
    const int paintColumn = read->Table_Buttons()->GetColumnNumber(QStringLiteral("Paint Event"));
    EXPECT_EQ(DiceScripts::ScriptText(read->Table_Buttons()->GetCellValue(0, paintColumn)),
              QStringLiteral("GraphicsDrawLine(0, 0, 5, 5)"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptingTest, EditorsReplyToAScriptReachesItAndIsSaved)
{
    // The script editor edits a copy and hands it back in the reply token,
    // whose requester is the script itself.
    const ScriptDataPtr script = addSetScript(defaultSet(), QStringLiteral("Loot"), QStringLiteral("ReturnValue(1)"));
    const auto edited = std::dynamic_pointer_cast<ScriptDataClass>(script->Duplicate());
    ASSERT_TRUE(edited);
    edited->setMScriptText(QStringLiteral("ReturnValue(2)"));
    // The second value is the edited copy, which the script receives as the new data.
    const auto token = std::make_shared<vl_DataNotifier>(Variant(script), Variant(edited), QStringLiteral("Edit"), 0, 0);
    // The test makes no write call after this: handing the copy back must both change the script
    // and save the set that holds it.
    token->Return_To_Sender(nullptr);
    EXPECT_EQ(script->mScriptText(), QStringLiteral("ReturnValue(2)"));
    // Reads the file itself, as the script in memory would hold the new text even if nothing had
    // been saved.
    EXPECT_TRUE(diceSetFile(DiceSetNames::kDefaultSet).contains("ReturnValue(2)"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptingTest, DiceRollDocumentIsWrittenWithoutContextOrHeader)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    script->setMScriptText(QStringLiteral("Print \"x\""));
    const QString xml = script->ToXMLString();
    EXPECT_FALSE(xml.contains(QStringLiteral("ContextData")));
    EXPECT_FALSE(xml.contains(QStringLiteral("GeneralInfo")));
    EXPECT_EQ(script->mGeneralInfo(), nullptr);

    // Starts out as a menu script on purpose. The XML names no context, so DiceRoll can appear
    // below only if reading takes a missing context to mean a dice roll.
    const ScriptDataPtr back = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    ASSERT_TRUE(back->FromXMLString(xml));
    EXPECT_EQ(back->mContextData(), QStringLiteral("DiceRoll"));
    EXPECT_EQ(back->mScriptText(), QStringLiteral("Print \"x\""));
}

TEST_F(ScriptingTest, MenuScriptFileGetsAHeaderWithTheRunningVersion)
{
    writeScriptFile(QStringLiteral("Hello"), QStringLiteral("Print \"hi\""));
    const QByteArray file = readFile(QStringLiteral("User_Data/Scripts/Hello.xml"));
    EXPECT_TRUE(file.contains("ScriptFile"));
    EXPECT_TRUE(file.contains("<ContextData"));
    const ScriptDataPtr read = ScriptsModule::GetScript_FromFile(QStringLiteral("Hello"), false, Variant());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mContextData(), QStringLiteral("Menu"));
    // The header must exist before its fields are read: a dice-roll script has a null pointer
    // here.
    ASSERT_TRUE(read->mGeneralInfo());
    EXPECT_EQ(read->mGeneralInfo()->FileType, QStringLiteral("ScriptFile"));
    EXPECT_EQ(read->mGeneralInfo()->WhereSaved, QStringLiteral("User_Data"));
    // The header asks for no later version than the one that wrote it, so a file just written can
    // be run without a question.
    EXPECT_TRUE(read->RequiredVersionIsMet());
}

TEST_F(ScriptingTest, ContextSettersKeepKnownContextsAndFallBackToMenu)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    // A known context is accepted in any case and kept as typed, not turned into the standard
    // spelling.
    script->setMContextData(QStringLiteral("menu"));
    EXPECT_EQ(script->mContextData(), QStringLiteral("menu"));
    script->setMContextData(QStringLiteral("Roll"));
    // "Roll" is no known context. The capital M shows that the fallback was written and that the
    // earlier "menu" did not simply stay.
    EXPECT_EQ(script->mContextData(), QStringLiteral("Menu"));

    // Set to something other than Menu first, so the last check can tell that a fallback of the
    // run context leaves this one alone.
    script->setMContextData(QStringLiteral("DiceRoll"));
    script->setMContextRun(QStringLiteral("Roll"));
    EXPECT_EQ(script->mContextRun(), QStringLiteral("Menu"));
    EXPECT_EQ(script->mContextData(), QStringLiteral("DiceRoll"));
}

TEST_F(ScriptingTest, JoiningMapsEachBlockToItsFirstLine)
{
    ScriptsModule::SetMasterScriptLibraryForTests(lines(4, QStringLiteral("'m")));
    writeScriptFile(QStringLiteral("A"), lines(10, QStringLiteral("'a")), {}, true);
    writeScriptFile(QStringLiteral("B"), lines(3, QStringLiteral("'b")), {}, true);
    // C asks for B itself, so joining C alone already brings in B, ahead of C.
    writeScriptFile(QStringLiteral("C"), lines(2, QStringLiteral("'c")), {QStringLiteral("B")}, true);

    struct Case {
        const char *name;
        QStringList libraries;
        QList<std::pair<QString, int>> expected;
    };
    // Lines count from 1. With A then B, A fills 1 to 10, B 11 to 13, and the script's own text
    // starts at 14. With C and then "b", B fills 1 to 3, C 4 and 5, and the repeated B, found
    // despite its lower case, adds nothing, so the own text starts at 6. A missing library gets -1
    // and takes up no line.
    const QList<Case> cases = {
        {"no libraries", {}, {{QStringLiteral("ThisScript"), 1}}},
        {"A then master", {QStringLiteral("A"), ScriptDataClass::kMasterLibraryName},
         {{QStringLiteral("A"), 1}, {ScriptDataClass::kMasterLibraryName, 12}, {QStringLiteral("ThisScript"), 15}}},
        {"A then B", {QStringLiteral("A"), QStringLiteral("B")},
         {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 11}, {QStringLiteral("ThisScript"), 14}}},
        {"C holds B, B again", {QStringLiteral("C"), QStringLiteral("b")},
         {{QStringLiteral("B"), 1}, {QStringLiteral("C"), 4}, {QStringLiteral("ThisScript"), 6}}},
        {"missing library", {QStringLiteral("Nope"), QStringLiteral("B")},
         {{QStringLiteral("Nope"), -1}, {QStringLiteral("B"), 1}, {QStringLiteral("ThisScript"), 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so no entry of the case before can be left in the map.
        const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
        script->setMScriptText(QStringLiteral("'own"));
        script->setMLibraries(c.libraries);
        const QString joined = script->GetScriptWithLibraries();
        for (const auto &[key, line] : c.expected)
            EXPECT_EQ(entry(script, key), line) << key.toStdString();
        const int own = entry(script, QStringLiteral("ThisScript"));
        // Ties the map to the joined text. The list counts from 0 and the map from 1, hence the
        // minus one. An entry out of range yields an empty string and so fails the comparison
        // instead of reading past the end.
        EXPECT_EQ(joined.split(QLatin1Char('\n')).value(own - 1), QStringLiteral("'own"));
    }
}

TEST_F(ScriptingTest, LibraryCycleJoinsEveryDocumentOnce)
{
    writeScriptFile(QStringLiteral("A"), QStringLiteral("'a"), {QStringLiteral("B")}, true);
    writeScriptFile(QStringLiteral("B"), QStringLiteral("'b"), {QStringLiteral("A"), QStringLiteral("Main")}, true);
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    // B lists Main, so with this name the cycle leads back to the very document being joined as
    // well.
    script->mName = QStringLiteral("Main");
    script->setMScriptText(QStringLiteral("'own"));
    script->setMLibraries({QStringLiteral("A")});
    // A library stands before the one that asks for it: A needs B, and B's own wish for A is not
    // followed again, which gives B, A and then the script.
    EXPECT_EQ(script->GetScriptWithLibraries(), QStringLiteral("'b\n'a\n'own"));
}

TEST_F(ScriptingTest, PaintCheckFindsButtonRoutinesAnywhereInTheText)
{
    struct Case {
        const char *text;
        bool allowed;
        const char *reported;
    };
    // The check looks at plain text, not at calls. A name inside a comment and in lower case is
    // refused too, and the report uses the standard spelling. SetButtonName_DiceSet is caught
    // through the shorter name it begins with.
    const Case cases[] = {
        {"GraphicsDrawLine(0, 0, 1, 1)", true, ""},
        {"// setbuttoncolor later", false, "SetButtonColor"},
        {"SetButtonName_DiceSet(1, \"x\", \"\")", false, "SetButtonName"},
        {"RefreshButton", false, "RefreshButton"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each refusal adds an error, and the comparison below expects exactly one.
        clearConsole();
        const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
        script->setMScriptText(QString::fromLatin1(c.text));
        EXPECT_EQ(script->Verify(QStringLiteral("Paint"), true), c.allowed);
        if (!c.allowed)
            EXPECT_EQ(errors(), QStringList{QStringLiteral("Paint Event Script has an unallowed method : ")
                                            + QString::fromLatin1(c.reported)
                                            + QStringLiteral(". Remove this method from the paint event.")});
    }
}

TEST_F(ScriptingTest, LibrariesFoundNowhereAddNothingAndSayNothing)
{
    // User_Data has a Scripts folder without Libraries, Main_Data none at
    // all, and one more data set holds the only library there is.
    writeScriptFile(QStringLiteral("Plain"), QStringLiteral("'plain"));
    writeScriptFile(QStringLiteral("Real"), QStringLiteral("'real"), {}, true, QStringLiteral("Campaign"));
    ASSERT_FALSE(exists(QStringLiteral("Main_Data/Scripts")));
    QStringList libraries;
    for (int i = 0; i < 1001; ++i)
        libraries.append(QStringLiteral("Missing%1").arg(i));
    // The one real library sits among the missing ones, 500 before it and 501 after, so the search
    // must neither stop at a miss nor lose what it found.
    libraries.insert(500, QStringLiteral("Real"));
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(QStringLiteral("'own"));
    script->setMLibraries(libraries);
    clearConsole();
    EXPECT_EQ(script->GetScriptWithLibraries(), QStringLiteral("'real\n'own"));
    EXPECT_EQ(console(), QStringList());
    // Looking for a library must not create the folders it looks in.
    EXPECT_FALSE(exists(QStringLiteral("User_Data/Scripts/Libraries")));
    EXPECT_FALSE(exists(QStringLiteral("Main_Data/Scripts")));
}
