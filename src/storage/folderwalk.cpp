/*
 * Walks folder trees depth-first, for findFiles here and for callers that build their own walk
 * from start(), enter() and items(). All folders of one walk share the WalkState made by start(),
 * which collects the resolved path of each folder entered. enter() checks links against it, while
 * findBelow takes its names from FolderListings and so profits from kept listings.
 */
#include "storage/folderwalk.h"

#include "storage/folderlistings.h"

#include "platform/folderitem.h"

#include <QDir>

#include <algorithm>

namespace FileNames_PathsModule::FolderWalk {

namespace {

// The added slash keeps whole components apart: "/data/se" is not above "/data/set". An empty
// target counts as leading back, so such a link is not entered.
bool leadsBackUp(const QString &target, const QString &canonicalParent)
{
    return target.isEmpty() || canonicalParent == target || canonicalParent.startsWith(target + u'/');
}

// Fills found[i] with the first file named names[i]; true once the walk may end.
bool findBelow(const Folder &folder, const QStringList &names, QStringList &found)
{
    const FolderListings::Listing listing = FolderListings::read(folder.path);
    bool all = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A name found higher up or earlier keeps that path; the walk goes on only for the names
        // still open.
        if (!found[i].isEmpty())
            continue;
        const QString name = listing.fileNamed(folder.path, names[i]);
        if (!name.isEmpty())
            found[i] = folder.path + u'/' + name;
        all = all && !found[i].isEmpty();
    }
    // With names {a, b}, finding only b here does not end the walk, since a may still turn up
    // deeper and outranks it.
    if (all || !found.first().isEmpty())
        return true;
    for (const FolderListings::SubFolder &sub : listing.subFolders(folder.path)) {
        const auto next = enter(folder, sub.name, sub.isLink);
        if (next && findBelow(*next, names, found))
            return true;
    }
    return false;
}

// Returns a reference into the folder or its walk state, so one of them must outlive its use.
// Resolving the start folder also records it as walked, so a later link to it is refused.
const QString &canonicalOf(const Folder &folder)
{
    if (folder.depth > 0 || !folder.walk)
        return folder.canonicalPath;
    WalkState &walk = *folder.walk;
    if (!walk.startCanonical) {
        walk.startCanonical = FolderItem::CanonicalPath(folder.path);
        walk.walked.insert(*walk.startCanonical);
    }
    return *walk.startCanonical;
}

} // namespace

std::optional<Folder> enter(const Folder &parent, const QString &name, bool isLink)
{
    // The start folder has depth 0, so the deepest folder entered has depth 64.
    if (parent.depth >= kMaxDepth)
        return std::nullopt;
    const QString path = parent.path + u'/' + name;
    const QString &parentCanonical = canonicalOf(parent);
    // Resolving a path costs a system call per component: only links need it.
    QString canonical = parentCanonical + u'/' + name;
    if (isLink) {
        canonical = FolderItem::CanonicalPath(path);
        if (leadsBackUp(canonical, parentCanonical) || (parent.walk && parent.walk->walked.contains(canonical)))
            return std::nullopt;
    }
    // Plain folders are recorded as well, so that later links to them are refused, but only links
    // are checked against the set.
    if (parent.walk)
        parent.walk->walked.insert(canonical);
    return Folder{path, canonical, parent.depth + 1, parent.walk};
}

Folder start(const QString &path)
{
    return Folder{path, QString(), 0, std::make_shared<WalkState>()};
}

std::optional<Folder> enter(const Folder &parent, const QFileInfo &entry)
{
    return enter(parent, entry.fileName(), entry.isSymLink());
}

QFileInfoList items(const QString &folderPath)
{
    // Hidden and System bring in invisible items and broken links too; sorting is left to
    // listedBefore so that the order matches the listings.
    QFileInfoList entries = QDir(folderPath).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return FolderListings::listedBefore(a.fileName(), b.fileName()); });
    return entries;
}

QStringList findFiles(const QString &folderPath, const QStringList &plainNames)
{
    QStringList found(plainNames.size());
    // findBelow looks at the first element of found, so an empty list of names must not reach it.
    if (!plainNames.isEmpty())
        findBelow(start(folderPath), plainNames, found);
    return found;
}

QString findFile(const QString &folderPath, const QString &plainName)
{
    return findFiles(folderPath, {plainName}).first();
}

} // namespace FileNames_PathsModule::FolderWalk
