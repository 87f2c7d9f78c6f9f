// The preview tip of script cells and the two splitter bars of the editor.
#include "ui/tableeditor/tableeditorw.h"

#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "tables/tableclass.h"
#include "ui/controls/hovertimer.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/splitter/smartsplitter.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/splitter/widgetcontrol.h"
#include "ui/windows/floatingtipw.h"

#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

// Arms the tip when the pointer is over a data cell whose object answers true for that spot. Every
// other case, header rows and plain values included, falls through to StopHoveringWindow.
void TableEditorW::TableLB_CellMouseMove(int row, int column, int x, int y)
{
    if (row >= 2) {
        const Variant value = CellValue(row, column);
        if (const auto object = value.as<BaseXMLObj>()) {
            // The size the object was painted at in TableLB_CellTextPaint, so that its answer
            // about the pointer fits the picture on screen.
            const int w = TableLB->header()->sectionSize(column) - 8;
            const int h = TableLB->DefaultRowHeight() - 3;
            if (object->Call_MouseActionXY(x - 5, y - 1, w, h)) {
                // Object and flag are stored before the timer is armed, because HoverTimer1_Action
                // reads both when the wait is over.
                HoverTimer1->mObject = value;
                HoverTimer1->mHovering = true;
                HoverTimer1->FireOnce(); // arming again restarts the wait
                return;
            }
        }
    }
    StopHoveringWindow();
}

void TableEditorW::StopHoveringWindow()
{
    // Closing goes through the timer as well, not at once: the pointer has the length of the wait
    // to reach the tip, whose MouseIsOver then keeps it open.
    HoverTimer1->mHovering = false;
    HoverTimer1->FireOnce();
}

// One timer serves opening and closing. The flag as it stands when the wait ends decides, so a
// pointer that left and came back in time keeps its tip.
void TableEditorW::HoverTimer1_Action()
{
    if (HoverTimer1->mHovering) {
        const auto object = HoverTimer1->mObject.as<BaseXMLObj>();
        // Other kinds of object have no preview here; the early return leaves a tip that is
        // already open as it is.
        if (!object || XMLmodule::ClassName(HoverTimer1->mObject) != QLatin1String("ScriptFileClass"))
            return;
        const QImage picture = object->Call_PreviewMe();
        auto *tip = qobject_cast<FloatingTipW *>(HoverTimer1->mFloatingTipW.data());
        // An open tip is used again with the new picture and position, so moving between script
        // cells does not pile up windows.
        if (!tip) {
            tip = new FloatingTipW();
            tip->setAttribute(Qt::WA_DeleteOnClose);
            tip->mHoverTimer = HoverTimer1;
            HoverTimer1->mFloatingTipW = tip;
        }
        tip->setMPicture(picture, QCursor::pos());
        tip->show();
        return;
    }
    auto *tip = qobject_cast<FloatingTipW *>(HoverTimer1->mFloatingTipW.data());
    if (tip && !tip->MouseIsOver) {
        tip->close();
        // Cleared at once so that the next hover makes a new tip rather than reusing the one being
        // closed.
        HoverTimer1->mFloatingTipW = nullptr;
    }
}

void TableEditorW::SmartSplitter1_Open()
{
    SmartSplitter &bar = SmartSplitter1->splitter();
    bar.showWarningsDialogs = false;
    bar.attachNearbyControls();
    const auto owner = SplitterWindow::of(this);
    // Attaches a control so that it moves with the bar; resize decides whether its size changes
    // too. The labels and the menu button keep theirs, while the width slider takes up the change.
    const auto attachBelow = [&](QWidget *control, bool resize) {
        const auto c = owner->controlFor(control);
        bar.attach(c);
        bar.setAttachedControlShouldMove(c.get(), true);
        bar.setAttachedControlShouldResize(c.get(), resize);
    };
    for (QWidget *control : std::initializer_list<QWidget *>{MenuB, nColumnsST, ColumnsST, nRowsST, RowsST})
        attachBelow(control, false);
    attachBelow(ColumnWidthsSlider, true);
    bar.setHandleType(3);
    bar.handleCount = 5;
}

void TableEditorW::SmartSplitter2_Open()
{
    SmartSplitter &bar = SmartSplitter2->splitter();
    bar.attachNearbyControls();
    bar.setMaxAttachedControl(SplitterWindow::of(this)->controlFor(ReorderOkB), false);
    bar.setHandleType(3);
    bar.handleCount = 5;
}

void TableEditorW::SmartSplitter1_Moved(int)
{
    // isHidden tells whether the list itself was hidden, whatever the state of its window;
    // isVisible would also be false while the window is not shown yet. The buttons show only with
    // the list, and not once the second bar is past three quarters.
    const bool listShown = !ReorderColumnsLB->isHidden();
    const bool collapsed = SmartSplitter2->splitter().proportion() > 0.75;
    ReorderCancelB->setVisible(listShown && !collapsed);
    ReorderOkB->setVisible(listShown && !collapsed);
}

void TableEditorW::SmartSplitter2_Moved(int)
{
    const bool listShown = !ReorderColumnsLB->isHidden();
    ReorderCancelB->setVisible(listShown);
    ReorderOkB->setVisible(listShown);
}

void TableEditorW::Event_Resizing()
{
    // A resize can arrive before the splitters exist or the window is shown, and there is nothing
    // to lay out then.
    if (!SmartSplitter1 || !isVisible())
        return;
    // The limit depends on the width, so it is set again before the bars are laid out: a window
    // 1000 wide gives 600.
    SmartSplitter1->splitter().setMinLimitOffset(int(width() * 0.6));
    SmartSplitter1->splitter().behave();
    SmartSplitter2->splitter().behave();
    // Runs after behave, since the proportion may have changed there. With the first bar beyond
    // 0.89 the reorder buttons are hidden, whether or not the list is shown.
    if (SmartSplitter1->splitter().proportion() > 0.89) {
        ReorderCancelB->hide();
        ReorderOkB->hide();
    }
}
