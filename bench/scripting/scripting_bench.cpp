// The speed goals of the script runtime: a 20-line script with a 2,000-line
// master library joined (library files read anew) and run in under 5 ms;
// a mouse-over script run in well under 1 ms (200 a second in under 20 % of
// a core); a Script("name") roll term with a 5-line script in under 100 µs;
// a script that sets roll, name and colour of 100 buttons, which writes
// the dice set's file at every setter (the counter reports the writes);
// and the first paint of a button showing a 4000 by 3000 photograph, which
// holds the event loop for the whole paint and is to stay under 100 ms.
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetsetup.h"
#include "platform/folderitem.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinginstall.h"
#include "scripting/scriptpictures.h"
#include "scripting/scriptsmodule.h"
#include "storage/datafolders.h"
#include "storage/storagehooks.h"
#include "tables/tablesclasses.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// Measures scripts run through ScriptsModule::RunScript or a roll term, and the paint of a large
// picture drawn by a script. Each benchmark calls setUpOnce() first, then builds a script object,
// gives it its text and runs it in the timed loop. The set-up is guarded because it serves the
// whole process, while the benchmark library may call one function several times to find its
// iteration count. VELLOMAR_APP_DIR must be set before the first call, as the folders are made
// below it. Folders, global variables, the master library and the default dice set are shared, so
// what one benchmark leaves there the next one finds.
void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // If the variable were unset this would be empty and the folders below would be sought at the
    // root of the file system.
    const QString app = qEnvironmentVariable("VELLOMAR_APP_DIR");
    QDir().mkpath(app + QStringLiteral("/VellomarData/Main_Data"));
    QDir().mkpath(app + QStringLiteral("/VellomarData/User_Data/Scripts/Libraries"));
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    Tables::RegisterClasses();
    // The hooks and table classes are in place before the two caches are initialized at the end;
    // keep that order when adding a step.
    Storage::installHooks();
    DiceSetSetup::Install();
    DICE::Init_Dice();
    Scripting::installHooks();
    Cache_Directives::Initialize();
    Cache_DiceSets::Initialize();
}

QString masterLibrary(int lines)
{
    QString text;
    // Each function takes ten lines, counting the blank one, so 2,000 lines give Helper0 to
    // Helper199. A count that is no multiple of ten is rounded up: 25 gives three functions and 30
    // lines.
    for (int n = 0; n * 10 < lines; ++n)
        text += QStringLiteral("Function Helper%1(a As Integer, b As Double) As Double\n"
                               "  Dim total As Double = a * b\n"
                               "  If total > 100 Then\n"
                               "    total = total / 2\n"
                               "  Else\n"
                               "    total = total + %1\n"
                               "  End If\n"
                               "  Return total\n"
                               "End Function\n"
                               "\n")
                    .arg(n);
    return text;
}

QString twentyLines()
{
    QString text = QStringLiteral("Dim sum As Double\n");
    // With the declaration before and the store after, 18 calls make 20 lines. They need Helper0
    // to Helper17, so the library must be longer than 170 lines. Helper4(4, 1.5) gives 6, which is
    // not above 100, so 4 is added and it returns 10; no call here reaches the halving branch.
    for (int i = 0; i < 18; ++i)
        text += QStringLiteral("sum = sum + Helper%1(%1, 1.5)\n").arg(i);
    return text + QStringLiteral("SetGlobalVariableString \"sum\", Str(sum)\n");
}

void BM_TwentyLineScriptWithMasterLibrary(benchmark::State &state)
{
    setUpOnce();
    // The library is a setting of the whole process, not of the script, and is therefore taken out
    // again after the loop; otherwise the 2,000 lines would stay for later benchmarks.
    ScriptsModule::SetMasterScriptLibraryForTests(masterLibrary(2000));
    // One small library file too, read anew at every joining.
    const ScriptDataPtr library = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    library->setMScriptText(QStringLiteral("Function Extra() As Integer\n  Return 1\nEnd Function"));
    // The file's base name has to match the name given to setMLibraries below. The script never
    // calls Extra(), so this library adds the cost of reading and joining without any work at run
    // time.
    library->WriteToFile(FolderItem::fromPath(qEnvironmentVariable("VELLOMAR_APP_DIR")
                                              + QStringLiteral("/VellomarData/User_Data/Scripts/Libraries/Extra.xml")));
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMLibraries({QStringLiteral("Extra"), ScriptDataClass::kMasterLibraryName});
    script->setMScriptText(twentyLines());
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptsModule::RunScript(script, nullptr));
    ScriptsModule::SetMasterScriptLibraryForTests(QString());
}
BENCHMARK(BM_TwentyLineScriptWithMasterLibrary)->Unit(benchmark::kMillisecond);

void BM_MouseOverScript(benchmark::State &state)
{
    setUpOnce();
    ScriptsModule::CurrentButton_Set_IndexName(0, QStringLiteral("Sword"));
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    script->setMScriptText(QStringLiteral("Dim x As Double = Val(GetGlobalVariableString(\"CurrentButtonMouseX\"))\n"
                                          "If x > 10 Then\n"
                                          "  SetGlobalVariableString \"hover\", \"right\"\n"
                                          "Else\n"
                                          "  SetGlobalVariableString \"hover\", \"left\"\n"
                                          "End If"));
    int x = 0;
    for (auto _ : state) {
        // The increment comes before the remainder, so the positions run 1, 2 and so on to 19,
        // then 0. Values from 11 to 19 take the first branch and 0 to 10 the second, so both are
        // measured. Setting the variable is part of the time, as it comes with each mouse move.
        ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonMouseX"), QString::number(++x % 20));
        benchmark::DoNotOptimize(ScriptsModule::RunScript(script, nullptr));
    }
}
BENCHMARK(BM_MouseOverScript)->Unit(benchmark::kMicrosecond);

void BM_ScriptTermInARoll(benchmark::State &state)
{
    setUpOnce();
    const DiceSetPtr set = Cache_DiceSets::DiceSets_GetDiceSet(DiceSetNames::kDefaultSet);
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll, Variant(set));
    script->setMScriptText(QStringLiteral("Dim n As Integer = 3\n"
                                          "Dim s As String = \"gold\"\n"
                                          "n = n * 2\n"
                                          "s = s + \" coins\"\n"
                                          "ReturnValue(n, s)"));
    // The roll term finds the script by the key Loot in the Scripts table of the set it is
    // calculated with, so key, term and set name must agree. Nothing removes the entry afterwards.
    set->Table_Value_Update(QStringLiteral("Scripts"), Variant(QStringLiteral("Loot")), Variant(script));
    for (auto _ : state) {
        // A new roll for each iteration, so no result is carried over from the one before. The
        // script doubles 3 and hands back 6 with the text gold coins; the term then has 1 added to
        // it.
        const RollPtr roll = RollClass::New(TablePtr());
        benchmark::DoNotOptimize(roll->Calculate(DiceSetNames::kDefaultSet, QStringLiteral("Script(Loot) + 1"), true));
    }
}
BENCHMARK(BM_ScriptTermInARoll)->Unit(benchmark::kMicrosecond);

void BM_SetHundredButtons(benchmark::State &state)
{
    setUpOnce();
    // The path is used just to report the size after the loop. If no such file exists, QFileInfo
    // gives a size of 0, so a zero counter shows that nothing was written there.
    const QString file = qEnvironmentVariable("VELLOMAR_APP_DIR")
                         + QStringLiteral("/VellomarData/User_Data/TableData/DiceSets/Default Set.xml");
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    // Button 7, for instance, gets the roll 7d6, the name Button 7 and the colour RGB(7, 0, 0).
    // Three setters for 100 buttons make the 300 calls.
    script->setMScriptText(QStringLiteral("For i As Integer = 0 To 99\n"
                                          "  SetButtonRoll(i, Str(i) + \"d6\")\n"
                                          "  SetButtonName(i, \"Button \" + Str(i))\n"
                                          "  SetButtonColor(i, RGB(i, 0, 0))\n"
                                          "Next"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptsModule::RunScript(script, nullptr));
    // Each of the 300 setter calls writes the whole file once.
    state.counters["set file bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_SetHundredButtons)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each paint finds the photograph's file changed (its time moved on), as on
// its first paint; the decode it sets off is waited for outside the timing.
void BM_FirstPaintOfAPhotograph(benchmark::State &state)
{
    setUpOnce();
    const QString images = qEnvironmentVariable("VELLOMAR_APP_DIR") + QStringLiteral("/VellomarData/User_Data/Images");
    QDir().mkpath(images);
    const QString path = images + QStringLiteral("/photo.jpg");
    QImage photo(4000, 3000, QImage::Format_RGB32);
    // The pattern changes from pixel to pixel, which leaves the JPEG real detail to decode. The
    // pixel at 300, 10 gets red 44, green 10 and blue 38, since 300 xor 10 is 294 and 294 - 256 is
    // 38. Filling it is slow but happens before the loop.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    photo.save(path, "JPEG", 90);
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->setMScriptText(QStringLiteral("GraphicsDrawPicture(\"photo.jpg\", 0, 0, 120, 30, 0, 0, -1, -1)"));
    QImage face(120, 30, QImage::Format_ARGB32_Premultiplied);
    QDateTime stamp = QDateTime::currentDateTime();
    // Taken before the loop because the count belongs to the whole process; the counter at the end
    // is the difference.
    const qint64 decodes = ScriptPictures::DecodesBegun();
    for (auto _ : state) {
        state.PauseTiming();
        // Ten seconds a step keeps the times apart even where a file system stores them coarsely.
        // The time can be set just on an open file, hence the open below.
        stamp = stamp.addSecs(10);
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(stamp, QFileDevice::FileModificationTime);
        state.ResumeTiming();
        {
            // The inner block ends the painter before the next iteration begins another on the
            // same image.
            QPainter painter(&face);
            ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), &painter);
            benchmark::DoNotOptimize(ScriptsModule::RunScript(script, nullptr));
            // The module is given a bare pointer to a local painter, so it must be cleared before
            // the painter is destroyed at the end of the block.
            ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
        }
        state.PauseTiming();
        // Waiting here keeps a decode from running into the next timed paint. Events are handled
        // in the meantime so that queued work can finish, and the short sleep leaves the processor
        // to the decoding.
        while (ScriptPictures::DecodesRunning() > 0) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        state.ResumeTiming();
    }
    // With five iterations, 5 means that each paint set off one decode; a lower number means that
    // some paints did not see the file as changed.
    state.counters["decodes"] = double(ScriptPictures::DecodesBegun() - decodes);
}
BENCHMARK(BM_FirstPaintOfAPhotograph)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
