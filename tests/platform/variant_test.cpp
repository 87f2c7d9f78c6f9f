/*
 * Checks how Variant tags, converts, compares and hands over its values. The later tests turn to
 * ownership: a Variant can hold a shared Dictionary, so assigning over it must release the old
 * reference exactly once, and not before the new value has been taken.
 */
#include "platform/variant.h"
#include "platform/dictionary.h"

#include <gtest/gtest.h>

TEST(Variant, CarriesTheFrameworkTypeCodes)
{
    EXPECT_EQ(Variant().type(), 0);
    EXPECT_EQ(Variant(qint32(1)).type(), 2);
    EXPECT_EQ(Variant(qint64(1)).type(), 3);
    EXPECT_EQ(Variant(1.5f).type(), 4);
    EXPECT_EQ(Variant(1.5).type(), 5);
    EXPECT_EQ(Variant(Date()).type(), 7);
    // A string literal must become a string; as a pointer it could also convert to bool, which
    // would give 11.
    EXPECT_EQ(Variant("x").type(), 8);
    EXPECT_EQ(Variant(std::make_shared<Dictionary>()).type(), 9);
    EXPECT_EQ(Variant(true).type(), 11);
    EXPECT_EQ(Variant(Color(1, 2, 3)).type(), 16);
    // A null object pointer gives a nil Variant, not one of type 9.
    EXPECT_TRUE(Variant(std::shared_ptr<Dictionary>()).isNil());
}

TEST(Variant, ConvertsBetweenKinds)
{
    // Fractions are dropped toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Variant(2.9).toInteger(), 2);
    EXPECT_EQ(Variant(-2.9).toInteger(), -2);
    // The leading number is read and the rest of the text ignored.
    EXPECT_EQ(Variant("12.9 kg").toInteger(), 12);
    EXPECT_DOUBLE_EQ(Variant("12.9 kg").toDouble(), 12.9);
    EXPECT_EQ(Variant("&hFF").toInteger(), 255);
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant(1.5).toString(), "1.5");
    EXPECT_EQ(Variant(3.0).toString(), "3");
    EXPECT_TRUE(Variant("TRUE").toBoolean());
    // The integer holds red, green and blue from the high byte down: FF is 255, 00 is 0, 80 is
    // 128.
    EXPECT_EQ(Variant(qint32(0xFF0080)).toColor(), Color(255, 0, 128));
}

TEST(Variant, ComparesAsTheFrameworkDid)
{
    EXPECT_EQ(Variant("Abc"), Variant("aBC"));
    EXPECT_EQ(Variant(qint32(2)), Variant(2.0));
    EXPECT_NE(Variant("True"), Variant(qint32(0)));
    EXPECT_EQ(Variant("5"), Variant(qint32(5)));
    EXPECT_NE(Variant(), Variant(qint32(0)));
    auto d = std::make_shared<Dictionary>();
    EXPECT_EQ(Variant(d), Variant(d));
    // Objects are equal by identity: two empty dictionaries with the same content still differ.
    EXPECT_NE(Variant(d), Variant(std::make_shared<Dictionary>()));
}

TEST(Variant, CopiesMovesAndReassignsAcrossKinds)
{
    const auto bag = std::make_shared<Dictionary>();
    const std::vector<Variant> kinds{Variant(), Variant(qint32(7)), Variant(2.5), Variant(true), Variant("text"),
                                     Variant(bag), Variant(Color(1, 2, 3)), Variant(Date(60.0))};
    for (const Variant &from : kinds) {
        for (const Variant &to : kinds) {
            SCOPED_TRACE(QStringLiteral("%1 over %2").arg(from.type()).arg(to.type()).toStdString());
            // The target first holds a value of the other kind, so the assignment has to release
            // it before or while changing kind.
            Variant copied = to;
            copied = from;
            EXPECT_TRUE(copied.isSameAs(from));
            Variant moved = to;
            Variant source = from;
            moved = std::move(source);
            EXPECT_TRUE(moved.isSameAs(from));
            // A moved-from Variant is nil, whatever it held.
            EXPECT_TRUE(source.isNil());
        }
    }
    EXPECT_EQ(bag.use_count(), 2); // the list's copy only: no reference leaked or lost
}

TEST(Variant, TakingAValueFromInsideTheObjectItReleases)
{
    // The object's last reference is the variant being assigned to.
    auto bag = std::make_shared<Dictionary>();
    bag->setValue(QStringLiteral("inner"), QStringLiteral("kept"));
    Variant holder(bag);
    // From here on holder alone keeps the dictionary alive.
    bag.reset();
    const Variant &inside = holder.as<Dictionary>()->valueRef(QStringLiteral("inner"));
    // The source lives inside the dictionary this assignment releases, so its value must be taken
    // before the old reference is dropped.
    holder = inside;
    EXPECT_EQ(holder.toString(), "kept");

    auto other = std::make_shared<Dictionary>();
    other->setValue(QStringLiteral("inner"), qint32(4));
    Variant mover(other);
    other.reset();
    // The cast matters: moving from a const reference would fall back to copying, and the move
    // assignment would go untested.
    Variant &movedOut = const_cast<Variant &>(mover.as<Dictionary>()->valueRef(QStringLiteral("inner")));
    mover = std::move(movedOut);
    EXPECT_EQ(mover.toInteger(), 4);
}
