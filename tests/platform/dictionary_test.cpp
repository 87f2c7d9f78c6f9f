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

// Bags beyond a handful of keys are found through an index; it must follow
// insertions, removals and copies the same way.
TEST(Dictionary, LargeBagsFindEveryKeyAfterInsertRemoveAndCopy)
{
    Dictionary d;
    for (int i = 0; i < 300; ++i)
        d.setValue(QStringLiteral("Key%1").arg(i), qint32(i));
    Dictionary copy = d;
    for (int i = 0; i < 300; i += 3)
        EXPECT_TRUE(d.remove(QStringLiteral("KEY%1").arg(i)));
    d.setValue(QStringLiteral("key1"), qint32(-1));
    d.setValue(QStringLiteral("Straße"), qint32(7));

    EXPECT_EQ(d.count(), 201);
    EXPECT_EQ(d.key(0), "Key1");
    EXPECT_EQ(d.value("kEy1").toInteger(), -1);
    EXPECT_FALSE(d.hasKey("key3"));
    EXPECT_EQ(d.value("key299").toInteger(), 299);
    EXPECT_EQ(d.value("STRASSE", "none").toString(), "none"); // folding is per character
    EXPECT_EQ(d.value("STRAßE").toInteger(), 7);

    EXPECT_EQ(copy.count(), 300);
    EXPECT_EQ(copy.value("key3").toInteger(), 3);
    EXPECT_EQ(copy.value("key1").toInteger(), 1);
}

// Node bags start as copies of their class's prototype with fresh values in
// place; what a bag then writes or adds never reaches the prototype or the
// other bags made from it.
TEST(Dictionary, BagsMadeFromAPrototypeKeepTheirChangesToThemselves)
{
    Dictionary prototype;
    for (int i = 0; i < 20; ++i)
        prototype.setValue(QStringLiteral("Key%1").arg(i), qint32(i));

    Dictionary first;
    Dictionary::Fresh fresh[] = {{2, Variant(QStringLiteral("two"))}, {19, Variant(true)}};
    first.assignFrom(prototype, fresh);
    Dictionary second;
    second.assignFrom(prototype, {});
    first.setValue(QStringLiteral("key5"), qint32(-5));
    first.setValue(QStringLiteral("Added"), QStringLiteral("new"));
    second.remove(QStringLiteral("Key0"));

    EXPECT_EQ(first.count(), 21);
    EXPECT_EQ(first.value("KEY2").toString(), "two");
    EXPECT_TRUE(first.value("key19").toBoolean());
    EXPECT_EQ(first.value("key5").toInteger(), -5);
    EXPECT_EQ(first.key(20), "Added");
    EXPECT_EQ(first.value("added").toString(), "new");

    EXPECT_EQ(second.count(), 19);
    EXPECT_EQ(second.key(0), "Key1");
    EXPECT_EQ(second.value("key2").toInteger(), 2);
    EXPECT_FALSE(second.hasKey("Added"));

    EXPECT_EQ(prototype.count(), 20);
    EXPECT_EQ(prototype.value("key2").toInteger(), 2);
    EXPECT_EQ(prototype.value("key5").toInteger(), 5);
    EXPECT_TRUE(prototype.hasKey("Key0"));
    EXPECT_FALSE(prototype.hasKey("Added"));
}

// A key read from a file is its own string, mostly spelt as the bag's key,
// sometimes in other letter case or differing in one character only.
TEST(Dictionary, KeysSpeltAlikeInTheirOwnStringsOrInOtherCaseFindTheSameEntry)
{
    Dictionary d;
    d.setValue(QStringLiteral("Alpha"), qint32(0));
    d.setValue(QStringLiteral("Alphb"), qint32(1));
    d.setValue(QStringLiteral("Ärger"), qint32(2));
    struct Case {
        QString key;
        int expected; // -1: not found
    };
    const Case cases[] = {
        {QStringLiteral("Al") + QStringLiteral("pha"), 0}, // the same characters, stored elsewhere
        {QStringLiteral("ALPHB"), 1},
        {QStringLiteral("ärger"), 2},
        {QStringLiteral("ÄRGER"), 2},
        {QStringLiteral("Alphc"), -1},
        {QStringLiteral("Alph"), -1},
        {QStringLiteral("Name"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(d.value(c.key, qint32(-1)).toInteger(), c.expected);
    }
    d.setValue(QStringLiteral("ALPHA"), qint32(9));
    EXPECT_EQ(d.keys(), QStringList({"Alpha", "Alphb", "Ärger"}));
    EXPECT_EQ(d.value("alpha").toInteger(), 9);
}
