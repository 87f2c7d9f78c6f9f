// The pane's toolbar: Run and Check at once; the Libraries, Search, Options
// and Help pop-ups built afresh on every press; the one dispatcher of their
// choices; the editor options stored as preferences.
#include "editor/script/scripteditor_container.h"

#include "core/globalmodule.h"
#include "core/xmlpreferences.h"
#include "editor/widgets/codeeditfield.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "ui/controls/controlhooks.h"
#include "ui/shell/pagelauncher.h"
#include "ui/shell/shellhooks.h"

#include <QCursor>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

namespace {

// One row of the toolbar. The name is what ToolBar1_Action and HandleToolBarMenuAction compare, so
// a renamed row must be changed in both.
struct ToolItem {
    const char *name;
    const char *caption;
    const char *icon;
};
// Empty names are spacing: "|" a separator, "~" the flexible space.
const ToolItem kToolItems[] = {
    {"RunScript", "Run Script Now", "PlayIcon"},
    {"CheckScript", "Check For Errors", "CheckIcon"},
    {"|", nullptr, nullptr},
    {"ScriptLibraries", "Script Libraries", "LibrariesIcon"},
    {"|", nullptr, nullptr},
    {"SearchAndReplace", "Find && Replace", "FindIcon"},
    {"~", nullptr, nullptr},
    {"OptionsMenu", "Editor Options", "MenuIcon"},
    {"ScriptHelp", "Scripts Help", "QuestionIcon"},
};

// One row serves three places: the caption and its check mark in BuildOptionsMenu, the stored
// preference, and the call that changes the open editor. A new on/off option needs only a new row.
struct OptionItem {
    const char *caption;
    const char *key;
    // Passed along when the preference is read, as the value for a key that has not been stored.
    bool fallback;
    // A plain function pointer, so the lambdas in the table can't capture anything and must work
    // on the field they are given.
    void (*apply)(CodeEditField &field, bool on);
};
// A choice is found again by its caption, first here and then in kFontSizes, so a caption must not
// occur twice across the two tables.
const OptionItem kOptionItems[] = {
    {"Show Invisible Characters", "ScriptEditorShowInvisibleChar", false,
     [](CodeEditField &f, bool on) { f.setDisplayInvisibleCharacters(on); }},
    {"Automatically Close Brackets", "ScriptEditorAutoCloseBrackets", true,
     [](CodeEditField &f, bool on) { f.AutoCloseBrackets = on; }},
    {"Auto Indent Lines", "ScriptEditorAutoIndentLines", true,
     [](CodeEditField &f, bool on) { f.AutoIndentNewLines = on; }},
    {"Highlight Matching Brackets", "ScriptEditorHighlightMatchingBracket", true,
     [](CodeEditField &f, bool on) { f.HighlightMatchingBrackets = on; }},
    {"Show Dirty Lines", "ScriptEditorShowDirtyLines", true,
     [](CodeEditField &f, bool on) { f.setDisplayDirtyLines(on); }},
    {"Show Line Folding", "ScriptEditorShowLineFolding", true,
     [](CodeEditField &f, bool on) { f.setEnableLineFoldings(on); }},
};

// The first entry must stay the one without a number: fontSizeOf compares with it by position and
// converts the others.
const char *const kFontSizes[] = {"Default for System", "10", "12", "14", "16"};
const QString kFontSizeKey = QStringLiteral("ScriptEditorFontSize");

// "Default for System" gives 0 and "12" gives 12. A caption that is not a number would also give
// 0, and so be checked together with the default.
int fontSizeOf(const QString &caption)
{
    return Text::Equals(caption, QLatin1String(kFontSizes[0])) ? 0 : caption.toInt();
}

// A menu item that remembers its plain text and its check mark as built:
// QMenu toggles a checkable item as it is chosen.
QAction *addItem(QMenu &menu, const QString &text, bool checked = false, bool enabled = true)
{
    QString shown = text;
    shown.replace(u'&', QStringLiteral("&&"));
    QAction *item = menu.addAction(shown);
    item->setData(text);
    item->setProperty("builtChecked", checked);
    // Only a checked item is made checkable. An unchecked one stays a plain item that QMenu does
    // not toggle, so the state has to be read from builtChecked and not from the item.
    if (checked) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    item->setEnabled(enabled);
    return item;
}

// The data is preferred because the shown text can carry doubled ampersands and, in the Search
// menu, a tab and the keys. "Replace & Find Next" would not be recognised by its shown text.
QString plainText(const QAction *item)
{
    return item->data().isValid() ? item->data().toString() : item->text();
}

QIcon toolIcon(const char *baseName)
{
    return QIcon(QPixmap::fromImage(ScriptEditor_Container::Picture(QLatin1String(baseName))));
}

} // namespace

// Builds the bar from kToolItems in table order; each button reports its row's name to
// ToolBar1_Action.
void ScriptEditor_Container::ToolBar1_Open()
{
    for (const ToolItem &row : kToolItems) {
        const QString name = QLatin1String(row.name);
        if (name == QLatin1String("|")) {
            ToolBar1->addSeparator();
        } else if (name == QLatin1String("~")) {
            auto *space = new QWidget(ToolBar1);
            // The expanding width pushes the buttons after it to the far end of the bar.
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            ToolBar1->addWidget(space);
        } else {
            QAction *item = ToolBar1->addAction(toolIcon(row.icon), QString::fromLatin1(row.caption));
            item->setObjectName(name);
            // The name is captured by value, since the local ends with each turn of the loop.
            // Giving this as context drops the connection when the pane is destroyed.
            connect(item, &QAction::triggered, this, [this, name] { ToolBar1_Action(name); });
        }
    }
}

// Run and Check act and return. The other names build a menu, show it at the mouse and pass the
// choice, together with the button's name, to HandleToolBarMenuAction.
void ScriptEditor_Container::ToolBar1_Action(const QString &itemName)
{
    const auto is = [&itemName](const char *name) { return Text::Equals(itemName, QLatin1String(name)); };
    // The menu owns its actions, so it has to live until HandleToolBarMenuAction is done with the
    // chosen one.
    std::unique_ptr<QMenu> menu;
    if (is("RunScript")) {
        RunScript();
        return;
    }
    if (is("CheckScript")) {
        CheckForErrors();
        return;
    }
    if (is("ScriptLibraries"))
        menu = BuildLibrariesMenu();
    else if (is("SearchAndReplace"))
        menu = BuildSearchMenu();
    else if (is("OptionsMenu"))
        menu = BuildOptionsMenu();
    else if (is("ScriptHelp"))
        menu = BuildHelpMenu();
    // Still null here only if the name matched no menu branch, or a builder returned nothing.
    if (!menu) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditorW.ToolBar1.Action : Unkonwn item name : ") + itemName);
        return;
    }
    if (const QAction *chosen = ControlHooks::PopUp(*menu, QCursor::pos()))
        HandleToolBarMenuAction(itemName, chosen);
}

// Check marks are taken from the stored preferences, not from the editor. They agree because
// HandleToolBarMenuAction writes the preference and changes the field in the same step.
std::unique_ptr<QMenu> ScriptEditor_Container::BuildOptionsMenu()
{
    auto menu = std::make_unique<QMenu>();
    QMenu *sizes = menu->addMenu(QStringLiteral("Font Size"));
    // With nothing stored the size is 0, which checks "Default for System". A stored size outside
    // the list, such as 13, checks none.
    const int stored = XMLPreferences::GetPrefInteger(kFontSizeKey, 0);
    for (const char *caption : kFontSizes)
        addItem(*sizes, QLatin1String(caption), fontSizeOf(QLatin1String(caption)) == stored);
    for (const OptionItem &option : kOptionItems)
        addItem(*menu, QLatin1String(option.caption),
                XMLPreferences::GetPrefBoolean(QLatin1String(option.key), option.fallback));
    return menu;
}

std::unique_ptr<QMenu> ScriptEditor_Container::BuildSearchMenu()
{
    auto menu = std::make_unique<QMenu>();
    const std::pair<const char *, const char *> items[] = {
        {"Find...", "Ctrl+F"},
        {"Find Next", "Ctrl+G"},
        {"Use Selection for Find", "Ctrl+E"},
        {"Replace", "Ctrl+="},
        {"Replace & Find Next", "Ctrl+Shift+="},
    };
    for (const auto &[text, keys] : items) {
        // addItem has already put the plain text in the data, so adding the keys to the shown text
        // does not disturb the matching of the choice.
        QAction *item = addItem(*menu, QString::fromLatin1(text));
        // Shown only: the pane's key handler acts on the keys.
        item->setText(item->text() + u'\t' + QString::fromLatin1(keys));
    }
    return menu;
}

// Both captions are matched word for word in HandleToolBarMenuAction, which picks the page for
// each.
std::unique_ptr<QMenu> ScriptEditor_Container::BuildHelpMenu()
{
    auto menu = std::make_unique<QMenu>();
    addItem(*menu, QStringLiteral("ScriptsFAQ"));
    addItem(*menu, QStringLiteral("Zazizi Rudidedu"));
    return menu;
}

// The button's name selects the group and the caption selects the command within it. A caption
// that matches nothing in the options, search or help group is ignored.
void ScriptEditor_Container::HandleToolBarMenuAction(const QString &toolbarItem, const QAction *chosen)
{
    if (!chosen)
        return;
    const QString text = plainText(chosen);
    // The state as built; the new state is its opposite. Choosing "Auto Indent Lines" while
    // checked stores false and turns AutoIndentNewLines off.
    const bool wasChecked = chosen->property("builtChecked").toBool();
    const auto isText = [&text](const char *name) { return Text::Equals(text, QLatin1String(name)); };
    if (Text::Equals(toolbarItem, QLatin1String("OptionsMenu"))) {
        for (const OptionItem &option : kOptionItems) {
            if (!isText(option.caption))
                continue;
            XMLPreferences::SetPrefBoolean(QLatin1String(option.key), !wasChecked, true);
            option.apply(*ScriptEF, !wasChecked);
            return;
        }
        for (const char *caption : kFontSizes) {
            if (!isText(caption))
                continue;
            const int size = fontSizeOf(text);
            XMLPreferences::SetPrefInteger(kFontSizeKey, size, true);
            ScriptEF->setTextSize(size);
            return;
        }
    } else if (Text::Equals(toolbarItem, QLatin1String("ScriptLibraries"))) {
        // Whatever is not the flatten command is taken as a library name. toggleLibrary wants the
        // old state, so wasChecked is passed without negation.
        if (isText("Flatten Script..."))
            FlattenScript();
        else
            toggleLibrary(text, wasChecked);
    } else if (Text::Equals(toolbarItem, QLatin1String("SearchAndReplace"))) {
        if (isText("Find..."))
            Find();
        else if (isText("Find Next"))
            FindNext();
        else if (isText("Use Selection for Find"))
            Find_UseSelectionForFind();
        else if (isText("Replace"))
            Find_Replace();
        else if (isText("Replace & Find Next"))
            Find_ReplaceAndFindNext();
    } else if (Text::Equals(toolbarItem, QLatin1String("ScriptHelp"))) {
        if (isText("ScriptsFAQ"))
            openHelpPage(QStringLiteral("ScriptsFAQ.html"));
        else if (isText("Zazizi Rudidedu"))
            openHelpPage(QStringLiteral("ZaziziRudideduFAQ.html"));
    }
}

// Opens a page of the Main_Data documentation folder. A missing folder, a missing page or a
// directory of that name ends the call without a message.
void ScriptEditor_Container::openHelpPage(const QString &fileName)
{
    const FolderItemPtr folder = FileNames_PathsModule::DocumentationFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr page = folder ? folder->Child(fileName) : nullptr;
    if (!page || !page->Exists() || page->Directory())
        return;
    // The program's own page window, as the Help menu uses; the desktop only
    // where no window layer is installed.
    if (const auto &show = ShellHooks::Get().documents.ShowHtmlPage)
        show(page);
    else
        PageLauncher::Open(QUrl::fromLocalFile(page->AbsolutePath()));
}
