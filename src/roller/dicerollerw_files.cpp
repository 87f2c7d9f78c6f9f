// Exporting a dice button to a file and importing one into a button, with
// the user's library of buttons in User_Data's Buttons folder.
#include "roller/dicerollerw.h"

#include "core/prompts.h"
#include "dice/sets/dicebuttonclass.h"
#include "platform/dictionary.h"
#include "core/globalmodule.h"
#include "model/variantlistclass.h"
#include "model/xmldocuments.h"
#include "storage/datafolders.h"
#include "ui/shell/filetypes.h"

#include <QDir>

namespace {
FolderItemPtr userButtonsFolder()
{
    return FileNames_PathsModule::ButtonsFolder(QStringLiteral("User_Data"));
}

// True for a file in the folder or in one of its sub-folders.
bool isInside(const FolderItem &file, const FolderItem &folder)
{
    const QString root = QDir::cleanPath(folder.AbsolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(file.AbsolutePath()).startsWith(root);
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
    const VariantListPtr read = XMLmodule::ReadFile(file, false, AsVariant());
    if (!read || read->IsEmpty()) {
        GlobalModule::xERROR(QStringLiteral("BaseXMLObj.ReadFromFile : Read objectlist is null or has 0 items"));
        return false;
    }
    // Any other data object (a script, a table) leaves every cell as it was.
    const auto d = read->First().as<DiceButtonClass>();
    if (!d || !d->mColumnData() || d->mColumnData()->count() == 0) {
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
        FileTypes::FilterText(VL_FileTypes::Vellomar_XML()));
    if (!file || !ImportButtonFromFile(index, file) || !folder)
        return;
    // A file of the library itself is already there: copying it would only
    // put it in its own place.
    if (isInside(*file, *folder))
        return;
    const FolderItemPtr target = folder->Child(file->Name());
    if (!target)
        return;
    if (target->Exists()
        && !Prompts::OKtoProceed(QStringLiteral("Button already exists in Buttons folder. Do you wish to overwrite it?"),
                                 QString()))
        return;
    // Written whole or not at all: a failed copy keeps the library's old file.
    const std::optional<QByteArray> bytes = file->ReadAllBytes();
    if (!bytes || !target->WriteAllBytes(*bytes))
        Prompts::FileNotWriteableWarning(target, QStringLiteral("DiceRollerW.ImportButton"));
}
