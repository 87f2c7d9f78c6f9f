/*
 * Independent helpers for files, pictures, keys and system values, most of them thin layers over
 * the platform classes. They share no state and can be called in any order.
 */
#include "core/globalhelpers.h"

#include "core/globalmodule.h"
#include "platform/folderitem.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/text.h"

namespace GlobalModule {

void SetCreator_Type(const std::shared_ptr<FolderItem> &f, const QString &macType)
{
    if (!f) {
        xERROR(QStringLiteral("GlobalModule.SetCreator_Type() : f = Nil"));
        return;
    }
    MacFileTypes::SetTypeAndCreator(*f, macType, QStringLiteral("VlLt"));
}

void KeepBackupCopy(const std::shared_ptr<FolderItem> &file)
{
    // A null file, one not on disk or a directory gives no folder, and nothing is copied.
    const FolderItemPtr folder = file && file->Exists() && !file->Directory() ? file->Parent() : nullptr;
    if (!folder)
        return;
    const QString base = file->Name() + QStringLiteral(".bak");
    FolderItemPtr target = folder->Child(base);
    // With "a.txt.bak" taken, n = 1 tries "a.txt.bak1", and so on. A null child ends the search
    // without a copy.
    for (int n = 1; target && target->Exists(); ++n)
        target = folder->Child(base + QString::number(n));
    if (target)
        file->CopyFileTo(*target);
}

QImage SetupMask(const QImage &source)
{
    // An odd width rounds down: 7 gives 3, and the last column is never read.
    const int w2 = source.width() / 2;
    const int h = source.height();
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    QImage result(w2, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w2; ++x) {
            const QRgb colour = picture.pixel(x, y);
            // Inverts the mask's grey: black 0 becomes alpha 255, white 255 becomes 0. The
            // source's own alpha is dropped.
            const int alpha = 255 - qGray(picture.pixel(x + w2, y));
            result.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    }
    return result;
}

bool vl_ReturnKeyPressed(const QString &key)
{
    // Qt delivers Return as a carriage return, the platform line end is a
    // line feed; both mean the Return key.
    return key == Text::EndOfLine() || key == QStringLiteral("\r") || key == QStringLiteral("\r\n");
}

QString GetAppVersion()
{
    return QStringLiteral("1140");
}

QString vl_Hex(qint32 value, int width)
{
    // Pads on the left only: 16 at width 4 gives "0010".
    return Numbers::hexText(value).rightJustified(width, u'0');
}

int TitleBarHeight()
{
    return System::MenuBarHeight();
}

QString GetUserName()
{
    return GetUserNameMac(false);
}

QString GetUserNameMac(bool useShortName)
{
    return System::LoginUserName(useShortName);
}

} // namespace GlobalModule
