#pragma once
// An exact decimal amount of money: a 64-bit count of units of the last
// place and the number of decimal places that scales it (Value 1250 at 2
// places is 12.50). Sums and differences are exact; products, quotients and
// every dropping of places cut toward zero at the places the caller asks for.
// Nothing wraps: a result beyond the 64-bit range takes the nearest bound
// and is flagged (Overflowed), and every result computed from a flagged
// number is flagged too, so a caller checks its final figures only.
// Stored in loot files under the class tag "PreciseDouble".
#include "loot/lootrecord.h"

class PreciseDoubleClass;
using PreciseDoublePtr = std::shared_ptr<PreciseDoubleClass>;

// A running sum that grows step by step exactly as a chain of Add calls
// would, held as plain numbers so a sum over thousands of items makes no
// number per step.
struct PreciseSum {
    qint64 value = 0;
    qint32 places = 2;
    bool overflowed = false;

    void add(const PreciseDoubleClass &number);
    // The sum as a new number, parent nil.
    PreciseDoublePtr number() const;
};

class PreciseDoubleClass : public LootRecord
{
public:
    PreciseDoubleClass(const Variant &parent, qint32 places, qint64 value);
    static PreciseDoublePtr New(qint32 places, qint64 value, const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("PreciseDoubleClass"); }

    // New numbers with a nil parent; the operands are never changed.
    PreciseDoublePtr Add(const PreciseDoubleClass &other) const;
    PreciseDoublePtr Subtract(const PreciseDoubleClass &other) const;
    PreciseDoublePtr Multiply(const PreciseDoubleClass &other, qint32 places) const;
    // Nil (reported) when other is zero.
    PreciseDoublePtr Divide(const PreciseDoubleClass &other, qint32 places) const;
    PreciseDoublePtr Modulus(const PreciseDoubleClass &other) const;
    // A copy at its own places, parent nil.
    PreciseDoublePtr Clone() const;
    // Multiply by a whole number: the same as Multiply by that number at 0
    // places, without making the number first.
    PreciseDoublePtr MultiplyByInteger(qint64 factor, qint32 places) const;

    // Changes this number: brings it to the given places (cut toward zero).
    void ResizeDecimalPlaces(qint32 places);

    QString ToString() const;
    QString ToString_SpecificPlaces(qint32 places) const;
    // The same text followed by a blank and unit, made at once.
    QString ToString_SpecificPlaces(qint32 places, const QString &unit) const;
    // 1, 0 or -1; equal worths at different places compare equal.
    int Compare(const PreciseDoubleClass &other) const;
    int Sign() const;

    qint64 mValue() const;
    qint32 mDecimalPlaces() const;
    // True when this number or one it was computed from met the 64-bit bound.
    bool Overflowed() const { return pOverflowed; }
    void setOverflowed(bool overflowed) { pOverflowed = overflowed; }

protected:
    void setMValue(qint64 value);
    void setMDecimalPlaces(qint32 places);
    // A read value of the wrong kind takes its value of construction.
    void FromXML_Post() override;
    // The bag of a number that so far kept its two values aside.
    DictionaryPtr MakeBag() const override;

private:
    QString textAt(qint32 places, const QString *unit) const;

    bool pOverflowed = false;
    // A loot computes thousands of numbers that are never written, copied
    // or listed: until someone reaches for the bag, the number lives here.
    qint64 pValue = 0;
    qint32 pPlaces = 0;
};
