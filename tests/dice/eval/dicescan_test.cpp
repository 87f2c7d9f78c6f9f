/*
 * Checks the scanners that work on roll text before it is calculated: finding a separator or
 * closer outside nested sections, picking script names out of a roll, and recognising sound
 * tokens. Positions are counted from 1, which leaves 0 free to mean that nothing was found.
 */
#include "evaltestsupport.h"

namespace {

// One search: look for find in source from the 1-based position start. The name only labels a
// failure in the trace.
struct FindCase {
    const char *name;
    QString source;
    QString find;
    int start;
    int expected;
};

TEST(DiceFindStr, SkipsSectionsAndMatchesClosers)
{
    const QString quoted = QStringLiteral("\"a;b\";c");
    // Brackets, quotes and if blocks are jumped over whole, and an unclosed one hides all that
    // follows it. In "[2d6+[1d4]]+3" a search for "]" from 1 passes the inner pair and gives 11,
    // while from 6, on the inner opener, it gives 10. In "1<<2<3" the doubled sign is not a match
    // for a single one, so the answer is 5.
    const std::vector<FindCase> cases = {
        {"plain separator", "1d6;2d8", ";", 1, 4},
        {"separator after bracket", "[1d6;2];3", ";", 1, 8},
        {"separator after quoted text", quoted, ";", 1, 6},
        {"unclosed quote hides the rest", "\"a;b", ";", 1, 0},
        {"unclosed bracket hides the rest", "[1d6;2", ";", 1, 0},
        {"before an unclosed bracket", "1;[2", ";", 1, 2},
        {"outer closer", "[2d6+[1d4]]+3", "]", 1, 11},
        {"inner closer", "[2d6+[1d4]]+3", "]", 6, 10},
        {"after if block", "if 1d6>3 then 2 end;5", ";", 1, 20},
        {"end inside thend does not close", "if 1>0 thend6 end;x", ";", 1, 18},
        {"lone < skips <<", "1<<2<3", "<", 1, 5},
        {"< before =", "a<=b", "<", 1, 2},
        {"double angle", "1>>2", ">>", 1, 2},
        {"opener at top level", "x?1d20?y", "?", 1, 2},
        {"symbol outside another pair", "_a$b_+$x$", "$", 1, 7},
        {"letter case of END", "IF 1 THEN 2 END;3", ";", 1, 16},
        {"start past the end", "1;2", ";", 9, 0},
        {"opener found", "2+[1d6]", "[", 1, 3},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DICE::FindStr(c.source, c.find, c.start), c.expected);
    }
}

TEST(DiceFindStr, FindFirstOfGivesSmallestPosition)
{
    // The nearest of the characters wins: "#" at 4 comes before ":" at 12. In the last case the
    // bracket hides both "#", leaving the ":" at 6.
    EXPECT_EQ(DICE::FindFirstOf(QStringLiteral("2d6#sword#x:a:"), QStringLiteral("#:"), 1), 4);
    EXPECT_EQ(DICE::FindFirstOf(QStringLiteral("2d6+3"), QStringLiteral("#:"), 1), 0);
    EXPECT_EQ(DICE::FindFirstOf(QStringLiteral("[#a#]:b:"), QStringLiteral("#:"), 1), 6);
}

TEST(DiceFindStr, ScriptsInRoll)
{
    const auto names = [](const QString &text) {
        QStringList out;
        const VariantListPtr found = DICE::FindScriptsInRoll(text);
        for (const Variant &v : found->ListData)
            out.append(v.toString());
        return out;
    };
    // Only the name is returned, without quotes and without the arguments after the comma. Round
    // brackets don't hide a script and a missing closing one is tolerated, but square brackets do
    // hide it.
    EXPECT_EQ(names(QStringLiteral("1d20+script(Attack, 3) script(\"Heal\")")),
              (QStringList{QStringLiteral("Attack"), QStringLiteral("Heal")}));
    EXPECT_EQ(names(QStringLiteral("(1d4+1)+script(heal)")), QStringList{QStringLiteral("heal")});
    EXPECT_EQ(names(QStringLiteral("script(foo")), QStringList{QStringLiteral("foo")});
    EXPECT_TRUE(names(QStringLiteral("[script(a)]")).isEmpty());
}

TEST(DiceSounds, TokensAndNames)
{
    // The text may hold sound tokens, blanks and semicolons only. An empty text is no sound,
    // whereas one of blanks alone counts as one.
    EXPECT_TRUE(DICE::IsA_Sound(QStringLiteral("#DiceRoll_d20.wav#")));
    EXPECT_TRUE(DICE::IsA_Sound(QStringLiteral("#a#;#b#")));
    EXPECT_TRUE(DICE::IsA_Sound(QStringLiteral("#a# #b#")));
    EXPECT_FALSE(DICE::IsA_Sound(QStringLiteral("#a# 1d6")));
    EXPECT_FALSE(DICE::IsA_Sound(QString()));
    EXPECT_TRUE(DICE::IsA_Sound(QStringLiteral("   ")));

    // Letter case and the file extension make no difference, but both the prefix and the number of
    // sides must match.
    EXPECT_TRUE(DICE::IsSingleByDefault(QStringLiteral("DiceRoll_d20.wav")));
    EXPECT_TRUE(DICE::IsSingleByDefault(QStringLiteral("DiceRoll_d20")));
    EXPECT_TRUE(DICE::IsSingleByDefault(QStringLiteral("diceroll_D100.WAV")));
    EXPECT_FALSE(DICE::IsSingleByDefault(QStringLiteral("DiceRoll_d3.wav")));
    EXPECT_FALSE(DICE::IsSingleByDefault(QStringLiteral("Roll_d6.wav")));

    EXPECT_EQ(DICE::ConstructSidedDiceSound(6), QStringLiteral("#DiceRoll_d6.wav#"));
    EXPECT_EQ(DICE::SendDiceSoundsType(), QStringLiteral("Public"));
}

} // namespace
