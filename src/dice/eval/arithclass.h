#pragma once
// The node of one operator: between the terms of an expression, and as the
// comparison and branch operators of an if-condition. It holds the symbol as
// text ("Symbol") and maps it to its code whenever asked; it computes the
// arithmetic or the comparison of its code on two Doubles and shows itself
// as its symbol. Class tag "Airthmetic" (the stored spelling).
//
// Codes: 1 "*", 2 "/", 3 "+", 4 "-", 5 "(", 6 ")", 7 ">>", 8 "<<",
// 9 "<>" (also read from "!="), 11 ">=", 12 "<=", 13 "==", 14 "%", 15 "^",
// -1 the empty symbol; a condition branch's "=" reads as -1 as well (the
// branch value replaces the running value). There is no code 10.
#include "dice/eval/basecalcclass.h"

class ArithClass;
using ArithPtr = std::shared_ptr<ArithClass>;

// What the operators an expression keeps as codes have in common: they were
// all made at once and have been told the same node events since, so one
// set of flags stands for each of them until it is made a node.
struct PlainOperators {
    TablePtr directives;
    QString diceSet;
    bool dropped = false;
    bool underline = false;
};

class ArithClass : public BaseCalcClass
{
public:
    enum Code {
        Unknown = 0,
        Multiply = 1,
        Divide = 2,
        Add = 3,
        Subtract = 4,
        OpenParen = 5,
        CloseParen = 6,
        Greater = 7,
        Less = 8,
        NotEqual = 9,
        GreaterEqual = 11,
        LessEqual = 12,
        Equal = 13,
        Remainder = 14,
        Power = 15,
        NoSymbol = -1,
    };

    // From a symbol, stored unchanged; an unknown symbol is reported at once.
    ArithClass(const QString &symbol, const TablePtr &directives, const Variant &parent);
    // From a code (a Double, truncated); an unknown code is reported and
    // gives the empty symbol.
    ArithClass(double code, const TablePtr &directives, const Variant &parent);
    // Base keys only (the class-tag factory fills the rest from XML).
    ArithClass(const TablePtr &directives, const Variant &parent);

    QString className() const override { return QStringLiteral("ArithClass"); }

    void SetSymbol(int code);
    QString Symbol() const;
    // The code of the symbol; an unknown symbol is reported and gives 0.
    int Code() const;
    // The code of a symbol without any report; 0 when unknown.
    static int CodeOfSymbol(const QString &symbol);
    // The symbol of a code; the empty text for NoSymbol and unknown codes.
    static const QString &SymbolOf(int code);
    // The arithmetic of a code on two Doubles; an unknown code is reported and gives 0.
    static double Arith(int code, double a, double b);
    // The node of an operator its expression kept as a code, as it would
    // have been had it been made when the expression was read.
    static ArithPtr FromPlain(int code, const PlainOperators &plain, const Variant &parent);

    double HandleArith(double a, double b) const;
    bool HandleConditional(double a, double b) const;

protected:
    BaseCalcPtr NewBlank(const TablePtr &directives, const Variant &parent) const override;
    double GetValue_Override() override { return Code(); }
    VariantListPtr RollSounds_Override() override { return nullptr; }
    void Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates) override;
    VariantListPtr RollStrings_Override() override { return nullptr; }
    void StripSounds_Override() override {}
    void StripComments_Override() override {}
    VariantListPtr RollScripts_Override(bool flag) override
    {
        Q_UNUSED(flag);
        return nullptr;
    }
};
