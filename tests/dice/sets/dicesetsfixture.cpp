/*
 * Builds and dismantles the surroundings of a dice-set test: a temporary data folder, a prompt
 * back end, emptied caches and either the fake or the real roll engine. Caches, hooks and console
 * are reached through static calls and outlive a single test, so set-up clears them before use and
 * tear-down clears them again. The real-engine variant runs the plain set-up first and then swaps
 * the engine. Path helpers resolve through the one data folder, while fixture inputs come from the
 * test data directory.
 */
#include "dicesetsfixture.h"

#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetsetup.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/terms/termsetup.h"
#include "fakerolls.h"
#include "support/testconsole.h"
#include "tables/tablesclasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DiceSetsTest::SetUp()
{
    // The desktop trash of deleted sets stays inside the test's folder.
    ASSERT_NO_FATAL_FAILURE(SetUpDataFolder(true));
    Prompts::setBackend(std::make_shared<NoUserPromptBackend>());
    Prompts::setBeepHook([] {});
    clearConsole();

    Cache_DiceSets::Forget();
    Cache_Directives::Forget();
    Cache_TempVariables::Clear();
    Tables::RegisterClasses();
    DiceSetSetup::Install();
    FakeRolls::Install();
    // These lambdas capture this and append to rollerCalls, so TearDown has to replace them before
    // the fixture object is gone.
    DiceSetHooks::RollerHooks roller;
    roller.isDiceRollerOpen = [this] { return rollerOpen; };
    roller.updateButtonCaptions = [this] { rollerCalls.append(QStringLiteral("captions")); };
    roller.buttonsEventsClose = [this] {
        rollerCalls.append(QStringLiteral("close:") + Cache_DiceSets::DiceSets_CurDiceSetString());
    };
    roller.buttonsEventsOpen = [this] {
        rollerCalls.append(QStringLiteral("open:") + Cache_DiceSets::DiceSets_CurDiceSetString());
    };
    DiceSetHooks::SetRollerHooks(std::move(roller));
    DiceSetHooks::SetMessageRedelivery({});
}

void DiceSetsTest::TearDown()
{
    DiceSetHooks::SetRollerHooks({});
    DiceSetHooks::SetMessageRedelivery({});
    FakeRolls::Uninstall();
    Cache_DiceSets::Forget();
    Cache_Directives::Forget();
    Cache_TempVariables::Clear();
    clearConsole();
    Prompts::setBeepHook({});
    Prompts::setBackend(nullptr);
    TearDownDataFolder();
}

QString DiceSetsTest::diceSetsPath(const QString &relative) const
{
    return tableDataPath(QStringLiteral("DiceSets/") + relative);
}

QString DiceSetsTest::tableDataPath(const QString &relative) const
{
    return dataPath(QStringLiteral("User_Data/TableData/") + relative);
}

FolderItemPtr DiceSetsTest::diceSetFile(const QString &relative) const
{
    return FolderItem::fromPath(diceSetsPath(relative));
}

bool DiceSetsTest::exists(const QString &path) { return QFileInfo::exists(path); }

QStringList DiceSetsTest::diceSetFiles() const
{
    QStringList names = QDir(diceSetsPath()).entryList(QDir::Files | QDir::Hidden);
    // QDir orders names without regard to case by default; this sort makes the order
    // case-sensitive, which lists of expected names must follow.
    names.sort();
    return names;
}

QByteArray DiceSetsTest::fixture(const QString &name)
{
    // The environment variable wins; the directory compiled in is used only when the variable is
    // unset.
    const QString data = qEnvironmentVariable("VL_TEST_DATA", QStringLiteral(VL_TEST_DATA_DIR));
    return readFile(QDir(data).filePath(QStringLiteral("dicesets/") + name));
}

QStringList DiceSetsTest::console() { return TestConsole::All(); }

QStringList DiceSetsTest::errors() { return TestConsole::Errors(); }

void DiceSetsTest::clearConsole() { TestConsole::Clear(); }

void DiceSetsRealEngineTest::SetUp()
{
    DiceSetsTest::SetUp();
    // The base set-up has just installed the fake engine, so it is taken out before the real one
    // is initialized. The sets are loaded last, and the final clear drops anything printed on the
    // way.
    FakeRolls::Uninstall();
    DICE::Init_Dice(); // installs the term nodes
    DICE::GetRandomizer().ClearFedDraws();
    Cache_DiceSets::Initialize();
    clearConsole();
}

void DiceSetsRealEngineTest::TearDown()
{
    // Draws still queued here would otherwise decide the rolls of a later test.
    DICE::GetRandomizer().ClearFedDraws();
    DiceSetsTest::TearDown();
}

DiceSetPtr DiceSetsRealEngineTest::set() { return Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet); }

RollPtr DiceSetsRealEngineTest::roll(const QString &text)
{
    const RollPtr r = RollClass::New(TablePtr());
    r->Calculate(DiceSetNames::kDefaultSet, text, true);
    return r;
}
