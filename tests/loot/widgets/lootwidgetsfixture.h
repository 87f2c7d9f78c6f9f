/*
 * Gives loot widget tests their start state, sample loots and the means to drive and look at the
 * windows. SetUp installs the routes and hooks before a test opens any window, and TearDown takes
 * the test's own hooks away, then deletes the windows, then the data folder. In between, a test
 * builds a loot with addItem and addMember or takes hoard, shows it with open, works it with press
 * and typeInto, and reads the result from a pane, from menuTexts or from the pixels of a list.
 */
#pragma once
// The loot panes in their real windows, offscreen: the loot hooks and the
// window layer's routes installed, an empty console, a fixed clock, a
// private data folder, and pop-up menus answered from the test.
#include "loot/lootclass.h"
#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/widgets/looteditor_container.h"
#include "loot/widgets/lootinstall.h"

#include "core/prompts.h"
#include "platform/clock.h"
#include "support/qtprinters.h"
#include "support/tempdatafolder.h"
#include "support/testconsole.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/windowslayer.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

class LootWidgetsFixture : public ::testing::Test, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        // A fatal failure in here returns from SetUp at once, so nothing below runs without a data
        // folder. GoogleTest then skips the test body but still calls TearDown.
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        ControlRoutes::Install();
        WindowsLayer::Install();
        Loot::installHooks();
        Prompts::setBeepHook([] {});
        TestConsole::Clear();
        // The clock stands still, so text made from the current time comes out the same in every
        // run.
        Clock::setDateTimeSource([] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); });
        // Answers at once instead of waiting for a click. The lambda keeps this, so it must be
        // taken out again before the fixture object dies; TearDown does that.
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            // Texts pile up over all menus a test opens; clear menuTexts in between to see one
            // menu alone. Separators are actions too, so they add an entry and count in
            // menuChoice.
            for (QAction *action : menu.actions())
                menuTexts.append(action->text());
            // value() gives null for an index past the end, so with three actions a menuChoice of
            // 5 acts like a dismissed menu.
            return menuChoice < 0 ? nullptr : menu.actions().value(menuChoice);
        });
    }
    void TearDown() override
    {
        ControlHooks::SetMenuPopup({});
        Clock::setDateTimeSource(nullptr);
        // The program's windows only: the menu bar's menus are top-level widgets too.
        QList<QPointer<QWidget>> windows;
        // Gather first, delete later: the raw pointers in this list could dangle once a delete
        // takes a second window with it.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<ModifiedDotWindowClass *>(window))
                windows.append(window);
        // A QPointer turns null when its widget is deleted, and deleting null does nothing, so no
        // window is deleted twice.
        for (const QPointer<QWidget> &window : windows)
            delete window.data(); // closing one may have deleted another
        // Last, so that no window is still open on a folder that is gone.
        TearDownDataFolder();
    }

    // The price is text, such as "12.50", and is parsed by the loot module's own conversion. An
    // empty taker means that nobody took the item.
    static LootItemPtr addItem(LootClass &loot, const QString &name, const QString &price, qint32 quantity = 1,
                               const QString &taker = QString(), bool fullSell = false)
    {
        auto item = LootItemClass::New();
        item->setMName(name);
        item->setMPrice(LootModule::DoubleStringToPreciseDouble(price));
        item->setMQuantity(quantity);
        item->setMTakenBy(taker);
        item->setMFullSell(fullSell);
        loot.mLootList()->Append(Variant(item));
        return item;
    }
    // The name serves twice: as the member's own name and as the key in the loot's player list.
    static LootPlayerPtr addMember(LootClass &loot, const QString &name, bool getsShare = true)
    {
        auto member = LootPlayerClass::New(name);
        member->setMGetsShare(getsShare);
        loot.mPlayerLists()->setValue(name, Variant(member));
        return member;
    }
    // A small hoard: a full-sell ruby, taken gloves, two members.
    LootPtr hoard()
    {
        auto loot = LootClass::New();
        loot->setMName(QStringLiteral("Dragon Hoard"));
        addMember(*loot, QStringLiteral("Ann"));
        addMember(*loot, QStringLiteral("Bob"), false);
        // Each item is a different case: Ruby is untaken and sold in full, Gloves are taken by
        // Ann, Arrows are untaken with a price far below one. Price times quantity gives 100, 25
        // and 1.
        addItem(*loot, QStringLiteral("Ruby"), QStringLiteral("100"), 1, QString(), true);
        addItem(*loot, QStringLiteral("Gloves"), QStringLiteral("12.50"), 2, QStringLiteral("Ann"));
        addItem(*loot, QStringLiteral("Arrows"), QStringLiteral("0.05"), 20);
        return loot;
    }
    // Opens the loot in the loot editor's document window.
    LootEditor_Container *open(const LootPtr &loot, const FolderItemPtr &file = nullptr)
    {
        // A null or a window of another class ends as null here, and open then returns null. A
        // null also comes back when the window holds some other container, though document is set
        // by then.
        auto *window = dynamic_cast<BaseDocumentWindow *>(loot->Call_EditInDocumentWindow(file));
        document = window;
        return window ? qobject_cast<LootEditor_Container *>(window->mContainer()) : nullptr;
    }
    // The newest dialog holding a pane of class T, or null.
    template<class T>
    static T *dialogPane(BaseDialogWindow **dialog = nullptr)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<BaseDialogWindow *>(window); d && d->isVisible())
                if (auto *pane = qobject_cast<T *>(d->mContainer())) {
                    // Written only when a pane is found; otherwise the caller's pointer keeps its
                    // old value.
                    if (dialog)
                        *dialog = d;
                    return pane;
                }
        return nullptr;
    }
    static void press(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        // With everything selected, the first key replaces the old text. An empty text sends no
        // key, so the old text then stays.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void saveScreen(QWidget *window, const QString &name)
    {
        // Saving a picture does not create folders, so the path is made first; mkpath also
        // succeeds when it exists. VL_SCREENS_DIR must be a string literal, since "/" is joined to
        // it by the preprocessor's neighbouring literals.
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
        window->grab().save(QStringLiteral(VL_SCREENS_DIR "/") + name);
    }

    // The item list (VL_ModelListBox) and the members' list (VL_ListBox) alike.
    template <class List> static QImage shot(List *list) { return list->viewport()->grab().toImage(); }
    // In viewport coordinates, like the picture from shot. The row gives only top and height, the
    // header gives left and width, so an indent in the first column cannot shift the result and a
    // scrolled list still fits.
    template <class List> static QRect cellRect(List *list, int row, int column)
    {
        const QRect rowRect = list->visualRect(list->model()->index(row, 0));
        return QRect(list->header()->sectionViewportPosition(column), rowRect.top(),
                     list->header()->sectionSize(column), rowRect.height());
    }
    // The orange pixels of a row's Name to Sells For cells.
    template <class List> static int orangePixels(List *list, int row)
    {
        const QImage image = shot(list);
        const QRect cells = cellRect(list, row, 1).united(cellRect(list, row, 3));
        int count = 0;
        // QRect's bottom and right are inside the rectangle, hence <=: top 20 and height 18 mean
        // rows 20 to 37.
        for (int y = cells.top(); y <= cells.bottom(); ++y)
            for (int x = cells.left(); x <= cells.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A true adds 1. Orange such as (255, 128, 0) counts; pure red fails on too little
                // green, yellow on too much, and white on green and blue.
                count += c.red() > 200 && c.green() > 80 && c.green() < 180 && c.blue() < 80;
            }
        return count;
    }

    // The window from the last call of open, or null. TearDown deletes the window, so don't keep
    // this pointer beyond the test.
    BaseDocumentWindow *document = nullptr;
    QStringList menuTexts;
    // Index of the action to choose in the next menus; below zero dismisses them.
    int menuChoice = -1;
};
