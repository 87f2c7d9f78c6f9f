// The save, open-file and choose-folder dialogs, each set up one fixed way
// and shown through the installed back end.
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "platform/apppaths.h"
#include "platform/folderitem.h"

namespace Prompts {

namespace {
// A function-local static is built on first use, so a fixer can be installed during start-up
// whatever the order in which other statics are built.
FileNameFixer &fileNameFixer()
{
    static FileNameFixer f;
    return f;
}
} // namespace

// Replaces the earlier fixer; an empty function turns the fixing off again.
void setFileNameFixer(FileNameFixer fixer) { fileNameFixer() = std::move(fixer); }

std::shared_ptr<FolderItem> GetSaveAsFolderItemPrompt(const std::shared_ptr<FolderItem> &folder,
                                                      const QString &suggestedName, const QString &promptText)
{
    PromptBackend::FileDialog dialog;
    dialog.kind = PromptBackend::FileDialogKind::Save;
    dialog.title = QStringLiteral("Save your file");
    dialog.promptText = promptText;
    dialog.initialFolder = folder;
    dialog.suggestedName = suggestedName;
    const std::shared_ptr<FolderItem> chosen = backend().showFileDialog(dialog);
    // A cancelled dialog returns here, so the fixer never receives null. The second test matters
    // because calling an empty std::function throws.
    if (!chosen || !fileNameFixer())
        return chosen;
    // The fixer's item is the result and may differ from the one picked, so callers must save to
    // what is returned.
    return fileNameFixer()(chosen);
}

std::shared_ptr<FolderItem> SelectFolderItemPrompt(const std::shared_ptr<FolderItem> &folder, const QString &title,
                                                   const QString &promptText, const QString &filter)
{
    PromptBackend::FileDialog dialog;
    dialog.kind = PromptBackend::FileDialogKind::OpenFile;
    dialog.title = title;
    dialog.promptText = promptText;
    dialog.initialFolder = folder;
    dialog.filter = filter;
    return backend().showFileDialog(dialog);
}

std::shared_ptr<FolderItem> SelectFolderPrompt(const QString &title, const QString &promptText,
                                               const std::shared_ptr<FolderItem> &folder)
{
    PromptBackend::FileDialog dialog;
    dialog.kind = PromptBackend::FileDialogKind::ChooseFolder;
    dialog.title = title;
    dialog.promptText = promptText;
    // Only this dialog replaces a null folder; the other two hand null on, which leaves the
    // starting place to the platform.
    dialog.initialFolder = folder ? folder : FolderItem::fromPath(AppPaths::applicationFolder());
    dialog.actionCaption = QStringLiteral("Select");
    return backend().showFileDialog(dialog);
}

} // namespace Prompts
