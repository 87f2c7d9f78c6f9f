#pragma once
// What a window's controls raise while the window is taken down.
//
// A window connects its handlers to its controls with itself as the
// context, and they capture it. Qt cuts those connections only in ~QObject,
// after ~QWidget has hidden the window (the focus leaving its field as the
// activation goes elsewhere) and deleted its children (a splitter bar's end,
// a child window's destroyed): each of those would run a handler on a
// window whose own part is already gone. A window whose handlers must still
// run as it goes (a preference it saves) runs them from its own destructor;
// hooks it hands its controls as functions are no connections, and it
// empties those there too.
class QObject;

namespace WindowEnding {

// Cuts every connection from the window's descendants, and from the
// application, to the window. UndoWindowClass, the root of the program's
// windows, calls it from its destructor, before ~QWidget.
void CutHandlers(QObject &window);

} // namespace WindowEnding
