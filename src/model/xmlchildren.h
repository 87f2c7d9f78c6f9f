#pragma once
// Reading an object's element one child at a time. Objects whose elements
// can hold very many children (the cells of a table) implement
// ChildrenReadable: a file being read hands them the children as it parses
// them, so no tree of their whole element is ever held. The same reading
// serves a DOM node (Save_Read_XML::FromXML) through DomChildren.
#include "platform/variant.h"

#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <memory>

namespace XMLmodule {

// The children of one element, visited in document order. Names, values and
// attributes are those the child's DOM node would give.
class XmlChildren
{
public:
    virtual ~XmlChildren() = default;

    // Moves to the next child (the first on the first call); false after the
    // last. A child moved past without being read is not read at all.
    virtual bool next() = 0;
    virtual bool isText() const = 0;
    // "#text" and "#comment" for those nodes, as the DOM names them.
    virtual QString name() const = 0;
    virtual QString value() const = 0;
    virtual QString attribute(const QString &name) const = 0;
    // The text a scalar value is read from (the child's first node), for a
    // reader that checks it before read.
    virtual QString firstText() const = 0;
    // The child's value as XMLmodule::FromXML reads its node; at most once
    // per child.
    virtual Variant read(const Variant &parent) = 0;
    // How many of the children from this one on are elements named "Value"
    // (letter case ignored): the cells a table element still holds.
    virtual qint64 valuesFromHere() = 0;
    // A copy of the child and everything inside it, alone in a document of
    // its own (an element a reader keeps without knowing it); instead of
    // read, at most once per child.
    virtual QDomDocument copy() = 0;
};

// The children of a DOM node.
class DomChildren final : public XmlChildren
{
public:
    explicit DomChildren(const QDomNode &node) : mNode(node) {}

    bool next() override;
    bool isText() const override { return mChild.isText(); }
    QString name() const override { return mChild.nodeName(); }
    QString value() const override { return mChild.nodeValue(); }
    QString attribute(const QString &name) const override { return mChild.toElement().attribute(name); }
    QString firstText() const override { return mChild.firstChild().nodeValue(); }
    Variant read(const Variant &parent) override;
    qint64 valuesFromHere() override;
    QDomDocument copy() override;

private:
    QDomNode mNode;
    QDomNode mChild;
    bool mStarted = false;
};

// An object that reads its element from its children in one pass. Its
// Save_Read_XML::FromXML is expected to read DomChildren the same way.
class ChildrenReadable
{
public:
    virtual ~ChildrenReadable() = default;
    virtual void FromXMLChildren(XmlChildren &children) = 0;
};

// A reading of an element's children that may stop between any two of them
// and go on later, so that a large table file is read in slices from the
// event loop. Taking each child in order and then finish() reads the element
// as FromXMLChildren does.
class ChildrenReading
{
public:
    virtual ~ChildrenReading() = default;
    // The child in hand (next() gave true).
    virtual void take(XmlChildren &children) = 0;
    // Whether the child in hand, when its object reads its children in
    // steps too, is read that way and handed to adopt instead of take.
    virtual bool stepsInto(XmlChildren &children) const
    {
        Q_UNUSED(children);
        return false;
    }
    virtual void adopt(const QString &name, const Variant &value)
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
    }
    // The owner of the objects read from the children.
    virtual Variant owner() const = 0;
    virtual void finish() = 0;
};

// An object whose children can be read in steps.
class ChildrenSteppable : public ChildrenReadable
{
public:
    virtual std::unique_ptr<ChildrenReading> startReading() = 0;
    // Every child in one go, through the same reading.
    void FromXMLChildren(XmlChildren &children) override;
};

// True for the name of a table cell's element, as XmlChildren counts them.
bool IsValueElementName(QStringView name);

} // namespace XMLmodule
