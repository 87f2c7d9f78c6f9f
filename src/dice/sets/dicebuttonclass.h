#pragma once
// One custom dice button lifted out of a dice set's Buttons table as a
// self-contained data object (class tag "DiceButton"): the cells of its row
// keyed by column name, and the current value of its counter. The dice roller
// window copies and pastes buttons through it and imports button files.
#include "model/basexmlobj.h"
#include "platform/dictionary.h"

#include <memory>

class DiceButtonClass;
using DiceButtonPtr = std::shared_ptr<DiceButtonClass>;

class DiceButtonClass : public BaseXMLObj
{
public:
    // An empty column data and a counter value of 0.
    explicit DiceButtonClass(const Variant &parent);

    QString className() const override { return QStringLiteral("DiceButtonClass"); }

    // "ColumnData": column name to cell. Keys taken from a table row carry
    // "___" for each blank; read back from XML they carry blanks.
    DictionaryPtr mColumnData() const;
    void setMColumnData(const DictionaryPtr &data);
    // "CounterVariableValue".
    double mCounterVariableValue() const;
    void setMCounterVariableValue(double value);

    // True when "Button Style" (written with a blank or with "___") reads
    // "Counter", letter case ignored.
    virtual bool IsCounter() const;
    // A new Dictionary of the column data with every key's "___" turned back
    // into a blank; the values are the same objects.
    virtual DictionaryPtr mColumnData_WithKeySpaces() const;

    // Registers the class tag "DiceButton" with the XML codec.
    static void RegisterClassTag();
};
