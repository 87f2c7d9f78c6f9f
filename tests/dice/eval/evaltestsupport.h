#pragma once
// Shared set-up of the expression engine's tests: a fresh console, the class
// tags registered, and a random source that hands out fixed draws.
#include "dice/eval/arithclass.h"
#include "dice/eval/calculator.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termnode.h"
#include "core/xmlpreferences.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "storage/datafolders.h"
#include "model/consolecheck.h"
#include "platform/styledtext.h"
#include "support/tempdatafolder.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"

#include <QDir>
#include <gtest/gtest.h>

class EvalTest : public ::testing::Test, protected TempDataFolder
{
protected:
    // A private application folder with an empty data folder, so that the
    // dice sets and the default directives are made afresh for every test.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        Tables::RegisterClasses();
        DICE::Init_Dice();
        DICE::SetTermFactory(nullptr);
        DICE::SetDieRecordFactory(nullptr);
        Cache_TempVariables::Clear();
        Cache_Directives::Initialize();
        Cache_DiceSets::Initialize();
        DICE::GetRandomizer().ClearFedDraws();
        DICE::GetRandomizer().SetSeed(42);
        DICE::gDoNotSend().ClearUpdating();
        DICE::gDidSetVariable().ClearUpdating();
        Prompts::ConsoleMessages().clear();
    }
    void TearDown() override
    {
        DICE::GetRandomizer().ClearFedDraws();
        Cache_DiceSets::Forget();
        Cache_Directives::Forget();
        Cache_TempVariables::Clear();
        TearDownDataFolder();
    }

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
