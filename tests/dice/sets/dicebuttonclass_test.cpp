// A dice button lifted out of a Buttons row: its column data, the counter
// test in both key forms, and its XML form under the tag "DiceButton".
#include "dicesetsfixture.h"

#include "dice/sets/dicebuttonclass.h"
#include "dice/sets/dicesetclass.h"
#include "model/classtags.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "tables/tableclass.h"

#include <QDir>

namespace {

using DiceButtonTest = DiceSetsTest;

// A new button already owns its dictionary, so callers can set values on it at once; the ASSERT
// stops the test before a null one is used.
TEST_F(DiceButtonTest, NewButtonHasEmptyDataAndZeroCounter)
{
    DiceButtonClass button{Variant()};
    ASSERT_TRUE(button.mColumnData());
    EXPECT_EQ(button.mColumnData()->count(), 0);
    EXPECT_EQ(button.mCounterVariableValue(), 0.0);
    EXPECT_FALSE(button.IsCounter());
}

TEST_F(DiceButtonTest, IsCounterReadsTheButtonStyleInEitherKeyForm)
{
    // Style text compares without letter case, as "counter" also passes. The last row puts the
    // text "Counter" under "Dice Roll": the key decides, not the mere presence of the word.
    struct Case {
        const char *name;
        QString key;
        QString style;
        bool counter;
    };
    const std::vector<Case> cases = {
        {"key with a blank", "Button Style", "Counter", true},
        {"key from a table row", "Button___Style", "counter", true},
        {"another style", "Button Style", "Display", false},
        {"no style key", "Dice Roll", "Counter", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiceButtonClass button{Variant()};
        button.mColumnData()->setValue(c.key, c.style);
        EXPECT_EQ(button.IsCounter(), c.counter);
    }
}

TEST_F(DiceButtonTest, ARowTakenFromTheTableGoesBackWithBlanksInItsKeys)
{
    DiceSetPtr set = DiceSetClass::New();
    TablePtr buttons = set->Table_Buttons();
    buttons->SetValueForKey_ByKeyPos(0, QStringLiteral("Counter"), QStringLiteral("Button Style"));
    buttons->SetValueForKey_ByKeyPos(0, QStringLiteral("Hits"), QStringLiteral("Dice Roll Name"));

    DiceButtonClass button{Variant()};
    // The row's own dictionary goes in unchanged, so IsCounter must cope with whatever key form
    // the table hands out.
    button.setMColumnData(buttons->GetRowAsDictionary(0));
    EXPECT_TRUE(button.IsCounter());

    DictionaryPtr spaced = button.mColumnData_WithKeySpaces();
    EXPECT_EQ(spaced->value(QStringLiteral("Button Style")).toString(), QStringLiteral("Counter"));
    EXPECT_EQ(spaced->value(QStringLiteral("Dice Roll Name")).toString(), QStringLiteral("Hits"));
    // Equal counts show that turning the keys back neither drops an entry nor lets two keys fall
    // together into one.
    EXPECT_EQ(spaced->count(), button.mColumnData()->count());
}

TEST_F(DiceButtonTest, RoundTripsThroughXmlUnderItsTag)
{
    auto button = std::make_shared<DiceButtonClass>(Variant());
    button->mColumnData()->setValue(QStringLiteral("Button___Style"), QStringLiteral("Counter"));
    button->mColumnData()->setValue(QStringLiteral("Dice___Roll"), QStringLiteral("1d6"));
    // 4.5 has an exact binary form, so the value read back can be compared with plain equality.
    button->setMCounterVariableValue(4.5);
    EXPECT_EQ(XMLmodule::ClassName(Variant(button)), QStringLiteral("DiceButton"));

    const FolderItemPtr file = diceSetFile(QStringLiteral("button.xml"));
    ASSERT_TRUE(QDir().mkpath(diceSetsPath()));
    ASSERT_TRUE(XMLmodule::WriteToFile(button, file));
    const VariantListPtr values = XMLmodule::ReadFile(file, false, Variant());
    // One button written must give one value read. The ASSERT also keeps First() from running on
    // an empty list.
    ASSERT_EQ(values->Count(), 1);
    auto readBack = values->First().as<DiceButtonClass>();
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->mCounterVariableValue(), 4.5);
    // The key went in as "Dice___Roll" and is asked for as "Dice Roll", so the key conversion must
    // still work on data that came from a file.
    EXPECT_EQ(readBack->mColumnData_WithKeySpaces()->value(QStringLiteral("Dice Roll")).toString(),
              QStringLiteral("1d6"));
    EXPECT_TRUE(readBack->IsCounter());
}

} // namespace
