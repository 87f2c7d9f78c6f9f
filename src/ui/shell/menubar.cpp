/*
 * Builds the application's menus as QMenu and QAction objects, finds items in them by name and
 * puts the same menus into the windows' bars. The constructor runs the ten builders, which create
 * a menu with addMenu and fill it from a table of rows with addRows. What Qt has no field for
 * (automatic enabling, the shortcut text, the item kind) travels on the action as dynamic
 * properties, read back by the static functions. Choosing an item passes its name to
 * MenuDispatch::Run, and showing a top menu calls MenuDispatch::Refresh.
 */
#include "ui/shell/menubar.h"

#include "platform/text.h"
#include "ui/shell/menubardispatch.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace {

const char *const kAutoEnable = "vl_autoEnable";
const char *const kShortcut = "vl_shortcut";
const char *const kKind = "vl_kind";

// "Cmd+Shift+S" -> Ctrl+Shift+S: the Command key is Control here and the
// Option key is Alt.
QKeySequence keySequence(const QString &shortcut)
{
    // "Cmd+Option+P" becomes "Ctrl+Alt+P"; Shift and the key itself pass through unchanged.
    QStringList parts = shortcut.split(QLatin1Char('+'));
    // "Cmd+=" and "Cmd+Shift+=" keep their key; a trailing "+" key would split empty.
    for (QString &part : parts) {
        if (part == QLatin1String("Cmd"))
            part = QStringLiteral("Ctrl");
        else if (part == QLatin1String("Option"))
            part = QStringLiteral("Alt");
    }
    return QKeySequence(parts.join(QLatin1Char('+')));
}

QAction::MenuRole roleOf(const QString &kind)
{
    if (kind == QLatin1String("AppleMenuItem"))
        return QAction::ApplicationSpecificRole;
    if (kind == QLatin1String("PrefsMenuItem"))
        return QAction::PreferencesRole;
    if (kind == QLatin1String("QuitMenuItem"))
        return QAction::QuitRole;
    // Set on purpose instead of QAction's default role, under which Qt on macOS may move an item
    // to the application menu because of words in its caption.
    return QAction::NoRole;
}

void collect(const QMenu *menu, QList<QAction *> &out)
{
    for (QAction *item : menu->actions()) {
        out.append(item);
        if (item->menu())
            collect(item->menu(), out);
    }
}

// The first item named so, depth first in menu order, without gathering the
// thousands of data-file items that follow it.
QAction *findNamed(const QMenu *menu, const QString &name)
{
    // Names need not be unique: several separators are called "UntitledItem", and a search returns
    // the first. An item inside an earlier submenu comes before a later item of the outer menu.
    for (QAction *item : menu->actions()) {
        if (Text::Equals(item->objectName(), name))
            return item;
        if (item->menu()) {
            if (QAction *found = findNamed(item->menu(), name))
                return found;
        }
    }
    return nullptr;
}

} // namespace

Menu1 *Menu1::instance()
{
    // QMenu is a widget, so the first call must come after the QApplication exists. Builders must
    // not call this, directly or through MenuBarItems, since the static is still being initialised
    // while they run.
    static Menu1 *bar = new Menu1; // lives until the program ends
    return bar;
}

std::unique_ptr<Menu1> Menu1::MakeFixedBar()
{
    return std::unique_ptr<Menu1>(new Menu1);
}

Menu1::Menu1()
{
    FileMenu();
    EditMenu();
    NotesMenu();
    DiceMenu();
    CustomizeMenu();
    GenerateMenu();
    LootMenu();
    WindowMenu();
    ConnectMenu();
    HelpMenu();
}

// Defined here because the header only forward-declares QMenu, and destroying mOwned needs the
// complete type.
Menu1::~Menu1() = default;

QMenu *Menu1::addMenu(const char *name, const char *caption)
{
    auto menu = std::make_unique<QMenu>(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    QAction *title = menu->menuAction();
    title->setObjectName(QString::fromUtf8(name));
    title->setProperty(kAutoEnable, true);
    title->setProperty(kShortcut, QString());
    title->setProperty(kKind, QStringLiteral("MenuItem"));
    // Each showing of a menu is a menu enabling.
    connect(menu.get(), &QMenu::aboutToShow, this, [] { MenuDispatch::Refresh(); });
    // mMenus lists only the top menus in bar order, for searching and showing; mOwned holds the
    // submenus too and decides how long they live.
    mMenus.push_back(menu.get());
    QMenu *raw = menu.get();
    mOwned.push_back(std::move(menu));
    return raw;
}

QMenu *Menu1::addSubmenu(QMenu *parent, const Row &row)
{
    auto menu = std::make_unique<QMenu>(QString::fromUtf8(row.caption));
    menu->setObjectName(QString::fromUtf8(row.name));
    QAction *title = menu->menuAction();
    title->setObjectName(QString::fromUtf8(row.name));
    title->setProperty(kAutoEnable, row.autoEnable);
    title->setProperty(kShortcut, QString());
    title->setProperty(kKind, QStringLiteral("MenuItem"));
    parent->addAction(title);
    QMenu *raw = menu.get();
    mOwned.push_back(std::move(menu));
    return raw;
}

void Menu1::addRows(QMenu *parent, std::initializer_list<Row> rows)
{
    for (const Row &row : rows) {
        const QString kind = QString::fromUtf8(row.kind);
        // The submenu starts empty: its rows come from a later addRows call that finds it by name.
        // The row's shortcut is not used.
        if (kind == QLatin1String("submenu")) {
            addSubmenu(parent, row);
            continue;
        }
        auto *item = new QAction(parent);
        item->setObjectName(QString::fromUtf8(row.name));
        item->setProperty(kAutoEnable, row.autoEnable);
        const QString caption = QString::fromUtf8(row.caption);
        // A separator gets no text, shortcut or trigger; ShortcutText then reads a property that
        // was never set and returns an empty string.
        if (caption == QLatin1String("-")) {
            item->setSeparator(true);
        } else {
            item->setText(caption);
            const QString shortcut = QString::fromUtf8(row.shortcut);
            item->setProperty(kShortcut, shortcut);
            if (!shortcut.isEmpty())
                item->setShortcut(keySequence(shortcut));
            // The name is copied into the connection, because the handler runs long after the row
            // table is gone.
            const QString itemName = item->objectName();
            const bool quits = kind == QLatin1String("QuitMenuItem");
            connect(item, &QAction::triggered, this, [itemName, quits] {
                // Quitting needs no handler: unhandled, the application quits.
                if (!MenuDispatch::Run(itemName) && quits)
                    QCoreApplication::quit();
            });
        }
        item->setProperty(kKind, kind.isEmpty() ? QStringLiteral("MenuItem") : kind);
        item->setMenuRole(roleOf(kind));
        parent->addAction(item);
    }
}

QAction *Menu1::Item(const QString &name) const
{
    for (QMenu *menu : mMenus) {
        // findNamed looks only inside a menu, so the top menu's own title has to be compared here.
        if (Text::Equals(menu->menuAction()->objectName(), name))
            return menu->menuAction();
        if (QAction *found = findNamed(menu, name))
            return found;
    }
    return nullptr;
}

QMenu *Menu1::Menu(const QString &name) const
{
    QAction *item = Item(name);
    return item ? item->menu() : nullptr;
}

QList<QAction *> Menu1::CommandItems() const
{
    QList<QAction *> all;
    for (QMenu *menu : mMenus)
        collect(menu, all);
    QList<QAction *> commands;
    for (QAction *item : all) {
        // Submenu titles are dropped along with separators, while the items inside the submenus
        // stay.
        if (!item->isSeparator() && !item->menu())
            commands.append(item);
    }
    return commands;
}

QMenuBar *Menu1::MakeMenuBar(QWidget *window) const
{
    auto *bar = new QMenuBar(window);
    MenuDispatch::WatchMenuBarFocus();
    // QMenuBar does not take ownership of a menu added this way, so one QMenu can stand in several
    // windows' bars and outlive each of them.
    for (QMenu *menu : mMenus)
        bar->addMenu(menu);
    return bar;
}

bool Menu1::AutoEnable(const QAction *item)
{
    // An item without the property, such as one added elsewhere as a bare QAction, counts as
    // automatically enabled. With false, MenuDispatch::Refresh leaves the item off unless a
    // handler turns it on.
    const QVariant value = item->property(kAutoEnable);
    return !value.isValid() || value.toBool();
}

QString Menu1::ShortcutText(const QAction *item)
{
    return item->property(kShortcut).toString();
}

QString Menu1::ItemKind(const QAction *item)
{
    const QString kind = item->property(kKind).toString();
    return kind.isEmpty() ? QStringLiteral("MenuItem") : kind;
}

namespace MenuBarItems {
namespace {
// Searches the shared bar afresh at each call, never one from MakeFixedBar, and gives null when
// the name is not there.
QAction *item(const char *name)
{
    return Menu1::instance()->Item(QString::fromUtf8(name));
}
} // namespace

QAction *EditUndo() { return item("EditUndo"); }
QAction *EditRedo() { return item("EditRedo"); }
QAction *EditCut() { return item("EditCut"); }
QAction *EditCopy() { return item("EditCopy"); }
QAction *EditPaste() { return item("EditPaste"); }
QAction *EditClear() { return item("EditClear"); }
QAction *EditSelectAll() { return item("EditSelectAll"); }
QAction *TextBold() { return item("TextBold"); }
QAction *TextItalic() { return item("TextItalic"); }
QAction *TextUnderline() { return item("TextUnderline"); }
QAction *TextLargerText() { return item("TextLargerText"); }
QAction *TextSmallerText() { return item("TextSmallerText"); }
// A command item in spite of its name: its row is a plain one, so it has no QMenu.
QAction *TextColorMenu() { return item("TextColorMenu"); }
QAction *FileClose() { return item("FileClose"); }
QAction *WindowMinimize() { return item("WindowMinimize"); }
QMenu *WindowMenu() { return Menu1::instance()->Menu(QStringLiteral("WindowMenu")); }
} // namespace MenuBarItems
