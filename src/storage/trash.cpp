/*
 * Puts files in the trash without overwriting what it already holds. MoveFileToTrash takes one of
 * three courses: the desktop trash when none is given, deletion when the given one is unusable,
 * otherwise a rename to a free name followed by the move.
 */
#include "storage/trash.h"

#include "core/prompts.h"
#include "storage/filenames.h"

namespace FileNames_PathsModule {

namespace {

// Split at the last dot; a name without one, or with nothing before it,
// is all base.
std::pair<QString, QString> baseAndExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // ".profile" stays whole, while "a.tar.gz" splits into "a.tar" and "gz".
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

bool holds(const FolderItemPtr &folder, const QString &name)
{
    const FolderItemPtr child = folder->Child(name);
    return child && child->Exists();
}

} // namespace

QString FreeNameInFolder(const FolderItemPtr &folder, const QString &name)
{
    const auto [base, extension] = baseAndExtension(name);
    QString chosen = name;
    for (int n = 1; holds(folder, chosen); ++n) {
        // The number is added to the original base, not to the last try: with "Weapons.xml" and
        // "Weapons001.xml" taken, n = 2 gives "Weapons002.xml". From 1000 on it grows to four
        // digits.
        chosen = base + QString::number(n).rightJustified(3, u'0');
        if (!extension.isEmpty())
            chosen += u'.' + extension;
    }
    return chosen;
}

void MoveFileToTrash(const FolderItemPtr &item, const FolderItemPtr &trash)
{
    if (!item || !item->Exists())
        return;
    if (!trash) {
        // The desktop trash finds a free name of its own.
        item->MoveToTrash();
        TestFolderItemLastError(item, true);
        return;
    }
    if (!trash->Exists() || !trash->Directory()) {
        // Taken before Delete(), as the message needs it afterwards.
        const QString name = item->Name();
        item->Delete();
        Prompts::MsgBox_vl(QStringLiteral("The file ") + name
                           + QStringLiteral(" could not be moved to the trash since the trash could not be found.  "
                                            "The file was deleted."));
        return;
    }
    const QString chosen = FreeNameInFolder(trash, item->Name());
    // Renamed while still in its own folder, so that it arrives under the free name; a refused
    // rename skips the move.
    if (item->SetName(chosen))
        item->MoveFileTo(*trash);
    TestFolderItemLastError(item, true);
}

} // namespace FileNames_PathsModule
