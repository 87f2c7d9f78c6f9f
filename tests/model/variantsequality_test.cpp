/*
 * Tests deep equality and duplication of Variants: plain values, dictionaries, styled texts,
 * lists, data objects and classes with rules of their own. The two belong together, since several
 * tests judge a copy by comparing it with its source, and add a pointer check to show that it is a
 * separate object. How deep a copy goes depends on the class: dictionaries and data objects are
 * copied all the way down, lists share their items, and some objects come back as themselves.
 * Unknown classes and values nested too deeply must end in a console message and a plain result,
 * never in a crash.
 */
#include "model/base64stringobj.h"
#include "model/consolecheck.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/pointdbl.h"
#include "model/rectdbl.h"
#include "model/valuefakes.h"
#include "model/variants.h"
#include "model/variantlistclass.h"

#include <gtest/gtest.h>

namespace {

const QString kUnknownA = QStringLiteral("Unknown object type in Variants.VariantEquals() - A");
const QString kDuplicateA = QStringLiteral("Unknown object type in VariantDuplicate() - A");

// Keys are added in the order written, and equality takes that order into account, so the order of
// the pairs in a call is part of the test value.
DictionaryPtr dict(std::initializer_list<std::pair<QString, Variant>> entries)
{
    auto d = std::make_shared<Dictionary>();
    for (const auto &[key, value] : entries)
        d->setValue(key, value);
    return d;
}

// Makes one run per text, all with the same font and size. Two calls with the same arguments are
// therefore equal, and a test can vary a single property.
StyledTextPtr styled(std::initializer_list<const char *> runs, const QString &font = QStringLiteral("Times"))
{
    auto t = StyledText::create();
    for (const char *text : runs) {
        StyleRun r(QString::fromLatin1(text));
        r.SetFont(font);
        r.SetSize(12);
        t->AppendStyleRun(r);
    }
    return t;
}

struct EqualsCase {
    const char *name;
    Variant a;
    Variant b;
    bool expected;
};

TEST(VariantEquals, PlainValuesByKind)
{
    ConsoleCheck console;
    // The kind is compared before the value, so an Integer 3 equals neither a Double 3.0 nor an
    // Int64 3. Doubles get no tolerance: 0.1 + 0.2 is slightly more than 0.3 and so differs. Dates
    // are compared by whole seconds: 100.25 and 100.75 both fall in second 100, while 100.5 and
    // 101.5 fall in 100 and 101.
    const std::vector<EqualsCase> cases = {
        {"two nils", Variant(), Variant(), true},
        {"Integer 3 and Double 3.0", qint32(3), 3.0, false},
        {"Integer and Int64", qint32(3), qint64(3), false},
        {"two Integers", qint32(3), qint32(3), true},
        {"different Integers", qint32(3), qint32(4), false},
        {"0.1 + 0.2 and 0.3", 0.1 + 0.2, 0.3, false},
        {"two Doubles", 2.5, 2.5, true},
        {"two Int64", qint64(1) << 40, qint64(1) << 40, true},
        {"two Singles", 1.5f, 1.5f, true},
        {"texts differing in letter case", "Sword", "sword", false},
        {"identical texts", "Sword", "Sword", true},
        {"text and number", "3", qint32(3), false},
        {"dates within the same second", Date(100.25), Date(100.75), true},
        {"dates a second apart", Date(100.5), Date(101.5), false},
        {"Booleans", true, true, true},
        {"True and False", true, false, false},
        {"colours", Color(1, 2, 3), Color(1, 2, 3), true},
        {"colours differing in blue", Color(1, 2, 3), Color(1, 2, 4), false},
        {"nil and empty text", Variant(), "", false},
    };
    for (const EqualsCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Variants::VariantEquals(c.a, c.b), c.expected);
    }
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(Variants::ColorEquals(Color(9, 8, 7), Color(9, 8, 7)));
    EXPECT_FALSE(Variants::ColorEquals(Color(9, 8, 7), Color(9, 8, 6)));
}

TEST(VariantEquals, DictionariesByKeyOrderAndValues)
{
    ConsoleCheck console;
    const DictionaryPtr a = dict({{"Name", "Orc"}, {"HP", qint32(7)}});
    EXPECT_TRUE(Variants::DictionaryEquals(a, a));
    EXPECT_TRUE(Variants::DictionaryEquals(a, dict({{"Name", "Orc"}, {"HP", qint32(7)}})));
    // The same entries in another order are unequal. The lines that follow change one thing each:
    // the letter case of a key, the kind of a value, and the number of entries.
    EXPECT_FALSE(Variants::DictionaryEquals(a, dict({{"HP", qint32(7)}, {"Name", "Orc"}})));
    EXPECT_FALSE(Variants::DictionaryEquals(a, dict({{"name", "Orc"}, {"HP", qint32(7)}})));
    EXPECT_FALSE(Variants::DictionaryEquals(a, dict({{"Name", "Orc"}, {"HP", 7.0}})));
    EXPECT_FALSE(Variants::DictionaryEquals(a, dict({{"Name", "Orc"}})));
    // One null pointer makes the pair unequal, while two nulls are equal.
    EXPECT_FALSE(Variants::DictionaryEquals(a, nullptr));
    EXPECT_TRUE(Variants::DictionaryEquals(nullptr, nullptr));

    const DictionaryPtr nested1 = dict({{"Inner", dict({{"x", qint32(1)}})}});
    const DictionaryPtr nested2 = dict({{"Inner", dict({{"x", qint32(1)}})}});
    EXPECT_TRUE(Variants::VariantEquals(nested1, nested2));
    // Reaches the inner dictionary that nested2 holds and changes it in place, so the difference
    // lies one level down and is found only if the comparison descends.
    nested2->value(QStringLiteral("Inner")).as<Dictionary>()->setValue(QStringLiteral("x"), qint32(2));
    EXPECT_FALSE(Variants::VariantEquals(nested1, nested2));
    EXPECT_TRUE(console.empty());
}

TEST(VariantEquals, StyledTextsRunByRun)
{
    const StyledTextPtr one = styled({"Hit me"});
    EXPECT_TRUE(Variants::StyledTextEquals(one, one));
    EXPECT_TRUE(Variants::StyledTextEquals(one, styled({"Hit me"})));
    EXPECT_TRUE(Variants::VariantEquals(one, styled({"Hit me"})));
    // Both read "Hit me" as a whole, but the runs are compared one by one, so a different split is
    // enough to make them unequal.
    EXPECT_FALSE(Variants::StyledTextEquals(one, styled({"Hit", " me"})));
    // Font names are compared with letter case, just like the text itself.
    EXPECT_FALSE(Variants::StyledTextEquals(one, styled({"Hit me"}, QStringLiteral("times"))));
    EXPECT_FALSE(Variants::StyledTextEquals(one, styled({"hit me"})));
    EXPECT_FALSE(Variants::StyledTextEquals(one, nullptr));
    EXPECT_TRUE(Variants::StyledTextEquals(nullptr, nullptr));

    const StyledTextPtr bold = styled({"Hit me"});
    // StyleRun(0) hands out the run held by the text, so setting bold there changes the styled
    // text that is compared next.
    bold->StyleRun(0)->SetBold(true);
    EXPECT_FALSE(Variants::StyledTextEquals(one, bold));
    const StyledTextPtr red = styled({"Hit me"});
    red->StyleRun(0)->SetTextColor(Color(255, 0, 0));
    EXPECT_FALSE(Variants::StyledTextEquals(one, red));
}

TEST(VariantEquals, ListsItemByItem)
{
    // The third items are two separate dictionaries with equal content, so the lists are equal
    // only if objects inside them are compared deeply too.
    auto a = std::make_shared<VariantListClass>(QList<Variant>{qint32(1), "x", dict({{"k", true}})});
    auto b = std::make_shared<VariantListClass>(QList<Variant>{qint32(1), "x", dict({{"k", true}})});
    EXPECT_TRUE(Variants::VariantEquals(a, b));
    b->ListData[1] = QStringLiteral("X");
    EXPECT_FALSE(Variants::VariantEquals(a, b));
}

TEST(VariantEquals, DataObjectsByTheirProperties)
{
    ConsoleCheck console;
    auto record = std::make_shared<TestRecord>();
    // Differs from the first record in class and has that record as its parent; the equal result
    // below holds in spite of both.
    auto other = std::make_shared<OtherRecord>(Variant(record));
    record->SetValue(QStringLiteral("Name"), QStringLiteral("Sword"));
    other->SetValue(QStringLiteral("Name"), QStringLiteral("Sword"));
    // Classes and parents are not compared.
    EXPECT_TRUE(Variants::VariantEquals(record, other));
    other->SetValue(QStringLiteral("Name"), QStringLiteral("Axe"));
    EXPECT_FALSE(Variants::VariantEquals(record, other));
    EXPECT_TRUE(console.empty());
}

TEST(VariantEquals, ClassesWithRulesOfTheirOwn)
{
    ConsoleCheck console;
    // Notes are equal by their text, even as separate objects.
    EXPECT_TRUE(Variants::VariantEquals(std::make_shared<FakeNote>("a"), std::make_shared<FakeNote>("a")));
    EXPECT_FALSE(Variants::VariantEquals(std::make_shared<FakeNote>("a"), std::make_shared<FakeNote>("b")));
    auto control = std::make_shared<FakeControl>();
    EXPECT_TRUE(Variants::VariantEquals(control, control));
    // Two separate controls are unequal: only the very same control equals itself.
    EXPECT_FALSE(Variants::VariantEquals(control, std::make_shared<FakeControl>()));
    EXPECT_TRUE(console.empty());
}

TEST(VariantEquals, ObjectsOfDifferentClassesAreUnequalWithoutCrash)
{
    ConsoleCheck console;
    auto list = std::make_shared<VariantListClass>();
    // The list and dictionary pair is tried both ways round, because a comparison chosen by the
    // class of the first value must not take the second to be of that class. All of these classes
    // are known, so the answer is a silent false.
    EXPECT_FALSE(Variants::VariantEquals(list, dict({})));
    EXPECT_FALSE(Variants::VariantEquals(dict({}), list));
    EXPECT_FALSE(Variants::VariantEquals(styled({"a"}), list));
    EXPECT_FALSE(Variants::VariantEquals(std::make_shared<TestRecord>(), list));
    EXPECT_TRUE(console.empty());
}

TEST(VariantEquals, UnknownClassIsReportedEvenAgainstItself)
{
    ConsoleCheck console;
    auto opaque = std::make_shared<OpaqueObject>();
    // Being the same object does not help: for a class that equality does not know, the answer is
    // false and a message is written.
    EXPECT_FALSE(Variants::VariantEquals(opaque, opaque));
    EXPECT_EQ(console.errors(), QStringList{kUnknownA});
}

TEST(VariantDuplicate, PlainValuesCopyAsThemselves)
{
    ConsoleCheck console;
    for (const Variant &v : {Variant(), Variant(qint32(5)), Variant(qint64(1) << 50), Variant(2.5f), Variant(0.1),
                             Variant(true), Variant(Color(1, 2, 3)), Variant("Text")}) {
        const Variant copy = Variants::VariantDuplicate(v);
        EXPECT_EQ(copy.type(), v.type());
        // The kind is checked on its own line first, so that a copy that changed from Integer to
        // Int64, say, is named as such in the failure.
        EXPECT_TRUE(copy.isSameAs(v));
    }
    const Variant date = Variants::VariantDuplicate(Date(1234.75));
    // Compares the exact seconds, because VariantEquals ignores the fraction and would not notice
    // a lost 0.75.
    EXPECT_EQ(date.toDate().totalSeconds(), 1234.75);
    EXPECT_TRUE(console.empty());
}

TEST(VariantDuplicate, DictionariesAndDataObjectsAllTheWayDown)
{
    ConsoleCheck console;
    // Data objects are duplicated by way of their class tags. Without registration the copy would
    // be nil, as the test of the untagged record shows.
    registerTestClassTags();
    auto owner = std::make_shared<TestRecord>();
    // The owner must be carried over as the same object; duplicating it as well would pull in
    // everything above the source.
    auto source = std::make_shared<TestRecord>(Variant(owner));
    auto inner = std::make_shared<OtherRecord>();
    inner->SetValue(QStringLiteral("Weight"), 3.5);
    source->SetValue(QStringLiteral("Stats"), dict({{"STR", qint32(18)}}));
    source->SetValue(QStringLiteral("Inner"), inner);

    const auto copy = Variants::VariantDuplicate(source).as<TestRecord>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    EXPECT_TRUE(Variants::VariantEquals(copy, source));
    EXPECT_EQ(copy->mParent().toObject(), owner);

    const auto copiedStats = copy->Value(QStringLiteral("Stats")).as<Dictionary>();
    const auto copiedInner = copy->Value(QStringLiteral("Inner")).as<OtherRecord>();
    // Both parts are needed below, and the casts give null if a nested value was lost or came back
    // as another class.
    ASSERT_TRUE(copiedStats && copiedInner);
    // Writes to the copy and then reads the source: it must still hold 18 and 3.5, which fails if
    // the nested dictionary or record is shared.
    copiedStats->setValue(QStringLiteral("STR"), qint32(3));
    copiedInner->SetValue(QStringLiteral("Weight"), 9.0);
    EXPECT_EQ(source->Value(QStringLiteral("Stats")).as<Dictionary>()->value(QStringLiteral("STR")).toInteger(), 18);
    EXPECT_EQ(inner->Value(QStringLiteral("Weight")).toDouble(), 3.5);
    EXPECT_NE(copiedInner, inner);
    EXPECT_TRUE(console.empty());
}

TEST(VariantDuplicate, DictionaryKeepsKeyOrder)
{
    // "b" comes before "A" on purpose: a copy that sorted its keys would return them the other way
    // round.
    const DictionaryPtr source = dict({{"b", qint32(1)}, {"A", qint32(2)}});
    const DictionaryPtr copy = Variants::DictionaryDuplicate(source);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->keys(), (QStringList{"b", "A"}));
    EXPECT_EQ(Variants::DictionaryDuplicate(nullptr), nullptr);
}

TEST(VariantDuplicate, ListsShareTheirItems)
{
    auto item = std::make_shared<TestRecord>();
    auto list = std::make_shared<VariantListClass>(QList<Variant>{Variant(item), qint32(2)});
    const auto copy = Variants::VariantDuplicate(list).as<VariantListClass>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, list);
    // The item in the copy is the very same object, so the property set through the copy appears
    // on the original.
    EXPECT_EQ(copy->ListData.at(0).toObject(), item);
    copy->ListData.at(0).as<TestRecord>()->SetValue(QStringLiteral("x"), qint32(1));
    EXPECT_TRUE(item->HasKey(QStringLiteral("x")));
}

TEST(VariantDuplicate, StyledTextRunByRun)
{
    const StyledTextPtr source = styled({"a", "b"});
    const auto copy = Variants::VariantDuplicate(source).as<StyledText>();
    ASSERT_TRUE(copy);
    // Equal content alone would also hold if the source itself were returned, so the pointers must
    // differ.
    EXPECT_NE(copy, source);
    EXPECT_TRUE(Variants::StyledTextEquals(copy, source));
}

TEST(VariantDuplicate, ClassesWithCopiesOfTheirOwn)
{
    ConsoleCheck console;
    auto note = std::make_shared<FakeNote>("text");
    const auto noteCopy = Variants::VariantDuplicate(note).as<FakeNote>();
    ASSERT_TRUE(noteCopy);
    EXPECT_NE(noteCopy, note);
    EXPECT_EQ(noteCopy->mText, QStringLiteral("text"));

    auto control = std::make_shared<FakeControl>();
    // A control is not copied; the duplicate is the same object.
    EXPECT_EQ(Variants::VariantDuplicate(control).toObject(), control);

    auto owner = std::make_shared<TestRecord>();
    // The roll gets an owner and a property, so the copy has to bring over both: mParent must be
    // the same owner, and "Result" must still be 7.
    auto roll = std::make_shared<FakeRoll>(7, Variant(owner));
    roll->SetValue(QStringLiteral("Result"), 7.0);
    const auto rollCopy = Variants::VariantDuplicate(roll).as<FakeRoll>();
    ASSERT_TRUE(rollCopy);
    EXPECT_TRUE(rollCopy->mMadeBlank);
    EXPECT_EQ(rollCopy->mParent().toObject(), owner);
    EXPECT_EQ(rollCopy->Value(QStringLiteral("Result")).toDouble(), 7.0);
    EXPECT_TRUE(console.empty());
}

TEST(VariantDuplicate, UnknownClassIsReportedAndGivesNil)
{
    ConsoleCheck console;
    EXPECT_TRUE(Variants::VariantDuplicate(std::make_shared<OpaqueObject>()).isNil());
    EXPECT_EQ(console.errors(), QStringList{kDuplicateA});
}

TEST(VariantDuplicate, DataObjectWithoutClassTagGivesNilAfterReports)
{
    ConsoleCheck console;
    // The result is nil rather than a half-filled object. Only the presence of a message is
    // checked, so its wording may change without breaking this test.
    EXPECT_TRUE(Variants::VariantDuplicate(std::make_shared<UntaggedRecord>()).isNil());
    EXPECT_FALSE(console.errors().isEmpty());
}

TEST(VariantDuplicate, SelfContainingDictionaryReportsErrorNotCrash)
{
    ConsoleCheck console;
    const DictionaryPtr loop = dict({{"name", "loop"}});
    // The dictionary now contains itself, so copying it by plain recursion would never finish and
    // would use up the stack.
    loop->setValue(QStringLiteral("self"), loop);
    const DictionaryPtr copy = Variants::DictionaryDuplicate(loop);
    // The depth limit cuts off the nested values, not the whole call: the outermost copy is still
    // returned.
    ASSERT_TRUE(copy);
    // One message for the whole copy, not one for each level that is left again.
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Variants.VariantDuplicate : values nested too deeply")});
    loop->remove(QStringLiteral("self")); // break the cycle so the test does not leak it
}

TEST(VariantEquals, DeepNestingReportsErrorNotCrash)
{
    ConsoleCheck console;
    auto a = std::make_shared<Dictionary>();
    auto b = std::make_shared<Dictionary>();
    // Each dictionary holds itself, and the two are different objects, so no level of the
    // comparison meets the same pointer on both sides. Only the depth limit ends it, with the
    // answer false.
    a->setValue(QStringLiteral("next"), a);
    b->setValue(QStringLiteral("next"), b);
    EXPECT_FALSE(Variants::VariantEquals(a, b));
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Variants.VariantEquals : values nested too deeply")});
    // Emptying both breaks the cycles of shared pointers, which would otherwise keep the
    // dictionaries alive after the test.
    a->clear();
    b->clear();

    // Legitimate nesting well inside the limit compares as usual.
    DictionaryPtr left = dict({}), right = dict({});
    // Wraps each side in a new dictionary 50 times. The two chains share no objects, so the
    // comparison has to go all the way down to the empty ones in the middle.
    for (int i = 0; i < 50; ++i) {
        left = dict({{"d", left}});
        right = dict({{"d", right}});
    }
    EXPECT_TRUE(Variants::VariantEquals(left, right));
}

TEST(VariantIsAString, OnlyForStrings)
{
    // An empty text still counts as a string; the kind decides, not the content.
    EXPECT_TRUE(Variants::VariantIsAString(""));
    EXPECT_TRUE(Variants::VariantIsAString("x"));
    EXPECT_FALSE(Variants::VariantIsAString(qint32(1)));
    EXPECT_FALSE(Variants::VariantIsAString(Variant()));
    EXPECT_FALSE(Variants::VariantIsAString(styled({"x"})));
}

} // namespace

namespace {

TEST(VariantEquals, FileHeadersFieldByField)
{
    ConsoleCheck console;
    auto a = std::make_shared<GeneralinfoClass>();
    auto b = std::make_shared<GeneralinfoClass>();
    a->Name = b->Name = QStringLiteral("Loot");
    EXPECT_TRUE(Variants::VariantEquals(a, b));
    // The names now differ only in the case of one letter, which is enough to make the headers
    // unequal.
    b->Name = QStringLiteral("loot");
    EXPECT_FALSE(Variants::VariantEquals(a, b));

    const auto copy = Variants::VariantDuplicate(a).as<GeneralinfoClass>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->Name, QStringLiteral("Loot"));
    EXPECT_TRUE(console.empty());
}

TEST(VariantDuplicate, Base64PayloadIsSharedAndNeverEqual)
{
    ConsoleCheck console;
    auto payload = std::make_shared<Base64StringObj>(QByteArray("abc"));
    // The payload is handed on as the same object, so source and duplicate refer to the same data.
    EXPECT_EQ(Variants::VariantDuplicate(payload).toObject(), payload);
    EXPECT_TRUE(console.empty());
    // Equality does not know this class, so even the payload and itself compare as unequal, with a
    // message. This has to come after the check for an empty console.
    EXPECT_FALSE(Variants::VariantEquals(payload, payload));
    EXPECT_EQ(console.errors(), QStringList{QStringLiteral("Unknown object type in Variants.VariantEquals() - A")});
}

TEST(VariantDuplicate, PointsRectanglesAndKeyedObjectsKeepTheirOwner)
{
    ConsoleCheck console;
    auto owner = std::make_shared<TestRecord>();
    auto point = std::make_shared<PointDbl>(3.0, 4.0, Variant(owner));
    const auto pointCopy = Variants::VariantDuplicate(point).as<PointDbl>();
    ASSERT_TRUE(pointCopy);
    EXPECT_EQ(pointCopy->X(), 3.0);
    EXPECT_EQ(pointCopy->mParent().toObject(), owner);

    const RectDblPtr rect = RectDbl::Create(1, 2, 3, 4, Variant(owner));
    const auto rectCopy = Variants::VariantDuplicate(rect).as<RectDbl>();
    ASSERT_TRUE(rectCopy);
    EXPECT_NE(rectCopy, rect);
    // The fourth argument comes back as Y2 itself: it is a coordinate and not a height, which
    // would have made Y2 equal to 2 + 4 = 6.
    EXPECT_EQ(rectCopy->Y2(), 4.0);
    EXPECT_EQ(rectCopy->mParent().toObject(), owner);

    auto keyed = std::make_shared<DictionaryClass>(Variant(owner));
    keyed->SetValue(QStringLiteral("k"), QStringLiteral("v"));
    const auto keyedCopy = Variants::VariantDuplicate(keyed).as<DictionaryClass>();
    ASSERT_TRUE(keyedCopy);
    EXPECT_EQ(keyedCopy->Value(QStringLiteral("k")).toString(), QStringLiteral("v"));
    // As with the point and the rectangle, the copy belongs to the same owner as its source,
    // although it is a new object.
    EXPECT_EQ(keyedCopy->mParent().toObject(), owner);
    EXPECT_TRUE(console.empty());
}

} // namespace
