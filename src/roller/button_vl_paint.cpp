// The drawing of a dice button: the body of its look, the caption or the
// user's paint script, then the display value, the pressed overlay and the
// drag-over frame.
#include "roller/button_vl.h"

#include "core/globalmodule.h"
#include "platform/color.h"
#include "roller/buttoncolors.h"
#include "roller/counter_editfield.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptsmodule.h"
#include "ui/controls/globalgraphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

// Grey for outlines and resting arrows, light grey for the lower end of gradients and for pressed
// arrow fields, blue for the arrow under the pointer and the drag-over frame.
const QColor kFrame(0x77, 0x77, 0x77);
const QColor kLightGrey(0xCC, 0xCC, 0xCC);
const QColor kBlue(0x00, 0x55, 0xFF);

void gradient(QPainter &g, int x, int y, int w, int h, const QColor &top, const QColor &bottom)
{
    GlobalGraphics::DrawGradientRect(&g, x, y, w, h, Color::fromQColor(top), Color::fromQColor(bottom));
}

// A 1-pixel outline of the rectangle's outer pixels.
void frame(QPainter &g, int x, int y, int w, int h, const QColor &c)
{
    if (w < 1 || h < 1)
        return;
    g.setPen(c);
    g.setBrush(Qt::NoBrush);
    // A 1-pixel pen makes drawRect cover one column and one row more than its size, hence the
    // minus one: a width of 115 from x 0 covers columns 0 to 114.
    g.drawRect(x, y, w - 1, h - 1);
}

void line(QPainter &g, int x1, int y1, int x2, int y2, const QColor &c)
{
    g.setPen(c);
    g.drawLine(x1, y1, x2, y2);
}

// Halves go away from zero, so 0.5 gives 1 and 1.5 gives 2, where a plain cast would give 0 and 1.
int roundAway(double x)
{
    return int(std::lround(x));
}

// How a look places and colours its title: x is the left edge of the text, limit the width in
// pixels beyond which it is shortened, and shadow whether a copy in shadowColor goes under it.
struct CaptionSpec {
    int x;
    int limit;
    bool shadow;
    QColor shadowColor;
    QColor color;
};

bool lookIs(const QString &look, const char *name)
{
    return look.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A counter arrow: a filled triangle from its tip row to its base row, both
// included, the base 5 pixels wide around the tip's column.
void arrow(QPainter &g, int tipX, int tipY, int baseY, const QColor &c)
{
    // The tip may lie above or below the base; step gives the direction. With 4 rows between them
    // the half widths are 0, 1, 1, 2, 2, so the rows are 1, 3, 3, 5 and 5 pixels wide. When tip
    // and base share a row, that row gets the full 5 and nothing is divided by zero.
    const int rows = std::abs(baseY - tipY);
    const int step = baseY < tipY ? -1 : 1;
    for (int i = 0; i <= rows; ++i) {
        const int half = rows == 0 ? 2 : roundAway(2.0 * i / rows);
        g.fillRect(tipX - half, tipY + i * step, 2 * half + 1, 1, c);
    }
}

} // namespace

void Button_vl::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintAll(g);
}

// Paints from back to front: body, then the paint script or the caption, then the overlays. The
// caption is what appears when there is no script, or when the script is refused, does not compile
// or has been stopped from running again.
void Button_vl::PaintAll(QPainter &g)
{
    std::shared_ptr<ScriptDataClass> script = events.getPaintScript ? events.getPaintScript(*this) : nullptr;
    const bool hasScript = script && !script->mScriptText().isEmpty();
    if (hasScript) {
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), &g);
        // Emptied at each paint of a scripted button, so an icon left from an earlier paint does
        // not show again unless it is set anew.
        mIcon = QImage();
    }
    // Must come before the body is drawn, because it may fetch the picture that the body shows.
    const QString look = GetStyle();
    paintBody(g, look);
    bool scripted = false;
    if (hasScript) {
        // Each distinct script text is checked (and a refusal reported) once;
        // its libraries count as its text: one mended lets it run again.
        const QString source = script->mLibraries().isEmpty() ? script->mScriptText()
                                                                : script->GetScriptWithLibraries();
        if (source != mCheckedScriptText) {
            mCheckedScriptText = source;
            mScriptAllowed = script->Verify(QStringLiteral("Paint"), true);
        }
        if (mScriptAllowed) {
            if (events.paint)
                events.paint(*this, g);
            ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonHeight"), QString::number(height()));
            ScriptsModule::SetGlobalVariableString(QStringLiteral("CurrentButtonWidth"), QString::number(width()));
            // A script may change the pen, font or transform; restoring them keeps the overlays
            // drawn afterwards in their place.
            g.save();
            const double started = ScriptsModule::RunClockNow();
            const bool compiled = ScriptsModule::RunScript(script, nullptr);
            g.restore();
            // A script that does not compile would report its errors on every
            // repaint, and one stopped for its run time would stall each as
            // long again: neither is run again until its text changes.
            if (!compiled || ScriptsModule::RunClockNow() - started > ScriptsModule::kRunTimeLimit)
                mScriptAllowed = false;
            // A script that ran too long still counts as having painted this time, so no caption
            // is laid over its work; the caption takes over from the next repaint.
            scripted = compiled;
        }
        // The painter lives only as long as this paint, so the pointer registered above must not
        // outlast it.
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
    }
    if (!scripted)
        Paint_Caption(g);
    paintAfterCaption(g, look);
}

// Width of the value area at the right of a display button: the text plus 6 pixels, held between a
// fifth and three quarters of the button. On a button 200 wide, texts of 20, 100 and 180 pixels
// give 40, 106 and 150. Body, caption and value each call this, and must get the same result for
// the divider and the texts to line up.
int Button_vl::displayAreaWidth(QPainter &g) const
{
    QFont f = g.font();
    f.setPointSize(mTextSize);
    const double w = width();
    double a = QFontMetrics(f).horizontalAdvance(mDisplayText) + 6;
    if (0.75 * w < a)
        a = 0.75 * w;
    else if (a < 0.2 * w)
        a = 0.2 * w;
    return int(a);
}

// The main colour goes on first and the frames after the gradients, so that edges a gradient
// leaves bare or runs over come out right. A look that matches no other name is drawn as Style 2.
void Button_vl::paintBody(QPainter &g, const QString &look)
{
    const int W = width();
    const int H = height();
    if (lookIs(look, "Picture Button")) {
        g.drawImage(QRect(0, 0, W, H), mPicture);
        return;
    }
    const ButtonColors::Derived c = ButtonColors::Setup(mColor);
    g.fillRect(0, 0, W, H, c.main);
    if (lookIs(look, "Style 1")) {
        // Halves are whole numbers: at a height of 19 the gradient covers rows 9 to 17, and row 18
        // keeps the main colour until the frame covers it.
        gradient(g, 0, H / 2, W, H / 2, c.dark, c.main);
        frame(g, 0, 0, W, H, kFrame);
    } else if (lookIs(look, "Style 3")) {
        gradient(g, 0, 0, W, H, c.dark, c.main);
        frame(g, 0, 0, W, H, kFrame);
        frame(g, 1, 1, W - 2, H - 2, c.highlight);
    } else if (lookIs(look, "Style 4")) {
        gradient(g, 0, 0, W, H, Qt::white, kLightGrey);
        frame(g, 1, 1, W - 2, H - 2, Qt::white);
        // The face stays white to grey here; the button's own colour shows only in this strip at
        // the left, whose last column becomes the highlight beside the divider.
        g.fillRect(1, 0, 8, H, c.main);
        gradient(g, 1, H / 2, 8, H / 2, c.dark, c.main);
        line(g, 9, 0, 9, H, kFrame);
        line(g, 8, 0, 8, H, c.highlight);
        frame(g, 0, 0, W, H, kFrame);
    } else if (lookIs(look, "Display Button")) {
        const int a = displayAreaWidth(g);
        gradient(g, 0, H / 2, W, H / 2, c.dark, c.main);
        frame(g, 1, 1, W - 2, H - 2, c.highlight);
        g.fillRect(W - a, 0, a, H, c.main);
        gradient(g, W - a, 0, a, H, Qt::white, kLightGrey);
        line(g, W - a + 1, 0, W - a + 1, H, kFrame);
        line(g, W - a, 0, W - a, H, c.highlight);
        frame(g, 0, 0, W, H, kFrame);
    } else if (lookIs(look, "Counter")) {
        ResizeEditField();
        // The title takes 60 % of the width. At 115 pixels E is 69, so the title part is columns 0
        // to 67, its highlight column 67 and the divider column 68.
        const int E = int(0.6 * W);
        const int f = E - 1;
        g.fillRect(0, 0, W, H, Qt::white);
        g.fillRect(0, 0, f, H, c.main);
        gradient(g, 0, H / 2, f, H / 2, c.dark, c.main);
        frame(g, 0, 0, W, H, kFrame);
        line(g, f, 0, f, H, kFrame);
        line(g, E - 2, 1, E - 2, H - 2, c.highlight);
        const int J = W - ButtonLogic::kArrowZone;
        g.fillRect(J, 0, 11, H / 2, mMouse.mouseDownTop ? kLightGrey : QColor(Qt::white));
        g.fillRect(J, H / 2, 11, H / 2, mMouse.mouseDownBottom ? kLightGrey : QColor(Qt::white));
        if (mMouse.mouseDownTop)
            gradient(g, J, int(0.25 * H), 11, int(0.25 * H), kFrame, kLightGrey);
        else
            gradient(g, J, int(0.25 * H), 11, int(0.25 * H), kLightGrey, Qt::white);
        if (mMouse.mouseDownBottom)
            gradient(g, J, int(0.75 * H), 11, int(0.25 * H), kFrame, kLightGrey);
        else
            gradient(g, J, int(0.75 * H), 11, int(0.25 * H), kLightGrey, Qt::white);
        frame(g, J, 0, 11, H, kFrame);
        line(g, W - 10, H / 2, W, H / 2, kFrame);
        // Tips point away from the middle. At a height of 18 the upper arrow runs from row 3 down
        // to row 6, the lower one from row 15 up to row 12.
        arrow(g, J + 6, roundAway(0.125 * H) + 1, roundAway(0.375 * H) - 1, mMouse.mouseOverTop ? kBlue : kFrame);
        arrow(g, J + 6, roundAway(0.875 * H) - 1, roundAway(0.625 * H) + 1, mMouse.mouseOverBottom ? kBlue : kFrame);
    } else { // Style 2
        gradient(g, 0, 0, W, H, c.main, c.dark);
        frame(g, 0, 0, W, H, kFrame);
        frame(g, 1, 1, W - 2, H - 2, c.highlight);
    }
}

void Button_vl::paintIcon(QPainter &g)
{
    if (mIcon.isNull())
        return;
    const int W = width();
    const int y = (height() - mIcon.height()) / 2;
    // Left and right keep 3 pixels from the edge. An icon 16 wide on a button of 115 starts at 3,
    // 49 or 96.
    const int x = mIconAlign == 0 ? 3 : mIconAlign == 1 ? (W - mIcon.width()) / 2 : mIconAlign == 2 ? W - mIcon.width() - 3 : 0;
    g.drawImage(x, y, mIcon);
}

// Starts from a centred title in the button's own colours and lets the looks that differ change
// single values. It works out the look itself, so it can be called without PaintAll.
void Button_vl::Paint_Caption(QPainter &g)
{
    const QString look = GetStyle();
    const int W = width();
    const int H = height();
    const ButtonColors::Derived c = ButtonColors::Setup(mColor);
    QFont f = g.font();
    f.setPointSize(mTextSize);
    g.setFont(f);
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(mTitle);
    const QColor ownText = c.isDark ? QColor(Qt::white) : QColor(Qt::black);
    // A title too wide to centre starts at 3 instead of left of the button: at a width of 115, a
    // title of 60 starts at 27 and one of 140 at 3.
    CaptionSpec spec{qMax(3, (W - tw) / 2), W - 3, !c.isDark, c.highlight, ownText};
    if (lookIs(look, "Style 4")) {
        // The face of this look is light whatever mColor is, so the text colours do not follow it.
        spec.shadow = true;
        spec.shadowColor = Qt::white;
        spec.color = Qt::black;
    } else if (lookIs(look, "Counter")) {
        spec.x = 3;
        spec.limit = int(0.6 * W) - 3;
    } else if (lookIs(look, "Display Button")) {
        const int a = displayAreaWidth(g);
        // Centres the title in what the value area leaves: with W 115, a 40 and a title of 35, x
        // is 23.
        spec.x = qMax(3, ((W - a) - tw) / 2 + 3);
        spec.limit = W - a - 1;
    } else if (lookIs(look, "Picture Button")) {
        spec.shadow = false;
        spec.color = mColor;
    }
    // Every look but the counter and the display button shows its icon (a
    // sound's speaker) under the title.
    if (!lookIs(look, "Counter") && !lookIs(look, "Display Button"))
        paintIcon(g);
    // Comes after the icon, so a button without a title still shows its icon.
    if (mTitle.isEmpty())
        return;
    const QString shown = fm.elidedText(mTitle, Qt::ElideRight, qMax(0, spec.limit));
    // drawText takes the baseline, so the ascent is added to the top of the centred line.
    const int y = (H - fm.height()) / 2 + fm.ascent();
    if (spec.shadow) {
        g.setPen(spec.shadowColor);
        g.drawText(spec.x + 1, y + 1, shown);
    }
    g.setPen(spec.color);
    g.drawText(spec.x, y, shown);
}

void Button_vl::paintAfterCaption(QPainter &g, const QString &look)
{
    const int W = width();
    const int H = height();
    if (lookIs(look, "Display Button")) {
        QFont f = g.font();
        f.setPointSize(mTextSize);
        g.setFont(f);
        const QFontMetrics fm(f);
        const int a = displayAreaWidth(g);
        g.setPen(Qt::black);
        g.drawText((a - fm.horizontalAdvance(mDisplayText)) / 2 + (W - a) + 1, (H - fm.height()) / 2 + fm.ascent(),
                   mDisplayText);
    }
    if (mMouse.mouseIsDown && !lookIs(look, "Counter") && !lookIs(look, "Display Button")
        && !lookIs(look, "Picture Button")) {
        // The veil has to stand out from the body: white over a dark colour, black over a light
        // one, and black for Style 4, whose face is light.
        const bool light = lookIs(look, "Style 4") ? false : ButtonColors::Setup(mColor).isDark;
        // A veil that is 40 % opaque at the top edge and fades to about 13 %.
        QImage veil(W, H, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the rows below are blended onto them.
        veil.fill(Qt::transparent);
        QPainter vp(&veil);
        const QColor base = light ? QColor(Qt::white) : QColor(Qt::black);
        for (int y = 0; y < H; ++y) {
            // The fade takes the upper third, and qMax keeps the division valid below a height of
            // 3. At a height of 18, row 0 has a grey of 153 and an opacity of 0.4, row 3 has 187
            // and about 0.27, and rows from 6 on have 221 and about 0.13.
            const int third = qMax(1, H / 3);
            const double grey = y < third ? 0x99 + (0xDD - 0x99) * double(y) / third : 0xDD;
            QColor row = base;
            row.setAlphaF(1.0 - grey / 255.0);
            vp.fillRect(0, y, W, 1, row);
        }
        // The painter must let go of the image before the image is drawn.
        vp.end();
        g.drawImage(0, 0, veil);
    }
    if (mMouse.dragIsOver) {
        QPen pen(kBlue);
        pen.setWidth(3);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        // The pen is 3 wide and centred on the outline, so the outline is moved in by one to keep
        // all of it visible: at a width of 115 it covers columns 0 to 2 and 112 to 114.
        g.drawRect(QRect(0, 0, W, H).adjusted(1, 1, -2, -2));
    }
}
