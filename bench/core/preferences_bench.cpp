// Writing and reading back a preferences file of 10,000 keys of mixed kinds.
#include "core/xmlpreferences.h"

#include "platform/apppaths.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// Times saving and loading the process-wide preference store. Each benchmark first calls the same
// fill function, so neither needs the other to have run. The write benchmark then saves the filled
// store repeatedly, while the read benchmark saves once and times clearing the store and loading
// the file.
const QString kFile = QStringLiteral("Bench_Prefs.xml");

void fillPreferences(int count)
{
    XMLPreferences::Reset();
    // Goes before InitPrefFile, which loads a file already there, so that keys of an earlier run
    // don't mix with the new ones.
    QFile::remove(QDir(AppPaths::preferencesFolder()).filePath(kFile));
    XMLPreferences::InitPrefFile(kFile);
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("Key_%1").arg(i);
        switch (i % 4) {
        case 0: XMLPreferences::SetPrefString(key, QStringLiteral("value %1").arg(i), false); break;
        case 1: XMLPreferences::SetPrefInteger(key, i, false); break;
        case 2: XMLPreferences::SetPrefReal(key, i / 7.0, false); break;
        // i % 4 is 3 here, so the values alternate: Key_3 is true, Key_7 false.
        default: XMLPreferences::SetPrefBoolean(key, i % 8 == 3, false); break;
        }
    }
}

void BM_WritePreferences10k(benchmark::State &state)
{
    fillPreferences(10000);
    for (auto _ : state)
        XMLPreferences::WritePrefFile();
}
BENCHMARK(BM_WritePreferences10k)->Unit(benchmark::kMillisecond);

void BM_ReadPreferences10k(benchmark::State &state)
{
    fillPreferences(10000);
    XMLPreferences::WritePrefFile();
    for (auto _ : state) {
        XMLPreferences::Reset();
        XMLPreferences::InitPrefFile(kFile);
        // 9997 % 4 is 1, so this key was stored as an integer; getting -1 means it is missing.
        if (XMLPreferences::GetPrefInteger(QStringLiteral("Key_9997"), -1) != 9997)
            state.SkipWithError("the file did not read back");
    }
}
BENCHMARK(BM_ReadPreferences10k)->Unit(benchmark::kMillisecond);

} // namespace
