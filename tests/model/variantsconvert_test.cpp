/*
 * Tests how a Variant is converted to text, colour, number, Boolean, date and styled text, and how
 * it is cast to an object class. A value that can't be converted gives a neutral result such as an
 * empty text, 0, no date or a null pointer; some kinds do so silently, others with a console
 * message. Each test therefore checks both the result and a ConsoleCheck. Where a test covers
 * both, the silent conversions come first and end with a check that the console is empty, and the
 * reported ones follow. A new silent case belongs above that check, since the messages are
 * compared as one complete list in call order.
 */
#include "model/consolecheck.h"
#include "model/valuefakes.h"
#include "model/variants.h"

#include <gtest/gtest.h>

namespace {

// These wordings are shared by several conversions: VariantToDouble also reports in the Integer
// wording, and so does VariantToBoolean for an object.
const QString kUnknownObjectToInteger = QStringLiteral("Variant Object to Integer needs implemented");
const QString kColourToInteger = QStringLiteral("Variant Color to Integer needs implemented");
const QString kObjectToString = QStringLiteral("Variant Object to String needs implemented");

TEST(VariantToString, DisplayTexts)
{
    ConsoleCheck console;
    struct Case {
        const char *name;
        Variant value;
        QString expected;
    };
    // The number 1 shifted by 40 does not fit 32 bits, so that row shows that an Int64 is not
    // narrowed on the way. Colour parts are always two hexadecimal digits: 10, 11 and 12 become
    // 0A, 0B and 0C, and without the zeros the text could not be read back.
    const std::vector<Case> cases = {
        {"nil", Variant(), ""},
        {"True", true, "yes"},
        {"False", false, "no"},
        {"Integer", qint32(-42), "-42"},
        {"Int64", qint64(1) << 40, "1099511627776"},
        {"whole Double", 3.0, "3"},
        {"Double", 2.5, "2.5"},
        {"String", "Sword", "Sword"},
        {"colour", Color(255, 0, 128), "&cFF0080"},
        {"small components", Color(10, 11, 12), "&c0A0B0C"},
        {"participant", Variant(std::make_shared<FakeParticipant>()), "Gandolf"},
        {"roll", Variant(std::make_shared<FakeRoll>(7)), "2d6: 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Variants::VariantToString(c.value), c.expected);
    }
    const Date date(2000, 1, 2, 3, 4, 5);
    // The expected text is put together from the date's own short forms, so the test fixes only
    // their order and the single space between them, not a date format.
    EXPECT_EQ(Variants::VariantToString(date), date.shortDate() + u' ' + date.shortTime());
    EXPECT_TRUE(console.empty());
}

TEST(VariantToString, OtherObjectsAreReported)
{
    ConsoleCheck console;
    // Objects without a display text give an empty string and one message each, unlike the
    // participant and the roll above.
    EXPECT_EQ(Variants::VariantToString(StyledText::create()), QString());
    EXPECT_EQ(Variants::VariantToString(std::make_shared<Dictionary>()), QString());
    EXPECT_EQ(console.errors(), (QStringList{kObjectToString, kObjectToString}));
}

TEST(VariantToColor, ColoursAndColourTexts)
{
    ConsoleCheck console;
    const Color pink(255, 0, 128);
    EXPECT_EQ(Variants::VariantToColor(pink), pink);
    EXPECT_EQ(Variants::VariantToColor("&cFF0080"), pink);
    EXPECT_EQ(Variants::VariantToColor("&cff0080"), pink);
    // The "&c" may stand anywhere in the text, and neither it nor the digits depend on letter
    // case.
    EXPECT_EQ(Variants::VariantToColor("colour &Cff0080"), pink);
    // Digits are read in pairs, each up to the first character that is not hexadecimal: "1G" gives
    // 1, the lone "2" gives 2, and the absent third pair gives 0.
    EXPECT_EQ(Variants::VariantToColor("&c1G2"), Color(1, 2, 0));
    // Text and colour must be exact inverses. Color(10, 11, 12) is the telling value: written
    // without leading zeros it would be "&cABC" and come back as 171, 12, 0.
    for (const Color c : {Color(0, 0, 0), Color(10, 11, 12), Color(255, 255, 255), pink})
        EXPECT_EQ(Variants::VariantToColor(Variants::VariantToString(c)), c);
    // Values of other kinds give the default colour without a message. Even the Integer 0xFF0000
    // is not taken as a packed colour.
    for (const Variant &v : {Variant(), Variant(qint32(0xFF0000)), Variant(2.5), Variant(true), Variant(Date(5.0)),
                             Variant(std::make_shared<Dictionary>())})
        EXPECT_EQ(Variants::VariantToColor(v), Color());
    EXPECT_TRUE(console.empty());

    // A text without "&c" is refused even if its digits would make a colour, and this refusal is
    // reported.
    EXPECT_EQ(Variants::VariantToColor("FF0080"), Color());
    EXPECT_EQ(console.errors(),
              QStringList{QStringLiteral("Variants.VariantToColor : can't convert a string that doesn't have &c in it")});
}

TEST(VariantToNumber, IntegersAndDoubles)
{
    ConsoleCheck console;
    struct Case {
        const char *name;
        Variant value;
        qint32 integer;
        double real;
    };
    // Every row runs through both conversions. The Integer result drops the fraction toward zero,
    // so -2.9 gives -2 and not -3, and stops at the limits of 32 bits, because casting a larger
    // double straight to an int is undefined in C++. Texts give the number they start with, or 0
    // if there is none.
    const std::vector<Case> cases = {
        {"nil", Variant(), 0, 0},
        {"True", true, 1, 1},
        {"False", false, 0, 0},
        {"Integer", qint32(-7), -7, -7},
        {"Double toward zero", 2.9, 2, 2.9},
        {"negative Double toward zero", -2.9, -2, -2.9},
        {"text with a unit", "12.9 kg", 12, 12.9},
        {"text without a number", "abc", 0, 0},
        {"date", Date(86400.5), 86400, 86400.5},
        {"roll", Variant(std::make_shared<FakeRoll>(7.5)), 7, 7.5},
        {"Int64", qint64(5), 5, 5},
        {"huge Double stops at the range", 1e12, 2147483647, 1e12},
        {"huge negative text", "-9e99", -2147483647 - 1, -9e99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Variants::VariantToInteger(c.value, 0, 1), c.integer);
        EXPECT_DOUBLE_EQ(Variants::VariantToDouble(c.value, 0, 1), c.real);
    }
    // The two extra arguments are the results for False and True, in that order. The table uses 0
    // and 1; 10 and 20 here show that they are really passed through.
    EXPECT_EQ(Variants::VariantToInteger(true, 10, 20), 20);
    EXPECT_EQ(Variants::VariantToDouble(false, 10, 20), 10.0);
    EXPECT_TRUE(console.empty());
}

TEST(VariantToNumber, ColoursAndOtherObjectsAreReported)
{
    ConsoleCheck console;
    EXPECT_EQ(Variants::VariantToInteger(Color(1, 2, 3), 0, 1), 0);
    EXPECT_EQ(Variants::VariantToDouble(Color(1, 2, 3), 0, 1), 0.0);
    EXPECT_EQ(Variants::VariantToInteger(std::make_shared<FakeNote>("x"), 0, 1), 0);
    EXPECT_EQ(Variants::VariantToDouble(std::make_shared<TestRecord>(), 0, 1), 0.0);
    // The order follows the calls: the colour from both conversions, then the two objects.
    EXPECT_EQ(console.errors(),
              (QStringList{kColourToInteger, kColourToInteger, kUnknownObjectToInteger, kUnknownObjectToInteger}));
}

TEST(VariantToBoolean, JudgesByKind)
{
    ConsoleCheck console;
    struct Case {
        const char *name;
        Variant value;
        bool expected;
    };
    // Numbers behave as if their fraction were dropped first: 0.5 counts as 0 and is False, 2.5
    // counts as 2 and is True. Texts are not read as numbers, so "1" is False, while "True" and
    // "yes" are True.
    const std::vector<Case> cases = {
        {"True", true, true},
        {"False", false, false},
        {"Integer 0", qint32(0), false},
        {"Integer 5", qint32(5), true},
        {"Double 0.5", 0.5, false},
        {"Double 2.5", 2.5, true},
        {"nil", Variant(), false},
        {"black", Color(0, 0, 0), false},
        {"not black", Color(0, 0, 1), true},
        {"date of 0 seconds", Date(0.0), false},
        {"date", Date(10.0), true},
        {"text True", "True", true},
        {"text yes", "yes", true},
        {"text False", "False", false},
        {"text 0", "0", false},
        {"text 1", "1", false},
        {"Int64", qint64(3), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Variants::VariantToBoolean(c.value, qint32(0), qint32(1)), c.expected);
    }
    // Not strict: anything other than the false value is True.
    EXPECT_TRUE(Variants::VariantToBoolean("no", qint32(0), qint32(0)));
    // With 0 given for both values, only something equal to 0 is False, whereas the text "no"
    // above is True.
    EXPECT_FALSE(Variants::VariantToBoolean(qint32(0), qint32(0), qint32(0)));
    EXPECT_TRUE(console.empty());

    EXPECT_FALSE(Variants::VariantToBoolean(std::make_shared<TestRecord>(), qint32(0), qint32(1)));
    EXPECT_EQ(console.errors(), QStringList{kUnknownObjectToInteger});
}

TEST(VariantToDate, NumbersTextsAndRefusals)
{
    ConsoleCheck console;
    // Nil and data objects give no date and no message, in contrast to the reported refusals
    // further down.
    EXPECT_FALSE(Variants::VariantToDate(Variant()).has_value());
    EXPECT_FALSE(Variants::VariantToDate(std::make_shared<TestRecord>()).has_value());
    EXPECT_EQ(Variants::VariantToDate(Date(12.5))->totalSeconds(), 12.5);
    // Compares two conversions with each other, so an Integer and a Double of the same size must
    // mean the same moment, whatever point the seconds are counted from.
    EXPECT_EQ(Variants::VariantToDate(qint32(3600))->totalSeconds(), Variants::VariantToDate(3600.0)->totalSeconds());
    const std::optional<Date> read = Variants::VariantToDate("2021-03-04 05:06:07");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->totalSeconds(), Date(2021, 3, 4, 5, 6, 7).totalSeconds());
    EXPECT_TRUE(console.empty());

    // A Boolean, a colour and an unreadable text are refused with a message; the one for the text
    // quotes it.
    EXPECT_FALSE(Variants::VariantToDate(true).has_value());
    EXPECT_FALSE(Variants::VariantToDate(Color(1, 1, 1)).has_value());
    EXPECT_FALSE(Variants::VariantToDate("not a date").has_value());
    EXPECT_EQ(console.errors(),
              (QStringList{QStringLiteral("Variants.VariantToDate : Can not convert Boolean to Date"),
                           QStringLiteral("Variants.VariantToDate : Can not convert Color to Date"),
                           QStringLiteral("Variants.VariantToDate : String does not convert to a date - 'not a date'")}));
}

TEST(VariantToStyledText, TextsBecomeOneRun)
{
    ConsoleCheck console;
    const StyledTextPtr text = Variants::VariantToStyledText("Hello");
    ASSERT_TRUE(text);
    // The count must be certain before run 0 is fetched, so a mismatch ends the test here.
    ASSERT_EQ(text->StyleRunCount(), 1);
    const StyleRunPtr run = text->StyleRun(0);
    EXPECT_EQ(run->Text(), QStringLiteral("Hello"));
    // A plain text carries no style, so the run gets fixed defaults: size 12, no font name, black,
    // and no bold, italic or underline.
    EXPECT_EQ(run->Size(), 12);
    EXPECT_EQ(run->Font(), QString());
    EXPECT_EQ(run->TextColor(), Color(0, 0, 0));
    EXPECT_FALSE(run->Bold() || run->Italic() || run->Underline());

    // A styled text comes back as itself.
    EXPECT_EQ(Variants::VariantToStyledText(text), text);
    EXPECT_TRUE(console.empty());

    // Nil and numbers are not turned into text first. Both give a null pointer and the same
    // message, which does not name the kind.
    EXPECT_EQ(Variants::VariantToStyledText(Variant()), nullptr);
    EXPECT_EQ(Variants::VariantToStyledText(qint32(3)), nullptr);
    EXPECT_EQ(console.errors(), (QStringList{QStringLiteral("Variants.VariantToStyledText : Unknown variant type"),
                                             QStringLiteral("Variants.VariantToStyledText : Unknown variant type")}));
}

TEST(VariantCasts, ObjectsOfTheClassOrReported)
{
    ConsoleCheck console;
    auto list = std::make_shared<VariantListClass>();
    EXPECT_EQ(Variants::CastToVariantListClass(list), list);
    // An object of a derived class passes the cast to its base.
    auto roll = std::make_shared<FakeRollSubclass>();
    EXPECT_EQ(Variants::CastToRollClass<FakeRoll>(roll), roll);
    EXPECT_TRUE(console.empty());

    // Nil, an object of another class and a plain number all end the same way: a null pointer and
    // one message.
    EXPECT_EQ(Variants::CastToVariantListClass(Variant()), nullptr);
    EXPECT_EQ(Variants::CastToRollClass<FakeRoll>(list), nullptr);
    EXPECT_EQ(Variants::CastToCalculator<FakeOrdered>(Variant()), nullptr);
    EXPECT_EQ(Variants::CastToDiceSet<FakeNote>(Variant()), nullptr);
    EXPECT_EQ(Variants::CastToUpdateItemClass<FakeNote>(qint32(1)), nullptr);
    // The class named in a message belongs to the cast function and not to its template argument:
    // CastToDiceSet<FakeNote> still speaks of DiceSetClass. CastToUpdateItemClass puts its own
    // name in front where the others write "CastTo?".
    EXPECT_EQ(console.errors(), (QStringList{QStringLiteral("Variants.CastTo?: V was not a VariantListClass"),
                                             QStringLiteral("Variants.CastTo?: V was not a RollClass"),
                                             QStringLiteral("Variants.CastTo?: V was not a Calculator"),
                                             QStringLiteral("Variants.CastTo?: V was not a DiceSetClass"),
                                             QStringLiteral("Variants.CastToUpdateItemClass: V was not a UpdateItemClass")}));
}

TEST(VariantCasts, TextAndListHelpers)
{
    ConsoleCheck console;
    EXPECT_EQ(Variants::CastToString(Variant()), QString());
    EXPECT_EQ(Variants::CastToString(qint32(5)), QStringLiteral("5"));
    // An object gives an empty text here without a message, which the console check at the end
    // covers.
    EXPECT_EQ(Variants::CastToString(std::make_shared<TestRecord>()), QString());
    const Variant v(qint32(3));
    EXPECT_TRUE(Variants::CAST(v).isSameAs(v));

    const VariantListPtr pieces = Variants::SplitToVList(QStringLiteral("a;b;c"), QStringLiteral(";"));
    // Ends the test on a wrong count, because the lines below read items 0 and 2 directly.
    ASSERT_EQ(pieces->Count(), 3);
    EXPECT_EQ(pieces->ListData.at(2).toString(), QStringLiteral("c"));
    EXPECT_EQ(pieces->ListData.at(0).type(), Variant::TypeString);
    EXPECT_TRUE(console.empty());
}

} // namespace
