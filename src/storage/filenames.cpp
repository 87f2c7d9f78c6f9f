#include "storage/filenames.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/fileerror.h"
#include "platform/text.h"

namespace FileNames_PathsModule {

namespace {

const QString kXml = QStringLiteral(".xml");

// Cut before the first occurrence of extension, or nothing when it is absent.
bool cutBefore(QString &name, const QString &extension)
{
    const int at = Text::InStr(name, extension);
    if (at == 0)
        return false;
    name = Text::Left(name, at - 1);
    return true;
}

} // namespace

bool InvisibleFile(const FolderItemPtr &item)
{
    if (!item)
        return false;
    return item->Name().startsWith(u'.') || !item->Visible();
}

bool UseFile(const FolderItemPtr &item)
{
    if (!item || InvisibleFile(item))
        return false;
    static const QString extensions[] = {QStringLiteral(".xml"), QStringLiteral(".html"), QStringLiteral(".htm"),
                                         QStringLiteral(".png"), QStringLiteral(".jpg"),  QStringLiteral(".gif")};
    const QString name = item->Name();
    for (const QString &extension : extensions) {
        if (Text::EndsWith(name, extension))
            return true;
    }
    return false;
}

QString GetFileNameWOExtension(const QString &name)
{
    QString result = name;
    if (!cutBefore(result, kXml) && !cutBefore(result, QStringLiteral(".html")))
        cutBefore(result, QStringLiteral(".htm"));
    return Text::Trim(result);
}

QString GetFileNameWOExtension(const FolderItemPtr &item)
{
    return item ? GetFileNameWOExtension(item->Name()) : QString();
}

QString RemoveInvalidCharactersForFileName(const QString &name)
{
    static const QString invalid = QStringLiteral("\\/:*?\"<>|(),");
    QString result = name;
    for (const QChar c : invalid)
        result.remove(c);
    return result;
}

FolderItemPtr FixFileName(const FolderItemPtr &item)
{
    if (!item)
        return nullptr;
    QString name = item->Name();
    bool changed = false;
    if (name.contains(u' ')) {
        name.replace(u' ', u'_');
        changed = true;
    }
    if (!Text::Contains(name, kXml)) {
        name += kXml;
        changed = true;
    }
    const QString cleaned = RemoveInvalidCharactersForFileName(name);
    if (cleaned != name) {
        name = cleaned;
        changed = true;
    }
    if (name.isEmpty() || Text::Equals(name, kXml))
        return nullptr;
    if (!changed)
        return item;

    const FolderItemPtr parent = item->Parent();
    const FolderItemPtr sibling = parent ? parent->Child(name) : nullptr;
    if (!sibling)
        return nullptr; // no plain name was left to save under
    if (!sibling->Exists() || Prompts::PromptToReplaceFile(name, true))
        return sibling;
    const QString eol = Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("File was NOT saved...") + eol + eol
                       + QStringLiteral("Your file was not saved please try again."));
    return nullptr;
}

QString FolderItemErrorMessage(int code)
{
    switch (code) {
    case FileError::NoError: return QString();
    case FileError::DestDoesNotExist: return QStringLiteral("Destination does not exist.");
    case FileError::FileNotFound: return QStringLiteral("File not found.");
    case FileError::AccessDenied: return QStringLiteral("Access denied.");
    case FileError::NotEnoughMemory: return QStringLiteral("Out of memory.");
    case FileError::FileInUse: return QStringLiteral("File in use.");
    case FileError::InvalidName: return QStringLiteral("Invalid name.");
    default:
        return QStringLiteral("Invalid error code when testing a folder item's last error code.  Code = ")
               + QString::number(code);
    }
}

bool TestFolderItemLastError(const FolderItemPtr &item, bool showMessage)
{
    if (!item) {
        GlobalModule::xERROR(QStringLiteral("f = nil in TestFolderItemLastError()"));
        return true;
    }
    const QString message = FolderItemErrorMessage(item->LastErrorCode());
    if (message.isEmpty())
        return false;
    if (showMessage)
        Prompts::MsgBox_vl(QStringLiteral("The FileSystem reported an error: ") + message);
    return true;
}

QString FileSizeToString(qint64 bytes)
{
    const double kilobytes = double(bytes) / 1024.0;
    const double megabytes = kilobytes / 1024.0;
    if (megabytes > 1)
        return QString::number(megabytes, 'f', 2) + QStringLiteral(" MB");
    if (kilobytes > 1)
        return QString::number(kilobytes, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" Bytes");
}

} // namespace FileNames_PathsModule
