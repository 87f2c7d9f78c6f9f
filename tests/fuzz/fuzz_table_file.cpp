// A table file from a data set: read through the file reader, rolled on and
// written back into the user's tables.
#include "fuzzsupport.h"

#include "core/xmlpreferences.h"
#include "model/generalinfoclass.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"
#include "storage/tablefiles.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Initialising a static runs this setup once per process, on the first input, rather than for
    // each one.
    static const bool ready = [] {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        return true;
    }();
    Q_UNUSED(ready);
    Fuzz::ClearConsole();
    const FolderItemPtr folder = FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data"));
    if (!folder)
        return 0;
    const FolderItemPtr file = folder->Child(QStringLiteral("Fuzzed.xml"));
    {
        // The inner block destroys the QFile, which flushes and closes it, before ReadTable opens
        // the same path. Truncate keeps the tail of a longer earlier input from surviving behind a
        // shorter one.
        QFile out(file->AbsolutePath());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char *>(data), qint64(std::min(size, Fuzz::kMaxInput)));
    }
    TablePtr table;
    GeneralinfoPtr header;
    if (FileNames_PathsModule::ReadTable(file, table, header, Variant()) && table && header) {
        // Replaces whatever name the input supplied with a fixed one before the header goes to
        // WriteTable.
        header->Name = QStringLiteral("Written.xml");
        FileNames_PathsModule::WriteTable(folder, table, header);
    }
    return 0;
}
