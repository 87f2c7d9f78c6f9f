// Points and rectangles.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/rectdbl.h"

#include <cmath>
#include <limits>

using namespace xmltest;

namespace {
// Covers the geometry of points and rectangles together with their behavior as data objects:
// ownership, copying, writing and reading. The helper makes points without an owner. Rectangles
// may be created with their corners in any order, and CleanUp sorts them, which Contains relies
// on. Tests with missing points expect a neutral result, such as zero, false or a null pointer,
// plus a console message.
PointDblPtr pt(double x, double y) { return std::make_shared<PointDbl>(x, y, Variant()); }
} // namespace

TEST(PointDbl, DistanceSlopeAndOffset)
{
    EXPECT_EQ(pt(0, 0)->Distance(pt(3, 4)), 5.0);
    EXPECT_EQ(pt(1, 1)->Slope(pt(3, 5)), 2.0);
    EXPECT_EQ(pt(1, 1)->Slope(pt(1, 7)), std::numeric_limits<double>::infinity());
    // Two equal points would give 0/0, which is not a number, but the expected result is infinity,
    // as for a vertical line.
    EXPECT_EQ(pt(1, 1)->Slope(pt(1, 1)), std::numeric_limits<double>::infinity());
    const PointDblPtr p = pt(1.5, 2);
    p->Offset(1, 1);
    // Offset leaves integers behind: X goes from 1.5 to 2, not to 2.5.
    EXPECT_EQ(p->Value(QStringLiteral("X")).type(), Variant::TypeInteger);
    EXPECT_EQ(p->X(), 2.0);
    EXPECT_EQ(p->Y(), 3.0);
    ConsoleCheck console;
    EXPECT_EQ(p->Distance(nullptr), 0.0);
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("Otherpt = nil in PointDbl.Distance()")));
}

TEST(PointDbl, WritesItsTwoDoublesAndDuplicatesWithoutOwner)
{
    // The point needs a real owner here, or the nil parent of the copy would prove nothing.
    const auto owner = std::make_shared<PointDbl>(Variant());
    const auto p = std::make_shared<PointDbl>(2.5, -1.0, Variant(owner));
    EXPECT_EQ(written(Variant(p), QStringLiteral("Object"), 0, false),
              QStringLiteral("\n<Object Type=\"PointDbl\">\n     <X Type=\"Double\">2.5</X>\n     <Y "
                             "Type=\"Double\">-1.0</Y>\n</Object>"));
    const PointDblPtr copy = p->Duplicate_PointDbl();
    EXPECT_TRUE(copy->mParent().isNil());
    EXPECT_TRUE(copy->Equals_BaseXMLObj(p));
    const auto back = roundTrip(Variant(p)).as<PointDbl>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals_BaseXMLObj(p));
}

TEST(RectDbl, SizesCornersAndContainment)
{
    // The first corner is right of and below the second. Width and height are positive anyway, but
    // Contains rejects an inner point until CleanUp has run.
    const RectDblPtr r = RectDbl::Create(10, 20, 0, 5, Variant());
    EXPECT_EQ(r->Width(), 10.0);
    EXPECT_EQ(r->Height(), 15.0);
    EXPECT_EQ(r->Area(), 150.0);
    EXPECT_FALSE(r->Contains(pt(5, 10)));
    r->CleanUp();
    EXPECT_EQ(r->PointsArray()->Join(QStringLiteral(",")), QStringLiteral("0,5,10,20"));
    EXPECT_EQ(r->Area(), 150.0);
    // The edges and corners belong to the rectangle, so points lying exactly on them are
    // contained.
    for (const auto &p : {pt(5, 10), pt(0, 5), pt(10, 20), pt(0, 20), pt(10, 5), pt(5, 5), pt(10, 12)})
        EXPECT_TRUE(r->Contains(p)) << p->X() << "," << p->Y();
    EXPECT_FALSE(r->Contains(pt(10.5, 10)));
    EXPECT_EQ(r->Center()->X(), 5.0);
    EXPECT_EQ(r->Center()->Y(), 12.5);
    EXPECT_EQ(r->TopRight()->X(), 10.0);
    EXPECT_EQ(r->TopRight()->Y(), 5.0);
    EXPECT_EQ(r->BottomLeft()->X(), 0.0);
    EXPECT_EQ(r->BottomLeft()->Y(), 20.0);
    EXPECT_EQ(r->MiddleRight()->Y(), 12.5);
    EXPECT_EQ(r->TopMiddle()->X(), 5.0);
    EXPECT_EQ(r->TopMiddle()->mParent().toObject(), r);
}

TEST(RectDbl, StoredCornersAreSharedReturnedOnesAreNew)
{
    const RectDblPtr r = RectDbl::Create(1, 2, 3, 4, Variant());
    EXPECT_EQ(r->TopLeft()->mParent().toObject(), r);
    // TopLeft hands out the stored point, so changing it moves the rectangle. TopRight builds a
    // new point, and X2 stays 3 whatever happens to that one.
    r->TopLeft()->SetX(9);
    EXPECT_EQ(r->X1(), 9.0);
    r->TopRight()->SetX(100);
    EXPECT_EQ(r->X2(), 3.0);
    const RectDblPtr one = RectDbl::Create(pt(7, 8), Variant());
    // A rectangle made from one point has no area but still contains that point.
    EXPECT_EQ(one->Area(), 0.0);
    EXPECT_TRUE(one->Contains(pt(7, 8)));
    const RectDblPtr copy = r->Duplicate_RectDbl();
    EXPECT_TRUE(copy->mParent().isNil());
    EXPECT_TRUE(copy->Equals_BaseXMLObj(r));
    copy->SetX1(0);
    EXPECT_EQ(r->X1(), 9.0);
}

TEST(RectDbl, CleanUpKeepsValuesOfVeryDifferentSize)
{
    // Swapping by adding and subtracting would lose the 1, since 1e20 + 1 equals 1e20 in a double.
    const RectDblPtr r = RectDbl::Create(1e20, 0, 1, 0, Variant());
    r->CleanUp();
    EXPECT_EQ(r->X1(), 1.0);
    EXPECT_EQ(r->X2(), 1e20);
}

TEST(RectDbl, MissingCornersAndOverlapAreReported)
{
    ConsoleCheck console;
    const RectDblPtr r = RectDbl::Create(Variant());
    EXPECT_FALSE(r->Overlaps(r));
    EXPECT_FALSE(r->Overlaps(nullptr));
    EXPECT_EQ(console.errors().size(), 2);
    EXPECT_TRUE(console.errors().first().startsWith(QStringLiteral("RectDbl.Overlaps : This method requires whiteborad")));
    // An integer in place of the corner makes the point lookup fail, so X1 falls back to 0 and
    // TopRight returns null.
    r->properties->setValue(QStringLiteral("TopLeft"), qint32(0));
    ConsoleCheck second;
    EXPECT_EQ(r->X1(), 0.0);
    EXPECT_FALSE(r->TopRight());
    EXPECT_FALSE(r->Contains(nullptr));
    EXPECT_EQ(second.errors(), QStringList({QStringLiteral("pt = nil in RectDbl::X1()"),
                                            QStringLiteral("pt = nil in RectDbl::TopRight() A"),
                                            QStringLiteral("pt = nil in RectDbl::Contains()")}));
}
