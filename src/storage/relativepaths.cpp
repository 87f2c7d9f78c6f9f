// Colon paths below a folder: finding and creating sub-folders, walking to an
// item, and the updater's relative path of an item.
#include "storage/datafolders.h"

#include "core/globalmodule.h"
#include "platform/text.h"
#include "storage/filenames.h"

namespace FileNames_PathsModule {

namespace {
const QString kColon = QStringLiteral(":");
}

FolderItemPtr GetSubFolder(const FolderItemPtr &folder, const QString &path, bool create)
{
    if (!folder)
        return nullptr;
    FolderItemPtr candidate;
    const qsizetype colon = path.indexOf(u':');
    if (colon < 0) {
        candidate = folder->Child(path);
        // A sub-folder that is there tells that its folder is there too: the
        // usual case looks at the disk once.
        if (candidate && candidate->Exists())
            return candidate;
        if (!folder->Exists())
            return nullptr;
    } else {
        if (!folder->Exists())
            return nullptr;
        // Only the last component may be created; a missing folder on the way
        // makes the inner call give nil, which every enclosing call reports.
        const FolderItemPtr first = folder->Child(path.left(colon));
        candidate = GetSubFolder(first, path.mid(colon + 1), create);
    }
    if (!candidate) {
        GlobalModule::xERROR(QStringLiteral("FileNames_PathsModule.GetSubFolder: ") + path
                             + QStringLiteral(" folder was NIL!"));
        return nullptr;
    }
    if (!candidate->Exists()) {
        if (!create)
            return nullptr;
        candidate->CreateAsFolder();
    }
    return candidate;
}

FolderItemPtr GetRelativeFolderItem(const FolderItemPtr &start, const QString &path, bool create)
{
    const QString eol = Text::EndOfLine();
    FolderItemPtr current = start;
    const int fields = Text::CountFields(path, kColon);
    for (int i = 1; i <= fields; ++i) {
        if (!current) {
            GlobalModule::xERROR(QStringLiteral("FileNames_PathsModule.GetRelativeFolderItem : f was nil!") + eol + eol
                                 + QStringLiteral("Start Path: ") + (start ? start->AbsolutePath() : QString()) + eol
                                 + QStringLiteral("Relative Path: ") + path);
            return nullptr;
        }
        if (create && !current->Exists()) {
            current->CreateAsFolder();
            if (TestFolderItemLastError(current, true)) {
                GlobalModule::xERROR(
                    QStringLiteral("FileNames_PathsModule.GetRelativeFolderItem : Unable to create Directory"));
                return current;
            }
        }
        // Paths come from downloaded version lists: Child refuses "..", "/" and "\".
        current = current->Child(Text::NthField(path, kColon, i));
    }
    return current;
}

QString GetRelativePath(const FolderItemPtr &item, const FolderItemPtr &base)
{
    if (!item || !base)
        return QString();
    QString path = item->Name();
    FolderItemPtr current = item;
    while (FolderItemPtr parent = current->Parent()) {
        path = parent->Name() + kColon + path;
        current = parent;
        if (Text::Equals(current->AbsolutePath(), base->AbsolutePath()))
            break;
    }
    return path;
}

QString FixPath(const QString &path)
{
    QString fixed = path;
    return fixed.replace(u'\\', u':');
}

} // namespace FileNames_PathsModule
