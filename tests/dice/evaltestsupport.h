#pragma once
// Shared set-up of the expression engine's tests: a fresh console, the class
// tags registered, and a random source that hands out fixed draws.
#include "dice/arithclass.h"
#include "dice/calculator.h"
#include "dice/dicemodule.h"
#include "dice/randomizer.h"
#include "dice/rollclass.h"
#include "dice/termnode.h"
#include "core/xmlpreferences.h"
#include "model/consolecheck.h"
#include "platform/styledtext.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"

#include <gtest/gtest.h>

class EvalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice();
        DICE::GetRandomizer().ClearFedDraws();
        DICE::GetRandomizer().SetSeed(42);
        DICE::gDoNotSend().ClearUpdating();
        DICE::gDidSetVariable().ClearUpdating();
    }
    void TearDown() override { DICE::GetRandomizer().ClearFedDraws(); }

    static void feed(const QList<int> &draws) { DICE::GetRandomizer().FeedDraws(draws); }

    // A nested (not top-level) roll of text in "Default Set".
    static RollPtr roll(const QString &text, bool topLevel = false)
    {
        RollPtr r = RollClass::New(TablePtr());
        r->Calculate(QStringLiteral("Default Set"), text, topLevel);
        return r;
    }

    static CalculatorPtr calc(const QString &text)
    {
        auto c = std::make_shared<Calculator>(TablePtr(), Variant());
        c->Calculate(QStringLiteral("Default Set"), text, false);
        return c;
    }

    // The text of each node of a print order: a term's "Calc", an operator's symbol.
    static QStringList printOrderTexts(const Calculator &c)
    {
        QStringList out;
        for (const Variant &item : c.PrintOrder()->ListData) {
            if (const auto op = item.as<ArithClass>())
                out.append(QStringLiteral("op:") + op->Symbol());
            else if (const auto node = item.as<BaseXMLObj>())
                out.append(node->Value(QStringLiteral("Calc")).toString());
        }
        return out;
    }

    static StyledTextPtr shown(BaseCalcClass &node, bool showResult = true, bool ignoreTemplates = false)
    {
        StyledTextPtr text;
        node.Show(text, showResult, ignoreTemplates);
        return text;
    }

    ConsoleCheck console;
};
