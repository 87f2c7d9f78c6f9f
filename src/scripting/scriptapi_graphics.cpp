// Drawing on the face of the button being painted. The paint handler lends
// its painter under the key "CurrentButtonName" for the time of the paint
// script; without one each call reports and does nothing (0 from the
// measures). Colours, pen and font settings are the painter's own.
#include "scripting/scriptapi_p.h"
#include "scripting/scriptcontext.h"

#include "core/globalmodule.h"
#include "platform/folderitem.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptpictures.h"
#include "scripting/scriptsmodule.h"
#include "storage/datafolders.h"
#include "storage/filelookup.h"
#include "storage/plainfilename.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace ScriptApi {

namespace {

using Args = rbs::Args;

QPainter *surface(const char *call)
{
    QPainter *painter = ScriptsModule::GetGraphics(QStringLiteral("CurrentButtonName"));
    if (!painter)
        GlobalModule::xERROR(QString::fromLatin1(call) + QStringLiteral("() : There is no current button to draw on."));
    return painter;
}

// The polygon of an Integer array in the old framework's layout: element 0
// is not used, then x and y of each point in turn.
QPolygon polygonOf(const std::vector<qint32> &points)
{
    QPolygon polygon;
    for (size_t i = 1; i + 1 < points.size(); i += 2)
        polygon.append(QPoint(points[i], points[i + 1]));
    return polygon;
}

// The rectangle of four integer arguments from the first. Its edges are
// reckoned in doubles and held within a bound far past any button face: the
// painter rounds them to integers, and an edge past the integer range would
// fold a rectangle that lies far off the face onto it.
constexpr double kFarOff = 1 << 24;

QRectF rectOf(const Args &a, int first)
{
    const auto held = [](double v) { return std::clamp(v, -kFarOff, kFarOff); };
    const double x = a.integer(first);
    const double y = a.integer(first + 1);
    return QRectF(QPointF(held(x), held(y)), QPointF(held(x + a.integer(first + 2)), held(y + a.integer(first + 3))));
}

void outline(QPainter &p) { p.setBrush(Qt::NoBrush); }
void filled(QPainter &p)
{
    p.setBrush(p.pen().color());
}

// The file of a picture in the Images folders of Main_Data, then
// User_Data, and its plain name; the name a script gives is reduced to a
// plain name, so no path leads elsewhere. Empty when there is none.
std::pair<QString, QString> pictureFile(const QString &path)
{
    const QString name = FileNames_PathsModule::PlainFileName(FileNames_PathsModule::FixPath(path).section(u':', -1));
    if (name.isEmpty())
        return {};
    const FolderItemPtr file = FileNames_PathsModule::vl_GetFileFromDataSets(
        FileNames_PathsModule::MainAndUserDataSetNames(), name, QStringLiteral("Images"));
    if (!file || !file->Exists() || file->Directory())
        return {};
    return {file->NativePath(), name};
}

// A rectangle in the picture's own pixels, in those of its decoded image.
QRectF inDecodedPixels(const QRectF &source, const ScriptPictures::Picture &picture)
{
    if (!picture.size.isValid() || picture.size == picture.image.size())
        return source;
    const double sx = double(picture.image.width()) / picture.size.width();
    const double sy = double(picture.image.height()) / picture.size.height();
    return QRectF(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy);
}

// A size of -1 stands for the painted button's, which the paint handler
// leaves as text in a global before the script runs (0 when it never did).
int buttonSizeOr(int given, const QString &global)
{
    return given == -1 ? Variant(ScriptsModule::GetGlobalVariableString(global)).toInteger() : given;
}

// A source size of -1 stands for the whole picture's.
int pictureSizeOr(int given, int picture)
{
    return given == -1 ? picture : given;
}

// The advance of a text, summed over pieces cut between characters: Qt sums
// advances in a 26.6 fixed-point integer, which wraps past 33 million pixels,
// and a piece even at the largest size stays far below that.
double textWidth(const QFontMetricsF &metrics, const QString &text)
{
    constexpr qsizetype kPiece = 4096;
    if (text.size() <= kPiece)
        return metrics.horizontalAdvance(text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    double width = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = std::min(start + kPiece, text.size());
        characters.setPosition(end);
        if (!characters.isAtBoundary()) {
            const qsizetype before = characters.toPreviousBoundary();
            end = before > start ? before : characters.toNextBoundary();
        }
        width += metrics.horizontalAdvance(QStringView(text).mid(start, end - start).toString());
        start = end;
    }
    return width;
}

void drawString(QPainter &p, const QString &text, int x, int y, int wrap, bool condense)
{
    QFont font = p.font();
    if (condense)
        font.setStretch(QFont::Condensed);
    p.setFont(font);
    if (wrap <= 0) {
        p.drawText(x, y, text);
        return;
    }
    const QFontMetrics metrics(font);
    const QRectF area(x, double(y) - metrics.ascent(), wrap, 100000);
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

template<class F>
void draw(const char *call, F &&operation)
{
    if (QPainter *p = surface(call))
        operation(*p);
}

void setFont(const char *call, const std::function<void(QFont &)> &change)
{
    draw(call, [&](QPainter &p) {
        QFont font = p.font();
        change(font);
        p.setFont(font);
    });
}

void setPenWidth(const char *call, int width)
{
    draw(call, [&](QPainter &p) {
        QPen pen = p.pen();
        pen.setWidth(width);
        p.setPen(pen);
    });
}

} // namespace

void RegisterGraphics(ScriptContext_Master &c)
{
    const std::vector<Param> rect = {I("x"), I("y"), I("width"), I("height")};
    const std::vector<Param> round = {I("x"), I("y"), I("width"), I("height"), I("cornerWidth"), I("cornerHeight")};
    const Param points = Param::IntegerArray(QStringLiteral("points"));

    c.addSub("GraphicsDrawLine", {I("x1"), I("y1"), I("x2"), I("y2")}, [](Args &a) {
        draw("GraphicsDrawLine", [&](QPainter &p) { p.drawLine(a.integer(0), a.integer(1), a.integer(2), a.integer(3)); });
    });
    c.addSub("GraphicsDrawOval", rect, [](Args &a) {
        draw("GraphicsDrawOval", [&](QPainter &p) {
            outline(p);
            p.drawEllipse(rectOf(a, 0));
        });
    });
    c.addSub("GraphicsDrawPicture",
             {S("path"), I("x"), I("y"), I("width"), I("height"), I("sourceX"), I("sourceY"), I("sourceWidth"),
              I("sourceHeight")},
             [](Args &a) {
                 const auto [file, name] = pictureFile(a.string(0));
                 if (file.isEmpty())
                     return;
                 const ScriptPictures::Picture picture = ScriptPictures::Cached(file, name);
                 if (picture.pending) {
                     // Nothing to draw until it is decoded: the face is
                     // painted again then.
                     draw("GraphicsDrawPicture",
                          [&](QPainter &p) { ScriptPictures::RepaintWhenReady(file, p.device()); });
                     return;
                 }
                 if (picture.image.isNull())
                     return;
                 const QSize size = picture.size.isValid() ? picture.size : picture.image.size();
                 const QRectF target(a.integer(1), a.integer(2),
                                     buttonSizeOr(a.integer(3), QStringLiteral("CurrentButtonWidth")),
                                     buttonSizeOr(a.integer(4), QStringLiteral("CurrentButtonHeight")));
                 const QRectF source(a.integer(5), a.integer(6), pictureSizeOr(a.integer(7), size.width()),
                                     pictureSizeOr(a.integer(8), size.height()));
                 draw("GraphicsDrawPicture",
                      [&](QPainter &p) { p.drawImage(target, picture.image, inDecodedPixels(source, picture)); });
             });
    c.addSub("GraphicsDrawPolygon", {points}, [](Args &a) {
        draw("GraphicsDrawPolygon", [&](QPainter &p) {
            outline(p);
            p.drawPolygon(polygonOf(a.integers(0)));
        });
    });
    c.addSub("GraphicsDrawRect", rect, [](Args &a) {
        draw("GraphicsDrawRect", [&](QPainter &p) {
            outline(p);
            p.drawRect(rectOf(a, 0));
        });
    });
    c.addSub("GraphicsDrawRoundRect", round, [](Args &a) {
        draw("GraphicsDrawRoundRect", [&](QPainter &p) {
            outline(p);
            p.drawRoundedRect(rectOf(a, 0), a.integer(4) / 2.0,
                              a.integer(5) / 2.0);
        });
    });
    c.addSub("GraphicsDrawString", {S("text"), I("x"), I("y"), I("wrapWidth"), B("condense")}, [](Args &a) {
        draw("GraphicsDrawString",
             [&](QPainter &p) { drawString(p, a.string(0), a.integer(1), a.integer(2), a.integer(3), a.boolean(4)); });
    });
    c.addSub("GraphicsFillOval", rect, [](Args &a) {
        draw("GraphicsFillOval", [&](QPainter &p) {
            filled(p);
            p.drawEllipse(rectOf(a, 0));
        });
    });
    c.addSub("GraphicsFillPolygon", {points}, [](Args &a) {
        draw("GraphicsFillPolygon", [&](QPainter &p) {
            filled(p);
            p.drawPolygon(polygonOf(a.integers(0)));
        });
    });
    c.addSub("GraphicsFillRect", rect, [](Args &a) {
        draw("GraphicsFillRect", [&](QPainter &p) {
            p.fillRect(rectOf(a, 0), p.pen().color());
        });
    });
    c.addSub("GraphicsFillRoundRect", round, [](Args &a) {
        draw("GraphicsFillRoundRect", [&](QPainter &p) {
            filled(p);
            p.drawRoundedRect(rectOf(a, 0), a.integer(4) / 2.0,
                              a.integer(5) / 2.0);
        });
    });
    c.addMethod("GraphicsStringHeight", {S("text"), I("wrapWidth")}, Type::Integer, [](Args &a) {
        qint32 height = 0;
        draw("GraphicsStringHeight", [&](QPainter &p) {
            const QFontMetrics metrics(p.font());
            const int wrap = a.integer(1) > 0 ? a.integer(1) : 100000;
            height = metrics.boundingRect(QRect(0, 0, wrap, 100000), Qt::TextWordWrap, a.string(0)).height();
        });
        return Variant(height);
    });
    c.addMethod("GraphicsStringWidth", {S("text")}, Type::Double, [](Args &a) {
        double width = 0;
        draw("GraphicsStringWidth", [&](QPainter &p) { width = textWidth(QFontMetricsF(p.font()), a.string(0)); });
        return Variant(width);
    });
    c.addSub("GraphicsBold", {B("value").assigns()},
             [](Args &a) { setFont("GraphicsBold", [&](QFont &f) { f.setBold(a.boolean(0)); }); });
    c.addSub("GraphicsItalic", {B("value").assigns()},
             [](Args &a) { setFont("GraphicsItalic", [&](QFont &f) { f.setItalic(a.boolean(0)); }); });
    c.addSub("GraphicsForeColor", {C("value").assigns()}, [](Args &a) {
        draw("GraphicsForeColor", [&](QPainter &p) {
            QPen pen = p.pen();
            pen.setColor(a.color(0).toQColor());
            p.setPen(pen);
        });
    });
    // One pen serves both: the painter has a single pen width.
    c.addSub("GraphicsPenHeight", {I("value").assigns()}, [](Args &a) { setPenWidth("GraphicsPenHeight", a.integer(0)); });
    c.addSub("GraphicsPenWidth", {I("value").assigns()}, [](Args &a) { setPenWidth("GraphicsPenWidth", a.integer(0)); });
    c.addSub("GraphicsSetPixel", {I("x"), I("y"), C("value").assigns()}, [](Args &a) {
        draw("GraphicsSetPixel", [&](QPainter &p) {
            const QPen old = p.pen();
            p.setPen(QPen(a.color(2).toQColor(), 1));
            p.drawPoint(a.integer(0), a.integer(1));
            p.setPen(old);
        });
    });
    c.addSub("GraphicsTextFont", {S("value").assigns()},
             [](Args &a) { setFont("GraphicsTextFont", [&](QFont &f) { f.setFamily(a.string(0)); }); });
    c.addSub("GraphicsTextSize", {I("value").assigns()}, [](Args &a) {
        setFont("GraphicsTextSize", [&](QFont &f) {
            if (a.integer(0) > 0)
                f.setPointSize(qMin(a.integer(0), 1000));
        });
    });
    c.addSub("GraphicsUnderline", {B("value").assigns()},
             [](Args &a) { setFont("GraphicsUnderline", [&](QFont &f) { f.setUnderline(a.boolean(0)); }); });
    c.addMethod("GraphicsHeight", {}, Type::Integer, [](Args &) {
        qint32 height = 0;
        draw("GraphicsHeight", [&](QPainter &p) { height = p.device() ? p.device()->height() : 0; });
        return Variant(height);
    });
    c.addMethod("GraphicsWidth", {}, Type::Integer, [](Args &) {
        qint32 width = 0;
        draw("GraphicsWidth", [&](QPainter &p) { width = p.device() ? p.device()->width() : 0; });
        return Variant(width);
    });
    c.addSub("GraphicsDrawButtonCaption", {}, [](Args &) {
        draw("GraphicsDrawButtonCaption", [](QPainter &p) {
            if (const auto &caption = ScriptsModule::Roller().drawButtonCaption)
                caption(p);
        });
    });
}

} // namespace ScriptApi
