/*
 * Brings data files to their windows: OpenFile sends a single file to openDataFile and a folder to
 * openFolder, which recurses and passes on what it finds. openDataFile drops items that are
 * already shown, still having their header read or not data files, then requests the header and
 * finishes in a callback. The callback looks the opener up in the table that SetWindowOpener
 * fills, so an opener has to be installed by the time the header arrives.
 */
#include "storage/filetypes.h"

#include "core/prompts.h"
#include "model/generalinfoclass.h"
#include "platform/text.h"
#include "storage/fileheader.h"
#include "storage/filenames.h"
#include "storage/folderwalk.h"
#include "storage/openwindows.h"

#include <map>

namespace FileTypeModule {

namespace {

// Built on the first call, so an opener can be installed however early a library asks for it.
std::map<DataWindow, WindowOpener> &openers()
{
    static std::map<DataWindow, WindowOpener> installed;
    return installed;
}

// The window classes that count as showing a file.
bool showsFiles(const QString &windowClass)
{
    return Text::Equals(windowClass, QStringLiteral("NoteW")) || Text::Equals(windowClass, QStringLiteral("TableEditorW"))
           || Text::Equals(windowClass, QStringLiteral("HtmlViewerW"));
}

std::optional<DataWindow> windowFor(const QString &fileType)
{
    if (Text::Equals(fileType, QStringLiteral("TableFile")) || Text::Equals(fileType, QStringLiteral("MultiTableFile")))
        return DataWindow::TableEditor;
    if (Text::Equals(fileType, QStringLiteral("NoteFile")))
        return DataWindow::Note;
    if (Text::Equals(fileType, QStringLiteral("ScriptFile")))
        return DataWindow::ScriptDocument;
    return std::nullopt;
}

void openDataFile(const FolderItemPtr &file, const Variant &parent)
{
    // A large file whose header is being read is opened once it is read.
    if (CheckIfWindowIsAlreadyOpen(file) || ReadingGeneralInfo(file) || !FileNames_PathsModule::UseFile(file))
        return;
    // The callback holds its own reference to file, since the header may arrive after this
    // function has returned.
    GetGeneralInfoThen(file, parent, [file](const std::shared_ptr<GeneralinfoClass> &header) {
        if (!header)
            return;
        const auto kind = windowFor(header->FileType);
        // An unknown file type and a known kind without an opener both give end(), so both end in
        // the same warning.
        const auto opener = kind ? openers().find(*kind) : openers().end();
        if (opener != openers().end())
            std::function(opener->second)(file); // a copy: the opener may replace itself
        else
            Prompts::InvalidFileWarning(file);
    });
}

void openFolder(const FileNames_PathsModule::FolderWalk::Folder &folder, const Variant &parent)
{
    namespace Walk = FileNames_PathsModule::FolderWalk;
    for (const QFileInfo &entry : Walk::items(folder.path)) {
        const FolderItemPtr item = FolderItem::fromPath(entry.filePath());
        if (FileNames_PathsModule::InvisibleFile(item))
            continue;
        // isDir() follows links, so a link to a folder takes the other branch, where enter()
        // decides whether the walk may follow it.
        if (!entry.isDir()) {
            openDataFile(item, parent);
        } else if (const auto sub = Walk::enter(folder, entry)) {
            openFolder(*sub, parent);
        }
    }
}

} // namespace

void SetWindowOpener(DataWindow kind, WindowOpener opener)
{
    // An empty opener is erased rather than stored, so whatever openDataFile finds in the table
    // can be called.
    if (opener)
        openers()[kind] = std::move(opener);
    else
        openers().erase(kind);
}

void OpenFile(const FolderItemPtr &file, const Variant &parent)
{
    if (!file)
        return;
    if (file->Directory())
        openFolder(FileNames_PathsModule::FolderWalk::start(file->AbsolutePath()), parent);
    else
        openDataFile(file, parent);
}

bool CheckIfWindowIsAlreadyOpen(const FolderItemPtr &file)
{
    if (!file)
        return false;
    for (const OpenWindows::WindowRef &ref : OpenWindows::instance().references()) {
        // Looked up anew for each reference, because a call into an earlier window may have
        // destroyed this one.
        OpenWindow *window = OpenWindows::live(ref);
        if (!window || !showsFiles(window->windowClassName()))
            continue;
        const FolderItemPtr shown = window->shownFile();
        if (shown && Text::Equals(shown->AbsolutePath(), file->AbsolutePath())) {
            window->showInFront();
            return true;
        }
    }
    return false;
}

} // namespace FileTypeModule
