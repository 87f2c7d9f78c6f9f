// The roller's dice-set button with the shipped set chosen: the set's name
// shows whole on it, in a smaller font where the design size is too
// wide, never cut.
#include "appfixture.h"

#include "../ui/shell/menutestsupport.h"

#include "app/app.h"
#include "roller/dicerollerw.h"
#include "ui/controls/captionbuttons.h"
#include "ui/controls/globalgraphics.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include <QDir>
#include <QFontMetricsF>

namespace {

using ProgramDiceSetButton = AppTest::ProgramFixture;

TEST_F(ProgramDiceSetButton, ShippedSetsNameShowsWholeOnTheButton)
{
    DiceRollerW *roller = DiceRollerW::IfOpen();
    ASSERT_TRUE(roller);
    GradientButton *button = roller->DiceSetMenuB;
    ASSERT_TRUE(button);
    // Dice > Dice Sets > Global Dice Set, the set every copy ships with.
    MenuDispatch::Refresh();
    QAction *global = ShellTest::findItem(Menu1::instance()->Menu(QStringLiteral("DiceDiceSets")),
                                          QStringLiteral("Global Dice Set"));
    ASSERT_TRUE(global);
    global->trigger();
    EXPECT_EQ(button->Caption, QStringLiteral("Dice Set: Global Dice Set"));
    const GlobalGraphics::FittedCaption shown = GlobalGraphics::FaceCaption(button->Caption, button->width(), false);
    EXPECT_EQ(shown.text, button->Caption);
    EXPECT_LE(QFontMetricsF(shown.font).horizontalAdvance(shown.text), button->width() - 8);
    EXPECT_GE(shown.font.pixelSize(), 7) << "still readable";
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    const QImage face = button->grab().toImage();
    face.scaled(face.size() * 4).save(QStringLiteral(VL_SCREENS_DIR "/roller_dice_set_button.png"));
}

} // namespace
