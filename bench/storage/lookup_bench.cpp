// Finding a table file by bare name in a data folder of 1,000 table files
// nested three folders deep, the name sought being the last one the
// depth-first search reaches.
#include "core/xmlpreferences.h"
#include "platform/apppaths.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace FileNames_PathsModule;

namespace {

// layout "wide": TableData/G<i>/S<j>/Table_<i><j><k>.xml, 10 x 10 x 10 files.
// layout "deep": TableData/A<i>/B<j>/C<k>/Table_<i><j><k>.xml, one file per folder.
void buildTree(const QString &tableData, bool deep)
{
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k) {
                const QString folder = deep ? QStringLiteral("%1/A%2/B%3/C%4").arg(tableData).arg(i).arg(j).arg(k)
                                            : QStringLiteral("%1/G%2/S%3").arg(tableData).arg(i).arg(j);
                QDir().mkpath(folder);
                QFile file(QStringLiteral("%1/Table_%2%3%4.xml").arg(folder).arg(i).arg(j).arg(k));
                file.open(QIODevice::WriteOnly);
                file.write("<Root/>");
            }
}

// A data folder of its own per layout, beside the benchmark's application folder.
FolderItemPtr prepare(bool deep)
{
    const QString app = AppPaths::applicationFolder() + (deep ? QStringLiteral("/deep") : QStringLiteral("/wide"));
    qputenv("VELLOMAR_APP_DIR", app.toUtf8());
    XMLPreferences::Reset();
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    QDir().mkpath(app + QStringLiteral("/VellomarData/Main_Data"));
    QDir().mkpath(app + QStringLiteral("/VellomarData/User_Data"));
    VellomarDataFolder_SETUP();
    const FolderItemPtr tableData = TableDataFolder(QStringLiteral("User_Data"));
    if (tableData->Count() == 0) {
        buildTree(tableData->AbsolutePath(), deep);
        // A data folder at rest: folders changed within the last two seconds
        // are read afresh on every look-up.
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    return tableData;
}

void BM_GetFileLastOfThousand(benchmark::State &state)
{
    const bool deep = state.range(0) == 1;
    const FolderItemPtr tableData = prepare(deep);
    for (auto _ : state) {
        FolderItemPtr found = vl_GetFile(tableData, QStringLiteral("Table_999.xml"));
        if (!found)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(deep ? "deep: 1110 folders" : "wide: 110 folders");
}
BENCHMARK(BM_GetFileLastOfThousand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
