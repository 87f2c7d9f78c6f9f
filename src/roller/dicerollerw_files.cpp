// Exporting a dice button to a file and importing one into a button, with
// the user's library of buttons in User_Data's Buttons folder.
#include "roller/dicerollerw.h"

#include "core/prompts.h"
#include "dice/sets/dicebuttonclass.h"
#include "platform/dictionary.h"
#include "storage/datafolders.h"

namespace {
FolderItemPtr userButtonsFolder()
{
    return FileNames_PathsModule::ButtonsFolder(QStringLiteral("User_Data"));
}
} // namespace

void DiceRollerW::ExportButton(int index)
{
    const std::shared_ptr<DiceButtonClass> d = buttonToDiceButton(index);
    QString name = d->mColumnData() ? d->mColumnData()->value(QStringLiteral("Dice___Roll___Name")).toString() : QString();
    if (name.isEmpty()) {
        name = QStringLiteral("Untitled");
        if (d->mColumnData())
            d->mColumnData()->setValue(QStringLiteral("Dice___Roll___Name"), Variant(name));
    }
    const FolderItemPtr file = Prompts::GetSaveAsFolderItemPrompt(userButtonsFolder(), name + QStringLiteral(".xml"),
                                                                  QStringLiteral("Pick where to export this button"));
    if (file)
        d->WriteToFile(file);
}

bool DiceRollerW::ImportButtonFromFile(int index, const FolderItemPtr &file)
{
    if (!file)
        return false;
    auto d = std::make_shared<DiceButtonClass>(AsVariant());
    d->ReadFromFile(file, AsVariant());
    if (!d->mColumnData() || d->mColumnData()->count() == 0) {
        // Anything else than a button leaves every cell as it was.
        Prompts::MsgBox_vl(QStringLiteral("The file ") + file->Name() + QStringLiteral(" does not hold a dice button."));
        return false;
    }
    ImportButtonFromButton(index, d);
    return true;
}

void DiceRollerW::ImportButton(int index)
{
    const FolderItemPtr folder = userButtonsFolder();
    const FolderItemPtr file = Prompts::SelectFolderItemPrompt(
        folder, QStringLiteral("Select Button"), QStringLiteral("Select a Button file to import in to this button"),
        QStringLiteral("Vellomar XML (*.xml)"));
    if (!file || !ImportButtonFromFile(index, file) || !folder)
        return;
    const FolderItemPtr target = folder->Child(file->Name());
    if (!target)
        return;
    if (target->Exists()) {
        if (!Prompts::OKtoProceed(QStringLiteral("Button already exists in Buttons folder. Do you wish to overwrite it?"),
                                  QString()))
            return;
        // A file chosen from the library itself is already there: deleting it to copy it would lose it.
        if (target->NativePath() == file->NativePath())
            return;
        target->Delete();
    }
    file->CopyFileTo(*folder);
}
