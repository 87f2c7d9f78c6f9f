// The return values of dice-roll runs. Every dice-roll run has a layer of
// its own, pushed before the script runs and popped after its roll is built,
// so one run's value (or its "[Script Error] ") never reaches another run.
#include "scripting/scriptsmodule.h"

#include "core/globalmodule.h"
#include "dice/eval/calculator.h"
#include "dice/eval/rollclass.h"
#include "model/variantsconvert.h"
#include "scripting/scriptsmodule_p.h"

#include <QLocale>

#include <cmath>

namespace ScriptsModule {

using detail::state;

namespace {

// A comment the dice language reads as plain text; replaced by the script's
// text after the roll is built, so that the text is never read as a roll.
const QString kPlaceholder = QStringLiteral("VellomarScriptReturnText");

bool replacePlaceholder(const VariantListPtr &nodes, const QString &text)
{
    if (!nodes)
        return false;
    for (const Variant &item : nodes->ListData) {
        const auto node = item.as<BaseCalcClass>();
        if (!node || !node->properties)
            continue;
        if (node->RollTexts() == kPlaceholder) {
            node->properties->setValue(CalcKeys::RollTexts, text);
            return true;
        }
        if (const auto calculator = std::dynamic_pointer_cast<Calculator>(node))
            if (replacePlaceholder(calculator->PrintOrder(), text))
                return true;
    }
    return false;
}

} // namespace

void SetupNewReturnValueLayer() { state().returnLayers.push_back({kNoNumber, QString()}); }

void SetScriptReturnValue(const Variant &number, const Variant &text)
{
    if (state().returnLayers.empty()) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.ScriptsModule.SetScriptReturnValue"));
        return;
    }
    detail::ReturnLayer &layer = state().returnLayers.back();
    layer.number = number.toDouble();
    layer.text = text.toString();
}

RollPtr GetReturnRollObj()
{
    if (state().returnLayers.empty()) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetReturnRollObj: No layer for getting return roll class from a script"));
        return nullptr;
    }
    const detail::ReturnLayer layer = state().returnLayers.back();
    return TextRoll(layer.number, layer.text);
}

QString RollTextOfNumber(double number)
{
    // A roll reads "INF" and "NAN" as dice; the division that makes them
    // reads back as the number.
    if (std::isnan(number))
        return QStringLiteral("0/0");
    if (std::isinf(number))
        return number < 0 ? QStringLiteral("-1/0") : QStringLiteral("1/0");
    const QString text = Variants::VariantToString(Variant(number));
    if (!qIsFinite(number) || !text.contains(u'e', Qt::CaseInsensitive))
        return text;
    return QLocale::c().toString(number, 'f', QLocale::FloatingPointShortest);
}

RollPtr TextRoll(double number, const QString &text)
{
    QString rollText;
    if (number != kNoNumber)
        rollText = RollTextOfNumber(number) + QLatin1Char(' ');
    rollText += QLatin1Char('"') + kPlaceholder + QLatin1Char('"');
    const RollPtr roll = RollClass::New(LastContext_GetDirectives());
    roll->Calculate(GetDiceSetString(), rollText, true);
    replacePlaceholder(roll->Calculators(), text);
    return roll;
}

void TakeDownReturnValueLayer()
{
    if (!state().returnLayers.empty())
        state().returnLayers.pop_back();
}

void ClearReturnValueLayer() { state().returnLayers.clear(); }

} // namespace ScriptsModule
