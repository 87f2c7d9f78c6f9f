#include "ui/shell/sharedshortcuts.h"

#include <QKeySequence>
#include <vector>

SharedShortcuts::SharedShortcuts(const QList<QAction *> &items)
{
    for (QAction *item : items)
        if (!item->shortcut().isEmpty())
            mStartedEnabled.insert(item, item->isEnabled());
}

void SharedShortcuts::Settle(const QList<QAction *> &items) const
{
    // The enabled items of each key, in the bar's order. An item shown in two
    // menus (File > New Note Item, again in the Notes menu) is listed twice
    // and is one item.
    QHash<QKeySequence, std::size_t> groupOf;
    std::vector<QList<QAction *>> groups;
    for (QAction *item : items) {
        const QKeySequence key = item->shortcut();
        if (key.isEmpty() || !item->isEnabled())
            continue;
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, groups.size());
            groups.emplace_back();
        }
        if (!groups[*found].contains(item))
            groups[*found].append(item);
    }
    for (const QList<QAction *> &group : groups) {
        if (group.size() < 2)
            continue;
        QAction *keeper = group.first();
        for (QAction *item : group) {
            if (!mStartedEnabled.value(item, true)) {
                keeper = item; // a handler enabled it
                break;
            }
        }
        for (QAction *item : group)
            if (item != keeper)
                item->setEnabled(false);
    }
}
