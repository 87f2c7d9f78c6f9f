/*
 * Keeps two coordinates as entries of the inherited property store and computes distance and slope
 * from them. The setters store Doubles while Offset stores Integers, and the getters read either
 * kind back as a Double.
 */
#include "model/pointdbl.h"

#include "core/globalmodule.h"

#include <cmath>
#include <limits>

namespace {
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
} // namespace

PointDbl::PointDbl(double x, double y, const Variant &parent) : BaseXMLObj(parent)
{
    SetX(x);
    SetY(y);
}

PointDbl::PointDbl(const PointDblPtr &other, const Variant &parent)
    : PointDbl(other ? other->X() : 0.0, other ? other->Y() : 0.0, parent)
{
}

double PointDbl::X() const { return Value(kX).toDouble(); }

double PointDbl::Y() const { return Value(kY).toDouble(); }

void PointDbl::SetX(double x) { SetValue(kX, x); }

void PointDbl::SetY(double y) { SetValue(kY, y); }

double PointDbl::Distance(const PointDblPtr &other) const
{
    if (!other) {
        GlobalModule::xERROR(QStringLiteral("Otherpt = nil in PointDbl.Distance()"));
        return 0;
    }
    return std::hypot(X() - other->X(), Y() - other->Y());
}

// Each coordinate is read as an Integer before the addition, so a fraction is lost even when dx
// and dy are 0.
void PointDbl::Offset(qint32 dx, qint32 dy)
{
    // Wraps like the framework's 32-bit Integer instead of overflowing.
    SetValue(kX, qint32(quint32(Value(kX).toInteger()) + quint32(dx)));
    SetValue(kY, qint32(quint32(Value(kY).toInteger()) + quint32(dy)));
}

PointDblPtr PointDbl::Duplicate_PointDbl() const
{
    // The private constructor leaves the store without coordinates, because the copy on the next
    // line supplies them.
    PointDblPtr copy(new PointDbl());
    copy->Copy_BaseXMLObj(*this);
    return copy;
}

double PointDbl::Slope(const PointDblPtr &other) const
{
    if (!other) {
        GlobalModule::xERROR(QStringLiteral("Otherpt = nil in PointDbl.Slope()"));
        return 0;
    }
    // Tested first because the division below would give NaN for two identical points and negative
    // infinity for a point straight below.
    if (X() == other->X())
        return std::numeric_limits<double>::infinity();
    return (other->Y() - Y()) / (other->X() - X());
}
