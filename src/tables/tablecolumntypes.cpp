// Column data types: a whole column converted to one kind of value, and the
// table as a list of row dictionaries for scripts.
#include "tables/tableclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/numberformatting.h"
#include "model/variantlistclass.h"
#include "model/variants.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tables/ownervalue.h"

#include <cmath>
#include <limits>

namespace {

// Limits the value while it is still a double, since casting an out-of-range double to qint32 is
// undefined. For example, 3000000000.0 becomes 2147483647.
qint32 clampToInteger(double value)
{
    // NaN has no place in the range and must be caught before the cast.
    if (std::isnan(value))
        return 0;
    return qint32(qBound(double(std::numeric_limits<qint32>::min()), value,
                         double(std::numeric_limits<qint32>::max())));
}

bool isWholeNumber(const Variant &v) { return v.type() == Variant::TypeInteger || v.type() == Variant::TypeInt64; }
bool isRealNumber(const Variant &v) { return v.type() == Variant::TypeDouble || v.type() == Variant::TypeSingle; }

// The cell converted to a scalar column type; a cell that already holds the
// type stays as it is.
Variant converted(const Variant &cell, const QString &type)
{
    if (Text::Equals(type, QStringLiteral("Integer"))) {
        if (cell.type() == Variant::TypeInteger)
            return cell;
        // Real numbers are rounded, halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
        // Texts further down are truncated instead: one read as 2.9 becomes 2.
        if (isRealNumber(cell))
            return clampToInteger(std::round(cell.toDouble()));
        if (cell.type() == Variant::TypeInt64)
            return clampToInteger(double(cell.toInt64()));
        if (cell.isString())
            return clampToInteger(std::trunc(Numbers::val(cell.toString())));
        // Whatever is neither a number nor a text, such as a Boolean or nil, becomes zero.
        return qint32(0);
    }
    if (Text::Equals(type, QStringLiteral("Double"))) {
        if (cell.type() == Variant::TypeDouble)
            return cell;
        if (isWholeNumber(cell) || cell.type() == Variant::TypeSingle)
            return cell.toDouble();
        if (cell.isString())
            return Numbers::val(cell.toString());
        return 0.0;
    }
    if (Text::Equals(type, QStringLiteral("String"))) {
        if (cell.isString())
            return cell;
        if (cell.type() == Variant::TypeInteger)
            return StringManipulation::FormatInteger(cell.toInteger());
        if (cell.type() == Variant::TypeInt64)
            return StringManipulation::FormatInteger64(cell.toInt64());
        if (isRealNumber(cell))
            return StringManipulation::FormatDouble(cell.toDouble());
        return QString();
    }
    // Only an existing Boolean keeps its value. Any other cell becomes true, even a zero or an
    // empty text, which matches the default columnDefault gives to new Boolean cells.
    if (Text::Equals(type, QStringLiteral("Boolean")))
        return cell.type() == Variant::TypeBoolean ? cell : Variant(true);
    // "Color"
    return cell.type() == Variant::TypeColor ? cell : Variant(Color(0, 0, 0));
}

// Has to be asked before converted, whose last branch treats any type name it has not matched as
// "Color". A scalar type added here needs its own branch there.
bool isScalarType(const QString &type)
{
    static const QStringList scalars = {QStringLiteral("Integer"), QStringLiteral("Double"), QStringLiteral("String"),
                                        QStringLiteral("Boolean"), QStringLiteral("Color")};
    return Text::ListContains(scalars, type);
}

} // namespace

void TableClass::SetColumnDataType(int column, const QString &typeName)
{
    // A table without rows has no cells to convert, so it returns before the column is checked and
    // gives no message even for a bad index.
    if (thisTable.rows() == 0)
        return;
    if (column < 0 || column > thisTable.columnBound()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetColumnDataType : column out of bounds - %1").arg(column));
        return;
    }
    if (isScalarType(typeName)) {
        for (int r = 0; r < thisTable.rows(); ++r)
            thisTable.set(r, column, converted(thisTable.at(r, column), typeName));
        return;
    }
    // The object made here only serves as a pattern. Each cell that needs one receives its own
    // duplicate, so editing one cell's object leaves the other rows alone.
    const auto prototype = std::dynamic_pointer_cast<BaseXMLObj>(XMLmodule::ClassObj(typeName, OwnerValue(*this)));
    if (!prototype) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetColumnDataType : obj is not a BaseXMLObj"));
        return;
    }
    // Cells that already hold an object of the class keep it.
    for (int r = 0; r < thisTable.rows(); ++r) {
        // The class names are compared, so a cell with no object or with one of another class is
        // replaced and its former value is lost.
        const ObjectPtr held = thisTable.at(r, column).toObject();
        if (!held || held->className() != prototype->className())
            thisTable.set(r, column, Variant(prototype->Duplicate()));
    }
}

void TableClass::SetColumnDataType_ByColumnName(const QString &columnName, const QString &typeName)
{
    // An unknown name arrives as -1 and is reported there as out of bounds, provided the table has
    // rows. An empty name means column 1 when there are at least two columns.
    SetColumnDataType(GetColumnNumber(columnName), typeName);
}

// Overwrites the cells whatever they hold, unlike SetColumnDataType, which keeps objects of the
// right class. The caller's object is not itself stored, only duplicates of it.
void TableClass::SetColumnData(int column, const BaseXMLObjPtr &object)
{
    if (!object) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetColumnData : dataObj = Nil"));
        return;
    }
    if (column < 0 || column > thisTable.columnBound()) {
        GlobalModule::xERROR(QStringLiteral("TableClass.SetColumnData : column out of bounds - %1").arg(column));
        return;
    }
    for (int r = 0; r < thisTable.rows(); ++r)
        thisTable.set(r, column, Variant(object->Duplicate()));
}

VariantListPtr TableClass::ToVariantListClass(bool asText) const
{
    auto list = std::make_shared<VariantListClass>();
    for (int r = 0; r < thisTable.rows(); ++r) {
        auto row = std::make_shared<Dictionary>();
        for (int c = 0; c < thisTable.columns(); ++c) {
            Variant value = ValueForKey_ByRowCol(r, c);
            // The first unsuitable cell abandons the whole list, including rows already built. The
            // test comes before the conversion to text, so asText does not make an object cell
            // acceptable.
            if (!value.isNumeric() && !value.isString() && value.type() != Variant::TypeBoolean) {
                Prompts::MsgBox_vl(QStringLiteral("Only tables of basic types can be loaded in to a script. A cell "
                                                  "with a value that isn't a String or Number was found."));
                return nullptr;
            }
            if (asText)
                value = Variants::VariantToString(value);
            // A column beyond the end of the name list is keyed by its index, so an unnamed fourth
            // column appears under "3".
            row->setValue(c < ColumnNames.size() ? ColumnNames.at(c) : QString::number(c), value);
        }
        list->Append(Variant(row));
    }
    return list;
}
