#pragma once
// The loot splitter's module functions: the ways into the money type (from
// an integer, from typed decimal and percentage texts), the one display form
// of money, the party fund's amount, and the hooks through which the window
// layer opens the loot records' editors.
#include "loot/precisedoubleclass.h"

#include <functional>

class LootGlobalsClass;
class EditingDialogWindow;
class EditingDocumentWindow;

namespace LootModule {

PreciseDoublePtr IntegerToPreciseDouble(qint64 n);
// Reads [-]digits[.digits] after trimming blanks (the places are the
// fraction digits read) and stops at anything else; never nil. A value
// beyond the 64-bit range gives the nearest bound, flagged.
PreciseDoublePtr DoubleStringToPreciseDouble(const QString &text);
// The percentage in the text as a fraction at 4 places ("20%" is 0.2000);
// every "%" is dropped first.
PreciseDoublePtr PercentStringToPreciseDouble(const QString &text);
qint64 Abs64(qint64 n);

// The amount at 2 places, a blank and the settings' money unit.
QString FormatPrice(const PreciseDoubleClass &amount, const LootGlobalsClass &settings);
// The same with the monetary unit asked once for many amounts.
QString FormatPrice(const PreciseDoubleClass &amount, const QString &monetaryUnit);
// The party fund's amount of total: a "PartyShare" holding "%" is that part
// of total at 2 places, any other text is the amount written.
PreciseDoublePtr PartyAmount(const PreciseDoubleClass &total, const LootGlobalsClass &settings);

// Registers the class tags of the loot records.
void RegisterClasses();

// The window layer opens the editors of the loot records through these;
// until they are set, the records open nothing.
struct WindowHooks {
    std::function<EditingDocumentWindow *(const BaseXMLObjPtr &record, const FolderItemPtr &file)> editInDocumentWindow;
    std::function<EditingDialogWindow *(const BaseXMLObjPtr &record, const DataNotifierPtr &token)> editInDialogWindow;
};
void SetWindowHooks(WindowHooks hooks);
const WindowHooks &Windows();

} // namespace LootModule
