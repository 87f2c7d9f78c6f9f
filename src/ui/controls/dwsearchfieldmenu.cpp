// The search field's pull-down menu, the starting of searches and the
// recent searches.
#include "ui/controls/dwsearchfield.h"

#include "platform/text.h"
#include "ui/controls/controlhooks.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {
// These labels also serve as commands: ParseStandardSearchMenuAction recognises a chosen row by
// its text.
const QString kNoSearches = QStringLiteral("No recent searches.");
const QString kClearSearches = QStringLiteral("Clear all searches...");
const QString kRecentSearches = QStringLiteral("Recent Searches");
constexpr int kMaxSearches = 11;
} // namespace

void DWSearchField::AddRow(const QString &text)
{
    // The two lists run in parallel, one enabled flag for each row, and must grow and be cleared
    // together.
    MenuEntries.append(text);
    MacMenuEnabled.append(true);
}

void DWSearchField::DeleteAllRows()
{
    MenuEntries.clear();
    MacMenuEnabled.clear();
}

void DWSearchField::setMenuEnabled(int index, bool enabled)
{
    // An index outside the rows is ignored, such as the -1 LastMenuIndex gives for an empty menu.
    if (index >= 0 && index < MacMenuEnabled.size())
        MacMenuEnabled[index] = enabled;
}

void DWSearchField::AddToHistory(const QString &text)
{
    if (!text.isEmpty()) {
        // A repeated search moves to the front: adding c to a, b, c gives c, a, b.
        for (int i = 0; i < Searches.size(); ++i) {
            if (Text::Equals(Searches.at(i), text)) {
                Searches.removeAt(i);
                break;
            }
        }
        Searches.prepend(text);
    }
    // Runs for empty text too, so a list the owner filled beyond the limit is cut as well.
    while (Searches.size() > kMaxSearches)
        Searches.removeLast();
}

void DWSearchField::NewSearch(const QString &text)
{
    // Tests the field's own text, not the argument.
    if (pText.trimmed().isEmpty())
        return;
    // When the owner takes over, neither the history nor the cancel button is touched.
    if (BeginSearch && BeginSearch(text))
        return;
    // A live search starts at every typed character, so "c", "ca" and "cat" would each fill a
    // place.
    if (!LiveSearch)
        AddToHistory(text);
    CancelVisible = true;
    update();
}

bool DWSearchField::IsMenuClick(int x, int y) const
{
    return HasMenu && y >= 6 && y <= 25 && x > 8 && x < pTextRect_X;
}

void DWSearchField::menuPress(int x, int y)
{
    QMenu base;
    if (vl_MakeMenu && vl_MakeMenu(base)) {
        QAction *chosen = ControlHooks::PopUp(base, QCursor::pos());
        // The choice may be null when nothing was picked. The menu is gone after this method, so a
        // slot must not keep an action it owns.
        emit vl_HandleMenu(chosen);
        update();
        return;
    }
    update();
    ShowMenu();
    emit MouseDown(x, y);
}

void DWSearchField::ShowMenu()
{
    // The owner's SearchMenuOpened starts from an empty list.
    DeleteAllRows();
    if (SearchMenuOpened && SearchMenuOpened())
        UseInternalStandardMenu = false;
    else
        CreateStandardSearchMenu();
    OpenSearchMenu();
}

void DWSearchField::CreateStandardSearchMenu()
{
    UseInternalStandardMenu = true;
    // Cleared again, since the owner may have added rows and still returned false.
    DeleteAllRows();
    if (Searches.isEmpty()) {
        AddRow(kNoSearches);
        setMenuEnabled(LastMenuIndex(), false);
        return;
    }
    AddRow(kRecentSearches);
    setMenuEnabled(LastMenuIndex(), false);
    AddSeparator();
    for (const QString &search : Searches)
        AddRow(search);
    AddSeparator();
    AddRow(kClearSearches);
}

void DWSearchField::OpenSearchMenu()
{
    QMenu root(QStringLiteral("Root"));
    // Separators stay in MenuEntries as "-" rows, so index i fits both lists.
    for (int i = 0; i < MenuEntries.size(); ++i) {
        if (MenuEntries.at(i) == QLatin1String("-")) {
            MenuModule::AddMenuSeparator(&root);
            continue;
        }
        QAction *row = root.addAction(MenuEntries.at(i));
        row->setEnabled(MacMenuEnabled.value(i, true));
    }
    if (QAction *chosen = ControlHooks::PopUp(root, QCursor::pos()))
        menuChosen(chosen->text());
}

void DWSearchField::menuChosen(const QString &text)
{
    // The flag set in ShowMenu tells whose rows these are: the field handles its standard rows
    // itself, the owner gets Action for its own.
    if (UseInternalStandardMenu)
        ParseStandardSearchMenuAction(text);
    else
        emit Action(text);
}

void DWSearchField::ParseStandardSearchMenuAction(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (Text::Equals(trimmed, kClearSearches)) {
        Searches.clear();
        return;
    }
    if (Text::Equals(trimmed, kNoSearches))
        return;
    CancelVisible = true;
    update();
    setText(text);
    // Set after setText, which keeps the old caret. The length needs no reset: with the start at
    // the end, boundedSelLen gives 0.
    pSelStart = int(pText.size());
}
