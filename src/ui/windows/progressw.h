#pragma once
// A small floating window that shows how many of a folder's visible files
// (at any depth) a walk over the folder has still to visit. Its owner reports
// each item done with IncFile and closes the window when the walk ends.
#include "platform/folderitem.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class ProgressW : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressW(const FolderItemPtr &folder);

    // Adds the visible files of folder (not the folders, nothing inside an
    // invisible folder) to count.
    static void CountFiles_Folders(const FolderItemPtr &folder, int &count);
    void IncFile(int n);

    int FileCount = 0;
    QLabel *FilesRemST = nullptr;
    QProgressBar *FilesPGB = nullptr;

protected:
    void RefreshNow();
};
