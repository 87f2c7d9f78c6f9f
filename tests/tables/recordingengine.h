#pragma once
// A stand-in for the dice engine's side of table rolls, for tests only: its
// roll object records what it was asked to evaluate instead of evaluating it.
// A text of the form table:<file>:<sub-table> acts as a table term and rolls
// on that table by name, as a table term in a dice expression does.
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "platform/styledtext.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"
#include "tables/tablerolling.h"

#include <functional>
#include <random>

class RecordedRoll : public BaseXMLObj
{
public:
    RecordedRoll(const TablePtr &directives, const Variant &parent) : BaseXMLObj(parent), directives(directives) {}
    QString className() const override { return QStringLiteral("RecordedRoll"); }

    TablePtr directives;
    bool calculated = false;
    QString diceSet;
    QString text; // what the roll was asked to evaluate
    bool topLevel = false;
    BaseXMLObjPtr nested; // the roll of a table term inside it
};
using RecordedRollPtr = std::shared_ptr<RecordedRoll>;

class RecordingEngine : public Tables::RollEngine
{
public:
    QString currentDiceSet = QStringLiteral("Current Set");
    TablePtr defaults = TableClass::New(0, 2);
    int calculations = 0;
    std::function<void()> onCalculate; // runs inside each evaluation

    QString CurrentDiceSet() override { return currentDiceSet; }
    TablePtr DefaultDirectives() override { return defaults; }

    BaseXMLObjPtr NewRoll(const TablePtr &directives, const Variant &parent) override
    {
        return std::make_shared<RecordedRoll>(directives, parent);
    }

    double Calculate(const BaseXMLObjPtr &roll, const QString &diceSet, const QString &text, bool topLevel) override
    {
        ++calculations;
        auto recorded = std::static_pointer_cast<RecordedRoll>(roll);
        recorded->calculated = true;
        recorded->diceSet = diceSet;
        recorded->text = text;
        recorded->topLevel = topLevel;
        if (onCalculate)
            onCalculate();
        if (text.startsWith(QLatin1String("table:"))) {
            const QStringList parts = text.split(QLatin1Char(':'));
            recorded->nested = TableRolling::RollOnTableByName_RollClass(parts.value(1), parts.value(2), diceSet,
                                                                         recorded->directives, nullptr);
        }
        return 0;
    }

    void Show(const BaseXMLObjPtr &roll, StyledTextPtr &text, bool, bool) override
    {
        if (!text)
            text = StyledText::create();
        text->SetText(text->Text() + std::static_pointer_cast<RecordedRoll>(roll)->text);
    }

    VariantListPtr RollVariantList(const BaseXMLObjPtr &roll) override
    {
        auto list = std::make_shared<VariantListClass>();
        const auto recorded = std::static_pointer_cast<RecordedRoll>(roll);
        if (recorded->calculated)
            list->Append(recorded->text);
        return list;
    }
};

// Installs a recording engine, a seeded random source and an empty roll
// state for the life of a test, and takes them away again afterwards.
class InstalledEngine
{
public:
    explicit InstalledEngine(quint64 seed = 1234) : engine(std::make_shared<RecordingEngine>()), generator(seed)
    {
        Tables::SetRollEngine(engine);
        Tables::SetRandomSource([this] { ++draws; return std::generate_canonical<double, 53>(generator); });
        TableRolling::Initialize();
    }
    ~InstalledEngine()
    {
        Tables::SetRollEngine(nullptr);
        Tables::SetRandomSource(nullptr);
        Tables::SetTableFileLookup(nullptr);
        TableRolling::Initialize();
    }
    // Replaces the generator by fixed draws, taken in turn.
    void feedDraws(QList<double> fixed)
    {
        Tables::SetRandomSource([this, fixed, next = 0]() mutable {
            ++draws;
            return fixed.at(next++ % fixed.size());
        });
    }

    std::shared_ptr<RecordingEngine> engine;
    std::mt19937_64 generator;
    int draws = 0;
};

inline RecordedRollPtr recorded(const BaseXMLObjPtr &roll) { return std::dynamic_pointer_cast<RecordedRoll>(roll); }
