/*
 * Hands a URL to the replacement launcher if one is set, otherwise to the desktop, and reports a
 * refusal to the user.
 */
#include "ui/shell/pagelauncher.h"

#include "core/prompts.h"

#include <QDesktopServices>
#include <QDir>

namespace PageLauncher {

namespace {

Launcher &launcher()
{
    static Launcher l;
    return l;
}

} // namespace

bool Open(const QUrl &url)
{
    const bool opened = launcher() ? launcher()(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // A local page is named by its path in the platform's own notation, not as a URL.
        const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
        Prompts::MsgBox_vl(QStringLiteral("The page could not be opened: no web browser or other program to show it "
                                          "was found.\n\n")
                           + where);
    }
    return opened;
}

void SetLauncher(Launcher l)
{
    launcher() = std::move(l);
}

} // namespace PageLauncher
