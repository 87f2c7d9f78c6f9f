#pragma once
// The dice roller's tests share the dice engine's fixture (a private data
// folder, a fresh "Default Set", fixed draws) and add a Buttons table with
// a few rows and a result field to show rolls in.
#include "dice/eval/evaltestsupport.h"
#include "dice/widgets/widgettargets.h"
#include "roller/counterlogic.h"
#include "roller/rollsending.h"

#include <QTextEdit>

class RollerTest : public EvalTest
{
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        RollerSending::SetHooks({});
    }
    void TearDown() override
    {
        RollerSending::SetHooks({});
        EvalTest::TearDown();
    }

    // Sets one cell of the current set's Buttons table, growing it to the row.
    static void setCell(int row, const QString &column, const Variant &value)
    {
        TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
        if (buttons->NumRows() <= row)
            Cache_DiceSets::DiceSets_SizeButtonTable(row);
        Cache_DiceSets::DiceSets_CurButtons()->SetValueForKey_ByKeyPos(row, value, column);
    }

    CounterLogic::Display display() { return {{DICE::TargetFor(&mResult)}, false}; }
    QString shown() const { return mResult.toPlainText(); }

    QTextEdit mResult;
};
