#pragma once
// Reading menus as the user sees them: each item's caption, with " (Ctrl+1)"
// for a shortcut, "[x]" for a check mark and "(off)" for a disabled item;
// a submenu's items follow indented under it.
#include "shelltestsupport.h"
#include "ui/shell/shellmenuitem.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace ShellTest {

inline QStringList menuLines(const QMenu *menu, const QString &indent = QString())
{
    QStringList lines;
    for (QAction *item : menu->actions()) {
        QString line = indent + MenuModule::CaptionOf(item);
        if (!item->shortcut().isEmpty())
            line += QStringLiteral(" (") + item->shortcut().toString() + u')';
        if (item->isCheckable() && item->isChecked())
            line += QStringLiteral(" [x]");
        if (!item->isEnabled())
            line += QStringLiteral(" (off)");
        lines.append(line);
        if (item->menu())
            lines += menuLines(item->menu(), indent + QStringLiteral("  "));
    }
    return lines;
}

inline QAction *findItem(const QMenu *menu, const QString &caption)
{
    for (QAction *item : menu->actions()) {
        if (MenuModule::CaptionOf(item) == caption)
            return item;
        if (item->menu())
            if (QAction *inner = findItem(item->menu(), caption))
                return inner;
    }
    return nullptr;
}

} // namespace ShellTest
