#pragma once
// Shared set-up of the term tests: the term classes installed, an empty
// console, and a random source that hands out fixed draws. Styled output is
// compared in a compact notation: one piece per run, "c:text" with the
// colour letter k black, r red, g dark green, y grey, b blue, n the colour
// marking "no colour given", ? any other; upper case when bold, "/" after
// the letter when italic; pieces joined by "|".
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/terms/dicevalueclass.h"
#include "dice/eval/evalservices_p.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/terms/termhooks.h"
#include "dice/eval/termnode.h"
#include "dice/terms/termsetup.h"
#include "model/consolecheck.h"
#include "platform/styledtext.h"
#include "support/qtprinters.h"
#include "tables/tablesclasses.h"

#include <gtest/gtest.h>

#include <ostream>

namespace TermTest {

inline QString runNotation(const StyleRun &run)
{
    const Color c = run.TextColor();
    QChar letter = u'?';
    if (c == Color(0, 0, 0))
        letter = u'k';
    else if (c == Color(255, 0, 0))
        letter = u'r';
    else if (c == Color(0, 102, 0))
        letter = u'g';
    else if (c == Color(136, 136, 136))
        letter = u'y';
    else if (c == Color(0, 0, 255))
        letter = u'b';
    else if (c == Color(0, 0, 1))
        letter = u'n';
    QString piece(run.Bold() ? letter.toUpper() : letter);
    if (run.Italic())
        piece += u'/';
    return piece + u':' + run.Text();
}

inline QString notation(const StyledTextPtr &text)
{
    QStringList pieces;
    if (text)
        for (int i = 0; i < text->StyleRunCount(); ++i)
            pieces.append(runNotation(*text->StyleRun(i)));
    return pieces.join(u'|');
}

} // namespace TermTest

class TermTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Other fixtures of this binary close the preference store.
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice(); // installs the term nodes
        DICE::GetRandomizer().ClearFedDraws();
        DICE::GetRandomizer().SetSeed(7);
        DiceTerms::SetNetworkHooks({});
        DiceTerms::SetScriptHooks({});
        // Load the default directives now: without a data folder their file
        // cannot be written, and the notice of that belongs to no test.
        EvalServices::DefaultDirectives();
        Prompts::ConsoleMessages().clear();
    }
    void TearDown() override
    {
        DICE::GetRandomizer().ClearFedDraws();
        DiceTerms::SetNetworkHooks({});
        DiceTerms::SetScriptHooks({});
    }

    static void feed(const QList<int> &draws) { DICE::GetRandomizer().FeedDraws(draws); }

    // A top-level roll of text, as the dice roller makes it.
    static RollPtr roll(const QString &text)
    {
        const RollPtr r = RollClass::New(TablePtr());
        r->Calculate(QStringLiteral("Default Set"), text, true);
        return r;
    }

    // The first term of the roll's first expression.
    static DiceValuePtr firstTerm(const RollPtr &r);

    // The roll as the dice roller shows it (totals on).
    static QString shown(const RollPtr &r, bool showResult = true)
    {
        StyledTextPtr text;
        r->Show(text, showResult, false);
        return TermTest::notation(text);
    }
    static QString shownText(const RollPtr &r)
    {
        StyledTextPtr text;
        r->Show(text, true, false);
        return text->Text();
    }

    // A term made directly from its text, not yet computed.
    static DiceValuePtr term(const QString &text)
    {
        const DiceValuePtr t = DiceValueClass::New(QStringLiteral("Default Set"), TablePtr());
        t->AddSymbol(text);
        return t;
    }

    ConsoleCheck console;
};

inline DiceValuePtr TermTestBase::firstTerm(const RollPtr &r)
{
    const VariantListPtr calculators = r->Calculators();
    if (!calculators || calculators->IsEmpty())
        return nullptr;
    const auto calculator = calculators->First().as<BaseXMLObj>();
    const auto order = calculator ? calculator->Value(QStringLiteral("PrintOrder")).as<VariantListClass>() : nullptr;
    return order && !order->IsEmpty() ? order->First().as<DiceValueClass>() : nullptr;
}
