/*
 * Builds a rectangle from two stored corner points and derives every other point and measure from
 * them on request. Coordinate access runs through coordinate() and setCoordinate(), which fetch
 * the point through corner(), the place where a missing one is reported. Construction takes two
 * steps: the constructor stores the corners, then Create makes the rectangle their owner. Since
 * nothing derived is cached, a change made directly to a stored corner shows in the next result.
 */
#include "model/rectdbl.h"

#include "core/globalmodule.h"

#include <cmath>
#include <utility>

namespace {
const QString kTopLeft = QStringLiteral("TopLeft");
const QString kBottomRight = QStringLiteral("BottomRight");

QString missing(const char *where) { return QStringLiteral("pt = nil in RectDbl::") + QLatin1String(where); }
} // namespace

RectDbl::RectDbl(double x1, double y1, double x2, double y2, const Variant &parent) : BaseXMLObj(parent)
{
    // The corners start with an empty parent, since no shared pointer to the rectangle exists
    // while its constructor runs.
    SetValue(kBottomRight, Variant(std::make_shared<PointDbl>(x2, y2, Variant())));
    SetValue(kTopLeft, Variant(std::make_shared<PointDbl>(x1, y1, Variant())));
}

RectDblPtr RectDbl::Create(double x1, double y1, double x2, double y2, const Variant &parent)
{
    auto rect = std::make_shared<RectDbl>(x1, y1, x2, y2, parent);
    // Has to follow make_shared, which sets up the shared pointer that the corners need as their
    // parent.
    rect->adoptCorners();
    return rect;
}

RectDblPtr RectDbl::Create(const PointDblPtr &topLeft, const PointDblPtr &bottomRight, const Variant &parent)
{
    // The given points are only read, so the rectangle gets corners of its own and later changes
    // to the arguments do not reach it. A nil point counts as (0, 0).
    return Create(topLeft ? topLeft->X() : 0, topLeft ? topLeft->Y() : 0, bottomRight ? bottomRight->X() : 0,
                  bottomRight ? bottomRight->Y() : 0, parent);
}

RectDblPtr RectDbl::Create(const PointDblPtr &point, const Variant &parent) { return Create(point, point, parent); }

RectDblPtr RectDbl::Create(const Variant &parent) { return Create(0, 0, 0, 0, parent); }

void RectDbl::adoptCorners()
{
    const Variant self(selfPointer());
    for (const QString &key : {kTopLeft, kBottomRight})
        if (const auto point = properties->value(key).as<PointDbl>())
            point->setMParent(self);
}

PointDblPtr RectDbl::corner(const QString &key, const QString &message) const
{
    // An absent entry and one holding something other than a point end alike: a report, then nil
    // for the caller to handle.
    const auto point = Value(key).as<PointDbl>();
    if (!point)
        GlobalModule::xERROR(message);
    return point;
}

PointDblPtr RectDbl::newPoint(double x, double y) const
{
    // The lock yields nil when no shared pointer holds the rectangle, and the new point then gets
    // no owner. The cast is needed because a const method sees itself as const.
    const auto self = std::const_pointer_cast<Object>(weak_from_this().lock());
    return std::make_shared<PointDbl>(x, y, self ? Variant(self) : Variant());
}

double RectDbl::coordinate(const QString &key, bool x, const char *where) const
{
    // A missing corner reads as 0 after the report, so the measures built on this still return a
    // number.
    const auto p = corner(key, missing(where));
    return p ? (x ? p->X() : p->Y()) : 0;
}

void RectDbl::setCoordinate(const QString &key, bool x, double value, const char *where)
{
    // Changes the stored point in place, so whoever holds that corner from TopLeft() or
    // BottomRight() sees the new value. Without a corner the value is dropped after the report.
    if (const auto p = corner(key, missing(where)))
        x ? p->SetX(value) : p->SetY(value);
}

double RectDbl::X1() const { return coordinate(kTopLeft, true, "X1()"); }

double RectDbl::Y1() const { return coordinate(kTopLeft, false, "Y1()"); }

double RectDbl::X2() const { return coordinate(kBottomRight, true, "X2()"); }

double RectDbl::Y2() const { return coordinate(kBottomRight, false, "Y2()"); }

void RectDbl::SetX1(double value) { setCoordinate(kTopLeft, true, value, "SetX1()"); }

void RectDbl::SetY1(double value) { setCoordinate(kTopLeft, false, value, "SetY1()"); }

void RectDbl::SetX2(double value) { setCoordinate(kBottomRight, true, value, "SetX2()"); }

void RectDbl::SetY2(double value) { setCoordinate(kBottomRight, false, value, "SetY2()"); }

bool RectDbl::Contains(const PointDblPtr &point) const
{
    if (!point) {
        GlobalModule::xERROR(missing("Contains()"));
        return false;
    }
    // Asking that the point is not beyond an edge keeps the edges inside: with X1 = 0 and X2 = 10,
    // an X of 10 passes. With X1 = 10 and X2 = 0, an X of 5 already fails the first test.
    return !(point->X() < X1()) && !(X2() < point->X()) && !(point->Y() < Y1()) && !(Y2() < point->Y());
}

PointDblPtr RectDbl::TopLeft() const { return corner(kTopLeft, missing("TopLeft()")); }

PointDblPtr RectDbl::BottomRight() const { return corner(kBottomRight, missing("BottomRight()")); }

PointDblPtr RectDbl::TopRight() const
{
    const auto topLeft = corner(kTopLeft, missing("TopRight() A"));
    // The second corner is looked up only when the first was found, so one call reports at most
    // one missing corner; the letters A and B in the message tell which.
    const auto bottomRight = topLeft ? corner(kBottomRight, missing("TopRight() B")) : nullptr;
    return bottomRight ? newPoint(bottomRight->X(), topLeft->Y()) : nullptr;
}

PointDblPtr RectDbl::BottomLeft() const
{
    const auto topLeft = corner(kTopLeft, missing("BottomLeft() A"));
    const auto bottomRight = topLeft ? corner(kBottomRight, missing("BottomLeft() B")) : nullptr;
    return bottomRight ? newPoint(topLeft->X(), bottomRight->Y()) : nullptr;
}

// The middle is the average of both coordinates, so it does not depend on their order: X1 = 2 and
// X2 = 8 give 5 either way.
PointDblPtr RectDbl::TopMiddle() const { return newPoint((X2() + X1()) / 2, Y1()); }

PointDblPtr RectDbl::BottomMiddle() const { return newPoint((X2() + X1()) / 2, Y2()); }

PointDblPtr RectDbl::MiddleLeft() const { return newPoint(X1(), (Y2() + Y1()) / 2); }

PointDblPtr RectDbl::MiddleRight() const { return newPoint(X2(), (Y2() + Y1()) / 2); }

PointDblPtr RectDbl::Center() const { return newPoint((X1() + X2()) / 2, (Y1() + Y2()) / 2); }

// The absolute value keeps the width positive for corners out of order, so callers need not run
// CleanUp first.
double RectDbl::Width() const { return std::fabs(X1() - X2()); }

double RectDbl::Height() const { return std::fabs(Y2() - Y1()); }

double RectDbl::Area() const { return Height() * Width(); }

bool RectDbl::Overlaps(const RectDblPtr &other) const
{
    Q_UNUSED(other);
    GlobalModule::xERROR(QStringLiteral("RectDbl.Overlaps : This method requires whiteborad stuff which got yanked "
                                        "HARD!  So until whiteboard is back, ntohing shouldbe using this!"));
    return false;
}

VariantListPtr RectDbl::PointsArray() const
{
    return std::make_shared<VariantListClass>(QList<Variant>{X1(), Y1(), X2(), Y2()});
}

void RectDbl::CleanUp()
{
    // A plain exchange: exchanging by sum and difference loses the smaller
    // value when the two differ greatly in size.
    if (X2() < X1()) {
        // Held aside because SetX1 overwrites it. Coordinates are exchanged, not the corner
        // points: (5, 1) and (2, 8) become (2, 1) and (5, 8), with the Y pair left alone.
        const double x1 = X1();
        SetX1(X2());
        SetX2(x1);
    }
    if (Y2() < Y1()) {
        const double y1 = Y1();
        SetY1(Y2());
        SetY2(y1);
    }
}

RectDblPtr RectDbl::Duplicate_RectDbl() const
{
    // Starts without corners because Copy_BaseXMLObj brings them. The constructor is private,
    // which is why make_shared cannot be used here.
    RectDblPtr copy(new RectDbl());
    copy->Copy_BaseXMLObj(*this);
    return copy;
}
