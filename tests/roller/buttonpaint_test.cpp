// A dice button's face read back pixel by pixel: the counter's arrows at
// their rows, the pressed and hovered arrow looks, the veil over a pressed
// button of each look and the frame of a drag held over it.
#include "rollertestsupport.h"

#include "roller/button_vl.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kGrey(0x77, 0x77, 0x77);
const QColor kLight(0xCC, 0xCC, 0xCC);
const QColor kBlue(0x00, 0x55, 0xFF);

class ButtonPaintTest : public RollerTest
{
protected:
    // A button of the usual size, 115 x 18, of the style and colour.
    Button_vl &button(const QString &style, const QColor &color = Qt::white)
    {
        host = std::make_unique<QWidget>();
        host->resize(200, 40);
        auto *b = new Button_vl(host.get(), 0);
        b->setGeometry(0, 0, 115, 18);
        b->setMyColor(color);
        if (style == QStringLiteral("Picture Button")) {
            QImage picture(20, 10, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            b->setPictureStyle(picture, style);
        } else {
            b->setStyle(style);
        }
        return *b;
    }
    static QImage face(Button_vl &b)
    {
        QImage image(b.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter g(&image);
        b.PaintAll(g);
        return image;
    }
    static void mouse(Button_vl &b, QEvent::Type type, const QPoint &at)
    {
        const bool move = type == QEvent::MouseMove;
        QMouseEvent event(type, at, b.mapToGlobal(at), move ? Qt::NoButton : Qt::LeftButton,
                          move ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b, &event);
    }
    // The pixels of the colour in the arrow column inside its frame, one
    // "row: first..last" per row, x counted from the right edge (-1 is the
    // last column); the divider at half the height is left out.
    static QStringList rowsOf(const QImage &image, const QColor &color)
    {
        const int W = image.width();
        QStringList rows;
        for (int y = 1; y < image.height() - 1; ++y) {
            if (y == image.height() / 2)
                continue;
            int first = 0;
            int last = 0;
            for (int x = W - 10; x < W - 1; ++x) {
                if (image.pixelColor(x, y) != color)
                    continue;
                first = first ? first : x - W;
                last = x - W;
            }
            if (first)
                rows.append(QStringLiteral("%1: %2..%3").arg(y).arg(first).arg(last));
        }
        return rows;
    }

    // The faces in pairs, side by side, four times their size, as a PNG in
    // the build tree's screens folder.
    static void saveFaces(const QList<QImage> &faces, const QString &name)
    {
        const int w = 115 + 4;
        const int h = 18 + 4;
        QImage sheet(2 * w, int(faces.size() + 1) / 2 * h, QImage::Format_ARGB32);
        sheet.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter g(&sheet);
        for (int i = 0; i < faces.size(); ++i)
            g.drawImage((i % 2) * w + 2, (i / 2) * h + 2, faces[i]);
        g.end();
        QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
        sheet.scaled(sheet.size() * 4).save(QStringLiteral(VL_SCREENS_DIR "/") + name + QStringLiteral(".png"));
    }

    std::unique_ptr<QWidget> host;
};

const QStringList kUpArrow = {QStringLiteral("3: -5..-5"), QStringLiteral("4: -6..-4"), QStringLiteral("5: -6..-4"),
                              QStringLiteral("6: -7..-3")};
const QStringList kDownArrow = {QStringLiteral("12: -7..-3"), QStringLiteral("13: -6..-4"),
                                QStringLiteral("14: -6..-4"), QStringLiteral("15: -5..-5")};

TEST_F(ButtonPaintTest, CounterArrowsFillTheirRowsAndTheArrowUnderTheMouseTurnsBlue)
{
    struct Case {
        const char *what;
        QPoint mouseAt; // null: the mouse is elsewhere
        QStringList grey;
        QStringList blue;
    };
    const Case cases[] = {
        {"idle", QPoint(), kUpArrow + kDownArrow, {}},
        {"over the upper half", QPoint(110, 4), kDownArrow, kUpArrow},
        {"over the lower half", QPoint(110, 14), kUpArrow, kDownArrow},
        {"over the field", QPoint(80, 9), kUpArrow + kDownArrow, {}},
    };
    QList<QImage> faces;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Button_vl &b = button(QStringLiteral("Counter"));
        if (!c.mouseAt.isNull())
            mouse(b, QEvent::MouseMove, c.mouseAt);
        const QImage image = face(b);
        EXPECT_EQ(rowsOf(image, kGrey), c.grey);
        EXPECT_EQ(rowsOf(image, kBlue), c.blue);
        faces.append(image);
    }
    saveFaces(faces, QStringLiteral("roller_counter_arrows"));
}

TEST_F(ButtonPaintTest, PressingACounterArrowShadesOnlyItsBox)
{
    struct Case {
        const char *what;
        QPoint pressAt;
        QColor upperBox;
        QColor lowerBox;
    };
    const Case cases[] = {
        {"upper arrow", QPoint(110, 4), kLight, Qt::white},
        {"lower arrow", QPoint(110, 14), Qt::white, kLight},
    };
    QList<QImage> faces;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Button_vl &b = button(QStringLiteral("Counter"));
        mouse(b, QEvent::MouseButtonPress, c.pressAt);
        const QImage image = face(b);
        faces.append(image);
        // The box's upper rows are plain; its lower rows carry the shading.
        EXPECT_EQ(image.pixelColor(115 - 9, 1), c.upperBox);
        EXPECT_EQ(image.pixelColor(115 - 9, 10), c.lowerBox);
        const bool upperPressed = c.upperBox == kLight;
        EXPECT_EQ(image.pixelColor(115 - 9, 4), upperPressed ? kGrey : kLight);
        EXPECT_EQ(image.pixelColor(115 - 9, 13), upperPressed ? kLight : kGrey);
        // The arrows stay where they are.
        EXPECT_EQ(rowsOf(image, kGrey).filter(QStringLiteral("..-5")), (QStringList{kUpArrow[0], kDownArrow[3]}));
    }
    saveFaces(faces, QStringLiteral("roller_counter_arrows_pressed"));
}

// The veil is 40 % opaque on the top row and about 13 % from a third of the
// height down: white over dark colours, black over light ones and over Style 4.
TEST_F(ButtonPaintTest, APressedButtonWearsTheVeilOfItsLook)
{
    enum Veil { None, Black, White };
    struct Case {
        const char *style;
        QColor color;
        Veil veil;
    };
    const Case cases[] = {
        {"Style 1", Qt::white, Black},      {"Style 2", Qt::white, Black},     {"Style 3", QColor(0xCC, 0xCC, 0xCC), Black},
        {"Style 1", Qt::red, White},        {"Style 2", Qt::blue, White},      {"Style 3", kGrey, White},
        {"Style 4", Qt::red, Black},        {"Style 4", Qt::white, Black},     {"Counter", Qt::white, None},
        {"Display Button", Qt::white, None}, {"Picture Button", Qt::white, None},
    };
    QList<QImage> faces;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.style), c.color.name()).toStdString());
        Button_vl &b = button(QString::fromUtf8(c.style), c.color);
        b.setTitle(QString::fromUtf8(c.style));
        const QImage idle = face(b);
        mouse(b, QEvent::MouseButtonPress, QPoint(30, 9));
        const QImage pressed = face(b);
        faces << idle << pressed;
        if (c.veil == None) {
            EXPECT_EQ(pressed, idle);
            continue;
        }
        const int over = c.veil == White ? 255 : 0;
        for (const auto &[y, opacity] : {std::pair{0, 0.4}, std::pair{9, 0x22 / 255.0}, std::pair{17, 0x22 / 255.0}}) {
            for (int x : {0, 30, 57, 100}) {
                const QColor under = idle.pixelColor(x, y);
                const QColor shown = pressed.pixelColor(x, y);
                const auto expect = [&](int channel) { return channel * (1 - opacity) + over * opacity; };
                EXPECT_NEAR(shown.red(), expect(under.red()), 2) << x << "," << y;
                EXPECT_NEAR(shown.green(), expect(under.green()), 2) << x << "," << y;
                EXPECT_NEAR(shown.blue(), expect(under.blue()), 2) << x << "," << y;
            }
        }
    }
    saveFaces(faces, QStringLiteral("roller_pressed_veils"));
}

TEST_F(ButtonPaintTest, ADragHeldOverAnyButtonFramesItInBlue)
{
    for (const char *style : {"Style 1", "Style 2", "Style 3", "Style 4", "Counter", "Display Button", "Picture Button"}) {
        SCOPED_TRACE(style);
        Button_vl &b = button(QString::fromUtf8(style), Qt::blue);
        b.setDragIsOver(true);
        const QImage image = face(b);
        for (const QPoint &p : {QPoint(1, 9), QPoint(113, 9), QPoint(57, 1), QPoint(57, 16)})
            EXPECT_EQ(image.pixelColor(p), kBlue) << p.x() << "," << p.y();
        EXPECT_NE(image.pixelColor(57, 5), kBlue);
    }
}

} // namespace
