/*
 * ShowPage reuses an open viewer on the same path, or makes one, loads the file and brings the
 * window forward. A failed load leaves a new viewer's myFile null, which tells ShowPage to drop it
 * unshown. Bounds are read in Open and stored in Close, and both do nothing while there are no
 * preferences.
 */
#include "ui/windows/htmlviewerw.h"

#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "ui/shell/pagelauncher.h"
#include "ui/windows/windowfront.h"
#include "ui/windows/windowstuffmodule.h"

#include <QTextBrowser>
#include <QUrl>

namespace {
const QString kPrefKey = QStringLiteral("HTMLviewerWindow");
} // namespace

HtmlViewerW::HtmlViewerW(QWidget *parent)
    : ModifiedDotWindowClass(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                         | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("Info"));
    resize(486, 333);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    HTMLViewer1 = new QTextBrowser(this);
    // Links lead to local files only; nothing is fetched from the network.
    HTMLViewer1->setOpenExternalLinks(false);
    // With this off the browser follows no link itself, and the handler below decides. A relative
    // link is resolved against the page shown: "b.html" on /docs/a.html loads /docs/b.html. myFile
    // and the title stay with the file given to LoadPage.
    HTMLViewer1->setOpenLinks(false);
    connect(HTMLViewer1, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.isLocalFile() || url.isRelative())
            HTMLViewer1->setSource(HTMLViewer1->source().resolved(url));
        else
            PageLauncher::Open(url);
    });
    HTMLViewer1->setGeometry(0, 0, 486, 317);
}

void HtmlViewerW::resizeEvent(QResizeEvent *event)
{
    ModifiedDotWindowClass::resizeEvent(event);
    // Leaves a 16-pixel strip free at the bottom: a height of 333 gives the page 317.
    HTMLViewer1->setGeometry(0, 0, width(), height() - 16);
}

void HtmlViewerW::LoadPage(const FolderItemPtr &file)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return;
    }
    if (!file->Exists()) {
        Prompts::FileDoesNotExistWarning(file, QString());
        return;
    }
    myFile = file;
    SetTitle(file->Name());
    HTMLViewer1->setSource(QUrl::fromLocalFile(file->AbsolutePath()));
}

HtmlViewerW *HtmlViewerW::ShowingFile(const FolderItemPtr &file)
{
    if (!file)
        return nullptr;
    for (QWidget *w : WindowStuffModule::OpenWindows()) {
        auto *viewer = qobject_cast<HtmlViewerW *>(w);
        // A viewer with no file loaded is passed over. Paths must match exactly, so a difference
        // in case counts as another file.
        if (viewer && viewer->myFile && viewer->myFile->AbsolutePath() == file->AbsolutePath())
            return viewer;
    }
    return nullptr;
}

void HtmlViewerW::ShowPage(const FolderItemPtr &file)
{
    HtmlViewerW *viewer = ShowingFile(file);
    if (!viewer) {
        viewer = new HtmlViewerW;
        viewer->LoadPage(file);
        if (!viewer->myFile) {
            viewer->deleteLater(); // the reason is in the console
            return;
        }
    }
    WindowFront::Show(viewer);
}

void HtmlViewerW::Open()
{
    if (XMLPreferences::prefs())
        XMLPreferences::GetPrefWindow(kPrefKey, *this);
}

void HtmlViewerW::Close()
{
    if (XMLPreferences::prefs())
        XMLPreferences::SetPrefWindow(kPrefKey, this, true);
}
