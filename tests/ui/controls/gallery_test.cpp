// Draws every control of the window layer's own set in one window offscreen
// and saves it for people to look at.
#include "ui/controls/arrowcontrol.h"
#include "ui/controls/captionbuttons.h"
#include "ui/controls/dwsearchfield.h"
#include "ui/controls/globalgraphics.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Lays out sample controls at fixed places in one window, renders the window to an image and saves
// it as a PNG for people to look at. Most controls come from place, while ProgressSample gives the
// progress bar, which is only a drawing function, a widget to be painted in. Controls with several
// looks appear once for each, such as normal beside disabled or plain beside selected. Apart from
// a few checks that the image exists and was saved, the only automatic test is the colour of one
// pixel in the list.
class ProgressSample : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        GlobalGraphics::DrawProgressBar(&p, 0, 0, width(), height(), 0.5, Color(0, 125, 255));
    }
};

// Works for controls that can be built from a parent alone. The parent owns the new control and
// deletes it, so the returned pointer is good only as long as the window lives.
template<class T>
T *place(QWidget *parent, int x, int y, int w, int h)
{
    auto *control = new T(parent);
    control->setGeometry(x, y, w, h);
    return control;
}

TEST(ControlsGallery, DrawsEveryControlAndSavesTheScreenshot)
{
    QWidget window;
    window.resize(640, 420);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    // A fixed grey keeps the picture's background independent of the system's palette.
    pal.setColor(QPalette::Window, QColor(236, 236, 236));
    window.setPalette(pal);

    auto *field = place<SelectAllEditField>(&window, 10, 10, 300, 80);
    field->setStyled(true);
    field->setPlainText(QStringLiteral("A styled field: bold, red and plain text."));
    QTextCursor c = field->textCursor();
    // Characters 16 to 19 are the word "bold" and 22 to 24 the word "red". The second position is
    // the end of the selection and is not included.
    c.setPosition(16);
    c.setPosition(20, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    // Moving without KeepAnchor drops the old selection, so that red is not merged into "bold" as
    // well.
    c.setPosition(22);
    c.setPosition(25, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    c.mergeCharFormat(red);

    auto *list = place<VL_ListBox>(&window, 10, 100, 300, 120);
    // The pixel check at the end reads the first row in the second column, so both must exist. The
    // row's rectangle is relative to the area below the heading, which is why kHeadingHeight is
    // added there before mapping to the window.
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Roll")});
    for (int i = 0; i < 5; ++i)
        new QTreeWidgetItem(list, {QStringLiteral("Row %1").arg(i), QStringLiteral("%1d6").arg(i + 1)});

    auto *empty = place<DWSearchField>(&window, 330, 10, 166, 31);
    empty->HasMenu = empty->HasCancelButton = true;
    empty->setPlaceHolder(QStringLiteral("Search notes"));
    auto *searched = place<DWSearchField>(&window, 330, 50, 166, 31);
    searched->HasMenu = searched->HasCancelButton = true;
    searched->setText(QStringLiteral("dragon"));
    // Set directly because no search is run here to bring the button up.
    searched->CancelVisible = true;

    for (int type = 0; type < 3; ++type) {
        // The constructor needs a type as well as a parent, so place cannot build these buttons.
        // Each type takes a column of 30 pixels, with the disabled one below the normal one.
        auto *normal = new UtilityButton(&window, type);
        normal->move(330 + type * 30, 95);
        auto *disabled = new UtilityButton(&window, type);
        disabled->move(330 + type * 30, 125);
        disabled->setEnabled(false);
    }

    const Color lights[] = {Color(220, 0, 0), Color(240, 170, 0), Color(0, 190, 0)};
    const char *modes[] = {"Off", "Private", "Public"};
    for (int i = 0; i < 3; ++i) {
        auto *light = place<ColorLightButton>(&window, 330, 160 + i * 22, 118, 16);
        light->Caption = QString::fromLatin1(modes[i]);
        // The callback keeps its own copy of the colour, because it may be called during painting,
        // after this loop has ended.
        const Color colour = lights[i];
        light->GetMyColor = [colour] { return colour; };
    }

    auto *gradient = place<GradientButton>(&window, 460, 95, 110, 20);
    gradient->Caption = QStringLiteral("Edit Dice Set »");
    auto *pushed = place<GradientButton>(&window, 460, 125, 110, 20);
    pushed->Caption = QStringLiteral("Edit Variables");
    pushed->ShowButtonAsPushed(true);

    auto *swatch = place<SelectColorButton>(&window, 460, 160, 67, 18);
    swatch->theColor = Color(30, 110, 220);
    swatch->RefreshIt();
    auto *offSwatch = place<SelectColorButton>(&window, 540, 160, 67, 18);
    offSwatch->theColor = Color(30, 110, 220);
    offSwatch->DisableButton(true);

    auto *left = place<ArrowControl>(&window, 460, 195, 11, 10);
    left->DrawRight = false;
    auto *right = place<ArrowControl>(&window, 480, 195, 11, 10);
    right->DrawRight = true;

    place<ProgressSample>(&window, 10, 240, 200, 16);
    // DrawEditableObject returns an image instead of painting on a widget, so labels carry the
    // results. The two calls differ only in the last argument, which marks the object as selected.
    auto *plainObject = place<QLabel>(&window, 10, 270, 150, 20);
    plainObject->setPixmap(QPixmap::fromImage(
        GlobalGraphics::DrawEditableObject("S", "Script", Color(60, 110, 210), 150, 20, false)));
    auto *chosenObject = place<QLabel>(&window, 170, 270, 150, 20);
    chosenObject->setPixmap(QPixmap::fromImage(
        GlobalGraphics::DrawEditableObject("S", "Script", Color(60, 110, 210), 150, 20, true)));

    window.show();
    // Grabbing the window renders its child controls along with it.
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Saving does not create folders, so the path has to be made first; mkpath also succeeds when
    // it already exists.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    const QString path = QDir(QStringLiteral(VL_SCREENS_DIR)).filePath(QStringLiteral("controls_gallery.png"));
    ASSERT_TRUE(shot.save(path));
    // The list's first row shows its stripe.
    EXPECT_EQ(shot.pixelColor(list->mapTo(&window, list->visualRect(list->model()->index(0, 1)).center() +
                                                       QPoint(40, VL_ListBox::kHeadingHeight))),
              QColor(230, 230, 245));
}

} // namespace
