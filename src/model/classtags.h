#pragma once
// The class tags of the XML format: the short name of an object's class that
// goes into the "Type" attribute of its element ("Table", "Roll",
// "Airthmetic", ...), and the factory that makes a new, empty object for a tag
// when a document is read. The tags form one registry: this library registers
// the classes it holds, and every later library registers its own classes at
// start-up (RegisterClassTag), each with the row number that fixes the order
// in which ClassName tests an object. Only registered classes are ever built
// from a document; a reader of untrusted input can narrow the tags further for
// the duration of one read (AcceptedClassTags).
#include "platform/object.h"
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace XMLmodule {

// Whether an object belongs to a row's class (subclasses included).
using ClassTagTest = std::function<bool(const Object &)>;
// A new, empty object of the row's class; parent is the reader's owner value.
using ClassTagFactory = std::function<ObjectPtr(const Variant &parent)>;

// Adds the row of a tag, or replaces the row that has the same tag. order is
// the row's place in the test order (smaller first); a factory may be empty
// when the tag is only ever written.
void RegisterClassTag(const QString &tag, int order, ClassTagTest test, ClassTagFactory make);

template<class T>
void RegisterClassTag(const QString &tag, int order, ClassTagFactory make)
{
    RegisterClassTag(tag, order, [](const Object &o) { return dynamic_cast<const T *>(&o) != nullptr; },
                     std::move(make));
}

// Whether a factory is registered for the tag (letter case ignored).
bool HasClassTag(const QString &tag);

// The tag of a value: "Object" for nil, "Color" for a colour, the first row
// whose class the object belongs to; otherwise reported and empty.
QString ClassName(const Variant &value);

// A new, empty object for the tag (letter case ignored) with the given
// parent, or nil: "Object" quietly, anything unknown or not accepted after a
// report. The object implements Save_Read_XML.
ObjectPtr ClassObj(const QString &tag, const Variant &parent);

// While one lives, ClassObj builds only the listed tags (and the tags every
// enclosing scope allows): a reader of a peer's message lists the classes
// such a message may hold.
class AcceptedClassTags
{
public:
    explicit AcceptedClassTags(const QStringList &tags);
    ~AcceptedClassTags();
    AcceptedClassTags(const AcceptedClassTags &) = delete;
    AcceptedClassTags &operator=(const AcceptedClassTags &) = delete;
};

// Whether every enclosing AcceptedClassTags scope allows the tag.
bool IsClassTagAccepted(const QString &tag);

} // namespace XMLmodule
