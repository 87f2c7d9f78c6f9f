#include "updates/updatescan.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "updates/versiondatabases.h"

#include <QFileInfo>

namespace Updates {

namespace {

std::function<std::unique_ptr<ScanProgress>(const FolderItemPtr &)> gProgressFactory;

const QStringList kDatabaseNames = {QStringLiteral("AppVersionDatabase.xml"), QStringLiteral("AppVersionDatabase_beta.xml"),
                                    QStringLiteral("FilesVersionDatabase.xml"),
                                    QStringLiteral("FilesVersionDatabase_beta.xml")};

void mergeFound(UpdateItemClass &stored, const UpdateItemClass &found, const QString &path)
{
    if (stored.FileVersion >= 0 && found.FileVersion >= 0) {
        if (stored.FileVersion < found.FileVersion) {
            stored.FileVersion = found.FileVersion;
            stored.InstallMessage = found.InstallMessage;
            stored.VersionChanges = found.VersionChanges;
            stored.Status = QStringLiteral("File Found - File Changed");
            stored.Action = QStringLiteral("Add - Replace");
        } else if (stored.FileVersion == found.FileVersion) {
            stored.Status = QStringLiteral("File Found - No Change");
            stored.Action = QStringLiteral("Do Not Update");
        } else {
            stored.Status = QStringLiteral("File Found - May Need Update");
            stored.Action = QStringLiteral("Do Not Update");
        }
    } else {
        stored.Status = QStringLiteral("File Found - May Need Update");
    }
    stored.FileSize = found.FileSize;
    stored.setPath_Target(path);
    stored.myFolderItem = found.myFolderItem;
}

void scanFolder(Dictionary &dict, const FileNames_PathsModule::FolderWalk::Folder &folder, bool installed,
                const FolderItemPtr &base, ScanProgress *progress)
{
    using namespace FileNames_PathsModule;
    std::vector<FolderWalk::Folder> subFolders;
    for (const QFileInfo &entry : FolderWalk::items(folder.path)) {
        if (progress)
            progress->advance();
        const FolderItemPtr item = FolderItem::fromPath(entry.absoluteFilePath());
        if (IgnoreDataFile(item))
            continue;
        if (entry.isDir()) {
            if (Text::Equals(entry.fileName(), QStringLiteral("User_Data")))
                continue;
            if (auto sub = FolderWalk::enter(folder, entry))
                subFolders.push_back(*sub);
            continue;
        }
        const QString path = GetRelativePath(item, base);
        auto found = std::make_shared<UpdateItemClass>();
        found->FolderItem_To_UpdateItemClass(item, installed, base);
        if (const auto stored = dict.value(path).as<UpdateItemClass>()) {
            mergeFound(*stored, *found, path);
            continue;
        }
        found->Status = QStringLiteral("Missing File / Delete?");
        found->Action = QStringLiteral("Do Not Update");
        found->setPath_From(path);
        dict.setValue(path, Variant(found));
    }
    for (const FolderWalk::Folder &sub : subFolders)
        scanFolder(dict, sub, installed, base, progress);
}

} // namespace

void setScanProgressFactory(std::function<std::unique_ptr<ScanProgress>(const FolderItemPtr &)> make)
{
    gProgressFactory = std::move(make);
}

bool IgnoreDataFile(const FolderItemPtr &item)
{
    return FileNames_PathsModule::InvisibleFile(item) || Text::ListContains(kDatabaseNames, item->Name());
}

void ScanFolderToDictionary(Dictionary &dict, const FolderItemPtr &folder, bool installed, const FolderItemPtr &base,
                            ScanProgress *progress)
{
    if (!folder || !folder->Directory())
        return;
    scanFolder(dict, FileNames_PathsModule::FolderWalk::start(folder->AbsolutePath()), installed, base, progress);
}

std::shared_ptr<GeneralinfoClass> ReadVersionDataFromHTML(const FolderItemPtr &file)
{
    if (!file || !file->Exists())
        return nullptr;
    const std::optional<QString> read = file->ReadAllText();
    if (!read)
        return nullptr;
    const QString &text = *read;
    const int start = Text::InStr(text, QStringLiteral("***VersionInfo"));
    const int end = Text::InStr(text, QStringLiteral("VersionInfo***"));
    if (start == 0 || end == 0)
        return nullptr;
    const int d = Text::InStr(text, QStringLiteral("DocumentVersion=="));
    const int c = Text::InStr(text, QStringLiteral("VersionChanges=="));
    const int i = Text::InStr(text, QStringLiteral("InstallMessage=="));
    // A block whose markers are missing or out of order holds no version data.
    if (!(start < d && d < c && c < i && i < end))
        return nullptr;
    auto info = std::make_shared<GeneralinfoClass>();
    // Positions count from 1, as the block's layout is described.
    const double version = Numbers::val(text.mid(d - 1 + 17, c - (d + 17)).trimmed());
    info->Version = qint32(std::clamp(version, -2147483648.0, 2147483647.0));
    info->VersionChanges = text.mid(c - 1 + 16, std::max(0, i - (c + 16) - 1));
    info->InstallMessage = text.mid(i - 1 + 16, std::max(0, end - (i + 16) - 1));
    return info;
}

FilesVersionDataPtr ScanDataFolder()
{
    const FolderItemPtr dataFolder = FileNames_PathsModule::VellomarDataFolder();
    Dictionary dict;
    {
        std::unique_ptr<ScanProgress> progress = gProgressFactory ? gProgressFactory(dataFolder) : nullptr;
        ScanFolderToDictionary(dict, dataFolder, true, dataFolder, progress.get());
    }
    auto record = std::make_shared<FilesVersionDataClass>();
    record->FromDict(dict);
    return record;
}

FilesVersionDataPtr OpenCurrentVersionDatabase(bool allowScan)
{
    const FolderItemPtr folder = FileNames_PathsModule::FilesLibraryFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr file = folder ? folder->Child(QStringLiteral("FilesVersionDatabase.xml")) : nullptr;
    if (!file) {
        Prompts::NilFileWarning(QStringLiteral("Updates.OpenCurrentVersionDatabase"));
        return nullptr;
    }
    if (file->Exists())
        return ReadFilesVersionDataXML(file);
    return allowScan ? ScanDataFolder() : nullptr;
}

} // namespace Updates
