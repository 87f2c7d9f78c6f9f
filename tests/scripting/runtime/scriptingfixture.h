#pragma once
// A private application folder per test with empty Main_Data and User_Data,
// fresh preferences, caches and scripting state, the real dice engine with a
// seeded random source, a prompt back end that answers from a queue, and
// recording stand-ins for the dice roller window's hooks.
#include "core/promptbackend.h"
#include "dice/sets/dicesetclass.h"
#include "platform/folderitem.h"
#include "scripting/scriptdataclass.h"
#include "support/qtprinters.h"
#include "support/tempdatafolder.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include <gtest/gtest.h>

// Answers alerts from a queue (Dismissed when it is empty) and records them.
class QueuedPromptBackend : public PromptBackend
{
public:
    QList<Button> answers;
    QStringList asked;
    Button showAlert(const Alert &alert) override
    {
        asked.append(alert.message);
        return answers.isEmpty() ? Button::Dismissed : answers.takeFirst();
    }
    TextAnswer showTextPrompt(const TextPrompt &prompt) override { return {prompt.defaultText, QStringLiteral("Cancel")}; }
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &) override { return nullptr; }
};

class ScriptingTest : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override;
    void TearDown() override;

    // --- Files -------------------------------------------------------------------------
    // Paths relative to the data folder, VellomarData (dataPath is the same).
    void writeFile(const QString &relative, const QByteArray &contents) const;
    QByteArray readFile(const QString &relative) const;
    bool exists(const QString &relative) const;
    // A script file (name + ".xml") in Scripts, or Scripts/Libraries, of a data set.
    void writeScriptFile(const QString &name, const QString &text, const QStringList &libraries = {},
                         bool library = false, const QString &dataSet = QStringLiteral("User_Data"));
    // A dice-set file's text.
    QByteArray diceSetFile(const QString &set) const;

    // --- Dice sets -------------------------------------------------------------------------
    static DiceSetPtr defaultSet();
    // A script object of context "DiceRoll" in the set's Scripts table.
    static ScriptDataPtr addSetScript(const DiceSetPtr &set, const QString &name, const QString &text);

    // --- Running ----------------------------------------------------------------------------------
    // Runs text as a menu script (a fresh document), True when it compiled.
    static bool runMenu(const QString &text);
    // Runs text as a menu script while a white face of that size is lent as
    // the button being painted, its size in the globals the paint handler
    // sets when asked; the face as the script left it. Failures are the
    // caller's: a script that does not compile fails the test.
    static QImage paintFace(int width, int height, const QString &text, bool buttonSizeSet = true);
    // Prompt hooks that take any data object for a "PrompterClass" and call
    // shown, in place of the prompt's window, each time one is shown.
    static void installPromptHooks(const std::function<void()> &shown);
    // A top-level roll of the text in "Default Set": its plain shown text.
    static QString rollText(const QString &text);

    // --- Messages -----------------------------------------------------------------------------------
    static QStringList console();   // every queued message, oldest first
    static QStringList errors();    // the error reports among them, without heading
    static QStringList messages();  // the others
    static void clearConsole();

    // What the roller hooks were asked, in order.
    QStringList rollerCalls;
    bool rollerOpen = true;
    std::shared_ptr<QueuedPromptBackend> prompts;
};
