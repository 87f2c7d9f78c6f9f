/*
 * Registers storage functions as callbacks, so that the table and prompt code can reach them
 * without depending on this library.
 */
#include "storage/storagehooks.h"

#include "core/prompts.h"
#include "storage/filenames.h"
#include "storage/tablefiles.h"
#include "tables/tablehooks.h"

namespace Storage {

void installHooks()
{
    // The lambda picks the GetTable overload that does not hand back the file.
    Tables::SetTableFileLookup([](const QString &fileName, GeneralinfoPtr &header, const Variant &parent) {
        return FileNames_PathsModule::GetTable(fileName, header, parent);
    });
    Prompts::setFileNameFixer(&FileNames_PathsModule::FixFileName);
}

} // namespace Storage
