// Cursors over lists and dictionaries.
#include "consolecheck.h"

#include "model/dictionaryiterator.h"
#include "model/variantlistiterator.h"

#include <gtest/gtest.h>

namespace {
// Checks list and dictionary cursors at the edges of their data: before the first item, past the
// last, over an empty or nil source, and when the source changes during a walk. The helper makes a
// list with one item per character, so a list can be compared as joined text. List cursors work on
// the live list, while a dictionary cursor keeps the keys found when it was built and looks values
// up later.
VariantListPtr letters(const QString &text)
{
    auto list = std::make_shared<VariantListClass>();
    list->Explode(text, QString());
    return list;
}
} // namespace

TEST(VariantListIterator, WalksForwardAndRestartsAfterTheEnd)
{
    VariantListIterator it(letters(QStringLiteral("abc")), false);
    QStringList seen;
    while (it.HasNext()) {
        const QString item = it.GetNext().toString();
        seen << item + QString::number(it.CurrentPosition());
    }
    // The position is that of the item just returned, so the first item pairs with 0.
    EXPECT_EQ(seen, QStringList({QStringLiteral("a0"), QStringLiteral("b1"), QStringLiteral("c2")}));
    EXPECT_TRUE(it.GetNext().isNil());
    // Running off the end puts the cursor on index 0, not before it, so the next step returns "b"
    // and "a" is not repeated.
    EXPECT_EQ(it.CurrentPosition(), 0);
    EXPECT_TRUE(it.HasNext());
    EXPECT_EQ(it.GetNext().toString(), QStringLiteral("b"));
}

TEST(VariantListIterator, WalksBackward)
{
    VariantListIterator it(letters(QStringLiteral("abc")), true);
    // A backward walk starts one past the last index, 3 for three items, so the first GetPrevious
    // lands on "c".
    EXPECT_EQ(it.CurrentPosition(), 3);
    EXPECT_FALSE(it.HasNext());
    QStringList seen;
    while (it.HasPrevious())
        seen << it.GetPrevious().toString();
    EXPECT_EQ(seen, QStringList({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(VariantListIterator, PositionsOutsideTheListAreReported)
{
    ConsoleCheck console;
    VariantListIterator empty(std::make_shared<VariantListClass>(), false);
    EXPECT_FALSE(empty.HasNext());
    EXPECT_TRUE(empty.CurrentValue().isNil());
    empty.SetValue(1);
    VariantListIterator it(letters(QStringLiteral("abc")), false);
    it.MoveTo(5);
    // A target outside the list is reported and leaves the cursor on index 0.
    EXPECT_EQ(it.CurrentPosition(), 0);
    it.MoveTo(2);
    EXPECT_EQ(it.CurrentValue().toString(), QStringLiteral("c"));
    VariantListIterator none(nullptr, false);
    EXPECT_FALSE(none.HasNext());
    EXPECT_TRUE(none.GetNext().isNil());
    // Comparing the whole list fixes the number and order of the messages: the nil list is
    // reported once across construction, HasNext and GetNext.
    EXPECT_EQ(console.errors(), QStringList({QStringLiteral("out of bounds - -1"), QStringLiteral("idx out of bounds - -1"),
                                             QStringLiteral("idx is out of bounds - 5"),
                                             QStringLiteral("variantlistclass = Nil")}));
}

TEST(VariantListIterator, RemovingDuringAWalk)
{
    // Returns the items met and the list left over, so a skipped item and a wrong removal show up
    // separately.
    const auto walk = [](bool stepForward, const QString &removeAt) {
        const VariantListPtr list = letters(QStringLiteral("abcd"));
        VariantListIterator it(list, false);
        QStringList seen;
        while (it.HasNext()) {
            const QString item = it.GetNext().toString();
            seen << item;
            if (removeAt.contains(item))
                it.Remove(stepForward);
        }
        return std::make_pair(seen, list->Join(QString()));
    };
    // Stepping back keeps the walk on the item that followed the removed one.
    EXPECT_EQ(walk(false, QStringLiteral("c")), std::make_pair(QStringList({"a", "b", "c", "d"}), QStringLiteral("abd")));
    // Removing index 0 steps back to before the start, and GetNext then returns "b", which has
    // moved to index 0.
    EXPECT_EQ(walk(false, QStringLiteral("a")), std::make_pair(QStringList({"a", "b", "c", "d"}), QStringLiteral("bcd")));
    EXPECT_EQ(walk(false, QStringLiteral("abcd")), std::make_pair(QStringList({"a", "b", "c", "d"}), QString()));
    // Stepping forward moves on to the next item, skipping the one after the removed one.
    EXPECT_EQ(walk(true, QStringLiteral("b")), std::make_pair(QStringList({"a", "b"}), QStringLiteral("acd")));
    EXPECT_EQ(walk(true, QStringLiteral("d")), std::make_pair(QStringList({"a", "b", "c", "d"}), QStringLiteral("abc")));
}

TEST(VariantListIterator, SetValueReplacesTheCurrentItem)
{
    const VariantListPtr list = letters(QStringLiteral("ab"));
    VariantListIterator it(list, false);
    it.GetNext();
    it.SetValue(QStringLiteral("z"));
    EXPECT_EQ(list->Join(QString()), QStringLiteral("zb"));
}

TEST(DictionaryIterator, WalksASnapshotOfTheKeys)
{
    auto d = std::make_shared<Dictionary>();
    d->setValue(QStringLiteral("a"), qint32(1));
    d->setValue(QStringLiteral("b"), qint32(2));
    // With false the cursor holds no keys, although the dictionary has two entries.
    DictionaryIterator none(d, false);
    EXPECT_FALSE(none.HasNext());
    DictionaryIterator it(d, true);
    EXPECT_TRUE(it.GetKey().isNil());
    EXPECT_TRUE(it.GetValue().isNil());
    // Added after the cursor was built, so the walk still ends at "b".
    d->setValue(QStringLiteral("c"), qint32(3));
    it.GetNext();
    EXPECT_EQ(it.GetKey().toString(), QStringLiteral("a"));
    EXPECT_EQ(it.GetValue().toInteger(), 1);
    d->remove(QStringLiteral("b"));
    it.GetNext();
    EXPECT_EQ(it.GetKey().toString(), QStringLiteral("b"));
    // The key survives in the snapshot, but the value is looked up now and its entry is gone.
    EXPECT_TRUE(it.GetValue().isNil());
    EXPECT_FALSE(it.HasNext());
    ConsoleCheck console;
    DictionaryIterator nil(nullptr, true);
    EXPECT_FALSE(nil.HasNext());
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("DictionaryIterator.Constructor(Dictionary) : d = Nil")));
}
