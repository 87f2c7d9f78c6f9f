#pragma once
// Listings of folders for the look-up of files by name. A look-up walks whole
// data-set trees, and reading every folder again on every look-up costs more
// than a roll may take, so each folder's listing is kept while the folder is
// unchanged: its modification and change times and its identity on disk are
// checked on every use, which costs one status call instead of a directory
// read. A listing is only kept once the folder has been unchanged for a while,
// so that a change within the file system's time-stamp granularity cannot
// hide behind an equal time stamp. Links are resolved afresh on every use,
// since their targets can change without their folder changing.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace FileNames_PathsModule::FolderListings {

// The order of FolderItem's listing: letter case ignored first, then exact.
bool listedBefore(const QString &a, const QString &b);

struct SubFolder {
    QString name;
    bool isLink = false;
};

struct Listing {
    QStringList folders;  // plain sub-folders, in listing order
    QSet<QString> files;  // plain files
    QHash<QString, QString> foldedFiles; // a plain file's folded name -> the first such file in listing order
    QStringList others;   // links and entries of unknown kind, in listing order

    // The name of the folder's child that is an existing item other than a
    // folder and bears name in any letter case, as the data's own file
    // systems compare names: the exact name first, then the first in listing
    // order. Empty when there is none.
    QString fileNamed(const QString &folderPath, const QString &name) const;
    // The sub-folders, links to folders included, in listing order.
    QList<SubFolder> subFolders(const QString &folderPath) const;
};

// The listing of a folder; empty when it cannot be read.
Listing read(const QString &folderPath);
// Forgets every kept listing.
void clear();

} // namespace FileNames_PathsModule::FolderListings
