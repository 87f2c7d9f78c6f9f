#pragma once
// Stand-ins for classes of later libraries (notes, rolls, calculators, die
// records, participants, window controls, multi-tables) and small data
// objects, so the value utilities can be tried on every rule they know.
#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/valueobject.h"

#include <QString>

// A data object of its own class, known to the class-tag factory.
class TestRecord : public BaseXMLObj
{
public:
    explicit TestRecord(const Variant &parent = Variant()) : BaseXMLObj(parent) {}
    QString className() const override { return QStringLiteral("TestRecord"); }
};

// Another tagged data object class.
class OtherRecord : public BaseXMLObj
{
public:
    explicit OtherRecord(const Variant &parent = Variant()) : BaseXMLObj(parent) {}
    QString className() const override { return QStringLiteral("OtherRecord"); }
};

// A data object class that has no class tag.
class UntaggedRecord : public BaseXMLObj
{
public:
    UntaggedRecord() : BaseXMLObj(Variant()) {}
};

inline void registerTestClassTags()
{
    static const bool done = [] {
        XMLmodule::RegisterClassTag<TestRecord>(QStringLiteral("TestRecord"), 90,
                                                [](const Variant &p) { return std::make_shared<TestRecord>(p); });
        XMLmodule::RegisterClassTag<OtherRecord>(QStringLiteral("OtherRecord"), 91,
                                                 [](const Variant &p) { return std::make_shared<OtherRecord>(p); });
        return true;
    }();
    Q_UNUSED(done);
}

// A roll: a number and a display text in conversions; copies start from a
// blank roll that keeps the source's parent, as calculation objects do.
class FakeRoll : public BaseXMLObj, public ValueObject
{
public:
    explicit FakeRoll(double value = 0, const Variant &parent = Variant()) : BaseXMLObj(parent), mValue(value) {}
    std::optional<double> conversionNumber() const override { return mValue; }
    std::optional<QString> conversionText() const override { return QStringLiteral("2d6: 7"); }
    ObjectPtr blankForCopy() const override
    {
        auto blank = std::make_shared<FakeRoll>(-1, mParent());
        blank->mMadeBlank = true;
        return blank;
    }
    double mValue;
    bool mMadeBlank = false;
};

// A roll subclass: casts to the roll class accept it.
class FakeRollSubclass : public FakeRoll
{
};

// Calculators and die records order by their values within their group.
class FakeOrdered : public BaseXMLObj, public ValueObject
{
public:
    FakeOrdered(const QString &group, double value) : BaseXMLObj(Variant()), mGroup(group), mValue(value) {}
    QString orderGroup() const override { return mGroup; }
    double orderValue() const override { return mValue; }
    QString mGroup;
    double mValue;
};

// A note: equality and copy of its own.
class FakeNote : public BaseXMLObj, public ValueObject
{
public:
    explicit FakeNote(const QString &text) : BaseXMLObj(Variant()), mText(text) {}
    std::optional<bool> valueEquals(const Object &other) const override
    {
        const auto *note = dynamic_cast<const FakeNote *>(&other);
        return note && note->mText == mText;
    }
    ObjectPtr valueDuplicate() const override { return std::make_shared<FakeNote>(mText); }
    QString mText;
};

// A participant: shows its name.
class FakeParticipant : public BaseXMLObj, public ValueObject
{
public:
    FakeParticipant() : BaseXMLObj(Variant()) {}
    std::optional<QString> conversionText() const override { return QStringLiteral("Gandolf"); }
};

// A window control: equal only to itself, and handed out itself.
class FakeControl : public Object, public ValueObject
{
public:
    std::optional<bool> valueEquals(const Object &other) const override { return &other == this; }
    ObjectPtr valueDuplicate() const override { return std::const_pointer_cast<Object>(shared_from_this()); }
};

// A class the value utilities know nothing about (as a multi-table).
class OpaqueObject : public Object
{
};
