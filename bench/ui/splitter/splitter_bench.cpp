// The splitter bar's two costs that users feel: attaching a large window's
// controls when the window opens, and a step of a live drag.
#include "ui/splitter/fakecontrols.h"

#include <benchmark/benchmark.h>

using Kind = SplitterControlKind;

namespace {

// 50 group boxes of 9 controls each, 25 either side of a vertical bar: 500 controls.
struct LargeWindow {
    FakeWindow window{2012, 1000};
    std::shared_ptr<FakeBar> bar;

    LargeWindow()
    {
        for (int i = 0; i < 25; ++i) {
            const int y = i * 40;
            auto left = window.add(QStringLiteral("L%1").arg(i), Kind::GroupBox, QRect(500, y, 500, 40));
            auto right = window.add(QStringLiteral("R%1").arg(i), Kind::GroupBox, QRect(1012, y, 500, 40));
            for (int j = 0; j < 9; ++j) {
                window.add(QStringLiteral("L%1_%2").arg(i).arg(j), Kind::Other, QRect(505 + j * 50, y + 5, 45, 30), left.get());
                window.add(QStringLiteral("R%1_%2").arg(i).arg(j), Kind::Other, QRect(1017 + j * 50, y + 5, 45, 30), right.get());
            }
        }
        bar = window.addBar(QStringLiteral("Bar"), QRect(1000, 0, 12, 1000));
        bar->model.handleOpen();
    }
};

// 200 list boxes, 100 either side of a vertical bar, all attached.
struct DragWindow {
    FakeWindow window{1212, 1000};
    std::shared_ptr<FakeBar> bar;
    std::vector<std::shared_ptr<FakeControl>> panes;

    DragWindow()
    {
        for (int i = 0; i < 100; ++i) {
            panes.push_back(window.add(QStringLiteral("L%1").arg(i), Kind::ListBox, QRect(12, i * 10, 588, 10)));
            panes.push_back(window.add(QStringLiteral("R%1").arg(i), Kind::ListBox, QRect(612, i * 10, 600, 10)));
        }
        bar = window.addBar(QStringLiteral("Bar"), QRect(600, 0, 12, 1000));
        bar->model.handleOpen();
    }
    int writes() const
    {
        int n = 0;
        for (const auto &p : panes)
            n += p->writes;
        return n;
    }
};

void BM_AttachNearbyControls500(benchmark::State &state)
{
    LargeWindow w;
    SmartSplitter &model = w.bar->model;
    for (auto _ : state) {
        model.unAttachAllControls();
        model.attachNearbyControls();
        benchmark::DoNotOptimize(model.attachedControls().size());
    }
    state.counters["attached"] = double(model.attachedControls().size());
}
BENCHMARK(BM_AttachNearbyControls500)->Unit(benchmark::kMillisecond);

// One benchmark iteration is one live drag step of one pixel, back and forth.
void BM_LiveDragStep200(benchmark::State &state)
{
    DragWindow w;
    SmartSplitter &model = w.bar->model;
    model.handleMouseDown(6, 6);
    int direction = 1;
    for (auto _ : state) {
        model.handleMouseDrag(6 + direction, 6);
        direction = -direction;
    }
    model.handleMouseUp(6, 6);
    state.counters["attached"] = double(model.attachedControls().size());
}
BENCHMARK(BM_LiveDragStep200)->Unit(benchmark::kMicrosecond);

// A drag step that leaves the bar where it is: it must write no control property.
void BM_IdleDragStep200(benchmark::State &state)
{
    DragWindow w;
    SmartSplitter &model = w.bar->model;
    model.handleMouseDown(6, 6);
    const int before = w.writes();
    for (auto _ : state)
        model.handleMouseDrag(6, 6);
    model.handleMouseUp(6, 6);
    state.counters["writes"] = double(w.writes() - before);
}
BENCHMARK(BM_IdleDragStep200)->Unit(benchmark::kMicrosecond);

} // namespace
