#pragma once
// Qt gives a key that two enabled actions of one window share to neither of
// them. After a menu enabling, of the enabled items that share a key, the one
// a handler enabled keeps the key (one that started the enabling disabled),
// else the first; the others end disabled. Settling never enables an item:
// a handler's disable stands.
#include <QAction>
#include <QHash>
#include <QList>

class SharedShortcuts
{
public:
    // Notes, before the handlers run, which items their auto-enable left on.
    explicit SharedShortcuts(const QList<QAction *> &items);

    // After the handlers: at most one enabled item per key among items (the
    // bar's items now, which may differ from those before the handlers).
    void Settle(const QList<QAction *> &items) const;

private:
    QHash<const QAction *, bool> mStartedEnabled;
};
