// The stack of temporary variable sets.
#include "dicesetsfixture.h"
#include "fakerolls.h"

#include "dice/sets/cache_tempvariables.h"

namespace {

// Builds sets that hold a single variable and reads a variable back as a number, so the tests can
// tell sets apart by value.
class TempVariablesTest : public DiceSetsTest
{
protected:
    static DictionaryPtr values(const QString &name, double value)
    {
        auto dictionary = std::make_shared<Dictionary>();
        // The number is stored as a rolled result, the same form SetVariableValue is given, so
        // valueOf reads both alike.
        dictionary->setValue(name, Variant(FakeRolls::Rolled(QString::number(value))));
        return dictionary;
    }
    static double valueOf(const QString &name) { return FakeRolls::ResultOf(Cache_TempVariables::VariableValue(name)); }
};

TEST_F(TempVariablesTest, IdsCountUpAndAreNeverReused)
{
    // A set without values or types still takes an id and a place in the sequence.
    const int first = Cache_TempVariables::AddSet(nullptr, nullptr);
    const int second = Cache_TempVariables::AddSet(nullptr, nullptr);
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    Cache_TempVariables::RemoveSet(first);
    // The id freed by removing the first set is not handed out again: after 1 and 2, with 1
    // removed, the next would be 3.
    EXPECT_EQ(Cache_TempVariables::AddSet(nullptr, nullptr), second + 1);
}

TEST_F(TempVariablesTest, NoSetIdsChangeNothing)
{
    const int a = Cache_TempVariables::AddSet(values("x", 1), nullptr);
    Cache_TempVariables::RemoveSet(0);
    Cache_TempVariables::RemoveSet(-1);
    // Besides 0 and -1, which are never ids, this tries a positive number that has not been given
    // out.
    Cache_TempVariables::RemoveSet(a + 100);
    EXPECT_EQ(Cache_TempVariables::sequence(), QList<int>({a}));
}

TEST_F(TempVariablesTest, TheNewestSetHoldingTheNameWins)
{
    const int older = Cache_TempVariables::AddSet(values("hp", 1), nullptr);
    const int newer = Cache_TempVariables::AddSet(values("HP", 2), nullptr);
    // The topmost set lacks the name, so the lookup has to go on to the sets below it.
    Cache_TempVariables::AddSet(values("other", 3), nullptr);
    // Names match without regard to letter case or surrounding blanks: " hp " finds the "HP" of
    // the newer set.
    EXPECT_EQ(valueOf(QStringLiteral(" hp ")), 2);

    // An unforced store replaces the value in the set where a lookup finds the name, so the older
    // set keeps its 1. For a name that no set holds it stores nothing and returns false.
    EXPECT_TRUE(Cache_TempVariables::SetVariableValue(QStringLiteral("Hp"), FakeRolls::Rolled("9"), false));
    EXPECT_EQ(FakeRolls::ResultOf(Cache_TempVariables::SetValues(newer)->value("hp").as<BaseXMLObj>()), 9);
    EXPECT_EQ(FakeRolls::ResultOf(Cache_TempVariables::SetValues(older)->value("hp").as<BaseXMLObj>()), 1);
    EXPECT_FALSE(Cache_TempVariables::SetVariableValue(QStringLiteral("mana"), FakeRolls::Rolled("9"), false));
    EXPECT_FALSE(Cache_TempVariables::VariableValue(QStringLiteral("mana")));
}

TEST_F(TempVariablesTest, ForcedStoreGoesToTheTopmostSetWithValues)
{
    const int withValues = Cache_TempVariables::AddSet(values("hp", 1), nullptr);
    // This set has no dictionary to store into, so the forced store has to pass over it to the one
    // below.
    Cache_TempVariables::AddSet(nullptr, nullptr);
    EXPECT_TRUE(Cache_TempVariables::SetVariableValue(QStringLiteral("mana"), FakeRolls::Rolled("4"), true));
    EXPECT_TRUE(Cache_TempVariables::SetValues(withValues)->hasKey(QStringLiteral("mana")));
    EXPECT_EQ(valueOf(QStringLiteral("mana")), 4);
    // A name of blanks only is refused even when the store is forced.
    EXPECT_FALSE(Cache_TempVariables::SetVariableValue(QStringLiteral("  "), FakeRolls::Rolled("4"), true));
}

TEST_F(TempVariablesTest, ARollsEmptySetHidesNothingAndTakesForcedStores)
{
    const int below = Cache_TempVariables::AddSet(values("hp", 1), nullptr);
    // Unlike AddSet with two nulls, this set has dictionaries that are merely empty. It can
    // therefore take a forced store, while lookups still reach the sets below.
    const int roll = Cache_TempVariables::AddEmptySet();
    EXPECT_EQ(valueOf(QStringLiteral("hp")), 1);
    EXPECT_FALSE(Cache_TempVariables::SetVariableValue(QStringLiteral("mana"), FakeRolls::Rolled("4"), false));
    EXPECT_TRUE(Cache_TempVariables::SetVariableValue(QStringLiteral("mana"), FakeRolls::Rolled("4"), true));
    ASSERT_TRUE(Cache_TempVariables::SetValues(roll));
    EXPECT_TRUE(Cache_TempVariables::SetValues(roll)->hasKey(QStringLiteral("mana")));
    EXPECT_FALSE(Cache_TempVariables::SetValues(below)->hasKey(QStringLiteral("mana")));
    ASSERT_TRUE(Cache_TempVariables::SetTypes(roll));
    // The forced store adds a value but no type, so the types dictionary stays empty.
    EXPECT_EQ(Cache_TempVariables::SetTypes(roll)->count(), 0);
}

TEST_F(TempVariablesTest, BeforeAnySetNothingIsFoundOrStored)
{
    EXPECT_FALSE(Cache_TempVariables::VariableValue(QStringLiteral("x")));
    // Forcing does not create a set: with none on the stack there is nowhere to store, and the
    // call returns false.
    EXPECT_FALSE(Cache_TempVariables::SetVariableValue(QStringLiteral("x"), FakeRolls::Rolled("1"), true));
}

TEST_F(TempVariablesTest, RemovingFromTheMiddleKeepsTheOrder)
{
    const int a = Cache_TempVariables::AddSet(nullptr, nullptr);
    const int b = Cache_TempVariables::AddSet(nullptr, nullptr);
    const int c = Cache_TempVariables::AddSet(nullptr, nullptr);
    // Only the named set goes; the plain set above it stays, in contrast to the template sets
    // below.
    Cache_TempVariables::RemoveSet(b);
    EXPECT_EQ(Cache_TempVariables::sequence(), QList<int>({a, c}));
}

TEST_F(TempVariablesTest, TemplateSetsEndWithTheRollThatOpenedThem)
{
    const int roll = Cache_TempVariables::AddSet(std::make_shared<Dictionary>(), std::make_shared<Dictionary>());
    const int templateSet = Cache_TempVariables::AddTemplateVarSet(QStringLiteral("[hp]"));
    const int nestedRoll = Cache_TempVariables::AddSet(std::make_shared<Dictionary>(), std::make_shared<Dictionary>());
    const int nestedTemplate = Cache_TempVariables::AddTemplateVarSet(QStringLiteral("[dmg]"));

    // Removing the nested roll takes along the template set opened above it, but not the outer
    // template set lying beneath.
    Cache_TempVariables::RemoveSet(nestedRoll);
    EXPECT_EQ(Cache_TempVariables::sequence(), QList<int>({roll, templateSet}));
    EXPECT_FALSE(Cache_TempVariables::SetValues(nestedTemplate));
    // The outer roll ends the same way, so one call with its id also removes its template set and
    // leaves the stack empty.
    Cache_TempVariables::RemoveSet(roll);
    EXPECT_TRUE(Cache_TempVariables::sequence().isEmpty());
}

} // namespace
