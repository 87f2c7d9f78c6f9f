// Reading the edited file, writing it back and where a new file goes.
#include "ui/tableeditor/tableeditorw.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/sets/cache_dicesets.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "storage/caches.h"
#include "storage/datafolders.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/tableeditor/gatherededit.h"
#include "ui/windows/windowinfoclass.h"

#include <QFileInfo>

namespace {

const QString kSavePrompt = QStringLiteral("Please enter the filename for this Table.");
const QString kUntitled = QStringLiteral("Untitled.xml");

// What one reading of a table file gave; nothing of it is taken before the
// whole file has been read.
struct ReadResult {
    GeneralinfoPtr header;
    TablePtr table;
    MultiTablePtr tables;
    std::vector<std::pair<QString, Variant>> others;
};

// Sorts the values of a table file; false after the report when it holds no table.
bool sortElements(const FolderItemPtr &file, std::vector<std::pair<QString, Variant>> elements, ReadResult &result)
{
    for (auto &[name, value] : elements) {
        const QString tag = XMLmodule::ClassName(value);
        if (Text::Equals(tag, QStringLiteral("GeneralInfo")) && value.as<GeneralinfoClass>())
            result.header = value.as<GeneralinfoClass>();
        else if (Text::Equals(tag, QStringLiteral("Table")) && value.as<TableClass>())
            result.table = value.as<TableClass>();
        else if (Text::Equals(tag, QStringLiteral("MultiTable")) && value.as<MultiTableClass>())
            result.tables = value.as<MultiTableClass>();
        else
            result.others.emplace_back(name, value); // kept and written back unchanged
    }
    // A file without a table would open an editor on nothing and, once saved,
    // lose what it held: it is refused like a file of another kind.
    if (!result.table && !result.tables) {
        Prompts::InvalidFileWarning(file);
        return false;
    }
    return true;
}

} // namespace

bool TableEditorW::ReadFile(const QString &tableName)
{
    if (Busy() || !XMLmodule::ReadableFile(myFile_Edit))
        return false; // the table, the mark and the sub-table stay as they were
    if (myFile_Edit->Length() >= SlicedFileBytes)
        return StartSlicedRead(tableName);
    // The fast reader; a file that does not parse gives nothing, after its report.
    return TakeFileElements(XMLmodule::ReadFileElements(myFile_Edit, Variant()), tableName);
}

bool TableEditorW::TakeFileElements(std::vector<std::pair<QString, Variant>> elements, const QString &tableName)
{
    // A reload names the sub-table shown now, myCurrentMultiTable itself,
    // which is cleared below.
    const QString wanted = tableName;
    ReadResult read;
    if (!sortElements(myFile_Edit, std::move(elements), read))
        return false;
    myGeneralinfo_Edit = read.header;
    if (myGeneralinfo_Edit)
        myGeneralinfo_Edit->GetMyDataSet(myFile_Edit);
    mOtherChildren = std::move(read.others);
    myTable_Editing = read.table;
    myMultiTable_Editing = read.tables;
    myCurrentMultiTable.clear();
    if (myMultiTable_Editing) {
        myMultiTable_Editing->mFile = myFile_Edit;
        myTable_Editing = nullptr;
        const VariantListPtr names = myMultiTable_Editing->Names();
        if (names->Count() == 0) {
            AddNewTableToMultiTable(TableClass::New(), nullptr);
        } else if (myMultiTable_Editing->HasTableNamed(wanted)) {
            myTable_Editing = myMultiTable_Editing->GetTableNamed(wanted);
            myCurrentMultiTable = wanted;
        } else {
            myTable_Editing = myMultiTable_Editing->Tables()->ListData.value(0).as<TableClass>();
            myCurrentMultiTable = names->ListData.value(0).toString();
        }
    }
    // A reload may leave the active cell outside a smaller table.
    if (!InTable(ActiveCellRow, ActiveCellColumn))
        ClearActiveCell();
    setModified(false);
    RefreshWholeTable(true);
    SetGridEnabled(myTable_Editing != nullptr);
    NoteFileStamp();
    return true;
}

bool TableEditorW::WriteFile()
{
    // Keys typed into a long cell whose copy with room is under way are
    // applied by the save in slices: at once, the rest of the copy (some
    // 100 MB for 50 MB of text, into memory new to the process) held the
    // window for a fifth of a second.
    const bool waits = mGathered->waitsForCopy();
    if (!waits)
        mGathered->flush();
    if (Busy())
        return false; // one read, save or import at a time
    if (!myTable_Editing && !myMultiTable_Editing) {
        GlobalModule::xERROR(QStringLiteral("Invalid filetype in TableEditorW.WriteFile()"));
        return false;
    }
    if (!myGeneralinfo_Edit)
        SetupGeneralinfo();
    const bool multi = myMultiTable_Editing != nullptr;
    myGeneralinfo_Edit->FileType = multi ? QStringLiteral("MultiTableFile") : QStringLiteral("TableFile");
    auto placement = std::make_shared<WindowInfoClass>();
    placement->GetWindowSettings(this);
    myGeneralinfo_Edit->WindowInfo = placement;
    if (myFile_Edit)
        myGeneralinfo_Edit->GetMyDataSet(myFile_Edit);
    if (multi && myGeneralinfo_Edit->cacheType == 2)
        Cache_DiceSets::DiceSets_PrepDiceSetForXMLWrite(myMultiTable_Editing->GetTableNamed(QStringLiteral("Variables")));

    // Written straight as text: a DOM of a large table costs many times the time.
    std::vector<std::pair<QString, Variant>> values;
    const QString object = QStringLiteral("Object");
    values.emplace_back(object, Variant(myGeneralinfo_Edit));
    values.emplace_back(object, multi ? Variant(myMultiTable_Editing) : Variant(myTable_Editing));
    values.insert(values.end(), mOtherChildren.begin(), mOtherChildren.end());
    if (!myFile_Edit) {
        Prompts::NilFileWarning(QString());
        return false;
    }
    // Many cells, or cells of much text (counted only below that many
    // cells, so the count stays quick): each step then writes a part.
    if (waits || CellsToWrite() >= SlicedTableCells || CellTextToWrite(SlicedTableChars) >= SlicedTableChars)
        return StartSlicedSave(std::move(values));
    if (!XMLmodule::WriteValuesToFile(values, myFile_Edit))
        return false;
    FileWritten();
    return true;
}

void TableEditorW::FileWritten(bool inSlices)
{
    SetTitle(QStringLiteral("Table Editor: ") + myFile_Edit->Name());
    setModified(false);
    NoteFileStamp();
    if (inSlices)
        Caches::UpdateSingleCacheInSlices(myGeneralinfo_Edit->cacheType, myFile_Edit);
    else
        Caches::UpdateSingleCache(myGeneralinfo_Edit->cacheType);
}

TableEditorW::FileState TableEditorW::FileNow() const
{
    const QFileInfo info(myFile_Edit ? myFile_Edit->NativePath() : QString());
    const bool exists = myFile_Edit && info.isFile();
    return {exists ? info.lastModified() : QDateTime(), exists ? info.size() : -1, mWritesToldOf};
}

void TableEditorW::NoteFileStamp()
{
    // The editor now holds the file's table, or the file holds the editor's.
    mFileRead = FileNow();
    mCacheHasChanged = false;
}

bool TableEditorW::FileChangedElsewhere() const
{
    if (!myFile_Edit)
        return false;
    const FileState now = FileNow();
    if (now.writesToldOf != mFileRead.writesToldOf)
        return true;
    // A file that is gone has nothing to be written over, and one that the
    // editor never read (a new file, chosen to be replaced) nothing of this
    // kind.
    return now.time.isValid() && mFileRead.time.isValid()
           && (now.time != mFileRead.time || now.bytes != mFileRead.bytes);
}

bool TableEditorW::WriteOverUndecided() const
{
    return FileChangedElsewhere() && !(mWriteOverAgreed && *mWriteOverAgreed == FileNow());
}

Prompts::YesNo TableEditorW::AskAboutFileWrittenElsewhere()
{
    // The file as the user is asked about it: a write while the question
    // waits is asked about again at the save.
    const FileState asked = FileNow();
    // Asked now: not asked again as the window comes to the front; the
    // next save or close asks again while the choice is still to make.
    mCacheHasChanged = false;
    const Prompts::YesNo answer = Prompts::PromptUpdateWindowFromChangedCache(myFile_Edit->Name(), this);
    if (answer == Prompts::YesNo::No)
        mWriteOverAgreed = asked;
    return answer;
}

void TableEditorW::CacheChanged(const FolderItemPtr &file)
{
    if (file && file->Exists() && !file->Directory() && IsEditingCacheFile(file))
        ++mWritesToldOf;
    ModifiedDotWindowClass::CacheChanged(file);
}

bool TableEditorW::DoFileSave()
{
    if (!myFile_Edit) {
        FolderItemPtr folder;
        if (Text::Equals(myDefaultSaveLocation, QStringLiteral("TableData")))
            folder = FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data"));
        else if (Text::Equals(myDefaultSaveLocation, QStringLiteral("Generators")))
            folder = FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data"));
        else
            GlobalModule::xERROR(QStringLiteral("Invalid path in TableEditorW.DoFileSave()"));
        myFile_Edit = Prompts::GetSaveAsFolderItemPrompt(folder, kUntitled, kSavePrompt);
        if (myMultiTable_Editing)
            myMultiTable_Editing->mFile = myFile_Edit;
    }
    if (!myFile_Edit)
        return false;
    // Another window or program wrote the file since the editor read it:
    // the user chooses which table to keep before anything is written.
    if (WriteOverUndecided()) {
        switch (AskAboutFileWrittenElsewhere()) {
        case Prompts::YesNo::Yes:
            ReadFile(myCurrentMultiTable);
            return false;
        case Prompts::YesNo::Unanswered:
            mBackFromSaveQuestion = true;
            return false;
        case Prompts::YesNo::No:
            break;
        }
    }
    return WriteFile();
}

bool TableEditorW::_FileSave_Action()
{
    const bool saved = DoFileSave();
    mWriteOverAgreed.reset(); // chosen for this save only
    return saved;
}

bool TableEditorW::_FileSaveAs_Action()
{
    const FolderItemPtr chosen = Prompts::GetSaveAsFolderItemPrompt(
        FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data")), kUntitled, kSavePrompt);
    if (!chosen)
        return false;
    const FolderItemPtr previous = myFile_Edit;
    myFile_Edit = chosen;
    if (!WriteFile()) {
        myFile_Edit = previous; // a failed write keeps the file the editor had
        return false;
    }
    if (mFileJob) {
        // Saved in slices: the outcome decides which file the editor keeps.
        mSavingAs = true;
        mFileBeforeSaveAs = previous;
        return true;
    }
    if (myMultiTable_Editing)
        myMultiTable_Editing->mFile = myFile_Edit;
    return true;
}

void TableEditorW::SetDefaultSaveLocation(const QString &location)
{
    myDefaultSaveLocation = QStringLiteral("TableData");
    if (Text::Equals(location, QStringLiteral("Generators")) || Text::Equals(location, QStringLiteral("TableData")))
        myDefaultSaveLocation = location;
    else
        GlobalModule::xERROR(QStringLiteral("invalid path in TableEditorW.SetDefaultSaveLocation()"));
}

void TableEditorW::SetupGeneralinfo()
{
    if (!myGeneralinfo_Edit)
        myGeneralinfo_Edit = std::make_shared<GeneralinfoClass>();
    myGeneralinfo_Edit->FileType = myMultiTable_Editing ? QStringLiteral("MultiTableFile") : QStringLiteral("TableFile");
    if (myFile_Edit && myFile_Edit->Exists()) {
        myGeneralinfo_Edit->Name = myFile_Edit->Name();
        if (const FolderItemPtr parent = myFile_Edit->Parent())
            myGeneralinfo_Edit->WhereSaved = parent->Name();
    }
}
