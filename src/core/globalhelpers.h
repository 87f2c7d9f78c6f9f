#pragma once
// Small helpers of the global module that windows and data code call
// everywhere. The error reporter is in globalmodule.h.
#include <QImage>
#include <QString>
#include <memory>

class FolderItem;

namespace GlobalModule {

// Stamps a written file with the Mac type and the creator "VlLt" (nothing on
// this platform). A null file is reported.
void SetCreator_Type(const std::shared_ptr<FolderItem> &f, const QString &macType);

// Copies a file that is about to be overwritten because it could not be
// read beside it, under the first free name "<name>.bak", "<name>.bak1", ...,
// so the user's own settings survive the defaults written in its place.
void KeepBackupCopy(const std::shared_ptr<FolderItem> &file);

// A picture that carries its mask in its right half becomes the left half
// with that mask as its transparency (black opaque, white clear).
QImage SetupMask(const QImage &source);

// True when a key-down text is the Return key.
bool vl_ReturnKeyPressed(const QString &key);

// The application's build number, "1140".
QString GetAppVersion();

// Hexadecimal digits of value with "0" in front up to width characters; a
// longer text is not cut.
QString vl_Hex(qint32 value, int width);

// The menu bar's height, which window placement takes as a title bar's.
int TitleBarHeight();

// The logged-in user's full name.
QString GetUserName();
// The short account name (true) or the full name (false).
QString GetUserNameMac(bool useShortName);

} // namespace GlobalModule
