#pragma once
// The walks below a folder shared by the file look-up and the opening of a
// folder's files. Sub-folders are visited in the folder's listing order (the
// order FolderItem::Item gives), invisible ones included. A link that leads
// back into a folder the walk has already entered (itself, an ancestor, or
// one walked before) is not followed, and a walk stops at a depth no data
// folder reaches, so link loops can neither hang it nor multiply it. Every
// recursive walk of the data folders goes through start() and enter().
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <QSet>

#include <memory>
#include <optional>

namespace FileNames_PathsModule::FolderWalk {

// Deeper than any data folder is nested.
constexpr int kMaxDepth = 64;

// What a walk shares along it: the resolved paths of every folder it has
// entered, and its start folder's, resolved when first needed (a walk that
// enters no folder never asks: resolving costs a system call per part).
struct WalkState {
    QSet<QString> walked;
    std::optional<QString> startCanonical;
};

// A folder on a walk: its path and its path with every link resolved (for
// the start folder, in the walk's state).
struct Folder {
    QString path;
    QString canonicalPath;
    int depth = 0;
    std::shared_ptr<WalkState> walk;
};

Folder start(const QString &path);
// The sub-folder entry of parent as a folder of the walk, or nothing when the
// walk must not enter it (too deep, or a link into a folder already walked).
std::optional<Folder> enter(const Folder &parent, const QFileInfo &entry);
std::optional<Folder> enter(const Folder &parent, const QString &name, bool isLink);
// The items of a folder (files and folders) in listing order.
QFileInfoList items(const QString &folderPath);

// The path of the first file named plainName (in any letter case; in each
// folder the exact name first) below folder, depth-first: each
// folder's own child before its sub-folders. Empty when there is none.
QString findFile(const QString &folderPath, const QString &plainName);
// The same for several names in one walk: item i is the first file named
// plainNames[i], or empty. The walk ends once the first name is found (it
// outranks the others) or every name is.
QStringList findFiles(const QString &folderPath, const QStringList &plainNames);

} // namespace FileNames_PathsModule::FolderWalk
