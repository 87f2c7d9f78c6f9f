#pragma once
// The open windows from front to back. Qt keeps no such list, so every window
// of the program registers here when it opens and reports each activation;
// the list only holds weak references, so a destroyed window drops out by
// itself. The data-file services walk it to find a window that already shows
// a file and to tell windows that a cached file changed, without knowing the
// window classes, which live in libraries built on this one.
#include "platform/folderitem.h"

#include <QList>
#include <QString>
#include <memory>

// What the registry needs of a window. A window class derives from it next to
// its widget base.
class OpenWindow
{
public:
    OpenWindow();
    virtual ~OpenWindow();
    OpenWindow(const OpenWindow &) = delete;
    OpenWindow &operator=(const OpenWindow &) = delete;

    // The window's class as the program names it ("NoteW", "TableEditorW").
    virtual QString windowClassName() const = 0;
    // The file the window shows, or nil.
    virtual FolderItemPtr shownFile() const { return nullptr; }
    // True for windows of the program's common window base, which take notice
    // of changed cache files.
    virtual bool isModifiedDotWindow() const { return false; }
    // Told that a cached file changed on disk (only for isModifiedDotWindow()).
    virtual void cacheChanged(const FolderItemPtr &file) { (void)file; }
    // Shows the window and brings it to the front.
    virtual void showInFront() = 0;

private:
    friend class OpenWindows;
    // The registry holds weak references to this; it expires with the window.
    std::shared_ptr<OpenWindow *> mSelf;
};

class OpenWindows
{
public:
    static OpenWindows &instance();

    // A window that opens goes to the front.
    void registerWindow(OpenWindow &window);
    // A window that closes without being destroyed leaves the list.
    void unregisterWindow(OpenWindow &window);
    // A window that became active goes to the front (registering it if needed).
    void activated(OpenWindow &window);

    using WindowRef = std::weak_ptr<OpenWindow *>;

    // The live windows, front-most first.
    QList<OpenWindow *> frontToBack() const;
    int count() const { return int(frontToBack().size()); }
    // The same as references: a walk that calls into windows checks each one
    // with live() right before the call, so a window destroyed meanwhile is
    // skipped.
    QList<WindowRef> references() const;
    static OpenWindow *live(const WindowRef &ref);

private:
    void prune() const;
    mutable QList<WindowRef> mWindows; // front first
};
