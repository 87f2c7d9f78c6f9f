// Timings of the table editor on a 10,000 by 20 table (opening and painting
// the rows in view, a page scroll with a script column, saving, adding a row,
// importing), of the hover tip of a 200-line script and of a generator roll
// with 50 options. The windows need a QApplication, so this program has its
// own entry point on the offscreen platform.
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptinginstall.h"
#include "storage/datafolders.h"
#include "storage/storagehooks.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"
#include "ui/controls/hovertimer.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/tableeditor/tableeditorw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TablePtr bigTable(int rows, int columns)
{
    auto table = TableClass::New(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table->thisTable.set(r, c, c % 3 == 0 ? Variant(qint32(r * c)) : Variant(QStringLiteral("Cell %1 of row %2").arg(c).arg(r)));
    return table;
}

FolderItemPtr tableFolder() { return FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data")); }

FolderItemPtr writeTables(const QString &name, const MultiTablePtr &tables, const FolderItemPtr &folder)
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("MultiTableFile");
    const FolderItemPtr file = folder->Child(name);
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    XMLmodule::ToXML(Variant(header), root, doc, QStringLiteral("Object"), 1, true);
    XMLmodule::ToXML(Variant(tables), root, doc, QStringLiteral("Object"), 1, true);
    XMLmodule::IndentNode(root, 0, true);
    XMLmodule::vl_WriteXML(doc, file);
    return file;
}

// The rows in view, painted as the screen would.
void paintView(TableEditorW &editor)
{
    QWidget *view = editor.TableLB->viewport();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);
    benchmark::DoNotOptimize(image.bits());
}

void BM_TableEditorOpen10000x20(benchmark::State &state)
{
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Big"), bigTable(10000, 20));
    const FolderItemPtr file = writeTables(QStringLiteral("Big.xml"), tables, tableFolder());
    for (auto _ : state) {
        TableEditorW editor;
        editor.Constructor(file, QString());
        editor.show();
        paintView(editor);
        editor.setModified(false);
    }
}
BENCHMARK(BM_TableEditorOpen10000x20)->Unit(benchmark::kMillisecond);

void BM_TableEditorPageScrollScriptColumn(benchmark::State &state)
{
    auto table = bigTable(10000, 20);
    table->SetColumnDataType(1, QStringLiteral("ScriptFileClass"));
    TableEditorW editor;
    editor.Constructor(table);
    editor.show();
    QScrollBar *bar = editor.TableLB->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paintView(editor);
    }
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorPageScrollScriptColumn)->Unit(benchmark::kMillisecond);

void BM_TableEditorSave10000x20(benchmark::State &state)
{
    TableEditorW editor;
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Big"), bigTable(10000, 20));
    editor.Constructor(tables, nullptr, QStringLiteral("Big"), QString(), tableFolder()->Child(QStringLiteral("Saved.xml")));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.WriteFile());
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorSave10000x20)->Unit(benchmark::kMillisecond);

void BM_TableEditorHoverPreview(benchmark::State &state)
{
    auto table = TableClass::New(1, 1);
    table->SetColumnDataType(0, QStringLiteral("ScriptFileClass"));
    QString script;
    for (int i = 0; i < 200; ++i)
        script += QStringLiteral("Dim total%1 As Integer = Roll(\"3d6\") + %1 ' line %1\r").arg(i);
    table->thisTable.at(0, 0).as<ScriptDataClass>()->setMScriptText(script);
    TableEditorW editor;
    editor.Constructor(table);
    editor.show();
    for (auto _ : state) {
        editor.HoverTimer1->mObject = table->thisTable.at(0, 0);
        editor.HoverTimer1->mHovering = true;
        editor.HoverTimer1_Action();
    }
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorHoverPreview)->Unit(benchmark::kMillisecond);

void BM_TableEditorAddRow10000(benchmark::State &state)
{
    TableEditorW editor;
    editor.Constructor(bigTable(10000, 20));
    editor.show();
    for (auto _ : state) {
        editor.AddNewRow(true);
        paintView(editor);
    }
    editor.setModified(false);
}
BENCHMARK(BM_TableEditorAddRow10000)->Unit(benchmark::kMillisecond);

void BM_TableEditorImport(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QByteArray text;
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < 20; ++c)
            text += "field " + QByteArray::number(r) + "," + QByteArray::number(c) + (c < 19 ? ";" : "\n");
    }
    const FolderItemPtr file = tableFolder()->Child(QStringLiteral("import.txt"));
    QFile out(file->NativePath());
    out.open(QIODevice::WriteOnly);
    out.write(text);
    out.close();
    for (auto _ : state) {
        TableEditorW editor;
        editor.Constructor(false, false);
        editor.ImportTextFile(file);
        editor.setModified(false);
    }
}
BENCHMARK(BM_TableEditorImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GeneratorGenerate50Options(benchmark::State &state)
{
    auto generator = MultiTableClass::New();
    generator->CreateDefaultGenerator();
    auto variables = TableClass::New(50, 4);
    for (int c = 0; c < 4; ++c)
        variables->SetColumnName(c, QStringList{"Name", "ShowName", "Type", "Default"}.at(c));
    for (int r = 0; r < 50; ++r) {
        variables->thisTable.set(r, 0, Variant(QStringLiteral("Option%1").arg(r)));
        variables->thisTable.set(r, 2, Variant(r % 2 ? QStringLiteral("Number") : QStringLiteral("Checkbox")));
        variables->thisTable.set(r, 3, Variant(QStringLiteral("1")));
    }
    generator->AddUpdateTable(QStringLiteral("Variables"), variables);
    const TablePtr master = generator->GetTableNamed(QStringLiteral("Master"));
    for (int r = 0; r < master->NumRows(); ++r)
        master->thisTable.set(r, 1, Variant(QStringLiteral("2d6")));
    const FolderItemPtr file = writeTables(QStringLiteral("Treasure.xml"), generator,
                                           FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data")));
    generator->mFile = file;
    GeneratorW window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.Show(generator);
    for (auto _ : state)
        window.GeneratePB_Action();
}
BENCHMARK(BM_GeneratorGenerate50Options)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    // The data folder with both data sets, as the shipped program has it.
    for (const char *set : {"VellomarData/User_Data", "VellomarData/Main_Data"})
        QDir(appDir.path()).mkpath(QString::fromLatin1(set));
    QApplication app(argc, argv);
    Tables::RegisterClasses();
    Storage::installHooks();
    Scripting::installHooks();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
