#pragma once
// Opens a page or a web address with the desktop's own program (a web
// browser). Where the desktop has none, or it refuses, the user is told so
// in the message console with the page's path or the address, instead of
// nothing happening.
#include <QUrl>
#include <functional>

namespace PageLauncher {

// True when the desktop took the page.
bool Open(const QUrl &url);

// The desktop call; tests stand in for a desktop without a browser. An empty
// launcher restores the desktop's own.
using Launcher = std::function<bool(const QUrl &url)>;
void SetLauncher(Launcher launcher);

} // namespace PageLauncher
