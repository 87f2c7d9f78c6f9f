#pragma once
// The script editor under test: a private data folder holding the shipped
// syntax definition and word lists, fresh preferences, the real script
// engine, a scripted prompt back end, a beep counter, a keyboard whose
// modifiers the test sets, a menu pop-up that answers from a queue, and
// helpers that open the pane in a document window or a dialog.
#include "../../core/scriptedpromptbackend.h"
#include "core/prompts.h"
#include "platform/text.h"
#include "model/vl_datanotifier.h"
#include "dice/eval/dicemodule.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetsetup.h"
#include "editor/linehighlighter.h"
#include "editor/messagecenter.h"
#include "editor/script/scripteditor_container.h"
#include "editor/script/scripteditorinstall.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptinginstall.h"
#include "scripting/scriptrunner.h"
#include "scripting/scriptsmodule.h"
#include "storage/storagehooks.h"
#include "support/tempdatafolder.h"
#include "support/testconsole.h"
#include "tables/tablesclasses.h"
#include "ui/controls/controlhooks.h"
#include "ui/shell/modifierkeys.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/windowslayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace ScriptEditorTest {

// The menu's items as lines: "  " per depth, "-" for a separator, "[x] "
// before a checked item, "(off) " before a disabled one, " >" after a submenu.
inline QStringList menuLines(const QMenu &menu, int depth = 0)
{
    QStringList lines;
    for (QAction *item : menu.actions()) {
        const QString indent(depth * 2, u' ');
        if (item->isSeparator()) {
            lines.append(indent + u'-');
            continue;
        }
        QString text = item->text().section(u'\t', 0, 0);
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        QString line = indent + (item->isChecked() ? QStringLiteral("[x] ") : QString())
                       + (item->isEnabled() ? QString() : QStringLiteral("(off) ")) + text;
        if (item->menu()) {
            lines.append(line + QStringLiteral(" >"));
            lines += menuLines(*item->menu(), depth + 1);
        } else {
            lines.append(line);
        }
    }
    return lines;
}

// The item of that shown text at any depth, or null.
inline QAction *findItem(const QMenu &menu, const QString &text)
{
    for (QAction *item : menu.actions()) {
        QString shown = item->text().section(u'\t', 0, 0);
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (shown == text)
            return item;
        if (item->menu())
            if (QAction *inner = findItem(*item->menu(), text))
                return inner;
    }
    return nullptr;
}

class Fixture : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder(true));
        MessageCenter::resetForTests();
        FindWindow::resetShared();
        prompts = ScriptedPromptBackend::install();
        Prompts::setBeepHook([this] { ++beeps; });
        ModifierKeys::SetSource([this] { return modifiers; });
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) { return choose(menu); });
        Cache_DiceSets::Forget();
        Tables::RegisterClasses();
        Storage::installHooks();
        DiceSetSetup::Install();
        DICE::Init_Dice();
        Scripting::installHooks();
        WindowsLayer::Install();
        ScriptClass_Master::ClearCompiledPrograms();
        ScriptsModule::SetMasterScriptLibraryForTests(QString());
        copyShipped(QStringLiteral("Main_Data/MiscellaneousData/ScriptSyntax.xml"));
        copyShipped(QStringLiteral("Main_Data/TableData/ScriptsAutoCompleteList.xml"));
        TestConsole::Clear();
    }
    void TearDown() override
    {
        for (QPointer<QWidget> &window : windows)
            delete window.data();
        windows.clear();
        if (FindWindow *find = FindWindow::CurrentFindWindow())
            delete find;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ControlHooks::SetMenuPopup({});
        ModifierKeys::SetSource({});
        Prompts::setBeepHook({});
        Prompts::setBackend(nullptr);
        ScriptsModule::SetShellHooks({});
        ScriptsModule::SetMasterScriptLibraryForTests(QString());
        Cache_DiceSets::Forget();
        MessageCenter::resetForTests();
        TestConsole::Clear();
        TearDownDataFolder();
    }

    void copyShipped(const QString &relative) const
    {
        writeFileAt(dataPath(relative), readFileAt(QStringLiteral(VL_SHIPPED_DATA_DIR "/") + relative));
    }

    // A script file in Scripts (or Scripts/Libraries) of a data set.
    FolderItemPtr writeScript(const QString &name, const QString &text, const QStringList &libraries = {},
                              bool library = false, const QString &set = QStringLiteral("User_Data"))
    {
        const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
        script->setMScriptText(text);
        script->setMLibraries(libraries);
        const QString folder = set + (library ? QStringLiteral("/Scripts/Libraries/") : QStringLiteral("/Scripts/"));
        makeFolder(QStringLiteral("VellomarData/") + folder);
        const FolderItemPtr file = dataItem(folder + name + QStringLiteral(".xml"));
        EXPECT_TRUE(script->WriteToFile(file));
        return file;
    }

    // The pane in a new document window, set up from the file or the script.
    ScriptEditor_Container *openDocument(const FolderItemPtr &file, const ScriptDataPtr &script = nullptr)
    {
        auto *window = new BaseDocumentWindow;
        windows.append(window);
        auto *pane = new ScriptEditor_Container;
        window->EmbedContainer(pane);
        window->show();
        QApplication::processEvents();
        window->Setup_FromFolderItem(file, script);
        return pane;
    }
    ScriptEditor_Container *openScript(const QString &text, const QString &context = ScriptDataClass::kContextMenu)
    {
        const ScriptDataPtr script = ScriptDataClass::New(context);
        script->setMScriptText(text);
        return openDocument(nullptr, script);
    }
    static BaseDocumentWindow *documentOf(ScriptEditor_Container *pane)
    {
        return qobject_cast<BaseDocumentWindow *>(pane->window());
    }
    // Lets the idle highlighter finish and the queued messages arrive.
    static void settle(ScriptEditor_Container *pane)
    {
        if (pane->ScriptEF->hasHighlighter()) {
            const auto highlighter = pane->ScriptEF->highlighter();
            while (highlighter->isRunning())
                highlighter->runSlice();
        }
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(60);
        }
    }

    // The pop-up answers with the item of the queued text (none: dismissed),
    // keeping what each menu showed.
    QAction *choose(QMenu &menu)
    {
        shownMenus.append(menuLines(menu));
        if (menuChoices.isEmpty())
            return nullptr;
        return findItem(menu, menuChoices.takeFirst());
    }

    std::shared_ptr<ScriptedPromptBackend> prompts;
    int beeps = 0;
    Qt::KeyboardModifiers modifiers;
    QStringList menuChoices;
    QList<QStringList> shownMenus;
    QList<QPointer<QWidget>> windows;
};

} // namespace ScriptEditorTest
