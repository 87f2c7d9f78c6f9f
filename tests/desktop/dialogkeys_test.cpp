// Dialog keys through the X server: Preferences opens with its first field
// taking what is typed, Escape leaves it open and Return presses OK.
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "core/preferencekeys.h"
#include "roller/dicerollerw.h"
#include "roller/preferences/preferencesw.h"
#include "ui/controls/editfieldrelatives.h"

#include <QPointer>
#include <QTest>

namespace {

constexpr int kDialogKeyTries = 10;

using DialogKeysOnDesktop = Desktop::ProgramOnDesktop;

TEST_F(DialogKeysOnDesktop, PreferencesOpensWithTheFirstFieldTakingTypedFigures)
{
    for (int i = 0; i < kDialogKeyTries; ++i) {
        SCOPED_TRACE(i);
        DiceRollerW *roller = DiceRollerW::IfOpen();
        ASSERT_TRUE(roller && Desktop::WaitMapped(roller));
        roller->activateWindow();
        ASSERT_TRUE(Desktop::WaitActive(roller));
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("ctrl+comma")}));
        QPointer<PreferencesW> window;
        VL_TRY_VERIFY((window = PreferencesW::IfOpen()) != nullptr);
        ASSERT_TRUE(Desktop::WaitMapped(window) && Desktop::WaitActive(window));
        VL_TRY_VERIFY(window->DefaultNoteFontSizeEF->hasFocus());
        const QString size = QString::number(12 + i);
        ASSERT_TRUE(Desktop::TypeKeys({size.left(1), size.mid(1)}));
        VL_TRY_COMPARE(window->DefaultNoteFontSizeEF->toPlainText(), size);
        // Escape presses nothing here; Return presses OK, which stores the size.
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Escape")}));
        EXPECT_TRUE(window && window->isVisible());
        ASSERT_TRUE(Desktop::TypeKeys({QStringLiteral("Return")}));
        VL_TRY_VERIFY(!window);
        EXPECT_EQ(PreferenceKeys::DefaultNoteFontSize.value(), size.toInt());
    }
}

} // namespace
