#pragma once
// A point of double coordinates kept in the property bag as "X" and "Y".
// The dice-term parser uses points as text ranges (X the position, Y the
// length). Written under the class tag "PointDbl".
#include "model/basexmlobj.h"

class PointDbl;
using PointDblPtr = std::shared_ptr<PointDbl>;

class PointDbl : public BaseXMLObj
{
public:
    // The point (0, 0); the class-tag factory makes points with this one.
    explicit PointDbl(const Variant &parent) : PointDbl(0.0, 0.0, parent) {}
    PointDbl(double x, double y, const Variant &parent);
    // A point at other's coordinates (0, 0 for nil).
    PointDbl(const PointDblPtr &other, const Variant &parent);

    QString className() const override { return QStringLiteral("PointDbl"); }

    double X() const;
    double Y() const;
    void SetX(double x);
    void SetY(double y);

    // The Euclidean distance; 0 after a report for nil.
    double Distance(const PointDblPtr &other) const;
    // Moves by whole numbers; the coordinates become Integers.
    void Offset(qint32 dx, qint32 dy);
    // A new point without owner holding a deep copy of the properties.
    PointDblPtr Duplicate_PointDbl() const;
    // (other Y - Y) / (other X - X); positive infinity when the X are equal.
    double Slope(const PointDblPtr &other) const;

private:
    PointDbl() : BaseXMLObj(Variant()) {} // no coordinates, for Duplicate_PointDbl
};
