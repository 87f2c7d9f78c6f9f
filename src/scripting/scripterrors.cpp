// The texts of the engine's compile-error numbers, and where a line of a
// joined script lies: in which library (or the script itself) and on which
// of its lines.
#include "scripting/scriptsmodule.h"

#include "core/globalmodule.h"
#include "model/variantlistclass.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace ScriptsModule {

namespace {

// Builds the number-to-text table on the first call and hands out the same object from then on.
// The lambda runs once, because the language lets one thread initialize a function-local static
// while others wait. Callers get a const reference to a table that lives until the program ends,
// so a lookup copies no table, and the order in which static objects of different source files are
// set up does not matter.
const QHash<int, QString> &errorTable()
{
    // The texts exactly as users have always seen them, slips included.
    static const QHash<int, QString> table = [] {
        // The numbers are the engine's and have gaps: 4, 36 to 39 and 87 have no row, so looking
        // one of them up ends in the unknown-number branch of ScriptErrorString. The order of the
        // rows has no effect. The u prefix makes each text UTF-16, which keeps the curly quotes
        // whatever the narrow character set is. Row 104 holds the marks (%1) and (%2), which the
        // lookup returns as they stand.
        const std::pair<int, const char16_t *> rows[] = {
        {1, u"Syntax Error: Syntax does not make sense."},
        {2, u"Type mismatch."},
        {3, u"Select Case does not support that type of expression."},
        {5, u"Stack Overflow: The parser’s internal stack has overflowed."},
        {6, u"Too many parameters for this function."},
        {7, u"Not enough parameters for this function call."},
        {8, u"Wrong number of parameters for this function call."},
        {9, u"Parameters are incompatible with this function."},
        {10, u"Assignment of an incompatible data type."},
        {11, u"Undefined identifier."},
        {12, u"Undefined operator."},
        {13, u"Logic operations require Boolean operands."},
        {14, u"Array bounds must be integers."},
        {15, u"Can’t call a non-function."},
        {16, u"Can’t get an element from something that isn’t an array."},
        {17, u"Not enough subscripts for this array’s dimensions."},
        {18, u"Too many subscripts for this array’s dimensions."},
        {19, u"Can’t assign an entire array."},
        {20, u"Can’t use an entire array in an expression."},
        {21, u"Can’t pass an expression as a ByRef parameter."},
        {22, u"Duplicate identifier."},
        {23, u"The backend code generator failed."},
        {24, u"Ambiguous call to overloaded method."},
        {25, u"Multiple inheritance is not allowed."},
        {26, u"Cannot create an instance of an interface."},
        {27, u"Cannot implement a class as though it were an interface."},
        {28, u"Cannot inherit from something that is not a class."},
        {29, u"This class does not fully implement the specified interface."},
        {30, u"Event handlers cannot live outside of a class."},
        {31, u"It is not legal to ignore the result of a function call."},
        {32, u"Can’t use “Self” keyword outside of a class."},
        {33, u"Can’t use “Me” keyword outside of a class."},
        {34, u"Can’t return a value from a Sub."},
        {35, u"An exception object required here."},
        {40, u"Destructors can’t have parameters."},
        {41, u"Can’t use “Super” keyword outside of a class."},
        {42, u"Can’t use “Super” keyword in a class that has no parent."},
        {43, u"This #else does not have a matching #if preceding it."},
        {44, u"his #endif does not have a matching #if preceding it."},
        {45, u"Only Boolean constants can be used with #if."},
        {46, u"Only Boolean constants can be used with #if."},
        {47, u"This Next statement refers to a different loop variable than its matching For statement."},
        {48, u"The size of an array must be a constant or number."},
        {49, u"You can't pass an array to an external function."},
        {50, u"External functions cannot use objects as parameters."},
        {51, u"External functions cannot use ordinary strings as parameters. Use CString, PString, WString, or CFStringRef instead."},
        {52, u"This kind of array can not be sorted."},
        {53, u"This property is protected. It can only be used from within its class."},
        {54, u"This method is protected. It can only be called from within its class."},
        {55, u"This local variable or constant has the same name as a Declare in this method. You must resolve this conflict."},
        {56, u"This global variable has the same name as a global function. You must resolve this conflict."},
        {57, u"This property has the same name as a method. You must resolve this conflict."},
        {58, u"This property has the same name as an event. You must resolve this conflict."},
        {59, u"This global variable has the same name as a class. You must resolve this conflict."},
        {60, u"This global variable has the same name as a module. You must resolve this conflict."},
        {61, u"This local variable or parameter has the same name as a constant. You must resolve this conflict."},
        {62, u"You can’t use this variable or property name because it is a reserved word."},
        {63, u"There is no class with this name."},
        {64, u"The library name must be a string constant."},
        {65, u"This Declare Function statement is missing its return type."},
        {66, u"You can’t use the New operator with this class."},
        {67, u"This method doesn't return a value."},
        {68, u"End quote missing."},
        {69, u"A class cannot be its own superclass."},
        {70, u"Cannot assign a value to this property."},
        {71, u"Cannot get this property’s value."},
        {72, u"The if statement is missing its condition."},
        {73, u"The current function must return a value, but this Return statement does not specify any value."},
        {74, u"Parameter options and are incompatible."},
        {75, u"Parameter option was already specified."},
        {76, u"A parameter passed by reference cannot have a default value."},
        {77, u"A ParamArray cannot have a default value."},
        {78, u"An Assigns parameter cannot have a default value."},
        {79, u"An Extends parameter cannot have a default value."},
        {80, u"Only the first parameter may use the Extends option."},
        {81, u"Only the last parameter may use the Assigns option."},
        {82, u"An ordinary parameter cannot follow a ParamArray."},
        {83, u"Only one parameter may use the Assigns option."},
        {84, u"Only one parameter may use the ParamArray option."},
        {85, u"A ParamArray cannot have more than one dimension."},
        {86, u"The keyword ‘Then’ is expected after this if statement’s condition."},
        {88, u"Constants must be defined with constant values."},
        {89, u"Illegal use of the Call keyword."},
        {90, u"No cases may follow the Else block."},
        {91, u"This is an invalid property accessor type."},
        {92, u"The property accessor’s End statement does not match its declaration."},
        {93, u"Duplicate method definition."},
        {94, u"The library name for this declaration is blank."},
        {95, u"This If statement is missing an End If statement."},
        {96, u"This Select Case statement is missing an End Select statement."},
        {97, u"This For loop is missing its Next statement."},
        {98, u"This While loop is missing its Wend statement."},
        {99, u"This Try statement is missing an End Try statement."},
        {100, u"This Do loop is missing its Loop statement."},
        {101, u"Too few parentheses."},
        {102, u"Too many parentheses."},
        {103, u"The Continue statement only works inside a loop."},
        {104, u"There is no (%1) block to (%2) here."},
        {105, u"Shared methods cannot access instance properties."},
        {106, u"Shared methods cannot access instance methods."},
        {107, u"Shared computed property accessors cannot access instance properties."},
        {108, u"Shared computed property accessors cannot access instance methods."},
        {109, u"The constructor of this class is protected, and can only be called from within this class."},
        {110, u"This string field needs to specify its length."},
        {111, u"Structures cannot contain these fields."},
        {112, u"Structures cannot contain multidimensional arrays."},
        {113, u"Enumerated types can only contain integers."},
        {114, u"An enumeration cannot be defined in terms of another enumeration."},
        {115, u"This is a constant; its value can't be changed."},
        {116, u"A string field must be at least 1 byte long."},
        {117, u"The storage size specifier only applies to string fields."},
        {118, u"A structure cannot contain itself."},
        {119, u"This is a structure, not a class, and cannot be instantiated with New."},
        {120, u"This is an enumeration, not a class, and cannot be instantiated with New."},
        {121, u"This type is private, and can only be used within its module."},
        {122, u"Class members cannot be global."},
        {123, u"Module members must be public or private; they cannot be protected."},
        {124, u"Members of inner modules cannot be global."},
        {125, u"A Dim statement creates only one new object at a time."},
        {126, u"A constant was expected here, but this is some other kind of expression."},
        {127, u"This module is private, and can only be used within its containing module."},
        {128, u"Duplicate property definition."},
        {129, u"This datatype cannot be used as an array element."},
        {130, u"Delegate parameters cannot be optional."},
        {131, u"Delegates cannot use Extends, Assigns, or ParamArray."},
        {132, u"The Declare statement is illegal in RbScript."},
        {133, u"It is not legal to dereference a Ptr value in an RbScript."},
        {134, u"Delegate creation from Ptr values is not allowed in RbScript."},
        {135, u"Duplicate constant definition."},
        {136, u"Ambiguous interface method implementation."},
        {137, u"Illegal explicit interface method implementation. The class does not claim to implement this interface."},
        {138, u"The interface does not declare this method."},
        {139, u"This method contains a #if without a closing #endif statement."},
        {140, u"This interface contains a cyclical interface aggregation."},
        {141, u"The extends modifier cannot be used on a class method."},
        {142, u"You cannot assign a non-value type to a value."},
        {143, u"Duplicate attribute name."},
        };
        // Each number must stand in one row only: insert replaces the value of a key that is
        // already there, so a second row with the same number would win over the first.
        QHash<int, QString> t;
        // fromUtf16 gets no length and therefore reads up to the closing zero of the literal. It
        // copies the characters, so the table does not depend on the rows array, which is gone
        // when the lambda returns.
        for (const auto &row : rows)
            t.insert(row.first, QString::fromUtf16(row.second));
        return t;
    }();
    return table;
}

} // namespace

// Looks a compile-error number up and returns its text unchanged. An unknown number, such as 4, is
// reported and gives an empty string, so a caller that builds a message from the result must be
// ready for that.
QString ScriptErrorString(int number)
{
    // Comparing this iterator with constEnd from another errorTable call is valid only because
    // both calls return the same table; a table returned by value would break it.
    const auto it = errorTable().constFind(number);
    if (it == errorTable().constEnd()) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.ScriptErrorString: Unknown RBScript error number (")
                             + QString::number(number) + QStringLiteral(")"));
        return QString();
    }
    return it.value();
}

// Turns a line of the joined text into a block name and a line within that block. The line counts
// from 0 while the starts in the map count from 1, hence the + 1 in the comparison below. The map
// has to be the one GetScriptWithLibraries filled for the very text that was compiled. The result
// is a new dictionary, or null after an error report when there is no map, no block or no name, so
// callers must test it.
DictionaryPtr GetLineLocation(const DictionaryPtr &libraryLocations, int line)
{
    if (!libraryLocations) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetLineLocation : libraryLocations = Nil"));
        return nullptr;
    }
    // The start lines alone are enough to find the block, since a block runs up to the line before
    // the next start. Entries of -1, names with no place in the text, are collected too and can't
    // be chosen.
    std::vector<int> starts;
    for (int i = 0; i < libraryLocations->count(); ++i)
        starts.push_back(libraryLocations->valueAt(i).toInteger());
    // Needed because a library's name is entered in the map before the libraries it lists, yet
    // their text stands in front of its own. The loop below relies on rising values, both to stop
    // at the first start past the line and to keep the nearest start before it.
    std::sort(starts.begin(), starts.end());
    int start = -1;
    for (int value : starts) {
        if (line + 1 < value)
            break;
        start = value;
    }
    // Since -1 is both the initial value and the mark of a name without text, one test covers an
    // empty map, a map with only such names, and a line in front of the first block, such as line
    // -1 with a first start of 1.
    if (start == -1) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetLineLocation : Library not found for line number ")
                             + QString::number(line));
        return nullptr;
    }
    QString name;
    // The starts were sorted without their names, so the name is found by searching for the value
    // again. When two entries share a start, the first in the map's order is used.
    for (int i = 0; i < libraryLocations->count(); ++i)
        if (libraryLocations->valueAt(i).toInteger() == start) {
            name = libraryLocations->key(i);
            break;
        }
    // An empty key counts as not found. The number in this message is the start of the block, not
    // the line that was asked for.
    if (name.isEmpty()) {
        GlobalModule::xERROR(QStringLiteral("ScriptsModule.GetLineLocation : key not found for line number ")
                             + QString::number(start));
        return nullptr;
    }
    auto location = std::make_shared<Dictionary>();
    location->setValue(QStringLiteral("Name"), name);
    location->setValue(QStringLiteral("LineNumber"), Variant(qint32(line - start + 1)));
    location->setValue(QStringLiteral("LineNumber_Output"), Variant(qint32(line - start + 2)));
    location->setValue(QStringLiteral("LineNumber_Actual"), Variant(qint32(line)));
    return location;
}

} // namespace ScriptsModule
