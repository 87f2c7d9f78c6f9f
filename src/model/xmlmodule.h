#pragma once
// The generic XML object format through which every data file and network
// message passes. Each value is one element named by its owner's key whose
// "Type" attribute says how to read its content: "Integer", "Long", "Double",
// "Date", "String", "Boolean", "Color", "StyledText", "FolderItem",
// "Dictionary", or the class tag of an object that writes and reads itself
// (Save_Read_XML). Failures are reported through GlobalModule::xERROR and give
// a neutral value; nothing is thrown.
#include "platform/color.h"
#include "platform/date.h"
#include "platform/dictionary.h"
#include "platform/variant.h"

#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QStringList>
#include <memory>

class FolderItem;
class StyledText;
using FolderItemPtr = std::shared_ptr<FolderItem>;
using StyledTextPtr = std::shared_ptr<StyledText>;

namespace XMLmodule {

// --- One value <-> one element ----------------------------------------------

// Appends the element of value, named name, to node. Nil writes nothing.
void ToXML(const Variant &value, QDomNode &node, QDomDocument &doc, const QString &name,
           int indentLevel, bool closingTag);
// The value read from the element; nil for comments, unknown kinds and
// unknown class tags. Objects made while reading get parent as their owner.
Variant FromXML(const QDomNode &node, const Variant &parent);

// One reading of values: while the outermost scope lives, each class tag
// that no library knows is reported once, however many elements carry it.
// Every value read opens one; readers of whole documents open one around
// all their values.
class ReadingScope
{
public:
    ReadingScope();
    // A step of one reading that goes on over several scopes (a file read
    // in slices): reported keeps the tags reported from one step to the
    // next, so that none is reported twice in the reading, while readings
    // of their own in between report theirs.
    explicit ReadingScope(QStringList &reported);
    ~ReadingScope();
    ReadingScope(const ReadingScope &) = delete;
    ReadingScope &operator=(const ReadingScope &) = delete;

private:
    QStringList *mKept = nullptr;
};

namespace detail {
class SinkFor;
class ValueSink;
}

class ChildWriter;

// An object whose element holds very many children of one kind (the cells of
// a table). A document written in pieces (DocumentPieces) leaves them out of
// its first text and writes them a run at a time, so that no step of a save
// writes them all.
class ChildrenWritable
{
public:
    virtual ~ChildrenWritable() = default;
    // How many such children the element holds.
    virtual qint64 repeatedChildren() const = 0;
    // Writes the children from first to before end, as ToXML would.
    virtual void writeRepeatedChildren(ChildWriter &writer, int indentLevel, qint64 first, qint64 end) = 0;
    // Changes whenever those children do; a document written in pieces is
    // refused when it changed between two runs.
    virtual quint64 repeatedRevision() const = 0;
    // About how many characters of text the child holds, told cheaply, so
    // that a part of a run stays small; 0 when not known.
    virtual qint64 repeatedChildChars(qint64 child) const
    {
        Q_UNUSED(child);
        return 0;
    }
};

// Writes an object's children into its element (the node its ToXML was
// given), laid out as ToXML lays them out. When a whole document is being
// written as text and nothing was put into the element through the DOM yet,
// they go straight into the text: an object with very many children (the
// cells of a table) writes them all through one writer.
class ChildWriter
{
public:
    ChildWriter(QDomNode &node, QDomDocument &doc);
    // Writes straight into a sink (a run of a document written in pieces).
    explicit ChildWriter(detail::ValueSink &sink);
    ~ChildWriter();
    ChildWriter(const ChildWriter &) = delete;
    ChildWriter &operator=(const ChildWriter &) = delete;

    // As ToXML(value, node, doc, name, indentLevel, closingTag).
    void value(const Variant &value, const QString &name, int indentLevel, bool closingTag);
    // An element holding nothing but its "Type", after the layout text of its level.
    void typeOnly(const QString &name, const QString &typeName, int indentLevel);
    // Every repeated child of object, in order; a document written in pieces
    // keeps its place and writes them later.
    void repeated(const std::shared_ptr<ChildrenWritable> &object, int indentLevel);

private:
    std::unique_ptr<detail::SinkFor> mSink;
};

// Sets the object's class tag as node's "Type" and lets the object fill node.
void Object_ToXML(const ObjectPtr &object, QDomNode &node, QDomDocument &doc, const QString &name,
                  int indentLevel, bool closingTag);

// Lays out a written node: a line end and five spaces per level go before it,
// and with closing True the same text goes in as its last child.
void IndentNode(QDomNode node, int indentLevel, bool closing);
// Puts a comment first under the document element.
void Comment_ToXML(const QString &text, QDomNode &node, QDomDocument &doc, int indentLevel, bool closing);

// --- Copies and comparison through the format ------------------------------

// A new object of the same class read back from the object's own element;
// serves records that have no copy of their own. Nil when it cannot be written.
ObjectPtr DuplicateThroughXML(const ObjectPtr &object);
// The element text of a value, for comparing records by content.
QString ValueXMLText(const Variant &value);

// --- Typed writers (the first four take the type name they write) -----------

void String_ToXML(const QString &text, QDomNode &node, QDomDocument &doc, const QString &name,
                  int indentLevel, bool closingTag, const QString &typeName = QStringLiteral("String"));
void Integer_ToXML(qint32 value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                   bool closingTag, const QString &typeName = QStringLiteral("Integer"));
void Int64_ToXML(qint64 value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                 bool closingTag, const QString &typeName = QStringLiteral("Long"));
void Double_ToXML(double value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                  bool closingTag, const QString &typeName = QStringLiteral("Double"));
void Boolean_ToXML(bool value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                   bool closingTag);
void Date_ToXML(const Date &value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                bool closingTag);
void Color_ToXML(const Color &value, QDomNode &node, QDomDocument &doc, const QString &name, int indentLevel,
                 bool closingTag);
void FolderItem_ToXML(const FolderItemPtr &item, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag);
void Dictionary_ToXML(const DictionaryPtr &dictionary, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag);
void StyledText_ToXML(const StyledTextPtr &text, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag);

// --- Typed readers -------------------------------------------------------------

QString String_FromXML(const QDomNode &node);
qint32 Integer_FromXML(const QDomNode &node);
qint64 Int64_FromXML(const QDomNode &node);
double Double_FromXML(const QDomNode &node);
bool Boolean_FromXML(const QDomNode &node);
Date Date_FromXML(const QDomNode &node);
Color Color_FromXML(const QDomNode &node);
FolderItemPtr FolderItem_FromXML(const QDomNode &node);
DictionaryPtr Dictionary_FromXML(const QDomNode &node, const Variant &parent);
StyledTextPtr StyledText_FromXML(const QDomNode &node);

// --- Number texts of the format -----------------------------------------------

// The shortest text that reads back to the same Double: "3.0", "2.5",
// "0.00000000000000001"; an exponent only where plain digits would be long
// ("1e+300"). "INF", "-INF" and "NAN" for the values that are no numbers.
QString DoubleText(double value);
// Reads what DoubleText writes, and any text by Val (0 when it is no number).
double DoubleFromText(const QString &text);

// --- Keys and element names ----------------------------------------------------

// Every space replaced by "___" / every "___" replaced by a space. Table rows
// use these for their column keys; the dictionary codec builds on them.
QString Dictionary_PrepKey(const QString &key);
QString Dictionary_DePrepKey(const QString &name);

// The element name that stands for a property key: the key itself when it is
// a valid XML name, otherwise a reversible "_-" form. ElementNameToKey undoes it.
QString KeyToElementName(const QString &key);
QString ElementNameToKey(const QString &name);
// The same pair for dictionary entries: the "___" form whenever it reads back
// to the same key, otherwise the reversible "_-" form.
QString DictionaryKeyToElementName(const QString &key);
QString ElementNameToDictionaryKey(const QString &name);
// True for a name that XML accepts as an element name (no colons).
bool IsValidElementName(const QString &name);

} // namespace XMLmodule
