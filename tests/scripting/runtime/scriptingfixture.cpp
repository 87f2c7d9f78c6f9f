/*
 * Puts the process-wide state of dice sets, directives, temporary variables, prompts and scripting
 * back to a known start before a test, and takes the test's hooks out after it. The roller hooks
 * write into the fixture object, so a test learns what a script did from rollerCalls and from the
 * console texts. A script text runs directly through runMenu, while writeScriptFile and
 * addSetScript store one under a name instead. Console texts pile up until clearConsole, so a test
 * with several runs clears between them.
 */
#include "scriptingfixture.h"

#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetsetup.h"
#include "platform/styledtext.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptinginstall.h"
#include "scripting/scriptrunner.h"
#include "scripting/scriptsmodule.h"
#include "storage/storagehooks.h"
#include "support/testconsole.h"
#include "tables/tablesclasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

void ScriptingTest::SetUp()
{
    // A failed ASSERT inside SetUpDataFolder returns from that function alone; the wrapper ends
    // SetUp too, so nothing below runs without a data folder.
    ASSERT_NO_FATAL_FAILURE(SetUpDataFolder(true));
    prompts = std::make_shared<QueuedPromptBackend>();
    // The fixture and Prompts share one object, so a test can fill prompts->answers before a
    // script asks and read prompts->asked afterwards.
    Prompts::setBackend(prompts);
    Prompts::setBeepHook([] {});
    clearConsole();

    Cache_DiceSets::Forget();
    Cache_Directives::Forget();
    Cache_TempVariables::Clear();
    Tables::RegisterClasses();
    Storage::installHooks();
    DiceSetSetup::Install();
    DICE::Init_Dice();
    Scripting::installHooks();
    ScriptClass_Master::ClearCompiledPrograms();
    ScriptsModule::SetMasterScriptLibraryForTests(QString());
    ScriptsModule::SetRunClock({});
    // Draws that an earlier test fed are dropped and the seed is fixed, so a test's rolls do not
    // depend on what ran before it.
    DICE::GetRandomizer().ClearFedDraws();
    DICE::GetRandomizer().SetSeed(42);
    Cache_Directives::Initialize();
    Cache_DiceSets::Initialize();

    // These lambdas capture the fixture, so they must not be called once it is gone; TearDown puts
    // empty hooks in their place. Each call becomes one string: a downward push on counter 2 gives
    // "down:2:" and then the current dice set's string at that moment.
    ScriptsModule::RollerHooks roller;
    roller.isDiceRollerOpen = [this] { return rollerOpen; };
    roller.ensureOpen = [this] { rollerCalls.append(QStringLiteral("open")); };
    roller.updateButtonCaptions = [this] { rollerCalls.append(QStringLiteral("captions")); };
    roller.updateButtonCaptionSingle = [this](int i) { rollerCalls.append(QStringLiteral("caption:%1").arg(i)); };
    roller.counterPushArrow = [this](bool up, int i) {
        rollerCalls.append(QStringLiteral("%1:%2:%3").arg(up ? QStringLiteral("up") : QStringLiteral("down")).arg(i)
                               .arg(Cache_DiceSets::DiceSets_CurDiceSetString()));
    };
    roller.resetCounter = [this](int i) {
        rollerCalls.append(QStringLiteral("reset:%1:%2").arg(i).arg(Cache_DiceSets::DiceSets_CurDiceSetString()));
    };
    ScriptsModule::SetRollerHooks(std::move(roller));
    // Drops whatever the installing and loading above reported, so that a test sees its own
    // messages alone.
    clearConsole();
}

void ScriptingTest::TearDown()
{
    ScriptsModule::SetRollerHooks({});
    ScriptsModule::SetPromptHooks({});
    ScriptsModule::SetShellHooks({});
    ScriptsModule::SetRunClock({});
    ScriptsModule::SetMasterScriptLibraryForTests(QString());
    ScriptsModule::Initialize();
    Cache_DiceSets::Forget();
    Cache_Directives::Forget();
    Cache_TempVariables::Clear();
    clearConsole();
    Prompts::setBeepHook({});
    Prompts::setBackend(nullptr);
    TearDownDataFolder();
}

void ScriptingTest::writeFile(const QString &relative, const QByteArray &contents) const
{
    writeFileAt(dataPath(relative), contents);
}

QByteArray ScriptingTest::readFile(const QString &relative) const { return readFileAt(dataPath(relative)); }

bool ScriptingTest::exists(const QString &relative) const { return QFileInfo::exists(dataPath(relative)); }

void ScriptingTest::writeScriptFile(const QString &name, const QString &text, const QStringList &libraries, bool library,
                                    const QString &dataSet)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(text);
    script->setMLibraries(libraries);
    // A library named Helpers lands in User_Data/Scripts/Libraries/Helpers.xml by default, an
    // ordinary script in User_Data/Scripts.
    const QString folder = dataSet + (library ? QStringLiteral("/Scripts/Libraries/") : QStringLiteral("/Scripts/"));
    ASSERT_TRUE(QDir().mkpath(dataPath(folder)));
    ASSERT_TRUE(script->WriteToFile(FolderItem::fromPath(dataPath(folder + name + QStringLiteral(".xml")))));
}

QByteArray ScriptingTest::diceSetFile(const QString &set) const
{
    return readFile(QStringLiteral("User_Data/TableData/DiceSets/") + set + QStringLiteral(".xml"));
}

DiceSetPtr ScriptingTest::defaultSet() { return Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet); }

ScriptDataPtr ScriptingTest::addSetScript(const DiceSetPtr &set, const QString &name, const QString &text)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll, Variant(set));
    script->setMScriptText(text);
    set->Table_Value_Update(QStringLiteral("Scripts"), Variant(name), Variant(script));
    return script;
}

bool ScriptingTest::runMenu(const QString &text)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(text);
    return ScriptsModule::RunScript(script, nullptr);
}

QImage ScriptingTest::paintFace(int width, int height, const QString &text, bool buttonSizeSet)
{
    QImage face(width, height, QImage::Format_ARGB32);
    face.fill(Qt::white);
    QPainter painter(&face);
    ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), &painter);
    // Without buttonSizeSet the two globals keep whatever they held, which lets a test paint with
    // no size given for this face.
    if (buttonSizeSet) {
        ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonWidth"), QString::number(width));
        ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonHeight"), QString::number(height));
    }
    // EXPECT is needed here: ASSERT does not compile in a function that returns a value, and the
    // painter has to be taken back after a failure too.
    EXPECT_TRUE(runMenu(text)) << text.toStdString();
    // The pointer lent above is to a local, so it is withdrawn before the painter ends and goes
    // out of scope. The painter in turn ends before the image it draws on is returned.
    ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
    painter.end();
    return face;
}

void ScriptingTest::installPromptHooks(const std::function<void()> &shown)
{
    ScriptsModule::PromptHooks hooks;
    hooks.elementName = [](const Object &o) {
        return dynamic_cast<const BaseXMLObj *>(&o) ? QStringLiteral("PrompterClass") : QString();
    };
    hooks.make = [](const QString &, const Variant &parent) { return std::make_shared<BaseXMLObj>(parent); };
    // The callable is copied into the hook because the parameter is only a reference. Anything it
    // captured by reference must still live while scripts run.
    hooks.show = [shown](const std::shared_ptr<BaseXMLObj> &) { shown(); };
    ScriptsModule::SetPromptHooks(hooks);
}

QString ScriptingTest::rollText(const QString &text)
{
    const RollPtr roll = RollClass::New(TablePtr());
    roll->Calculate(DiceSetNames::kDefaultSet, text, true);
    StyledTextPtr shown;
    roll->Show(shown, true, false);
    // A roll that hands back no styled text gives a null string here, which compares equal to an
    // empty one.
    return shown ? shown->Text() : QString();
}

QStringList ScriptingTest::console() { return TestConsole::All(); }

QStringList ScriptingTest::errors() { return TestConsole::Errors(); }

QStringList ScriptingTest::messages() { return TestConsole::Notices(); }

void ScriptingTest::clearConsole() { TestConsole::Clear(); }
