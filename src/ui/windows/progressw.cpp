/*
 * Counts the folder's visible files once, while the window is built, and makes that count the
 * bar's maximum. The owner's IncFile calls then raise FileCount, and RefreshNow derives the label
 * and the bar from these two numbers and paints them.
 */
#include "ui/windows/progressw.h"

#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "ui/shell/menubardispatch.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {
namespace FolderWalk = FileNames_PathsModule::FolderWalk;

// walk refuses links back into folders already counted and stops at a depth
// no data folder reaches.
void countInto(const FolderItemPtr &folder, int &count, const FolderWalk::Folder &walk)
{
    const int items = folder->Count();
    // Items are numbered from 1 up to and including Count().
    for (int i = 1; i <= items; ++i) {
        const FolderItemPtr item = folder->Item(i);
        if (!item || FileNames_PathsModule::InvisibleFile(item))
            continue;
        // A folder itself is not counted, and one that walk refuses adds nothing.
        if (!item->Directory())
            ++count;
        else if (const auto below = FolderWalk::enter(walk, QFileInfo(item->AbsolutePath())))
            countInto(item, count, *below);
    }
}
} // namespace

ProgressW::ProgressW(const FolderItemPtr &folder)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("Progress"));
    MenuDispatch::KeysForWindowBehind(this);
    setFixedSize(470, 97);
    FilesRemST = new QLabel(QStringLiteral("Files Remaining:"), this);
    FilesRemST->setGeometry(135, 14, 200, 20);
    FilesRemST->setAlignment(Qt::AlignCenter);
    QFont small = FilesRemST->font();
    small.setPointSize(10);
    FilesRemST->setFont(small);
    FilesPGB = new QProgressBar(this);
    FilesPGB->setGeometry(20, 38, 430, 20);
    FilesPGB->setTextVisible(false);
    show();

    int count = 0;
    CountFiles_Folders(folder, count);
    // A null folder or one without visible files gives a maximum of 0, which Qt shows as a busy
    // bar, not an empty one.
    FilesPGB->setMaximum(count);
    FilesPGB->setValue(0);
    if (const QScreen *main = QGuiApplication::primaryScreen()) {
        QRect bounds = geometry();
        // Only the top edge moves, to a quarter of the screen's height: 270 on a screen 1080 high.
        bounds.moveTop(main->geometry().height() / 4);
        setGeometry(bounds);
    }
    RefreshNow();
}

// Adds to count without resetting it, so the caller sets the starting value; a null folder leaves
// it unchanged.
void ProgressW::CountFiles_Folders(const FolderItemPtr &folder, int &count)
{
    if (folder)
        countInto(folder, count, FolderWalk::start(folder->AbsolutePath()));
}

void ProgressW::IncFile(int n)
{
    FileCount += n;
    RefreshNow();
}

void ProgressW::RefreshNow()
{
    // With a maximum of 40 and FileCount at 15, the label says 25.
    FilesRemST->setText(QStringLiteral("Files Remaining: ") + QString::number(FilesPGB->maximum() - FileCount));
    // Past the maximum the bar stays full.
    FilesPGB->setValue(qMin(FileCount, FilesPGB->maximum()));
    // Drawn at once: the caller's walk keeps the event loop busy.
    FilesPGB->repaint();
    FilesRemST->repaint();
}
