#pragma once
// A document window that shows one local HTML file, titled with the file's
// name, and keeps its bounds between uses. Only local files are shown: links
// to other places go to the desktop's browser.
#include "platform/folderitem.h"
#include "ui/windows/modifieddotwindowclass.h"

class QTextBrowser;

class HtmlViewerW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    explicit HtmlViewerW(QWidget *parent = nullptr);

    // Shows the file; a nil or missing file is reported and changes nothing.
    void LoadPage(const FolderItemPtr &file);

    FolderItemPtr myFile;
    FolderItemPtr shownFile() const override { return myFile; }
    QTextBrowser *HTMLViewer1 = nullptr;

    // The open viewer that shows the file (same absolute path), or null.
    static HtmlViewerW *ShowingFile(const FolderItemPtr &file);
    // Brings forward the viewer that shows the file, or opens one on it; a
    // nil or missing file is reported and opens nothing.
    static void ShowPage(const FolderItemPtr &file);

    // The user sizes this window: its stored size comes back with it.
    bool placementResizable() const override { return true; }

protected:
    void Open() override;
    void Close() override;
    void resizeEvent(QResizeEvent *event) override;
};
