/*
 * Loads a table of sayings and draws random rows from it, keeping the rows lately shown in a
 * queue, oldest first. ReadData has to fill myList before ShowRandomMessage gives anything.
 */
#include "ui/shell/oraclesayings.h"

#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "model/classtags.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "storage/datafolders.h"
#include "tables/tableclass.h"

#include <QDomDocument>

OracleSayings::ReadResult OracleSayings::ReadData(const QVariant &)
{
    const FolderItemPtr folder = FileNames_PathsModule::TableDataFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr file = folder ? folder->Child(QStringLiteral("The_Wise_VL.xml")) : nullptr;
    if (!file) {
        Prompts::NilFileWarning(QString());
        return ReadResult::CloseWindow;
    }
    if (!file->Exists()) {
        Prompts::FileDoesNotExistWarning(file, QString());
        return ReadResult::CloseWindow;
    }
    if (!file->IsReadable()) {
        Prompts::FileNotReadableWarning(file, QString());
        return ReadResult::Read;
    }
    QDomDocument doc;
    if (!XMLmodule::vl_LoadXML(doc, file))
        return ReadResult::CloseWindow;
    for (QDomNode child = doc.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        const Variant value = XMLmodule::FromXML(child, Variant());
        // Of several tables in the document the last one stays; with none, myList keeps what it
        // held.
        if (Text::Equals(XMLmodule::ClassName(value), QStringLiteral("Table")))
            myList = objectCast<TableClass>(value.toObject());
    }
    return ReadResult::Read;
}

std::optional<QString> OracleSayings::ShowRandomMessage()
{
    if (!myList || myList->NumRows() < 1)
        return std::nullopt;
    const int u = myList->NumRows() - 1;
    // With 10 rows u is 9 and keep is 4: the queue holds at most 4 rows between calls, which
    // leaves 6 or more to draw from.
    const int keep = int(u * 0.5);
    Randomizer &random = DICE::GetRandomizer();
    int o = random.InRange(0, u);
    // keep never reaches the row count, so some row is always free.
    while (theRandomList.contains(o))
        o = random.InRange(0, u);
    theRandomList.append(o);
    const QString saying = myList->GetCellValue(o, 0).toString();
    // With a single row keep is 0, so the row just shown leaves the queue at once and the next
    // draw can end.
    if (theRandomList.size() - 1 >= keep)
        theRandomList.removeFirst();
    return saying;
}
