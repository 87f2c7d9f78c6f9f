#pragma once
// The application's one menu bar. Its menus and their fixed items are built
// once; menu builders and windows add items later. Every item is a QAction
// named by its item name (objectName), through which code finds it; a menu or
// submenu is a QMenu whose menuAction() carries the menu's name. Windows show
// the same menus in their own bars (MakeMenuBar) and carry the same actions,
// so an item has one state wherever it shows.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class Menu1 : public QObject
{
    Q_OBJECT
public:
    // The one bar, made on first use.
    static Menu1 *instance();
    // A separate bar holding only the fixed menus and items, as instance()
    // starts out before builders and windows add theirs.
    static std::unique_ptr<Menu1> MakeFixedBar();

    ~Menu1() override;

    // The ten menus of the bar, in order.
    const std::vector<QMenu *> &Menus() const { return mMenus; }
    // The item of that name anywhere in the bar (letter case ignored), a
    // menu's or submenu's title item included; null when none has it.
    QAction *Item(const QString &name) const;
    // The menu or submenu of that name; null when none has it.
    QMenu *Menu(const QString &name) const;
    // Every command item of the bar (not the menus' title items).
    QList<QAction *> CommandItems() const;

    // A bar for a window that shows the application's menus.
    QMenuBar *MakeMenuBar(QWidget *window) const;

    // Item properties beyond Qt's own.
    static bool AutoEnable(const QAction *item);
    // The shortcut as the bar stores it ("Cmd+Shift+S"), empty for none.
    static QString ShortcutText(const QAction *item);
    // "MenuItem", "AppleMenuItem", "PrefsMenuItem" or "QuitMenuItem".
    static QString ItemKind(const QAction *item);

private:
    Menu1();

    // The builders, in the bar's order.
    void FileMenu();
    void EditMenu();
    void NotesMenu();
    void DiceMenu();
    void CustomizeMenu();
    void GenerateMenu();
    void LootMenu();
    void WindowMenu();
    void ConnectMenu();
    void HelpMenu();

    struct Row {
        const char *name;
        const char *caption;
        const char *shortcut;
        const char *kind; // "" for a plain item, "submenu", or a toolkit item kind
        bool autoEnable;
    };
    QMenu *addMenu(const char *name, const char *caption);
    void addRows(QMenu *parent, std::initializer_list<Row> rows);
    QMenu *addSubmenu(QMenu *parent, const Row &row);

    std::vector<QMenu *> mMenus;
    std::vector<std::unique_ptr<QMenu>> mOwned;
};

// Item look-up for the items that windows and controls use.
namespace MenuBarItems {
QAction *EditUndo();
QAction *EditRedo();
QAction *EditCut();
QAction *EditCopy();
QAction *EditPaste();
QAction *EditClear();
QAction *EditSelectAll();
QAction *TextBold();
QAction *TextItalic();
QAction *TextUnderline();
QAction *TextLargerText();
QAction *TextSmallerText();
QAction *TextColorMenu();
QAction *FileClose();
QAction *WindowMinimize();
// The Window menu itself; windows append their entries at its end.
QMenu *WindowMenu();
} // namespace MenuBarItems
