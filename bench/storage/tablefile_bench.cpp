// Reading and writing the largest table file the table limits allow: 4,000,000
// text cells (1,000,000 rows by 4 columns), and a quarter of it. Besides the
// time, each benchmark reports the file's size and the process's peak resident
// memory. The peak is the process's, so measure one benchmark per run:
//   bench_storage --benchmark_filter='BM_ReadLargeTableFile/1000000'
//   bench_storage --benchmark_filter='BM_WriteLargeTableFile/1000000'
#include "model/generalinfoclass.h"
#include "platform/folderitem.h"
#include "storage/tablefiles.h"
#include "support/largetablefile.h"
#include "tables/tableclass.h"
#include "tables/tablelimits.h"
#include "tables/tablesclasses.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace FileNames_PathsModule;

namespace {

constexpr int kColumns = 4;
// With four columns the row limit and the cell limit are reached together, so a file of kMaxRows
// rows is the largest by both. The product is taken in 64 bits, and a change to either limit alone
// stops the build here.
static_assert(qint64(TableLimits::kMaxRows) * kColumns == TableLimits::kMaxCells);

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Owns its temporary folder, which is removed with the file in it when the struct is destroyed.
// The size stays -1 until a write has set it, and the benchmarks take a negative size to mean that
// there is no file to use.
struct LargeFile {
    QTemporaryDir folder;
    FolderItemPtr file;
    qint64 bytes = -1;
};

const LargeFile &largeFile(int rows)
{
    static std::map<int, std::unique_ptr<LargeFile>> files;
    // Indexing adds an empty pointer for a new row count, so the file of each size is made once
    // and shared by later calls. References into a std::map survive further insertions, and the
    // static map keeps the folders until the process ends.
    std::unique_ptr<LargeFile> &made = files[rows];
    if (!made) {
        Tables::RegisterClasses();
        made = std::make_unique<LargeFile>();
        const QString path = made->folder.filePath(QStringLiteral("Large.xml"));
        made->bytes = LargeTableFile::Write(path, rows, kColumns);
        made->file = FolderItem::fromPath(path);
    }
    return *made;
}

void reportMemory(benchmark::State &state, const LargeFile &large)
{
    state.counters["file_MB"] = double(large.bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakResidentMB();
}

void BM_ReadLargeTableFile(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const LargeFile &large = largeFile(rows);
    if (large.bytes < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    for (auto _ : state) {
        TablePtr table;
        GeneralinfoPtr header;
        // The row count is looked at only after a successful read, since the table pointer starts
        // out null in each round.
        if (!ReadTable(large.file, table, header, Variant()) || table->NumRows() != rows) {
            state.SkipWithError("the table was not read whole");
            return;
        }
    }
    reportMemory(state, large);
}
BENCHMARK(BM_ReadLargeTableFile)->Arg(TableLimits::kMaxRows / 4)->Arg(TableLimits::kMaxRows)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WriteLargeTableFile(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const LargeFile &large = largeFile(rows);
    TablePtr table;
    GeneralinfoPtr header;
    // Reading comes before the timed loop, so its time is not counted, but the memory it takes is
    // still part of the reported peak.
    if (large.bytes < 0 || !ReadTable(large.file, table, header, Variant())) {
        state.SkipWithError("the table could not be read");
        return;
    }
    QTemporaryDir out;
    const FolderItemPtr folder = FolderItem::fromPath(out.path());
    for (auto _ : state) {
        if (!WriteTable(folder, table, header)) {
            state.SkipWithError("the table was not written");
            return;
        }
    }
    reportMemory(state, large);
}
BENCHMARK(BM_WriteLargeTableFile)->Arg(TableLimits::kMaxRows / 4)->Arg(TableLimits::kMaxRows)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
