#include "dicesetsfixture.h"

#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/sets/dicesethooks.h"
#include "dice/sets/dicesetsetup.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/terms/termsetup.h"
#include "fakerolls.h"
#include "storage/datafolders.h"
#include "tables/tablesclasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DiceSetsTest::SetUp()
{
    ASSERT_TRUE(mAppDir.isValid() && mPrefsDir.isValid());
    mOldAppDir = qgetenv("VELLOMAR_APP_DIR");
    mOldPrefsDir = qgetenv("VELLOMAR_PREFS_DIR");
    mOldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("VELLOMAR_APP_DIR", mAppDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", mPrefsDir.path().toUtf8());
    // The desktop trash of deleted sets stays inside the test's folder.
    const QString dataHome = QDir(mAppDir.path()).filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(dataHome));
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    ASSERT_TRUE(QDir().mkpath(QDir(mAppDir.path()).filePath(QStringLiteral("VellomarData/Main_Data"))));
    ASSERT_TRUE(QDir().mkpath(QDir(mAppDir.path()).filePath(QStringLiteral("VellomarData/User_Data"))));

    XMLPreferences::Reset();
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    Prompts::setBackend(std::make_shared<NoUserPromptBackend>());
    Prompts::setBeepHook([] {});
    clearConsole();

    Cache_DiceSets::Forget();
    Cache_Directives::Forget();
    Cache_TempVariables::Clear();
    Tables::RegisterClasses();
    DiceSetSetup::Install();
    FakeRolls::Install();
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
    XMLPreferences::Reset();
    qputenv("VELLOMAR_APP_DIR", mOldAppDir);
    qputenv("VELLOMAR_PREFS_DIR", mOldPrefsDir);
    if (mOldDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", mOldDataHome);
}

QString DiceSetsTest::diceSetsPath(const QString &relative) const
{
    return tableDataPath(QStringLiteral("DiceSets/") + relative);
}

QString DiceSetsTest::tableDataPath(const QString &relative) const
{
    return QDir(mAppDir.path()).filePath(QStringLiteral("VellomarData/User_Data/TableData/") + relative);
}

FolderItemPtr DiceSetsTest::diceSetFile(const QString &relative) const
{
    return FolderItem::fromPath(diceSetsPath(relative));
}

void DiceSetsTest::writeFile(const QString &path, const QByteArray &contents) const
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray DiceSetsTest::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DiceSetsTest::exists(const QString &path) { return QFileInfo::exists(path); }

QStringList DiceSetsTest::diceSetFiles() const
{
    QStringList names = QDir(diceSetsPath()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

QByteArray DiceSetsTest::fixture(const QString &name)
{
    const QString data = qEnvironmentVariable("VL_TEST_DATA", QStringLiteral(VL_TEST_DATA_DIR));
    return readFile(QDir(data).filePath(QStringLiteral("dicesets/") + name));
}

QStringList DiceSetsTest::console()
{
    QStringList out;
    for (const QString &message : Prompts::ConsoleMessages())
        out.prepend(message);
    return out;
}

QStringList DiceSetsTest::errors()
{
    QStringList out;
    const QString heading = QStringLiteral("Error!\n\n");
    for (const QString &message : console())
        if (message.startsWith(heading))
            out.append(message.mid(heading.size()));
    return out;
}

void DiceSetsTest::clearConsole() { Prompts::ConsoleMessages().clear(); }

void DiceSetsRealEngineTest::SetUp()
{
    DiceSetsTest::SetUp();
    FakeRolls::Uninstall();
    DICE::Init_Dice(); // installs the term nodes
    DICE::GetRandomizer().ClearFedDraws();
    Cache_DiceSets::Initialize();
    clearConsole();
}

void DiceSetsRealEngineTest::TearDown()
{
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
