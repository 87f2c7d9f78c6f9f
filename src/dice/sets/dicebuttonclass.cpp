/*
 * Keeps a button's cells and counter as named properties of the base object, so the accessors have
 * no fields of their own to keep in step. Column keys may be spelled with blanks or with "___".
 * IsCounter looks for its key under both spellings, while mColumnData_WithKeySpaces builds a
 * dictionary with blanks only.
 */
#include "dice/sets/dicebuttonclass.h"

#include "model/classtags.h"
#include "model/xmlmodule.h"
#include "platform/text.h"

namespace {
const QString kColumnData = QStringLiteral("ColumnData");
const QString kCounterValue = QStringLiteral("CounterVariableValue");
const QString kButtonStyle = QStringLiteral("Button Style");

// The row that the class-tag test order gives "DiceButton".
constexpr int kDiceButtonTagOrder = 22;
} // namespace

DiceButtonClass::DiceButtonClass(const Variant &parent) : BaseXMLObj(parent)
{
    // A dictionary made per button, so filling one button's cells leaves the others alone.
    SetValue(kColumnData, Variant(std::make_shared<Dictionary>()));
    SetValue(kCounterValue, 0.0);
}

DictionaryPtr DiceButtonClass::mColumnData() const { return Value(kColumnData).as<Dictionary>(); }
void DiceButtonClass::setMColumnData(const DictionaryPtr &data) { SetValue(kColumnData, Variant(data)); }
double DiceButtonClass::mCounterVariableValue() const { return Value(kCounterValue).toDouble(); }
void DiceButtonClass::setMCounterVariableValue(double value) { SetValue(kCounterValue, value); }

bool DiceButtonClass::IsCounter() const
{
    const DictionaryPtr data = mColumnData();
    if (!data)
        return false;
    // The first spelling present decides: with "Button Style" holding "Push", the answer is false
    // and "Button___Style" is not looked at.
    for (const QString &key : {kButtonStyle, XMLmodule::Dictionary_PrepKey(kButtonStyle)})
        if (data->hasKey(key))
            return Text::Equals(data->value(key).toString(), QStringLiteral("Counter"));
    return false;
}

DictionaryPtr DiceButtonClass::mColumnData_WithKeySpaces() const
{
    auto result = std::make_shared<Dictionary>();
    // Nil column data gives an empty dictionary rather than nil.
    if (const DictionaryPtr data = mColumnData())
        for (int i = 0; i < data->count(); ++i)
            result->setValue(XMLmodule::Dictionary_DePrepKey(data->key(i)), data->valueAt(i));
    return result;
}

void DiceButtonClass::RegisterClassTag()
{
    XMLmodule::RegisterClassTag<DiceButtonClass>(QStringLiteral("DiceButton"), kDiceButtonTagOrder,
                                                 [](const Variant &parent) -> ObjectPtr {
                                                     return std::make_shared<DiceButtonClass>(parent);
                                                 });
}
