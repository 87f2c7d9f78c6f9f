#pragma once
// What every document window's menu bar must show: the application's ten
// menus, in order, as the very QMenu objects of the one shared bar, so that
// an item has one state wherever it shows.
#include "ui/shell/menubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

inline void ExpectApplicationMenus(QMenuBar *bar)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    QStringList titles;
    for (QAction *title : bar->actions())
        titles << title->text().remove(QLatin1Char('&'));
    EXPECT_EQ(titles, QStringList({"File", "Edit", "Notes", "Dice", "Customize", "Generate", "Loot", "Window",
                                   "Connect", "Help"}));
    const auto &menus = Menu1::instance()->Menus();
    ASSERT_EQ(bar->actions().size(), int(menus.size()));
    for (int i = 0; i < int(menus.size()); ++i)
        EXPECT_EQ(bar->actions()[i]->menu(), menus[size_t(i)]) << i;
}
