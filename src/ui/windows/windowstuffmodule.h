#pragma once
// Functions over the open windows: centring, whether a dice roller is open,
// the window that holds a control (climbing through embedded panes), and the
// window that already edits a data object.
#include "platform/variant.h"

#include <QList>
#include <QString>

class QObject;
class QWidget;
class UndoWindowClass;
class ModifiedDotWindowClass;

namespace WindowStuffModule {

// Places w on the main screen, a little above the middle.
void CenterWindow(QWidget *w);
// Whether an open window is of the named type; only "DiceRoller" (letter
// case ignored) names one, the dice roller window.
bool IsWindowTypeOpen(const QString &typeName);
bool IsDiceRollerOpen();
// The top-level window that holds the control; null for a window itself,
// anything that is no widget, or a widget not placed in a window.
QWidget *GetParentWindow(QObject *obj);
QWidget *GetParentWindow(const Variant &obj);
// The same as the window classes the controls talk to (null for others).
UndoWindowClass *GetParentUndoWindow(QObject *obj);
ModifiedDotWindowClass *GetParentModifiedDotWindow(QObject *obj);
// The first open window, front to back, that edits data; null for none.
ModifiedDotWindowClass *IsEditingData(const Variant &data);

// The open windows, front window first.
QList<QWidget *> OpenWindows();

} // namespace WindowStuffModule

// Two tests of a window's style used when bounds are restored: no window of
// the program counts as resizable in that sense.
namespace WindowExtensions {
bool TestWindowStyle(const QWidget *w, int mask);
bool Resizable(const QWidget *w);
} // namespace WindowExtensions
