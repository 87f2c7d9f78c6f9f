/*
 * Turns a prompt's reply or a chosen file into a loot record shown in a document window. For a new
 * loot the checks run from the typed text to the disk, and the record is built only after the last
 * one passes. An existing file is first looked up among the open windows, then read whole and tied
 * to its file. A failed check returns early, so no window is opened for it.
 */
#include "loot/lootfiles.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/editinghooks.h"
#include "model/variantlistclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "model/xmlwholefile.h"
#include "platform/folderitem.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "storage/plainfilename.h"

namespace LootModule {

namespace {

// Longest file name (in bytes) the usual file systems accept.
constexpr int kMaxFileNameBytes = 255;

void tell(const QString &text) { Prompts::MsgBox_vl(text); }

// A nil file gives an empty pair of quotes, so the messages can be built before the file is known
// to be there.
QString quoted(const FolderItemPtr &file) { return u'"' + (file ? file->Name() : QString()) + u'"'; }

} // namespace

void Call_DataAvailable(const DataNotifierPtr &token)
{
    if (!token)
        return;
    // Data that is no dictionary leaves the method empty, which ends in the error below just as an
    // unknown method does.
    const auto data = token->callerData.as<Dictionary>();
    const QString method = data ? data->value(QStringLiteral("Method")).toString() : QString();
    if (!Text::Equals(method, QStringLiteral("Add Loot"))) {
        GlobalModule::xERROR(QStringLiteral("Unknown method type - ") + method);
        return;
    }
    // A missing or empty answer list counts as a blank name.
    const auto answers = token->myData.as<VariantListClass>();
    const QString name = answers && answers->Count() > 0 ? answers->First().toString() : QString();
    // Leading dots or blanks would hide the file from the Loot menu.
    const QString fileName = FileNames_PathsModule::WithoutHidingLead(
        FileNames_PathsModule::PlainFileName(FileNames_PathsModule::RemoveInvalidCharactersForFileName(name)));
    // Tests the text as typed, not the cleaned one, so a blank entry and a name with nothing
    // usable left each get their own message.
    if (name.trimmed().isEmpty()) {
        tell(QStringLiteral("Loot's name can not be blank"));
        return;
    }
    if (fileName.isEmpty()) {
        tell(QStringLiteral("Loot's name can not be used as a file name."));
        return;
    }
    // The limit counts UTF-8 bytes with the extension: 251 plain letters and ".xml" make 255 and
    // pass, while a letter such as "é" takes two bytes.
    if ((fileName + QStringLiteral(".xml")).toUtf8().size() > kMaxFileNameBytes) {
        tell(QStringLiteral("Loot's name is too long to be a file name."));
        return;
    }
    const FolderItemPtr folder = FileNames_PathsModule::LootFolder(QStringLiteral("User_Data"));
    if (!folder)
        return; // reported by the folder lookup
    const FolderItemPtr file = folder->Child(fileName + QStringLiteral(".xml"));
    if (!file) {
        tell(QStringLiteral("Loot's name can not be used as a file name."));
        return;
    }
    // A file can be bound to an open window without being on disk, so both are asked.
    if (file->Exists() || EditingHooks::IsEditingData(Variant(file))) {
        tell(QStringLiteral("A loot file named ") + quoted(file)
             + QStringLiteral(" already exists. Please choose another name or open it from the Loot menu."));
        return;
    }
    const LootPtr loot = LootClass::New();
    // The loot keeps the name as typed; only the file name was cleaned.
    loot->setMName(name);
    loot->Call_EditInDocumentWindow(file);
}

LootPtr ReadLootFile(const FolderItemPtr &file)
{
    if (!file || !file->Exists()) {
        tell(QStringLiteral("The loot file ") + quoted(file) + QStringLiteral(" could not be found."));
        return nullptr;
    }
    if (!file->IsReadable()) {
        tell(QStringLiteral("The loot file ") + quoted(file) + QStringLiteral(" could not be read."));
        return nullptr;
    }
    // The reader reports a file that is no well-formed XML itself. A loot
    // reads its element whole, so the file is read whole at once.
    const qsizetype before = Prompts::ConsoleMessages().size();
    const auto elements = XMLmodule::ReadWholeFileElements(file, Variant());
    // Only the first element counts: if it is no loot, the file is refused whatever follows it.
    const LootPtr loot = elements.empty() ? nullptr : elements.front().second.as<LootClass>();
    if (!loot) {
        // The reader's detail, its cause, is read first.
        Prompts::MsgBoxBehind_vl(QStringLiteral("The file ") + quoted(file) + QStringLiteral(" holds no loot."),
                                 Prompts::ConsoleMessages().size() - before);
        return nullptr;
    }
    loot->setMFile(file);
    return loot;
}

void OpenLootFile(const FolderItemPtr &file)
{
    // A nil file skips the window lookup and falls through to ReadLootFile, which reports it.
    if (EditingWindow *open = file ? EditingHooks::IsEditingData(Variant(file)) : nullptr) {
        open->ShowWindow();
        return;
    }
    if (const LootPtr loot = ReadLootFile(file))
        loot->Call_EditInDocumentWindow(file);
}

} // namespace LootModule
