/*
 * Checks an array that keeps its elements in blocks of kPerBlock. One test fills several blocks
 * and compares values and element addresses before and after a further append; the other counts
 * the owners of a shared pointer to see that clear() and destruction give back what the elements
 * hold.
 */
#include "model/blockarray_p.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace {

using XMLmodule::detail::BlockArray;

TEST(BlockArrayTest, ElementsKeepTheirValuesAndPlacesAcrossBlocks)
{
    BlockArray<QString> array;
    const std::size_t count = 5 * BlockArray<QString>::kPerBlock + 3;
    array.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        array.push_back(QString::number(i));
    const QString *first = &array[0];
    const QString *lastOfFirstBlock = &array[BlockArray<QString>::kPerBlock - 1];
    // Goes one element past the reserved count, the point where a contiguous array could move its
    // contents. The two pointers taken above must still match afterwards.
    array.push_back(QStringLiteral("more"));
    ASSERT_EQ(array.size(), count + 1);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(array[i], QString::number(i)) << i;
    EXPECT_EQ(array[count], QStringLiteral("more"));
    EXPECT_EQ(&array[0], first);
    EXPECT_EQ(&array[BlockArray<QString>::kPerBlock - 1], lastOfFirstBlock);
    array[1] = QStringLiteral("changed");
    EXPECT_EQ(array[1], QStringLiteral("changed"));
}

TEST(BlockArrayTest, ClearingAndDestroyingReleaseEveryElement)
{
    const auto held = std::make_shared<int>(7);
    {
        BlockArray<std::shared_ptr<int>> array;
        for (std::size_t i = 0; i < 3 * BlockArray<std::shared_ptr<int>>::kPerBlock; ++i)
            array.push_back(held);
        // One owner is held itself, the rest are one per stored copy, so a stray extra copy would
        // show here.
        EXPECT_EQ(held.use_count(), long(1 + array.size()));
        array.clear();
        EXPECT_EQ(array.size(), 0u);
        EXPECT_EQ(held.use_count(), 1);
        // The array has to accept elements again after clear(). This copy is left for the
        // destructor, which the count after the scope checks.
        array.push_back(held);
        EXPECT_EQ(*array[0], 7);
    }
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
