/*
 * Keeps the open windows in front-to-back order as weak references. Registering and activating
 * both move a window to the front, and the reading methods first prune what has expired.
 */
#include "storage/openwindows.h"

// The window holds the only lasting strong reference, so the registry's weak ones expire when it
// is destroyed.
OpenWindow::OpenWindow() : mSelf(std::make_shared<OpenWindow *>(this)) {}

OpenWindow::~OpenWindow() = default;

OpenWindows &OpenWindows::instance()
{
    static OpenWindows windows;
    return windows;
}

void OpenWindows::prune() const
{
    mWindows.removeIf([](const WindowRef &w) { return w.expired(); });
}

void OpenWindows::unregisterWindow(OpenWindow &window)
{
    mWindows.removeIf([&window](const WindowRef &w) {
        const auto self = w.lock();
        return !self || *self == &window;
    });
}

void OpenWindows::registerWindow(OpenWindow &window)
{
    // Removing the window first keeps it in the list once, however often it is activated.
    unregisterWindow(window);
    mWindows.prepend(window.mSelf);
}

void OpenWindows::activated(OpenWindow &window)
{
    registerWindow(window);
}

QList<OpenWindow *> OpenWindows::frontToBack() const
{
    prune();
    QList<OpenWindow *> windows;
    windows.reserve(mWindows.size());
    for (const auto &w : mWindows) {
        if (const auto self = w.lock())
            windows.append(*self);
    }
    return windows;
}

QList<OpenWindows::WindowRef> OpenWindows::references() const
{
    prune();
    return mWindows;
}

OpenWindow *OpenWindows::live(const WindowRef &ref)
{
    const auto self = ref.lock();
    // The result is a plain pointer that does not keep the window alive, so use it at once.
    return self ? *self : nullptr;
}
