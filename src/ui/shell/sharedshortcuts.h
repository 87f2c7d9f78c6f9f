#pragma once
// Qt gives a key that two enabled actions of one window share to neither of
// them. During a menu enabling, the items of the bar that share a key start
// disabled; the one a handler enables keeps the key, else the first one its
// auto-enable allows, and every other item with that key ends disabled.
#include <QAction>
#include <QList>
#include <QPointer>
#include <vector>

class SharedShortcuts
{
public:
    // Groups the items that share a key, notes what their auto-enable gave
    // them and disables them, before the handlers run.
    explicit SharedShortcuts(const QList<QAction *> &items);

    // After the handlers: at most one enabled item per key among items (the
    // bar's items now, which may differ from those before the handlers).
    void Settle(const QList<QAction *> &items);

private:
    struct Member {
        QPointer<QAction> item;
        bool autoEnabled = false;
    };
    std::vector<std::vector<Member>> mGroups;
};
