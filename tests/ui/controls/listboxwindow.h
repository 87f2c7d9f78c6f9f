#pragma once
// A shown, active window holding one VL_ListBox of two columns, for the
// list's tests that need the keyboard focus or painted pixels.
#include "ui/controls/vl_listbox.h"

#include <QHeaderView>
#include <QTest>

struct ListBoxWindow {
    QWidget window;
    VL_ListBox *list = new VL_ListBox(&window);

    explicit ListBoxWindow(int rows = 5)
    {
        window.resize(300, 200);
        list->setGeometry(0, 0, 300, 200);
        list->setColumnCount(2);
        list->header()->resizeSection(0, 150);
        for (int i = 0; i < rows; ++i)
            list->AddRow({QStringLiteral("row %1").arg(i), QStringLiteral("b%1").arg(i)});
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    QRect cell(int row, int column) const { return list->visualRect(list->model()->index(row, column)); }
    QStringList texts() const
    {
        QStringList out;
        for (int r = 0; r < list->ListCount(); ++r)
            out << QString(list->RowDepth(r) * 2, QLatin1Char(' ')) + list->Cell(r, 0);
        return out;
    }
};
