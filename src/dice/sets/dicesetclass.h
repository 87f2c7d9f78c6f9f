#pragma once
// A dice set: the user's custom dice buttons, scripts, output templates and
// variables, kept as four sub-tables ("Buttons", "Scripts", "Templates",
// "Variables") of one multi-table, with the file header, the set's name, its
// file and a cache of the variable values evaluated during the current roll.
// Sets are cached by name (Cache_DiceSets); every look-up of a single value
// falls back to the set "Global Dice Set".
#include "platform/dictionary.h"
#include "platform/folderitem.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class BaseXMLObj;
class DiceSetClass;
class GeneralinfoClass;
class MultiTableClass;
class TableClass;
struct PromptAnswer;
using BaseXMLObjPtr = std::shared_ptr<BaseXMLObj>;
using DiceSetPtr = std::shared_ptr<DiceSetClass>;
using GeneralinfoPtr = std::shared_ptr<GeneralinfoClass>;
using MultiTablePtr = std::shared_ptr<MultiTableClass>;
using TablePtr = std::shared_ptr<TableClass>;

namespace DiceSetNames {
// The set every single-value look-up falls back to; always present.
inline const QString kGlobalSet = QStringLiteral("Global Dice Set");
// The name of a new set and the fall-back selection.
inline const QString kDefaultSet = QStringLiteral("Default Set");
} // namespace DiceSetNames

class DiceSetClass : public Object
{
public:
    // A new set named "Default Set" with the four default sub-tables; its
    // location is the dice-sets folder's child of that name (no file yet).
    DiceSetClass();
    static DiceSetPtr New() { return std::make_shared<DiceSetClass>(); }
    // A set with a new header and an empty cache but no sub-tables and no
    // location, for the file reader and Duplicate to fill.
    static DiceSetPtr NewUnfilled();

    QString className() const override { return QStringLiteral("DiceSetClass"); }

    // --- Name and file -----------------------------------------------------
    QString DiceSetName() const { return name; }
    // Cleans the name (outer white space, every "@"), stores it when force is
    // set or nothing needed cleaning, and renames the set's own file to match.
    // True when the cleaned name differs from the one given.
    virtual bool SetDiceSetName(const QString &newName, bool force);
    // A deep copy naming the same file.
    virtual DiceSetPtr Duplicate() const;
    // Whether location is a file of this set on disk (not the placeholder
    // that only names the folder a new set will be written into).
    bool HasOwnFile() const;

    // --- Sub-tables --------------------------------------------------------
    // "Buttons", "Scripts", "Templates" or "Variables" in any letter case;
    // any other name is reported and gives nil.
    virtual TablePtr Table(const QString &tableName) const;
    virtual TablePtr Table_Buttons() const;
    virtual TablePtr Table_Scripts() const;
    virtual TablePtr Table_Templates() const;
    virtual TablePtr Table_Variables() const;

    // --- Single values (key in column 0, value in column 1) ----------------
    // The key's value here, else in "Global Dice Set".
    virtual Variant Table_Value(const QString &tableName, const Variant &key) const;
    virtual void Table_Value_Update(const QString &tableName, const Variant &key, const Variant &value);
    virtual void Table_Value_Remove(const QString &tableName, const Variant &key);
    // Whether this set (no fall-back) holds a non-nil value for the key.
    virtual bool Table_HasKey(const QString &tableName, const Variant &key) const;
    // Sets one cell by row and column name, then writes the set's file.
    virtual void SetTableValue(const QString &tableName, int row, const Variant &value, const QString &columnName);
    // The template's text in this set; empty when it has none.
    virtual QString GetTemplate(const QString &templateName) const;
    // The "Scripts" value of the name (with the fall-back) as text: a
    // script's source text, any other value its display text.
    virtual QString ScriptString(const QString &scriptName) const;

    // Adds each missing default sub-table; True when any was added.
    virtual bool PostReadFromXML();

    // --- Variables (read, write, reset) ------------------------------------
    // Empties the cache of evaluated values.
    virtual void ResetVariables();
    // The variable's value as a roll, evaluated once per roll and then kept;
    // falls back to "Global Dice Set". Nil only while no dice engine exists.
    virtual BaseXMLObjPtr VariableValue(const QString &variableName, bool fresh, const TablePtr &directives);
    // The linked button's roll, evaluated anew at every call.
    virtual BaseXMLObjPtr ButtonValue(const QString &buttonName, bool fresh, const TablePtr &directives);
    // Stores the roll's variable text and a copy of the roll; True when written.
    virtual bool SetVariableValue_by_roll_class(const QString &variableName, const BaseXMLObjPtr &value,
                                                bool create);
    // Stores the roll text itself; True when written.
    virtual bool SetVariableValue_by_roll_string(const QString &variableName, const QString &rollText,
                                                 bool create);

    // --- Variables (prompts, renaming, counters) ---------------------------
    // Whether the variable's value cell is not nil (the name is not trimmed).
    virtual bool HasVariable(const QString &variableName) const;
    // Adds the variable that a forced roll asked for and the user entered.
    virtual void AddVariable(const PromptAnswer &answer);
    // Renames the row; the caller writes the set.
    virtual void RenameVariable(const QString &oldName, const QString &newName);
    // Removes the row and writes the set.
    virtual void DeleteVariable(const QString &variableName);
    // The variable that keeps the counter of the button at that row.
    virtual QString GetVariableNameForCounterFromIndex(int index) const;
    virtual QString GetVariableNameForCounterFromName(const QString &buttonName, int index) const;

    // The cached evaluated values (name to roll, or nil for "found nowhere").
    const DictionaryPtr &VariableValues() const { return variableValues; }

    MultiTablePtr tables;
    GeneralinfoPtr generalInfo;
    // The set's file; see HasOwnFile. Nil for a deleted set.
    FolderItemPtr location;
    // The other top-level elements of the set's file (of a class this
    // program does not know yet, say), kept to be written back in their
    // places: before both, after the header or after the multi-table, as the
    // last of those two read before it.
    struct KeptElement {
        enum class Place { First, AfterHeader, AfterTables };
        QString name;
        Variant value;
        Place place = Place::First;
    };
    std::vector<KeptElement> keptElements;
    // The file as this program last read the set from it or wrote the set
    // into it: its path, time and size then, and a digest of its text. A
    // write of the same text is skipped, and a change of the file since
    // (another copy of the program, another window) is told apart.
    struct FileSeen {
        QString path;
        QDateTime time;
        qint64 bytes = -1;
        QByteArray digest;
    };
    std::optional<FileSeen> fileSeen;

protected:
    // Each builds one default sub-table and stores it under its name.
    virtual void CreateDefaultTable_Buttons();
    virtual void CreateDefaultTable_Templates();
    virtual void CreateDefaultTable_Variables();
    virtual void CreateDefaultTable_Scripts();

private:
    struct Unfilled {};
    explicit DiceSetClass(Unfilled);
    void setUpHeader();

    // This set when a shared_ptr holds it (nil otherwise), and the same as a
    // parent value for the roll objects it makes.
    DiceSetPtr self() const;
    Variant selfValue() const;
    // The variable's value before the nil check: cached, evaluated, or
    // looked up in "Global Dice Set".
    BaseXMLObjPtr lookUpVariable(const QString &trimmedName, bool fresh, const TablePtr &directives);

    QString name;
    DictionaryPtr variableValues;
};
