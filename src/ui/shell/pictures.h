#pragma once
// The pictures of the application's Resources folder that the controls draw.
// Each is opened on first use and held until the program ends; every caller
// gets the same picture, so a mask drawn into one is seen by all its users.
// Null when the folder or the file cannot be opened.
#include <QImage>
#include <QString>

namespace Pictures {

// The Resources folder: "Resources" in the application folder.
QString ResourcesFolder();
// The picture of that file name in the Resources folder (held), or null.
QImage *Resource(const QString &fileName);

QImage *VLicon200();
QImage *VLiconMask200();
QImage *MagnifyMask();
QImage *SearchPulldown();
QImage *SearchPulldownMask();
QImage *SearchWell();
QImage *SearchWellMask();
QImage *StopIconMask();
QImage *AddImage();
QImage *Addmask();
QImage *AddPressed();
QImage *AddPressedmask();
QImage *AddDisabled();
QImage *AddDisabledmask();
QImage *RemoveImage();
QImage *Removemask();
QImage *RemovePressed();
QImage *RemovePressedmask();
QImage *RemoveDisabled();
QImage *RemoveDisabledmask();
QImage *ActionImage();
QImage *Actionmask();
QImage *Action_Pressed();
QImage *Action_Pressed_mask();
QImage *ActionDisabledImage();

} // namespace Pictures
