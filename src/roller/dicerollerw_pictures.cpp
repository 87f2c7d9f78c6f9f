// Picture buttons: the folder of button pictures in User_Data, the picture a
// picture style names, and giving a button a picture from that folder or
// from a file the user picks.
#include "roller/dicerollerw.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/apppaths.h"
#include "platform/fileerror.h"
#include "roller/button_vl.h"
#include "storage/datafolders.h"
#include "ui/controls/globalgraphics.h"
#include "ui/shell/filetypes.h"

FolderItemPtr DiceRollerW::PictureFolder()
{
    return FileNames_PathsModule::GetSubFolder(FileNames_PathsModule::ImageFolder(QStringLiteral("User_Data")),
                                               QStringLiteral("DiceButtonImages"), true);
}

QImage DiceRollerW::CustomPicture(const QString &style)
{
    // A plain name inside the picture folder: a shared dice set never reaches other files.
    const QString name = ButtonLogic::PictureFileName(style);
    if (name.isEmpty())
        return QImage();
    const FolderItemPtr folder = PictureFolder();
    const FolderItemPtr file = folder ? folder->Child(name) : nullptr;
    if (!file || !file->Exists())
        return QImage();
    return GlobalGraphics::OpenImageFile(file);
}

bool DiceRollerW::SetPictureStyle(int index, const QString &fileName)
{
    // The name goes into the dice set, which other users may receive: only a
    // file of the picture folder itself may be named.
    if (!FileError::isPlainName(fileName)) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.SetPictureStyle : not a picture file name: ") + fileName);
        return false;
    }
    SetButtonStyle(index, QStringLiteral("Picture Button") + ButtonLogic::kPictureSeparator + fileName);
    return true;
}

void DiceRollerW::ChoosePicture(int index)
{
    const FolderItemPtr file = Prompts::SelectFolderItemPrompt(
        FolderItem::fromPath(AppPaths::applicationFolder()), QStringLiteral("Choose a Picture File:"),
        QStringLiteral("Please choose a picture file for your custom picture button."), Image_FileTypes::All());
    if (!file || GlobalGraphics::OpenImageFile(file).isNull())
        return;
    const FolderItemPtr folder = PictureFolder();
    const FolderItemPtr target = folder ? folder->Child(file->Name()) : nullptr;
    if (!target) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.ChoosePicture : the picture folder could not be made"));
        return;
    }
    // A picture of the same name is replaced: the user asked for this one.
    // Written whole or not at all; a file chosen from the folder itself stays.
    if (target->AbsolutePath() != file->AbsolutePath()) {
        const std::optional<QByteArray> bytes = file->ReadAllBytes();
        if (!bytes || !target->WriteAllBytes(*bytes)) {
            Prompts::FileNotWriteableWarning(target, QStringLiteral("DiceRollerW.ChoosePicture"));
            return;
        }
        // Buttons that showed the replaced picture read the new one.
        const QString style = QStringLiteral("Picture Button") + ButtonLogic::kPictureSeparator + file->Name();
        for (Button_vl *b : CustomDiceB)
            if (b->Style() == style)
                b->setStyle(style);
    }
    SetPictureStyle(index, file->Name());
}
