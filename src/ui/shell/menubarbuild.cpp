// The ten menus of the bar and their fixed items, in the bar's order.
#include "ui/shell/menubar.h"

#include <QMenu>

void Menu1::FileMenu()
{
    QMenu *menu = addMenu("FileMenu", "&File");
    // Save and Save As have automatic enabling off, so they stay grey until a handler's MenuEnable
    // turns them on. The kinds in the fourth column set the menu role, by which macOS moves About,
    // the version check, Preferences and Quit to its application menu.
    addRows(menu, {
        {"FileNewNote", "&New Note", "Cmd+N", "", true},
        {"FileNewNoteItem", "New Note Item", "Cmd+Shift+N", "", true},
        {"FileOpen", "&Open", "Cmd+O", "", true},
        {"UntitledItem", "-", "", "", true},
        {"FileClose", "&Close", "Cmd+W", "", true},
        {"UntitledItem", "-", "", "", true},
        {"FileSave", "&Save", "Cmd+S", "", false},
        {"FileSaveAs", "Save &As...", "Cmd+Shift+S", "", false},
        {"UntitledItem", "-", "", "", true},
        {"FilePageSetup", "Page &Setup...", "Cmd+Shift+P", "", true},
        {"FilePrint", "&Print Item...", "Cmd+P", "", true},
        {"FilePrintAllItems", "Print All Items...", "Cmd+Option+P", "", true},
        {"UntitledItem", "-", "", "", true},
        {"FileAboutVellomar", "A&bout Vellomar Vado...", "", "AppleMenuItem", true},
        {"FileCheckforaNewVersion", "Check for a New &Version...", "", "AppleMenuItem", true},
        {"FilePreferences", "Pre&ferences...", "Cmd+,", "PrefsMenuItem", true},
        {"UntitledItem", "-", "", "", true},
        {"FileQuit", "&Quit", "Cmd+Q", "QuitMenuItem", true},
    });
}

void Menu1::EditMenu()
{
    QMenu *menu = addMenu("EditMenu", "&Edit");
    addRows(menu, {
        {"EditUndo", "Undo", "Cmd+Z", "", true},
        {"EditRedo", "Redo", "Cmd+Shift+Z", "", true},
        {"UntitledItem01", "-", "", "", true},
        {"EditCut", "Cu&t", "Cmd+X", "", true},
        {"EditCopy", "&Copy", "Cmd+C", "", true},
        {"EditPaste", "&Paste", "Cmd+V", "", true},
        {"EditClear", "Clear", "", "", true},
        {"UntitledMenu1", "-", "", "", true},
        {"EditSelectAll", "Select &All", "Cmd+A", "", true},
        {"UntitledItem", "-", "", "", true},
        {"FindMenu", "Find", "", "submenu", true},
        {"UntitledSeparator1", "-", "", "", true},
        {"EditFont", "&Font", "", "submenu", true},
        {"EditText", "&Text", "", "submenu", true},
    });
    // Works only because the rows above have already created the submenu; the name must match its
    // row, or Menu returns null and there is no parent to add to. In a caption, "&&" shows one
    // ampersand.
    addRows(Menu(QStringLiteral("FindMenu")), {
        {"FindFind", "Find", "Cmd+F", "", true},
        {"FindFindNext", "Find Next", "Cmd+G", "", true},
        {"FindReplace", "Replace", "Cmd+=", "", true},
        {"FindReplaceFindNext", "Replace && Find Next", "Cmd+Shift+=", "", true},
    });
    // Larger Text and Find's Replace are both given Cmd+=. Qt triggers neither of two enabled
    // actions that share a key in one window, so such pairs depend on the SharedShortcuts step in
    // MenuDispatch::Refresh.
    addRows(Menu(QStringLiteral("EditText")), {
        {"TextBold", "&Bold", "Cmd+B", "", true},
        {"TextItalic", "&Italic", "Cmd+I", "", true},
        {"TextUnderline", "&Underline", "Cmd+U", "", true},
        {"TextLargerText", "&Larger Text", "Cmd+=", "", true},
        {"TextSmallerText", "&Smaller Text", "Cmd+-", "", true},
        {"TextColorMenu", "&Color...", "Cmd+Shift+C", "", true},
    });
}

void Menu1::NotesMenu()
{
    // No fixed rows, so a bar from MakeFixedBar shows this menu empty; the same goes for Customize
    // and Generate.
    addMenu("NotesMenu", "&Notes");
}

void Menu1::DiceMenu()
{
    QMenu *menu = addMenu("DiceMenu", "&Dice");
    // Both submenus start without items, so Dice Roller is the only command CommandItems finds in
    // the fixed menu.
    addRows(menu, {
        {"DiceDiceRoller", "D&ice Roller", "", "", true},
        {"DiceDiceSets", "Dice Sets", "", "submenu", true},
        {"DiceNumberofDiceRows", "Number of Dice Rows", "", "submenu", true},
    });
}

void Menu1::CustomizeMenu()
{
    addMenu("CustomizeMenu", "C&ustomize");
}

void Menu1::GenerateMenu()
{
    addMenu("GenerateMenu", "&Generate");
}

void Menu1::LootMenu()
{
    QMenu *menu = addMenu("LootMenu", "Loot");
    // The separator comes last so that items appended later stand below it, apart from Add Loot.
    addRows(menu, {
        {"LootAddLoot", "Add Loot", "", "", true},
        {"UntitledSeparator2", "-", "", "", true},
    });
}

void Menu1::WindowMenu()
{
    // MenuBarItems::WindowMenu looks this name up, so change both together.
    QMenu *menu = addMenu("WindowMenu", "&Window");
    addRows(menu, {
        {"WindowMinimize", "Minimize", "Cmd+M", "", true},
    });
}

void Menu1::ConnectMenu()
{
    QMenu *menu = addMenu("ConnectMenu", "Connect");
    // ConnectConnectMenu is a plain command, not a submenu, and is distinct from the title item
    // ConnectMenu. Connect To Cloud has automatic enabling off and needs a handler to turn it on.
    addRows(menu, {
        {"ConnectOpenVLChat", "Open VL Chat", "Cmd+Shift+K", "", true},
        {"ConnectOpenChatConsole", "Open Chat Console", "", "", true},
        {"ConnectSendFile", "Send File...", "", "", true},
        {"UntitledSeparator", "-", "", "", true},
        {"ConnectConnectMenu", "Connect...", "Cmd+K", "", true},
        {"ConnectConnectToCloud", "Connect To Cloud...", "", "", false},
        {"ConnectDisconnect", "Disconnect", "", "", true},
    });
}

void Menu1::HelpMenu()
{
    QMenu *menu = addMenu("HelpMenu", "&Help");
    // Neither website item has a shortcut, so both are reached through the menu alone.
    addRows(menu, {
        {"HelpVERozeWebsite", "VERoze Website...", "", "", true},
        {"HelpVERozeMessageboards", "VERoze Messageboards...", "", "", true},
        {"UntitledSeparator0", "-", "", "", true},
    });
}
