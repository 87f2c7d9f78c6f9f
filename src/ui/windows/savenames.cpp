#include "ui/windows/savenames.h"

#include "core/prompts.h"
#include "platform/text.h"
#include "storage/filenames.h"

namespace SaveNames {

FolderItemPtr ChildToSave(const FolderItemPtr &folder, const QString &name, const FolderItemPtr &ownFile)
{
    if (!folder || name.isEmpty())
        return nullptr;
    // Cleaned before the look-up: the folder refuses a name with "/" in it.
    if (FileNames_PathsModule::CleanedFileName(name).isEmpty()) {
        const QString eol = Text::EndOfLine();
        Prompts::MsgBox_vl(QStringLiteral("File was NOT saved...") + eol + eol + QStringLiteral("The name \"") + name
                           + QStringLiteral("\" has no characters a file name can hold.  Please try another name."));
        return nullptr;
    }
    const FolderItemPtr item = FileNames_PathsModule::FixTypedFileName(folder, name);
    // Null: refused by the user; a changed name was already confirmed.
    if (!item || item->Name() != name)
        return item;
    const bool own = ownFile && ownFile->AbsolutePath().compare(item->AbsolutePath(), Qt::CaseInsensitive) == 0;
    if (item->Exists() && !own && !Prompts::PromptToReplaceFile(item->Name(), false))
        return nullptr;
    return item;
}

} // namespace SaveNames
