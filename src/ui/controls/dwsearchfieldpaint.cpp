// Drawing of the search field from its shared pictures.
#include "ui/controls/dwsearchfield.h"

#include "ui/controls/controlpictures.h"

#include <QPainter>

namespace {

// The pictures paintEvent() cuts its pieces from. States of the well and the pulldown lie below
// one another, so a state is picked by its top row; those of the stop picture lie side by side and
// are picked by column.
struct SearchPictures {
    QImage well;     // three states of 31 rows: disabled, normal, focused
    QImage pulldown; // three states of 19 x 14
    QImage stop;     // three states of 13 x 13 side by side: normal, over, pressed
};

// Built once and shared by every search field.
const SearchPictures &pictures()
{
    // Runs at the first call, which comes from a paint, so the pictures are not loaded before a
    // search field is drawn.
    static const SearchPictures shared = [] {
        SearchPictures p;
        p.well = ControlPictures::Masked(QStringLiteral("SearchWell"), QStringLiteral("SearchWellMask"));
        p.pulldown = ControlPictures::Masked(QStringLiteral("SearchPulldown"), QStringLiteral("SearchPulldown1"));
        // Loaded here only for its size, so that the black stop picture is requested at the mask's
        // own width and height.
        const QImage mask = ControlPictures::Picture(QStringLiteral("StopIconMask"));
        p.stop = ControlPictures::FilledThroughMask(QStringLiteral("StopIconMask"), Qt::black, mask.width(),
                                                    mask.height());
        return p;
    }();
    return shared;
}

QColor halfBright(const QColor &c)
{
    float h, s, v;
    c.getHsvF(&h, &s, &v);
    // Qt reports a hue of -1 for greys; 0 serves as well, since their saturation is 0. A grey of
    // 112 comes out as 56.
    return QColor::fromHsvF(h < 0 ? 0 : h, s, v / 2);
}

QColor greyOf(const QColor &c)
{
    const int g = (c.red() + c.green() + c.blue()) / 3;
    return QColor(g, g, g);
}

} // namespace

void DWSearchField::DrawTextString(QPainter &g, const QString &text, const QColor &colour)
{
    const QString shown = text.left(MaxVisibleChars());
    g.setPen(isEnabled() ? colour : halfBright(colour));
    // Centres the text by its ascent and lifts it by 2: a rectangle at 8 with height 16 and an
    // ascent of 12 gives 8 + 8 + 6 - 2 = 20.
    const int baseline = int(pTextRect_Y + pTextRect_Height / 2.0 + g.fontMetrics().ascent() / 2.0 - 2);
    g.drawText(pTextRect_X + 1, baseline, shown);
}

void DWSearchField::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setFont(font());
    const SearchPictures &pics = pictures();
    const bool focused = isEnabled() && HasFocus && DrawFocusRing;
    // The top row of the state in the well picture: 0 disabled, 31 normal, 62 focused.
    const int row = !isEnabled() ? 0 : (focused ? 62 : 31);
    const int W = width();
    g.drawImage(QRect(0, 0, 14, 31), pics.well, QRect(0, row, 14, 31));
    // One source column is stretched between the two 14 pixel caps, so the ends keep their shape
    // at different widths. A field 200 wide stretches it over 172.
    g.drawImage(QRect(14, 0, W - 28, 31), pics.well, QRect(15, row, 1, 31));
    g.drawImage(QRect(W - 14, 0, 14, 31), pics.well, QRect(16, row, 14, 31));
    if (HasMenu) {
        const int s = !isEnabled() ? 0 : (focused ? 28 : 14);
        g.drawImage(QRect(10, 9, 19, 14), pics.pulldown, QRect(0, s, 19, 14));
    }
    if (HasCancelButton && CancelVisible) {
        // Pressed wins over hovering when both flags are set.
        const int sx = CancelButtonPressed ? 26 : (OverCancelButton ? 13 : 0);
        g.drawImage(QRect(W - 22, 9, 13, 13), pics.stop, QRect(sx, 0, 13, 13));
    }
    // Must come before the pTextRect_ values are read, here and in DrawTextString().
    UpdateTextRectData();
    const QFontMetrics fm = g.fontMetrics();
    // Width of the visible text left of the selection or caret. With BasePos 5 and a selection
    // from 8 it measures 3 characters; a selection from 2 gives 0 characters and so the left edge.
    const int w = fm.horizontalAdvance(pText.mid(BasePos, std::max(boundedSelStart() - BasePos, 0)));
    if (!pText.isEmpty() && isEnabled()) {
        if (boundedSelLen() > 0) {
            const QColor highlight = palette().color(QPalette::Highlight);
            // Filled before the text is drawn, or it would cover the letters.
            g.fillRect(pTextRect_X + w + 2, pTextRect_Y, fm.horizontalAdvance(SelText()), pTextRect_Height,
                       HasFocus ? highlight : greyOf(highlight));
        }
        DrawTextString(g, pText.mid(BasePos), Qt::black);
        if (boundedSelLen() == 0 && privateShowCariot) {
            g.setPen(Qt::black);
            g.drawLine(pTextRect_X + w + 1, pTextRect_Y, pTextRect_X + w + 1, pTextRect_Y + pTextRect_Height - 1);
        }
    } else if (!pText.isEmpty()) {
        // DrawTextString() halves the brightness for a disabled field, so this 112 is drawn as 56.
        DrawTextString(g, pText.mid(BasePos), QColor(112, 112, 112));
    } else if (HasFocus) {
        if (privateShowCariot) {
            g.setPen(Qt::black);
            g.drawLine(pTextRect_X + 1, pTextRect_Y, pTextRect_X + 1, pTextRect_Y + pTextRect_Height - 1);
        }
    } else {
        DrawTextString(g, PlaceHolderText, isEnabled() ? QColor(112, 112, 112) : QColor(208, 208, 208));
    }
    // The owner's hook comes last and so draws over the finished field, with the painter as it was
    // left here.
    if (Paint)
        Paint(g);
}
