#include "ui/windows/savenames.h"

#include "core/prompts.h"
#include "storage/filenames.h"

namespace SaveNames {

FolderItemPtr ChildToSave(const FolderItemPtr &folder, const QString &name, const FolderItemPtr &ownFile)
{
    if (!folder || name.isEmpty())
        return nullptr;
    const FolderItemPtr item = folder->Child(name);
    if (!item)
        return nullptr;
    const FolderItemPtr fixed = FileNames_PathsModule::FixFileName(item);
    if (!fixed)
        return nullptr;
    // A changed name was already confirmed by the fixing.
    if (fixed->Name() != item->Name())
        return fixed;
    const bool own = ownFile && ownFile->AbsolutePath().compare(item->AbsolutePath(), Qt::CaseInsensitive) == 0;
    if (item->Exists() && !own && !Prompts::PromptToReplaceFile(item->Name(), false))
        return nullptr;
    return item;
}

} // namespace SaveNames
