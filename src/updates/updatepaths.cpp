#include "updates/updatepaths.h"

#include "platform/text.h"
#include "storage/plainfilename.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace Updates {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Whether path, links followed as far as they exist, lies inside root.
bool staysInside(const QString &canonicalRoot, const QString &path)
{
    QFileInfo info(path);
    // The deepest part that exists decides where links lead.
    QString existing = info.absoluteFilePath();
    QString rest;
    while (!QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink()) {
        const QFileInfo step(existing);
        rest = rest.isEmpty() ? step.fileName() : step.fileName() + QLatin1Char('/') + rest;
        existing = step.absolutePath();
        if (existing == QStringLiteral("/"))
            break;
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) // a dangling link leads nowhere we can vouch for
        return false;
    if (!rest.isEmpty())
        canonical += QLatin1Char('/') + rest;
    return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

} // namespace

bool IsPlainComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && FileNames_PathsModule::PlainFileName(name) == name && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

namespace {

// The components below the root, or nothing with *error set.
std::optional<QStringList> checkedParts(const QString &path, bool skipFirst, QString *error)
{
    QStringList parts = path.split(QLatin1Char(':'));
    for (const QString &part : parts)
        if (!IsPlainComponent(part)) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" holds a name that is not plain"));
            return std::nullopt;
        }
    if (skipFirst) {
        if (parts.size() < 2) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" names no file in the data folder"));
            return std::nullopt;
        }
        if (Text::Equals(parts.at(1), QStringLiteral("User_Data"))) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" leads into User_Data"));
            return std::nullopt;
        }
        parts.removeFirst();
    }
    return parts;
}

} // namespace

FolderItemPtr ResolveBelow(const FolderItemPtr &root, const QString &path, bool skipFirst, bool createFolders,
                           QString *error)
{
    if (!root || !root->Directory()) {
        fail(error, QStringLiteral("the folder to install into does not exist"));
        return nullptr;
    }
    const std::optional<QStringList> checked = checkedParts(path, skipFirst, error);
    if (!checked)
        return nullptr;
    const QStringList &parts = *checked;
    const QString canonicalRoot = QFileInfo(root->AbsolutePath()).canonicalFilePath();
    QString current = root->AbsolutePath();
    for (int i = 0; i < parts.size(); ++i) {
        current = QDir(current).filePath(parts.at(i));
        if (!staysInside(canonicalRoot, current)) {
            fail(error, QStringLiteral("the path \"") + path + QStringLiteral("\" leads out of its folder"));
            return nullptr;
        }
        const bool last = i == parts.size() - 1;
        if (last || !createFolders)
            continue;
        const QFileInfo info(current);
        if (info.isDir())
            continue;
        if (info.exists() || !QDir().mkdir(current)) {
            fail(error, QStringLiteral("the folder \"") + current + QStringLiteral("\" could not be made"));
            return nullptr;
        }
    }
    return FolderItem::fromPath(current);
}

PathLookup::PathLookup(const FolderItemPtr &root, bool skipFirst)
    : mRoot(root ? root->AbsolutePath() : QString()),
      mCanonicalRoot(root ? QFileInfo(root->AbsolutePath()).canonicalFilePath() : QString()),
      mSkipFirst(skipFirst)
{
}

} // namespace Updates

namespace Updates {

bool PathLookup::exists(const QString &path) const
{
    if (mCanonicalRoot.isEmpty())
        return false;
    const std::optional<QStringList> parts = checkedParts(path, mSkipFirst, nullptr);
    if (!parts)
        return false;
    // Only an existing item needs its links followed.
    const QFileInfo info(mRoot + QLatin1Char('/') + parts->join(QLatin1Char('/')));
    if (!info.exists())
        return false;
    const QString canonical = info.canonicalFilePath();
    return canonical.startsWith(mCanonicalRoot + QLatin1Char('/'));
}

} // namespace Updates
