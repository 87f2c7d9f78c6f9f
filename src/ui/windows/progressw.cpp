#include "ui/windows/progressw.h"

#include "storage/filenames.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace {
// Folders nested deeper than this (a link loop) are not walked further.
constexpr int kMaxDepth = 64;

void countInto(const FolderItemPtr &folder, int &count, int depth)
{
    if (!folder || depth > kMaxDepth)
        return;
    const int items = folder->Count();
    for (int i = 1; i <= items; ++i) {
        const FolderItemPtr item = folder->Item(i);
        if (!item || FileNames_PathsModule::InvisibleFile(item))
            continue;
        if (item->Directory())
            countInto(item, count, depth + 1);
        else
            ++count;
    }
}
} // namespace

ProgressW::ProgressW(const FolderItemPtr &folder)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("Progress"));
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
    FilesPGB->setMaximum(count);
    FilesPGB->setValue(0);
    if (const QScreen *main = QGuiApplication::primaryScreen()) {
        QRect bounds = geometry();
        bounds.moveTop(main->geometry().height() / 4);
        setGeometry(bounds);
    }
    RefreshNow();
}

void ProgressW::CountFiles_Folders(const FolderItemPtr &folder, int &count)
{
    countInto(folder, count, 0);
}

void ProgressW::IncFile(int n)
{
    FileCount += n;
    RefreshNow();
}

void ProgressW::RefreshNow()
{
    FilesRemST->setText(QStringLiteral("Files Remaining: ") + QString::number(FilesPGB->maximum() - FileCount));
    // Past the maximum the bar stays full.
    FilesPGB->setValue(qMin(FileCount, FilesPGB->maximum()));
    // Drawn at once: the caller's walk keeps the event loop busy.
    FilesPGB->repaint();
    FilesRemST->repaint();
}
