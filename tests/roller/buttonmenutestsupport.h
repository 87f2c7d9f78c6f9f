#pragma once
// The dice roller window opened on the roller tests' fixture, with the
// program's clipboard emptied, and helpers that read a button's menu as the
// user sees it, choose its items and read the Buttons table's cells.
#include "rollertestsupport.h"

#include "roller/button_vl.h"
#include "roller/dicerollerw.h"
#include "ui/controls/vl_clipboard_module.h"

#include <QMenu>
#include <QPointer>

class ButtonMenuTest : public RollerTest
{
protected:
    void SetUp() override
    {
        RollerTest::SetUp();
        VL_Clipboard_Module::CopyToClipboard(nullptr);
        w = DiceRollerW::DiceRollerW_();
    }
    void TearDown() override
    {
        VL_Clipboard_Module::CopyToClipboard(nullptr);
        delete w.data();
        RollerTest::TearDown();
    }

    // Every item of the button's menu as "text", "text [x]" when ticked,
    // "text (off)" when disabled; submenu items indented by two blanks.
    QStringList menuOf(int index)
    {
        QMenu menu;
        w->CustomDiceB_vl_ContextualMenuClick(*w->CustomDiceB[size_t(index)], menu);
        QStringList out;
        const std::function<void(QMenu &, const QString &)> walk = [&](QMenu &m, const QString &indent) {
            for (QAction *a : m.actions()) {
                if (a->isSeparator())
                    continue;
                out.append(indent + a->text() + (a->isChecked() ? QStringLiteral(" [x]") : QString())
                           + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
                if (a->menu())
                    walk(*a->menu(), indent + QStringLiteral("  "));
            }
        };
        walk(menu, QString());
        return out;
    }
    void choose(int index, const QString &item, const QVariant &tag = {})
    {
        w->CustomDiceB_vl_ContextualMenuAction(*w->CustomDiceB[size_t(index)], item, tag);
    }
    QString cell(int row, const char *column)
    {
        return Cache_DiceSets::DiceSets_CurButtons()->ValueForKey_ByKeyPos(row, QString::fromUtf8(column)).toString();
    }
    // The cell as the dice-set file holds it.
    static QString fileCell(int row, const char *column)
    {
        const DiceSetPtr reread =
            Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(Cache_DiceSets::DiceSets_CurDiceSet()->location);
        return reread && reread->Table_Buttons()
                   ? reread->Table_Buttons()->ValueForKey_ByKeyPos(row, QString::fromUtf8(column)).toString()
                   : QStringLiteral("(no file)");
    }

    QPointer<DiceRollerW> w;
};
