/*
 * Computes one operator of a roll's expression, either arithmetic or a comparison, on two Doubles.
 * The node's state is its symbol text in the base class's slots; SymbolOf and CodeOfSymbol
 * translate between text and code, and Code() repeats that mapping on each call, so a symbol
 * stored later takes effect at once. HandleArith and HandleConditional each accept only their own
 * group of codes and report the rest. Arith and the two translators are static, so an expression
 * can work on bare codes and have FromPlain make a node only when one is needed.
 */
#include "dice/eval/arithclass.h"

#include "core/globalmodule.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/termstyle_p.h"
#include "dice/sets/rollvalues.h"

#include <climits>
#include <cmath>

namespace {

// A Double as a 32-bit Integer: truncated, NaN as 0, out-of-range values
// held at the nearest end.
qint32 toInt32(double x)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= double(INT_MIN))
        return INT_MIN;
    return qint32(x);
}

const Dictionary &arithPrototype()
{
    // The base finds a class's slot layout by the prototype's address and keeps pointing at it, so
    // this must stay one object that outlives the nodes.
    static const Dictionary prototype = BaseCalcClass::Prototype({{CalcKeys::Symbol, QString()}});
    return prototype;
}

} // namespace

ArithClass::ArithClass(const QString &symbol, const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, arithPrototype())
{
    // The prototype holds the flags False already.
    StoreValue(CalcKeys::Symbol, symbol);
    Code(); // an unknown symbol is reported as soon as the node is made
}

ArithClass::ArithClass(double code, const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent, arithPrototype())
{
    // A code of 3.9 becomes 3 and stores "+".
    SetSymbol(toInt32(code));
}

// The base prototype has no Symbol key, so a symbol stored here while the bag is unmade goes after
// the prototype's slots.
ArithClass::ArithClass(const TablePtr &directives, const Variant &parent) : BaseCalcClass(directives, parent) {}

BaseCalcPtr ArithClass::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return std::make_shared<ArithClass>(directives, parent);
}

const QString &ArithClass::SymbolOf(int code)
{
    // Made once: every roll shows and stores its operators.
    static const QString none;
    // Indexed by code, so the order must follow the enum; the empty entries stand at 0 and at the
    // unused 10.
    static const QString symbols[] = {
        QString(),           QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("+"),
        QStringLiteral("-"), QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral(">>"),
        QStringLiteral("<<"), QStringLiteral("<>"), QString(),           QStringLiteral(">="),
        QStringLiteral("<="), QStringLiteral("=="), QStringLiteral("%"), QStringLiteral("^"),
    };
    return code > 0 && code < int(std::size(symbols)) ? symbols[code] : none;
}

void ArithClass::SetSymbol(int code)
{
    const QString &symbol = SymbolOf(code);
    // An unknown code is reported, yet the empty symbol still replaces the old one.
    if (symbol.isEmpty() && code != NoSymbol)
        GlobalModule::xERROR(QStringLiteral("Unkown operator in ArithClass.SetSymbol"));
    StoreValue(CalcKeys::Symbol, symbol);
}

ArithPtr ArithClass::FromPlain(int code, const PlainOperators &plain, const Variant &parent)
{
    // The expression counted the operator against the roll's work when it
    // read it; making its node now must cost the roll nothing more.
    RollValues::SpendRollWork(-RollValues::kRollNodeWork);
    // The base constructor charges one node's work, which the line above has given back in
    // advance. A code without a symbol passes here as the empty text and is not reported.
    auto op = std::make_shared<ArithClass>(SymbolOf(code), plain.directives, parent);
    // Replaces the current dice set, which the constructor stored, with the one the operators were
    // last told.
    op->StoreValue(CalcKeys::DiceSet, plain.diceSet);
    op->StoreValue(CalcKeys::Dropped, plain.dropped);
    op->StoreValue(CalcKeys::DoUnderline, plain.underline);
    return op;
}

QString ArithClass::Symbol() const { return OwnValue(CalcKeys::Symbol).toString(); }

int ArithClass::CodeOfSymbol(const QString &symbol)
{
    if (symbol.isEmpty())
        return NoSymbol;
    if (symbol.size() == 1) {
        switch (symbol.at(0).unicode()) {
        case '*': return Multiply;
        case '-': return Subtract;
        case '+': return Add;
        case '/': return Divide;
        case ')': return CloseParen;
        case '(': return OpenParen;
        case '%': return Remainder;
        case '^': return Power;
        case '=': return NoSymbol; // a condition branch that sets the value
        default: return Unknown;
        }
    }
    if (symbol == u"<<")
        return Less;
    if (symbol == u">>")
        return Greater;
    // Both spellings share a code, but SymbolOf gives back only "<>".
    if (symbol == u"<>" || symbol == u"!=")
        return NotEqual;
    if (symbol == u"==")
        return Equal;
    if (symbol == u"<=")
        return LessEqual;
    if (symbol == u">=")
        return GreaterEqual;
    return Unknown;
}

int ArithClass::Code() const
{
    const int code = CodeOfSymbol(OwnValue(CalcKeys::Symbol).toString());
    if (code == Unknown)
        GlobalModule::xERROR(QStringLiteral("Unknown operator in ArithClass.GetValue()"));
    return code;
}

double ArithClass::HandleArith(double a, double b) const { return Arith(Code(), a, b); }

double ArithClass::Arith(int code, double a, double b)
{
    switch (code) {
    case Add: return a + b;
    case Divide: return a / b;
    case Multiply: return a * b;
    case Subtract: return a - b;
    case Remainder: {
        // Both operands are truncated before dividing: 7.9 and 3.2 give 7 % 3 = 1, and -7 with 3
        // gives -1, the sign following the left operand.
        const qint32 x = toInt32(a);
        const qint32 y = toInt32(b);
        // Also reached by a fraction such as 0.5, which truncates to 0; an integer division by
        // zero would be undefined.
        if (y == 0)
            return x;
        if (y == -1)
            return 0; // also the one quotient that does not fit, INT_MIN / -1
        return x % y;
    }
    case Power: return std::pow(a, b);
    case NoSymbol: return b;
    default:
        GlobalModule::xERROR(QStringLiteral("unkown operator in ArithClass.HandleArith()"));
        return 0;
    }
}

bool ArithClass::HandleConditional(double a, double b) const
{
    switch (Code()) {
    case Equal: return a == b;
    case Greater: return a > b;
    case GreaterEqual: return a >= b;
    case Less: return a < b;
    // With a NaN operand this is true, whereas GreaterEqual is false.
    case LessEqual: return !(a > b);
    case NotEqual: return !(a == b);
    default:
        GlobalModule::xERROR(QStringLiteral("ArithClass.HandleConditional()"));
        return false;
    }
}

void ArithClass::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    Q_UNUSED(showResult);
    Q_UNUSED(ignoreTemplates);
    // Shows the stored text rather than the code's symbol, so "!=" stays "!=".
    TermStyle::AppendRun(*styled, OwnValue(CalcKeys::Symbol).toString(),
                         TermStyle::WorkingColour(Dropped(), DoUnderline()));
}
