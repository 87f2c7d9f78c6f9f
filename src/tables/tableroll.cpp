// The weighted roll: one eligible row is chosen with a chance in proportion
// to its weight, and its value cell is evaluated as a dice expression.
#include "tables/tableclass.h"

#include "core/globalmodule.h"
#include "model/variantlistclass.h"
#include "model/variants.h"
#include "platform/styledtext.h"
#include "platform/text.h"
#include "tables/ownervalue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kValue = QStringLiteral("Value");
const QString kWeight = QStringLiteral("Weight");

// Option element index as trimmed display text; empty when the list is shorter.
QString optionText(const VariantListPtr &options, int index)
{
    if (!options || index >= options->Count())
        return {};
    return Text::Trim(Variants::VariantToString(options->ListData.at(index)));
}

// Whether the cell's display text is not empty. Scalars answer without
// building their text, so scanning a table copies no strings; objects go
// through the display-text conversion.
bool hasDisplayText(const Variant &cell)
{
    static const Variant emptyText{QString()};
    switch (cell.type()) {
    case Variant::TypeNil: return false;
    case Variant::TypeString: return !cell.isSameAs(emptyText);
    case Variant::TypeObject: return !Variants::VariantToString(cell).isEmpty();
    default: return true;
    }
}

// One roll's view of the grid: the columns it reads and its filter. The walk
// over the rows goes through it; it allocates nothing per row.
class RollScan
{
public:
    RollScan(const CellGrid &grid, int valueColumn, int keyColumn, int weightColumn, const QString &filter)
        : mGrid(grid), mValue(valueColumn), mKey(keyColumn), mWeight(weightColumn), mFilter(filter),
          mFilterValue(filter)
    {
    }

    bool eligible(int row) const
    {
        if (!mGrid.contains(row, mValue))
            return false;
        const Variant &value = mGrid.at(row, mValue);
        if (!hasDisplayText(value))
            return noteObject(value);
        if (mFilter.isEmpty() || mKey == -1)
            return true;
        if (!mGrid.contains(row, mKey))
            return false;
        const Variant &key = mGrid.at(row, mKey);
        noteObject(key);
        // A text key compares in place; others by their standard text.
        return key.isString() ? key.equals(mFilterValue) : Text::Equals(key.toString(), mFilter);
    }

    // The row's weight, at least 1; 1 for every row without a weight column.
    double weight(int row) const
    {
        if (mWeight == -1)
            return 1.0;
        const Variant &cell = mGrid.at(row, mWeight);
        double w = 0;
        switch (cell.type()) {
        case Variant::TypeNil: break;
        case Variant::TypeInteger:
        case Variant::TypeInt64: w = double(cell.toInt64()); break;
        case Variant::TypeSingle:
        case Variant::TypeDouble: w = cell.toDouble(); break;
        case Variant::TypeBoolean: w = cell.toBoolean() ? 1 : 0; break;
        default:
            noteObject(cell);
            w = Variants::VariantToDouble(cell, 0, 1);
            break;
        }
        // An infinite or unreadable weight would swallow every other row.
        return std::isfinite(w) && w > 1.0 ? w : 1.0;
    }

    // Whether an object cell took part in the scan.
    bool sawObject() const { return mSawObject; }

private:
    // Notes an object cell; false, for the callers' convenience.
    bool noteObject(const Variant &cell) const
    {
        mSawObject = mSawObject || cell.isObject();
        return false;
    }

    const CellGrid &mGrid;
    int mValue;
    int mKey;
    int mWeight;
    QString mFilter;
    Variant mFilterValue;
    mutable bool mSawObject = false;
};

// The last index whose name equals name ignoring case, -1 when none does.
int lastColumnNamed(const QStringList &names, const QString &name)
{
    for (int i = int(names.size()) - 1; i >= 0; --i)
        if (Text::Equals(names.at(i), name))
            return i;
    return -1;
}

} // namespace

TableClass::RollColumns TableClass::FindRollColumns(const VariantListPtr &options) const
{
    RollColumns columns;
    const bool named = options && options->Count() >= 2;
    columns.value = lastColumnNamed(ColumnNames, named ? optionText(options, 1) : kValue);
    columns.key = GetKeyColumn(QString());
    columns.weight = lastColumnNamed(ColumnNames, kWeight);
    if (columns.value == -1) {
        for (int i = 0; i < ColumnNames.size() && columns.value == -1; ++i)
            if (!Text::Equals(ColumnNames.at(i), kWeight))
                columns.value = i;
    }
    return columns;
}

bool TableClass::IsValidRollValue(int row, int valueColumn, const QString &filter, int keyColumn) const
{
    return RollScan(thisTable, valueColumn, keyColumn, -1, filter).eligible(row);
}

TableClass::RollChoice TableClass::ChooseRollRow(const VariantListPtr &options) const
{
    const RollColumns columns = FindRollColumns(options);
    if (columns.value == -1)
        return {};
    const QString filter = optionText(options, 0);

    // Walking from the last row, each eligible row owns the next stretch of
    // [0, total) as long as its weight; the draw falls into exactly one.
    RollStretches &kept = mRollStretches;
    const bool current = kept.revision == thisTable.revision() && kept.columns == columns && kept.filter == filter;
    if (!current) {
        // Taken out while it is rebuilt, should a scan ever lead to another roll.
        std::vector<RollStretch> ends = std::move(kept.ends);
        ends.clear();
        const RollScan scan(thisTable, columns.value, columns.key, columns.weight, filter);
        double total = 0;
        for (int r = thisTable.rowBound(); r >= 0; --r) {
            if (scan.eligible(r)) {
                total += scan.weight(r);
                ends.push_back({r, total});
            }
        }
        kept = {scan.sawObject() ? 0 : thisTable.revision(), columns, filter, std::move(ends)};
    }
    const double total = kept.ends.empty() ? 0 : kept.ends.back().end;
    if (!(total > 0) || !std::isfinite(total))
        return {};
    const double draw = Tables::DrawUniform() * total;
    auto hit = std::upper_bound(kept.ends.begin(), kept.ends.end(), draw,
                                [](double d, const RollStretch &s) { return d < s.end; });
    // Rounding can leave a draw just short of the total unclaimed.
    if (hit == kept.ends.end())
        --hit;
    return {hit->row, columns.value};
}

QString TableClass::Roll_Private_PrepCalcStr(const Variant &cell)
{
    const auto quoted = [](QString text) {
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1Char('\'')) + QLatin1Char('"');
    };
    switch (cell.type()) {
    case Variant::TypeInteger:
    case Variant::TypeInt64:
    case Variant::TypeSingle:
    case Variant::TypeDouble: return cell.toString();
    case Variant::TypeString: {
        const QString text = cell.toString();
        const int equals = int(text.indexOf(QLatin1Char('=')));
        if (Text::StartsWith(text, QStringLiteral("Roll")) && equals >= 0)
            return text.mid(equals + 1);
        return quoted(text);
    }
    case Variant::TypeObject:
        GlobalModule::xERROR(QStringLiteral("Got an object from a table in TableClass.Roll_Private()"));
        return {};
    default: return quoted(Variants::VariantToString(cell));
    }
}

BaseXMLObjPtr TableClass::Roll_Private(const QString &diceSet, const TablePtr &directives,
                                      const VariantListPtr &options)
{
    Tables::RollEngine *engine = Tables::InstalledRollEngine();
    if (!engine)
        return nullptr;
    const QString set = diceSet.isEmpty() ? engine->CurrentDiceSet() : diceSet;
    const TablePtr rollDirectives = directives ? directives : engine->DefaultDirectives();
    BaseXMLObjPtr roll = engine->NewRoll(rollDirectives, OwnerValue(*this));
    const RollChoice choice = ChooseRollRow(options);
    if (roll && choice.row >= 0)
        engine->Calculate(roll, set, Roll_Private_PrepCalcStr(thisTable.at(choice.row, choice.column)), true);
    return roll;
}

BaseXMLObjPtr TableClass::Roll_RollClass(const QString &diceSet, const TablePtr &directives,
                                         const VariantListPtr &options)
{
    return Roll_Private(diceSet, directives, options);
}

StyledTextPtr TableClass::Roll_StyledText(const QString &diceSet, const TablePtr &directives,
                                          const VariantListPtr &options)
{
    auto text = std::make_shared<StyledText>();
    const BaseXMLObjPtr roll = Roll_Private(diceSet, directives, options);
    if (roll)
        Tables::InstalledRollEngine()->Show(roll, text, true, false);
    return text;
}

VariantListPtr TableClass::Roll_VariantListClass(const QString &diceSet, const TablePtr &directives,
                                                 const VariantListPtr &options)
{
    const BaseXMLObjPtr roll = Roll_Private(diceSet, directives, options);
    VariantListPtr list = roll ? Tables::InstalledRollEngine()->RollVariantList(roll) : nullptr;
    return list ? list : std::make_shared<VariantListClass>();
}

VariantListPtr TableClass::Roll()
{
    return Roll_VariantListClass(QString(), nullptr, nullptr);
}
