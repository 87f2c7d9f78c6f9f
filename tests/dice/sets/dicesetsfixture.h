#pragma once
// A private application folder per test with an empty data folder, an open
// preference store, an empty console, a prompt back end that dismisses every
// question, fresh caches, the fake roll engine and script class, and a
// recording stand-in for the dice roller window.
#include "core/promptbackend.h"
#include "dice/sets/dicesetclass.h"
#include "dice/eval/rollclass.h"
#include "platform/folderitem.h"
#include "support/qtprinters.h"
#include "support/tempdatafolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class DiceSetsTest : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override;
    void TearDown() override;

    // --- Files ---------------------------------------------------------------
    // Paths relative to the dice-sets folder / the User_Data TableData folder.
    QString diceSetsPath(const QString &relative = QString()) const;
    QString tableDataPath(const QString &relative = QString()) const;
    FolderItemPtr diceSetFile(const QString &relative) const;
    // Files by whole path.
    static void writeFile(const QString &path, const QByteArray &contents) { writeFileAt(path, contents); }
    static QByteArray readFile(const QString &path) { return readFileAt(path); }
    static bool exists(const QString &path);
    // The file names in the dice-sets folder, sorted.
    QStringList diceSetFiles() const;
    // A fixture file of tests/data/dicesets.
    static QByteArray fixture(const QString &name);

    // --- Messages --------------------------------------------------------------
    // Everything queued for the console, oldest first; and the internal error
    // reports among them, without their heading.
    static QStringList console();
    static QStringList errors();
    static void clearConsole();

    // --- The dice roller window ---------------------------------------------------
    // What the window hooks were asked, in order: "close:<current set>",
    // "open:<current set>", "captions".
    QStringList rollerCalls;
    bool rollerOpen = true;
};

// The same with the real dice engine and its term classes in place of the
// stand-in, and the dice sets loaded: rolls read the sets as in the program.
class DiceSetsRealEngineTest : public DiceSetsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // "Default Set", and a top-level roll of text in it.
    static DiceSetPtr set();
    static RollPtr roll(const QString &text);
};
