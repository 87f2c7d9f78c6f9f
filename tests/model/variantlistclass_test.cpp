// The general list: stack and queue operations, searches by both kinds of
// equality, merges, reordering, texts and its XML form.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/dictionaryclass.h"
#include "model/variantlistclass.h"

using namespace xmltest;

namespace {

VariantListPtr listOf(const QList<Variant> &items) { return std::make_shared<VariantListClass>(items); }

// Nil is written as "<nil>" so that an expected list can tell it from an empty text; the resize
// and explode cases depend on that difference.
QStringList texts(const VariantListClass &list)
{
    QStringList out;
    for (const Variant &v : list.ListData)
        out.append(v.isNil() ? QStringLiteral("<nil>") : v.toString());
    return out;
}

// Splits a C string into one text per character, so "bca" stands for the three items "b", "c", "a"
// and "" for no items. The loop runs to the terminating zero, so the pointer must not be null.
QStringList abc(const char *letters)
{
    QStringList out;
    for (const char *c = letters; *c; ++c)
        out.append(QString(QLatin1Char(*c)));
    return out;
}

// Builds the list through AppendArray, one single-letter text per character. Every call gives a
// fresh list, which lets the table cases change theirs freely.
VariantListPtr letters(const char *text)
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(abc(text));
    return list;
}

// The nil owner matters: mParent stays nil until something sets it, which the ownership test
// relies on. Two calls with the same value give separate objects with equal content.
DictionaryClassPtr record(const QString &value)
{
    auto r = std::make_shared<DictionaryClass>(Variant());
    r->SetValue(QStringLiteral("Name"), value);
    return r;
}

} // namespace

TEST(VariantListClass, EmptyListGivesNeutralAnswers)
{
    ConsoleCheck console;
    VariantListClass list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.UBound(), -1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.First().isNil());
    EXPECT_TRUE(list.Last().isNil());
    EXPECT_TRUE(list.Pop().isNil());
    EXPECT_TRUE(list.Lop().isNil());
    EXPECT_EQ(list.Join(QStringLiteral(",")), QString());
    EXPECT_EQ(list.Implode(QStringLiteral(",")), QString());
    // Sorting, reversing and rotating have nothing to move here. They must return without touching
    // an item and without a message, which the console check at the end of the test confirms.
    list.Sort(false);
    list.Reverse();
    list.ShiftLeft(true);
    EXPECT_TRUE(list.IsEmpty());
    // With no items to look for, the answer is true even though the searched list is empty as
    // well.
    EXPECT_TRUE(list.Contains(std::make_shared<VariantListClass>(), false));
    RootDocument d;
    list.ToXML(d.root, d.doc, 1);
    EXPECT_FALSE(d.root.hasChildNodes());
    EXPECT_TRUE(console.empty());
}

// Runs each change on its own fresh list and compares the whole result, so a case fails on a wrong
// order as well as on a missing or extra item. None of these changes may write to the console.
TEST(VariantListClass, ReorderingOperations)
{
    struct Case {
        const char *name;
        const char *start;
        std::function<void(VariantListClass &)> change;
        QStringList expected;
    };
    // Some results are easy to misread. Resize takes the new upper bound, not a count: Resize(2)
    // gives three nils and Resize(-1) none. Delete without the "all" flag removes the highest
    // match, so "abab" loses index 2 and becomes "abb". JoinWith turns "abac" and "ac" into "ca":
    // the shared items, once each, last one first. A unique union also checks against items it has
    // just added, so "bcc" brings in a single "c".
    const std::vector<Case> cases = {
        {"rotate left", "abc", [](VariantListClass &l) { l.ShiftLeft(true); }, abc("bca")},
        {"rotate one item", "a", [](VariantListClass &l) { l.ShiftLeft(true); }, abc("a")},
        // No room left: the item rotated in must outlive the list's move.
        {"rotate a full list", "abcd",
         [](VariantListClass &l) {
             // squeeze() gives up the unused capacity, so growing the list by even one item has to
             // move its storage to a new buffer.
             l.ListData.squeeze();
             l.ShiftLeft(true);
         },
         abc("bcda")},
        {"drop first", "abc", [](VariantListClass &l) { l.ShiftLeft(false); }, abc("bc")},
        {"reverse", "abcd", [](VariantListClass &l) { l.Reverse(); }, abc("dcba")},
        {"swap", "abc", [](VariantListClass &l) { l.Swap(0, 2); }, abc("cba")},
        {"swap same", "abc", [](VariantListClass &l) { l.Swap(1, 1); }, abc("abc")},
        {"insert at end", "ab", [](VariantListClass &l) { l.Insert(2, QStringLiteral("c")); }, abc("abc")},
        {"insert at start", "bc", [](VariantListClass &l) { l.Insert(0, QStringLiteral("a")); }, abc("abc")},
        {"remove middle", "abc", [](VariantListClass &l) { l.Remove(1); }, abc("ac")},
        {"delete later equal", "abab", [](VariantListClass &l) { l.Delete(QStringLiteral("a"), false, false); },
         abc("abb")},
        {"delete all equal", "abab", [](VariantListClass &l) { l.Delete(QStringLiteral("a"), true, false); },
         abc("bb")},
        {"join with", "abac", [](VariantListClass &l) { l.JoinWith(letters("ac")); }, abc("ca")},
        {"union unique", "ab", [](VariantListClass &l) { l.UnionWith(letters("bcc"), true, false); }, abc("abc")},
        {"union all", "ab", [](VariantListClass &l) { l.UnionWith(letters("bc"), false, false); }, abc("abbc")},
        {"resize grows with nils", "", [](VariantListClass &l) { l.Resize(2); },
         QStringList({QStringLiteral("<nil>"), QStringLiteral("<nil>"), QStringLiteral("<nil>")})},
        {"resize empties", "abc", [](VariantListClass &l) { l.Resize(-1); }, QStringList()},
        {"explode", "z", [](VariantListClass &l) { l.Explode(QStringLiteral("a,b,,c"), QStringLiteral(",")); },
         QStringList({QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")})},
        {"explode characters", "z", [](VariantListClass &l) { l.Explode(QStringLiteral("abc"), QString()); },
         abc("abc")},
        {"split", "z", [](VariantListClass &l) { l.Split(QStringLiteral("a b"), QStringLiteral(" ")); }, abc("ab")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new check per case ties a stray message to the case named in the trace.
        ConsoleCheck console;
        const VariantListPtr list = letters(c.start);
        c.change(*list);
        EXPECT_EQ(texts(*list), c.expected);
        EXPECT_TRUE(console.empty());
    }
}

// Each case starts from "abc", whose valid indices are 0 to 2, and must leave it as it was while
// writing exactly one message.
TEST(VariantListClass, BadIndicesAreReportedAndChangeNothing)
{
    struct Case {
        const char *name;
        std::function<void(VariantListClass &)> change;
        QString message;
    };
    // l.Count() is 3, the first index past the end, so it tests the boundary itself. Insert
    // accepts an index equal to the count, as the "insert at end" case shows, and therefore needs
    // a larger one here. The last case passes a null list instead of a bad index; it must answer
    // false as well as report.
    const std::vector<Case> cases = {
        {"swap past end", [](VariantListClass &l) { l.Swap(0, l.Count()); },
         QStringLiteral("Invalid index found for VariantListClass.Swap()")},
        {"swap negative", [](VariantListClass &l) { l.Swap(-1, 0); },
         QStringLiteral("Invalid index found for VariantListClass.Swap()")},
        {"remove past end", [](VariantListClass &l) { l.Remove(3); },
         QStringLiteral("Invalid index found for VariantListClass.Remove()")},
        {"insert past end", [](VariantListClass &l) { l.Insert(5, 1); },
         QStringLiteral("Invalid index found for VariantListClass.Insert()")},
        {"huge resize", [](VariantListClass &l) { l.Resize(2000000000); },
         QStringLiteral("Invalid size for VariantListClass.Resize(): 2000000000")},
        {"nil list to contain", [](VariantListClass &l) { EXPECT_FALSE(l.Contains(VariantListPtr(), true)); },
         QStringLiteral("Passed in VariantListClass = nil in VariantListClass::Contains()")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCheck console;
        const VariantListPtr list = letters("abc");
        c.change(*list);
        EXPECT_EQ(texts(*list), abc("abc"));
        // Compares the complete list of messages, so reporting the same mistake twice fails too.
        EXPECT_EQ(console.errors(), QStringList(c.message));
    }
}

TEST(VariantListClass, FindGivesTheHighestEqualIndex)
{
    // "a" stands at 0 and 2, and Find must answer 2. A change to a forward search that stops at
    // the first match would give 0.
    const VariantListPtr list = letters("abab");
    EXPECT_EQ(list->Find(QStringLiteral("a"), false), 2);
    EXPECT_EQ(list->Find(QStringLiteral("z"), false), -1);
    // Given a list, Contains asks for its items and not for the list as one value. In "bz" the "b"
    // is present, but the missing "z" makes the answer false.
    EXPECT_TRUE(list->Contains(letters("ba"), false));
    EXPECT_FALSE(list->Contains(letters("bz"), false));
}

TEST(VariantListClass, ComparisonFlagChoosesDeepOrPlatformEquality)
{
    // Deep equality: types must match and letter case counts.
    const VariantListPtr list = listOf({Variant("5"), Variant("Ab")});
    // The number 5 is not deeply equal to the text "5" already in the list, so AppendUnique adds
    // it and the count goes from 2 to 3.
    list->AppendUnique(qint32(5), false);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(list->Contains(Variant("ab"), false));
    // Passing true selects the platform's comparison, which ignores letter case in texts, so "ab"
    // now matches "Ab".
    EXPECT_TRUE(list->Contains(Variant("ab"), true));

    // Objects: equal content is found through deep equality, identity only through the platform's.
    const auto first = record(QStringLiteral("orc"));
    // A second object with the same content as the first; only this pair can show the difference
    // between equal content and identity.
    const auto twin = record(QStringLiteral("orc"));
    const VariantListPtr objects = listOf({Variant(first)});
    EXPECT_TRUE(objects->Contains(Variant(twin), false));
    EXPECT_FALSE(objects->Contains(Variant(twin), true));
    EXPECT_TRUE(objects->Contains(Variant(first), true));
}

TEST(VariantListClass, SortOrdersValuesWithNilFirst)
{
    // Nil comes first in both directions, so a descending sort is not an ascending one reversed:
    // 1, nil, 2 becomes nil, 2, 1. Reversing would put the nil last.
    const std::vector<std::tuple<const char *, QList<Variant>, bool, QStringList>> cases = {
        {"ascending", {qint32(3), qint32(1), qint32(2)}, false, {"1", "2", "3"}},
        {"descending", {qint32(3), qint32(1), qint32(2)}, true, {"3", "2", "1"}},
        {"with duplicates", {qint32(2), qint32(1), qint32(2), qint32(1)}, false, {"1", "1", "2", "2"}},
        {"texts", {Variant("pear"), Variant("Apple"), Variant("fig")}, false, {"Apple", "fig", "pear"}},
        {"nil first ascending", {qint32(2), Variant(), qint32(1), Variant()}, false, {"<nil>", "<nil>", "1", "2"}},
        {"nil first descending", {qint32(1), Variant(), qint32(2)}, true, {"<nil>", "2", "1"}},
    };
    for (const auto &[name, items, descending, expected] : cases) {
        SCOPED_TRACE(name);
        VariantListClass list(items);
        list.Sort(descending);
        EXPECT_EQ(texts(list), expected);
    }
}

TEST(VariantListClass, JoinSkipsLeadingEmptyTextsImplodeKeepsThem)
{
    // Join adds a separator only once the text built so far is not empty. The first empty item
    // leaves no trace, while the later one still gives two commas in a row: "a,,b". Implode
    // separates every pair of neighbours, so four items always have three commas: ",a,,b".
    const VariantListClass list({Variant(QString()), Variant("a"), Variant(QString()), Variant("b")});
    EXPECT_EQ(list.Join(QStringLiteral(",")), QStringLiteral("a,,b"));
    EXPECT_EQ(list.Implode(QStringLiteral(",")), QStringLiteral(",a,,b"));
    EXPECT_EQ(letters("abc")->Implode(QStringLiteral(", ")), QStringLiteral("a, b, c"));
    EXPECT_EQ(letters("abc")->Join(QStringLiteral(", ")), QStringLiteral("a, b, c"));
    EXPECT_EQ(letters("a")->Join(QStringLiteral(", ")), QStringLiteral("a"));
}

TEST(VariantListClass, CopiesShareTheirItemsAndAppendGivesOwnership)
{
    const auto list = std::make_shared<VariantListClass>();
    const auto item = record(QStringLiteral("orc"));
    list->Append(Variant(item));
    // Append makes the list the owner of the object it takes in.
    EXPECT_EQ(item->mParent().toObject(), list);

    const VariantListPtr copy = list->Duplicate();
    // The copy is a new list holding the same objects, so a change made through it shows up in the
    // original item.
    copy->First().as<BaseXMLObj>()->SetValue(QStringLiteral("Name"), QStringLiteral("elf"));
    EXPECT_EQ(item->Value(QStringLiteral("Name")).toString(), QStringLiteral("elf"));
    EXPECT_TRUE(copy->Equals_VariantListClass(list));
    EXPECT_EQ(item->mParent().toObject(), list); // copying leaves owners alone

    const auto pushed = record(QStringLiteral("imp"));
    list->Push(Variant(pushed));
    // Unlike Append, Push leaves the owner alone, so the record still has none.
    EXPECT_TRUE(pushed->mParent().isNil());
    // The push gave the list a second item while the copy kept one, which also shows that the two
    // lists do not share their storage.
    EXPECT_FALSE(list->Equals_VariantListClass(copy));
    EXPECT_FALSE(list->Equals_VariantListClass(VariantListPtr()));
}

TEST(VariantListClass, UnionWithItselfEnds)
{
    const VariantListPtr list = letters("ab");
    // Source and target are the same list, which grows while it is being read. The number of items
    // to take must be settled by the two present at the start, or the loop would chase its own
    // additions forever.
    list->UnionWith(list, false, false);
    EXPECT_EQ(texts(*list), abc("abab"));
}

TEST(VariantListClass, ValuesOfEveryKindSurviveXml)
{
    auto nested = letters("xy");
    auto dictionary = std::make_shared<Dictionary>();
    dictionary->setValue(QStringLiteral("k"), 1.5);
    // One value of each kind, with the nil in the middle: if it were dropped on writing or
    // reading, all later items would move up and the checks at 3 and 7 would fail.
    const auto list = listOf({Variant(qint32(1)), Variant("two"), Variant(3.5), Variant(), Variant(true),
                              Variant(nested), Variant(dictionary), Variant(record(QStringLiteral("orc")))});
    ConsoleCheck console;
    const auto back = roundTrip(Variant(list)).as<VariantListClass>();
    ASSERT_TRUE(back);
    // Deep equality is needed here, since the nested list, dictionary and record are new objects
    // after reading.
    EXPECT_TRUE(back->Equals_VariantListClass(list));
    EXPECT_TRUE(back->ListData.at(3).isNil()); // nil keeps its place
    // Reading must also set the owner of the object items: the record belongs to the list just
    // read, not to the one that was written.
    EXPECT_EQ(back->ListData.at(7).as<BaseXMLObj>()->mParent().toObject(), back);
    EXPECT_TRUE(console.empty());
}

TEST(VariantListClass, ReadingSkipsForeignChildrenWithAMessage)
{
    ConsoleCheck console;
    // The four children test separate rules. "ListData" and "listdata" are both taken, so the
    // field name is matched without regard to letter case. The XML comment and the "Other" element
    // are skipped.
    const Parsed p = parse(QStringLiteral("<L Type=\"VariantList\"><ListData Type=\"Integer\">1</ListData><!-- c -->"
                                          "<Other Type=\"Integer\">9</Other><listdata Type=\"String\">b</listdata></L>"));
    const auto list = XMLmodule::FromXML(p.element, Variant()).as<VariantListClass>();
    ASSERT_TRUE(list);
    EXPECT_EQ(texts(*list), QStringList({QStringLiteral("1"), QStringLiteral("b")}));
    // Two copies of the same message are expected, one for the comment node and one for "Other".
    // Reading goes on after each of them, since the "b" that follows still arrives.
    EXPECT_EQ(console.errors(), QStringList(2, QStringLiteral("Unknown XML field in VariantListClass.FromXML()")));
}
