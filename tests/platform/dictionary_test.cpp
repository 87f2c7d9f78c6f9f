#include "platform/dictionary.h"

#include <gtest/gtest.h>

TEST(Dictionary, KeysIgnoreLetterCaseAndKeepInsertionOrder)
{
    Dictionary d;
    d.setValue("Symbols", qint32(1));
    d.setValue("beta", "b");
    d.setValue("SYMBOLS", qint32(2));
    EXPECT_EQ(d.count(), 2);
    EXPECT_EQ(d.value("symbols").toInteger(), 2);
    EXPECT_EQ(d.keys(), QStringList({"Symbols", "beta"}));
    EXPECT_TRUE(d.remove("SYMBOLS"));
    EXPECT_FALSE(d.hasKey("symbols"));
    EXPECT_EQ(d.value("Beta").toString(), "b");
    EXPECT_EQ(d.value("missing", "x").toString(), "x");
}
