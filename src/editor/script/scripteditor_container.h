#pragma once
// The script editor pane: one user script edited in a code editor with its
// symbol strip, checked and run through its own runner, its compile errors
// listed and mapped back into the script or one of its libraries, a toolbar
// of run, check, library, search, option and help commands, and the
// document side a host window asks of it (set-up, title, saving, modified
// mark, Undo, Redo and the Find commands). A document window hosts it for a
// script file, a dialog window for a script handed over by a reply token.
#include "editor/highlightdefinition.h"
#include "editor/symbolsdefinition.h"
#include "platform/dictionary.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/basecontainerclass.h"

#include <QSize>
#include <memory>

class CodeEditField;
class EditFieldControls;
class PaTrie;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;
class QToolBar;
class ScriptClass_Master;
class ScriptDataClass;
class ScriptTextCopy;
class SelectAllEditField;
class SmartSplitterWidget;
class VL_ListBox;
class AutocompleteOptions;
namespace FileNames_PathsModule::FolderWalk {
struct Folder;
}

class ScriptEditor_Container : public BaseContainerClass, public MenuHandler
{
    Q_OBJECT
public:
    explicit ScriptEditor_Container(QWidget *parent = nullptr);
    ~ScriptEditor_Container() override;

    int pLastLine = 0;
    std::shared_ptr<PaTrie> pAutocomplete;
    std::shared_ptr<ScriptClass_Master> mScriptRunner;
    std::shared_ptr<ScriptDataClass> mScriptData;

    // --- Controls, in tab order --------------------------------------------------
    CodeEditField *ScriptEF = nullptr;
    QScrollBar *VertScrollBar = nullptr;
    QScrollBar *HorizScrollBar = nullptr;
    EditFieldControls *EditFieldControls1 = nullptr;
    SmartSplitterWidget *VertSplitter = nullptr;
    VL_ListBox *ErrorListLB = nullptr;
    SmartSplitterWidget *HorizSplitter = nullptr;
    SelectAllEditField *ErrorEF = nullptr;
    QLabel *MessageST = nullptr;
    QToolBar *ToolBar1 = nullptr;
    // Puts a run's or a check's result in MessageST, whole.
    void ShowResultLine(const QString &result);

    // --- Editor and strip handlers ------------------------------------------------
    void ScriptEF_Open();
    void ScriptEF_HighlightingComplete();
    bool ScriptEF_ShouldTriggerAutocomplete(const QString &key, bool optionsAvailable);
    void ScriptEF_SelChanged(int line, int column, int length);
    void ScriptEF_TextChanged();
    std::shared_ptr<AutocompleteOptions> ScriptEF_AutocompleteOptionsForPrefix(const QString &prefix);
    std::map<QString, DocumentSymbolPtr> EditFieldControls1_GetSymbols();
    void EditFieldControls1_SymbolSelected(const DocumentSymbolPtr &symbol);
    void ErrorListLB_Change();
    // The editor raises its events once per edit, and a Replace All makes
    // thousands: the handlers only note what changed. The strip follows the
    // caret once per turn of the event loop; the script takes the whole text
    // only here, which whatever reads the script (Check, Run, Save, OK, a new
    // set-up) calls first, and once typing pauses. Copying a long script at
    // every key made typing lag.
    void ApplyEditorChanges();
    // Whether typing rested and the edited text is on its way to the script,
    // a long one read a part a turn; the script keeps its text until then.
    bool TextOnItsWay() const;

    // --- Toolbar and its pop-ups -----------------------------------------------
    // A press of the toolbar item of that name.
    void ToolBar1_Action(const QString &itemName);
    std::unique_ptr<QMenu> BuildLibrariesMenu();
    std::unique_ptr<QMenu> BuildOptionsMenu();
    std::unique_ptr<QMenu> BuildSearchMenu();
    std::unique_ptr<QMenu> BuildHelpMenu();
    // Acts on a chosen item of the pop-up of the toolbar item.
    void HandleToolBarMenuAction(const QString &toolbarItem, const QAction *chosen);

    // --- Commands --------------------------------------------------------------
    bool Modified();
    void setModified(bool modified);
    void Find();
    void FindNext();
    void Find_Replace();
    void Find_ReplaceAndFindNext();
    void Find_UseSelectionForFind();
    void RunScript();
    void CheckForErrors();
    void ShowErrorsInList(const std::shared_ptr<ScriptDataClass> &script);
    HighlightDefinitionPtr LoadSyntaxDefinition();
    void SetupAutoComplete();
    QString GetLibrariesText(const DictionaryPtr &libraryLocations);
    void FlattenScript();
    // The pane's command keys (Command held); True when the key was taken.
    bool KeyDown(const QString &key);

    // MenuHandler: the Edit menu's Undo and Redo, the Find items and the
    // texts of File > Save and Save As.
    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

    // The pictures of the error list in the editor's gutter.
    static QImage RowIcon();
    static QImage MarkerIcon();
    // One of the pane's pictures by base name ("PlayIcon"); null when none.
    static QImage Picture(const QString &baseName);

protected:
    QString GetWindowTitle() override;
    QString GetDocumentTypeName() override;
    void Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj) override;
    void Setup_FromDataNotifier(const DataNotifierPtr &token, const BaseXMLObjPtr &obj) override;
    bool FileWasRead() override { return !mFileUnread; }
    bool EnableRedo() override;
    bool EnableUndo() override;
    BaseXMLObjPtr GetBaseXMLObj() override;
    void WriteFile_POST() override;
    FolderItemPtr GetSaveFolder() override;
    void mFile_Set(const FolderItemPtr &file) override;
    FolderItemPtr mFile_Get() override;
    int GetToolbarHeight() override;

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void CreateControls();
    void ConnectControls();
    void ToolBar1_Open();
    void VertSplitter_Open();
    void HorizSplitter_Open();
    void applyWindowInfo();
    void takeText(const QString &text);
    void makeRunner(bool diceRoll);
    bool runOrCheck(const QString &mode, const QString &passed, const QString &failed, const QString &who);
    void emptyErrorList();
    static void plainSaveTexts();
    void AddAllDataSets_and_Files_toLibMenu(QMenu &menu);
    void AddAllDataFilesToMenu_Generic(QMenu &menu, const FileNames_PathsModule::FolderWalk::Folder &folder);
    void toggleLibrary(const QString &name, bool checked);
    void openHelpPage(const QString &fileName);

    void showSelection(int line, int column, int length);
    // The turn of the event loop after an edit: the strip shows the caret.
    void showSelectionChange();

    // Typing rested: the script takes the text, a long one read a part a turn.
    void takeTextAtRest();

    QTimer *mEditorChangesTimer = nullptr;
    QTimer *mTypingPauseTimer = nullptr;
    ScriptTextCopy *mRestCopy = nullptr;
    bool mTextChanged = false;
    bool mSelectionChanged = false;
    int mSelLine = 0;
    int mSelColumn = 0;
    int mSelLength = 0;
    QSize mLaidOutSize;
    // A file set-up whose file could not be read: the host must not take it.
    bool mFileUnread = false;
};
