#pragma once
// An axis-parallel rectangle given by two corner points kept in the property
// bag: "TopLeft" (X1, Y1) and "BottomRight" (X2, Y2), each a PointDbl owned
// by the rectangle. Nothing keeps X1 <= X2 or Y1 <= Y2 but CleanUp. It has no
// class tag, so it never stands as a value inside a file or message.
//
// Make rectangles with Create: the corner points can name the rectangle as
// their owner only once a shared_ptr holds it.
#include "model/pointdbl.h"
#include "model/variantlistclass.h"

class RectDbl;
using RectDblPtr = std::shared_ptr<RectDbl>;

class RectDbl : public BaseXMLObj
{
public:
    static RectDblPtr Create(double x1, double y1, double x2, double y2, const Variant &parent);
    static RectDblPtr Create(const PointDblPtr &topLeft, const PointDblPtr &bottomRight, const Variant &parent);
    // Both corners at the point: a rectangle of size 0.
    static RectDblPtr Create(const PointDblPtr &point, const Variant &parent);
    // All four coordinates 0.
    static RectDblPtr Create(const Variant &parent);

    // Corner points without the rectangle as their owner; Create sets it.
    RectDbl(double x1, double y1, double x2, double y2, const Variant &parent);

    QString className() const override { return QStringLiteral("RectDbl"); }

    double X1() const;
    double Y1() const;
    double X2() const;
    double Y2() const;
    void SetX1(double value);
    void SetY1(double value);
    void SetX2(double value);
    void SetY2(double value);

    // Edges included; a rectangle out of order contains no point.
    bool Contains(const PointDblPtr &point) const;
    // The stored corners themselves: changing them changes the rectangle.
    PointDblPtr TopLeft() const;
    PointDblPtr BottomRight() const;
    // New points owned by the rectangle.
    PointDblPtr TopRight() const;
    PointDblPtr BottomLeft() const;
    PointDblPtr TopMiddle() const;
    PointDblPtr BottomMiddle() const;
    PointDblPtr MiddleLeft() const;
    PointDblPtr MiddleRight() const;
    PointDblPtr Center() const;

    double Width() const;
    double Height() const;
    double Area() const;
    // Not available: always False, after a report.
    bool Overlaps(const RectDblPtr &other) const;
    // X1, Y1, X2, Y2 as Doubles.
    VariantListPtr PointsArray() const;
    // Exchanges X1 and X2 when X2 < X1, and Y1 and Y2 when Y2 < Y1.
    void CleanUp();
    // A new rectangle without owner holding a deep copy of the properties.
    RectDblPtr Duplicate_RectDbl() const;

private:
    RectDbl() : BaseXMLObj(Variant()) {} // no corners, for Duplicate_RectDbl
    // The corner under key, reporting message when it holds no point.
    PointDblPtr corner(const QString &key, const QString &message) const;
    PointDblPtr newPoint(double x, double y) const;
    // X (or Y) of the corner under key; where names the caller in the report.
    double coordinate(const QString &key, bool x, const char *where) const;
    void setCoordinate(const QString &key, bool x, double value, const char *where);
    void adoptCorners();
};
