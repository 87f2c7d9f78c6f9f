#include "ui/shell/sharedshortcuts.h"

#include <QHash>
#include <QKeySequence>

SharedShortcuts::SharedShortcuts(const QList<QAction *> &items)
{
    QHash<QKeySequence, std::size_t> groupOf;
    for (QAction *item : items) {
        const QKeySequence key = item->shortcut();
        if (key.isEmpty())
            continue;
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, mGroups.size());
            mGroups.emplace_back();
        }
        mGroups[*found].push_back({item, item->isEnabled()});
    }
    std::erase_if(mGroups, [](const std::vector<Member> &group) { return group.size() < 2; });
    for (const std::vector<Member> &group : mGroups)
        for (const Member &member : group)
            member.item->setEnabled(false);
}

void SharedShortcuts::Settle(const QList<QAction *> &items)
{
    for (const std::vector<Member> &group : mGroups) {
        bool claimed = false;
        for (const Member &member : group)
            claimed = claimed || (member.item && member.item->isEnabled());
        if (claimed)
            continue;
        for (const Member &member : group) {
            if (member.item && member.autoEnabled) {
                member.item->setEnabled(true);
                break;
            }
        }
    }
    // Whatever the handlers enabled or added, the first enabled item of a
    // key keeps it.
    QHash<QKeySequence, QAction *> holder;
    for (QAction *item : items) {
        const QKeySequence key = item->shortcut();
        if (key.isEmpty() || !item->isEnabled())
            continue;
        // An item shown in two menus (File > New Note, again in the Notes
        // menu) is listed twice and must not take its own key from itself.
        const auto held = holder.constFind(key);
        if (held == holder.constEnd())
            holder.insert(key, item);
        else if (held.value() != item)
            item->setEnabled(false);
    }
}
