/*
 * Decides which items are shown and used, makes names fit for saving, and words file errors and
 * sizes for the user. Both saving paths, FixFileName for an item and FixTypedFileName for typed
 * text, go through CleanedFileName. When cleaning changed the name, confirmedChild asks before an
 * existing file is replaced, because the user has not seen the new name. A nil result means there
 * is nothing to save to.
 */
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
    // InStr counts from 1 and gives 0 for no match: in "Orcs.xml" the extension is at 5, so the
    // first 4 characters are kept.
    const int at = Text::InStr(name, extension);
    if (at == 0)
        return false;
    name = Text::Left(name, at - 1);
    return true;
}

} // namespace

bool InvisibleFile(const FolderItemPtr &item)
{
    // Nil counts as not invisible, so callers need a nil test of their own before using the item.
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
    // At most one extension is cut, tried in this order: "Map.html.xml" becomes "Map.html", not
    // "Map".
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
    // The path separators are among these, and so is the colon that joins folder names in relative
    // paths; a cleaned name therefore stays a single component.
    static const QString invalid = QStringLiteral("\\/:*?\"<>|(),");
    QString result = name;
    for (const QChar c : invalid)
        result.remove(c);
    // A NUL would cut the name short inside the C library.
    result.remove(QChar(0));
    return result;
}

QString WithoutHidingLead(const QString &name)
{
    qsizetype lead = 0;
    // Dots and spaces are skipped in any mixture, so ". .notes" gives "notes", and a name of
    // nothing else comes out empty. A dot left in front would make InvisibleFile hide the saved
    // file.
    while (lead < name.size() && (name.at(lead) == u'.' || name.at(lead).isSpace()))
        ++lead;
    return name.mid(lead);
}

QString CleanedFileName(const QString &name)
{
    // Invalid characters go first, since removing them can bare a leading dot: "?.notes" becomes
    // ".notes" and then "notes".
    QString cleaned = WithoutHidingLead(RemoveInvalidCharactersForFileName(name));
    if (cleaned.isEmpty())
        return {};
    // Done after the lead is stripped, or a leading space would survive as an underscore. "Goblin
    // Lair" ends as "Goblin_Lair.xml", and cleaning that again changes nothing, which the callers'
    // comparisons rely on.
    cleaned.replace(u' ', u'_');
    if (!Text::Contains(cleaned, kXml))
        cleaned += kXml;
    return cleaned;
}

namespace {

// The child under a cleaned name that differs from the one the user gave:
// an existing file is replaced only when the user says so.
FolderItemPtr confirmedChild(const FolderItemPtr &folder, const QString &name)
{
    const FolderItemPtr child = folder ? folder->Child(name) : nullptr;
    if (!child)
        return nullptr; // no plain name was left to save under
    // The question is asked only when the file exists; a free name is accepted silently.
    if (!child->Exists() || Prompts::PromptToReplaceFile(name, true))
        return child;
    const QString eol = Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("File was NOT saved...") + eol + eol
                       + QStringLiteral("Your file was not saved please try again."));
    return nullptr;
}

} // namespace

FolderItemPtr FixFileName(const FolderItemPtr &item)
{
    if (!item)
        return nullptr;
    const QString name = CleanedFileName(item->Name());
    if (name.isEmpty())
        return nullptr;
    // An unchanged name gives back the same item, with no question asked here even if the file
    // exists.
    return name == item->Name() ? item : confirmedChild(item->Parent(), name);
}

FolderItemPtr FixTypedFileName(const FolderItemPtr &folder, const QString &typed)
{
    const QString name = CleanedFileName(typed);
    if (!folder || name.isEmpty())
        return nullptr;
    return name == typed ? folder->Child(name) : confirmedChild(folder, name);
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
        // Unknown codes get a text too, so TestFolderItemLastError, which takes an empty message
        // for success, counts them as errors.
        return QStringLiteral("Invalid error code when testing a folder item's last error code.  Code = ")
               + QString::number(code);
    }
}

bool TestFolderItemLastError(const FolderItemPtr &item, bool showMessage)
{
    if (!item) {
        GlobalModule::xERROR(QStringLiteral("f = nil in TestFolderItemLastError()"));
        // A nil item counts as an error and is reported whatever showMessage says.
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
    // The limits are strict, so an exact unit stays in the smaller one: 1024 gives "1024 Bytes",
    // 1536 gives "1.5 KB" and 1048576 gives "1024.0 KB".
    if (megabytes > 1)
        return QString::number(megabytes, 'f', 2) + QStringLiteral(" MB");
    if (kilobytes > 1)
        return QString::number(kilobytes, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" Bytes");
}

} // namespace FileNames_PathsModule
