// Timings of the text field's typing and pasting with undo recording on, and
// of the gradient drawing of table cells. The widgets need a QApplication, so
// this program has its own entry point on the offscreen platform.
#include "platform/memory.h"
#include "ui/controls/globalgraphics.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/windows/undowindowclass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString filler(int bytes)
{
    QString text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += QStringLiteral("The orc swings his axe and misses the halfling.\n");
    text.truncate(bytes);
    return text;
}

void typeKey(QWidget *field, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &release);
}

// One keystroke at the end of a field that holds 100 KB.
void BM_TypeAtEndOf100KB(benchmark::State &state)
{
    UndoWindowClass window;
    auto *field = new SelectAllEditField(&window);
    field->resize(400, 300);
    field->setPlainText(filler(100 * 1024));
    field->moveCursor(QTextCursor::End);
    for (auto _ : state)
        typeKey(field, QLatin1Char('a'));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAtEndOf100KB)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Pasting 50 KB into a field, as one undo step.
void BM_Paste50KB(benchmark::State &state)
{
    UndoWindowClass window;
    auto *field = new SelectAllEditField(&window);
    field->resize(400, 300);
    const QString pasted = filler(50 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        field->setPlainText(QStringLiteral("Notes:\n"));
        field->moveCursor(QTextCursor::End);
        state.ResumeTiming();
        field->insertPlainText(pasted);
    }
}
BENCHMARK(BM_Paste50KB)->Unit(benchmark::kMillisecond);

// A thousand table cells of 100 x 20 with their gradient backgrounds.
void BM_ThousandGradientCells(benchmark::State &state)
{
    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        for (int i = 0; i < 1000; ++i)
            GlobalGraphics::DrawGradientRect(&p, 0, 0, 100, 20, Color(200, 220, 255), Color(60, 90, 200));
    }
}
BENCHMARK(BM_ThousandGradientCells)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Memory::KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appDir;
    QTemporaryDir prefsDir;
    qputenv("VELLOMAR_APP_DIR", appDir.path().toUtf8());
    qputenv("VELLOMAR_PREFS_DIR", prefsDir.path().toUtf8());
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
