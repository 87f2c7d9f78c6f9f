// Finding a table file by bare name in a data folder of 1,000 table files
// nested three folders deep, the table sought being the last one the
// depth-first search reaches.
#include "core/xmlpreferences.h"
#include "model/generalinfoclass.h"
#include "platform/apppaths.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/tablefiles.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace FileNames_PathsModule;

namespace {

// Three ways to keep 1,000 table files three levels down; the digits of a
// file's number name the folders it lies in, so the highest is reached last.
enum Layout { Wide, ThreeLevels, Deep };

struct Shape {
    const char *name;
    const char *label;
    int a, b, c, files; // folders per level, files per innermost folder
};

const Shape kShapes[] = {
    {"wide", "TableData/10 x 10 folders, 10 files each (110 folders)", 10, 10, 1, 10},
    {"levels", "TableData/5 x 5 x 4 folders, 10 files each (130 folders)", 5, 5, 4, 10},
    {"deep", "TableData/10 x 10 x 10 folders, 1 file each (1110 folders)", 10, 10, 10, 1},
};

void buildTree(const QString &tableData, const Shape &shape)
{
    auto table = TableClass::New(3, 2);
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("TableFile");
    for (int i = 0; i < shape.a; ++i)
        for (int j = 0; j < shape.b; ++j)
            for (int k = 0; k < shape.c; ++k) {
                QString folder = QStringLiteral("%1/A%2/B%3").arg(tableData).arg(i).arg(j);
                if (shape.c > 1)
                    folder += QStringLiteral("/C%1").arg(k);
                QDir().mkpath(folder);
                for (int n = 0; n < shape.files; ++n) {
                    header->Name = QStringLiteral("Table_%1%2%3%4.xml").arg(i).arg(j).arg(k).arg(n);
                    WriteTable(FolderItem::fromPath(folder), table, header);
                }
            }
}

QString lastName(const Shape &shape)
{
    return QStringLiteral("Table_%1%2%3%4").arg(shape.a - 1).arg(shape.b - 1).arg(shape.c - 1).arg(shape.files - 1);
}

// A data folder of its own per layout, beside the benchmark's application folder.
const Shape &prepare(int layout)
{
    const Shape &shape = kShapes[layout];
    static const QString base = AppPaths::applicationFolder();
    const QString app = base + u'/' + QLatin1String(shape.name);
    qputenv("VELLOMAR_APP_DIR", app.toUtf8());
    XMLPreferences::Reset();
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    Tables::RegisterClasses();
    QDir().mkpath(app + QStringLiteral("/VellomarData/Main_Data"));
    QDir().mkpath(app + QStringLiteral("/VellomarData/User_Data"));
    VellomarDataFolder_SETUP();
    const FolderItemPtr tableData = TableDataFolder(QStringLiteral("User_Data"));
    if (tableData->Count() == 0) {
        buildTree(tableData->AbsolutePath(), shape);
        // A data folder at rest: folders changed within the last two seconds
        // are read afresh on every look-up.
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    return shape;
}

// The file with its extension, under the users' TableData folder.
void BM_GetFileLastOfThousand(benchmark::State &state)
{
    const Shape &shape = prepare(int(state.range(0)));
    const FolderItemPtr tableData = TableDataFolder(QStringLiteral("User_Data"));
    const QString name = lastName(shape) + QStringLiteral(".xml");
    for (auto _ : state) {
        FolderItemPtr found = vl_GetFile(tableData, name);
        if (!found)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(shape.label);
}
BENCHMARK(BM_GetFileLastOfThousand)->Arg(Wide)->Arg(ThreeLevels)->Arg(Deep)->Unit(benchmark::kMillisecond);

// A table's bare name as a roll names it: no extension, so both data sets are
// searched for it before the users' set is searched again with ".xml".
void BM_FindTableByBareName(benchmark::State &state)
{
    const Shape &shape = prepare(int(state.range(0)));
    const QString name = lastName(shape);
    for (auto _ : state) {
        FolderItemPtr found = FindTableFile(name);
        if (!found)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(shape.label);
}
BENCHMARK(BM_FindTableByBareName)->Arg(Wide)->Arg(ThreeLevels)->Arg(Deep)->Unit(benchmark::kMillisecond);

// The whole GetTable: look-up, header, then the table read.
void BM_GetTableByBareName(benchmark::State &state)
{
    const Shape &shape = prepare(int(state.range(0)));
    const QString name = lastName(shape);
    for (auto _ : state) {
        GeneralinfoPtr header;
        Variant table = GetTable(name, header, Variant());
        if (table.isNil())
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(table);
    }
    state.SetLabel(shape.label);
}
BENCHMARK(BM_GetTableByBareName)->Arg(Wide)->Arg(ThreeLevels)->Unit(benchmark::kMillisecond);

} // namespace
