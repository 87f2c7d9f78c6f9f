// Timings of the text field's typing (in a field in the back and in the
// focused field the Edit items follow) and pasting with undo recording on, of
// the gradient drawing of table cells and of the prompts' expanding label. The widgets need a QApplication, so
// this program has its own entry point on the offscreen platform.
#include "platform/memory.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/globalgraphics.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/textfieldcommands.h"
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

// The same keystroke in the front window's focused field, whose Edit items
// follow its selection and history at every change.
void BM_TypeAtEndOf100KBFollowingTheEditItems(benchmark::State &state)
{
    UndoWindowClass window;
    auto *field = new SelectAllEditField(&window);
    field->resize(400, 300);
    field->setPlainText(filler(100 * 1024));
    field->moveCursor(QTextCursor::End);
    window.show();
    window.activateWindow();
    field->setFocus();
    QCoreApplication::processEvents();
    if (!field->hasFocus())
        state.SkipWithError("the field has no focus");
    for (auto _ : state)
        typeKey(field, QLatin1Char('a'));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAtEndOf100KBFollowingTheEditItems)->Iterations(1000)->Unit(benchmark::kMicrosecond);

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

// A prompt message of 48,000 characters, wrapped and sized by its label at
// the prompts' width and painted as far as a screen shows it. Two messages
// take turns, so that every round wraps anew.
void BM_ExpandingLabelWrap48k(benchmark::State &state)
{
    QString messages[2];
    for (int m = 0; m < 2; ++m) {
        QString &text = messages[m];
        for (int sentence = 1; text.size() < 48000; ++sentence)
            text += QStringLiteral("Sentence %1: the orc swings his axe and misses the halfling by a hair. ")
                        .arg(sentence * (m + 1));
        text.truncate(48000);
    }
    ExpandingStaticText label;
    label.Bold = true;
    label.TextSize = 12;
    label.Alignment = 1;
    label.resize(310, 22);
    QImage screen(310, 900, QImage::Format_ARGB32_Premultiplied);
    int turn = 0;
    for (auto _ : state) {
        label.setText(messages[turn]);
        turn = 1 - turn;
        label.render(&screen, QPoint(), QRegion(screen.rect()));
    }
    state.counters["height"] = label.height();
}
BENCHMARK(BM_ExpandingLabelWrap48k)->Unit(benchmark::kMillisecond);

// The line ends of 50 MB of short lines, each ended by CR LF (range 0: 1)
// or a lone CR (0), made line feeds, as a copy of such a text is given to
// other programs and a paste of one lands in a field.
void BM_LineFeedsOf50MBOfShortLines(benchmark::State &state)
{
    const QString end = state.range(0) == 1 ? QStringLiteral("\r\n") : QStringLiteral("\r");
    const QString line = QStringLiteral("a short line of words in a cell of many lines, no. 1") + end;
    QString text;
    text.reserve(50 << 20);
    while (text.size() < (50 << 20))
        text += line;
    qsizetype size = 0;
    for (auto _ : state)
        size = TextFieldCommands::WithLineFeeds(text).size();
    state.counters["size_mb"] = double(size) / (1 << 20);
}
BENCHMARK(BM_LineFeedsOf50MBOfShortLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    Memory::SetUpAllocator();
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
