/*
 * Loads pictures by file name from the application's Resources folder and keeps each one that
 * opened in a map. The named functions at the end all go through Resource, so they share that map
 * and the pointers it gives out.
 */
#include "ui/shell/pictures.h"

#include "platform/apppaths.h"
#include "platform/text.h"

#include <QDir>
#include <map>
#include <memory>

namespace Pictures {

QString ResourcesFolder()
{
    return QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("Resources"));
}

QImage *Resource(const QString &fileName)
{
    // Keyed by folded name; a picture that could not be opened is tried
    // again on the next call, in case the file appears.
    static std::map<QString, std::unique_ptr<QImage>> held;
    // A new name gets an empty slot here, and the reference lets the loaded picture be stored
    // without a second lookup. The file itself is opened under the spelling given, not the folded
    // one.
    std::unique_ptr<QImage> &slot = held[Text::Fold(fileName)];
    if (!slot) {
        QImage image(QDir(ResourcesFolder()).filePath(fileName));
        if (image.isNull())
            return nullptr;
        slot = std::make_unique<QImage>(std::move(image));
    }
    // The map keeps ownership, so callers must not delete the picture.
    return slot.get();
}

// AddImage(), for one, becomes a call of Resource with "AddImage.tiff". The file argument must be
// a string literal, as QStringLiteral requires.
#define VL_PICTURE(function, file) \
    QImage *function() { return Resource(QStringLiteral(file)); }

VL_PICTURE(VLicon200, "VLicon200.jpg")
VL_PICTURE(VLiconMask200, "VLiconMask200.jpg")
VL_PICTURE(MagnifyMask, "MagnifyMask.png")
VL_PICTURE(SearchPulldown, "SearchPulldown.pict")
VL_PICTURE(SearchPulldownMask, "SearchPulldown1.pict")
VL_PICTURE(SearchWell, "SearchWell.pict")
VL_PICTURE(SearchWellMask, "SearchWellMask.pict")
VL_PICTURE(StopIconMask, "StopIconMask.pict")
VL_PICTURE(AddImage, "AddImage.tiff")
VL_PICTURE(Addmask, "Add_mask.jpg")
VL_PICTURE(AddPressed, "Add_Pressed.tiff")
VL_PICTURE(AddPressedmask, "Add_Pressed_mask.jpg")
VL_PICTURE(AddDisabled, "Add_Disabled.tiff")
VL_PICTURE(AddDisabledmask, "Add_Disabled_mask.jpg")
VL_PICTURE(RemoveImage, "RemoveImage.tiff")
VL_PICTURE(Removemask, "Remove_mask.jpg")
VL_PICTURE(RemovePressed, "Remove_Pressed.tiff")
VL_PICTURE(RemovePressedmask, "Remove_Pressed_mask.jpg")
VL_PICTURE(RemoveDisabled, "Remove_Disabled.tiff")
VL_PICTURE(RemoveDisabledmask, "Remove_Disabled_mask.jpg")
VL_PICTURE(ActionImage, "ActionImage.tiff")
VL_PICTURE(Actionmask, "Action_mask.jpg")
VL_PICTURE(Action_Pressed, "Action_Pressed.tiff")
VL_PICTURE(Action_Pressed_mask, "Action_Pressed_mask.jpg")
VL_PICTURE(ActionDisabledImage, "ActionDisabledImage.tif")

#undef VL_PICTURE

} // namespace Pictures
