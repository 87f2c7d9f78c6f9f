#include "model/variantlistclass.h"

#include <gtest/gtest.h>

TEST(VariantListClass, StartsEmpty)
{
    VariantListClass list;
    EXPECT_EQ(list.UBound(), -1);
}
