#pragma once
// What a class of a later library tells the value utilities (Variants) about
// itself. Deep equality, copy, ordering and the lenient conversions know the
// data objects, lists, dictionaries and styled texts of this library by
// class; a class that lives above it (notes, tables, rolls, calculators, die
// records, participants, messages, script documents, window controls)
// implements this interface beside its Object base, and the value utilities
// find it with a cross-cast. Every member has a neutral default that means
// "no rule of my own", so a class overrides only what applies to it.
#include "platform/object.h"

#include <QString>
#include <optional>

class ValueObject
{
public:
    virtual ~ValueObject() = default;

    // --- Deep equality and copy ------------------------------------------
    // The class's own equality with other (of any class), when it has one:
    // notes and tables compare their content, a window control is equal only
    // to itself. nullopt leaves the decision to the general rules.
    virtual std::optional<bool> valueEquals(const Object &other) const
    {
        Q_UNUSED(other);
        return std::nullopt;
    }
    // The class's own copy, when it has one: notes and tables duplicate
    // themselves, a control hands out itself. Null leaves it to the general
    // rules.
    virtual ObjectPtr valueDuplicate() const { return nullptr; }
    // For a data object: the new, empty object of the same class that a deep
    // copy fills with the copied properties (messages and participants
    // without parent, calculation objects with blank directives and this
    // object's parent, script documents for "DiceRoll"). Null: the object
    // is made through its class tag.
    virtual ObjectPtr blankForCopy() const { return nullptr; }

    // --- Ordering ------------------------------------------------------------
    // Two objects that name the same non-empty group order by orderValue()
    // ("Calculator", "RollResult"); any other pair of objects is an error.
    virtual QString orderGroup() const { return QString(); }
    virtual double orderValue() const { return 0; }

    // --- Conversions -----------------------------------------------------------
    // The number a roll stands for in numeric conversions; nullopt for
    // objects that have none.
    virtual std::optional<double> conversionNumber() const { return std::nullopt; }
    // The text of the object in text conversions (a participant's name
    // without its verification marker, a roll's displayed text); nullopt for
    // objects that have none.
    virtual std::optional<QString> conversionText() const { return std::nullopt; }
};

// The interface of the object a Variant holds, or null.
inline const ValueObject *valueObjectOf(const ObjectPtr &object)
{
    return dynamic_cast<const ValueObject *>(object.get());
}
