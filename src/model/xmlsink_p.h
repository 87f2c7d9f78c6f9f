#pragma once
// Where the codec's writers put their elements. The writers are written once
// against ValueSink; DomSink builds QDomDocument nodes (the public ToXML
// functions), the text sink of xmltextsink.cpp writes the same document
// straight as text (whole documents). Both lay out every element the way
// IndentNode does, so they give the same characters.
#include "model/savereadxml.h"
#include "model/xmlmodule.h"

#include <QDomDocument>
#include <QDomNode>
#include <memory>
#include <optional>
#include <vector>

namespace XMLmodule::detail {

class ValueSink
{
public:
    virtual ~ValueSink() = default;
    // Starts a child element of the current one, with the layout text of
    // level before it; the new element becomes the current one.
    virtual void open(const QString &name, int level) = 0;
    // An attribute of the element just opened.
    virtual void attribute(const QString &name, const QString &value) = 0;
    // Text content of the current element.
    virtual void text(const QString &text) = 0;
    // Ends the current element; with closing, the layout text of level goes
    // in as its last content, so that its end tag starts a line.
    virtual void close(int level, bool closing) = 0;
    // Lets an object fill the current element (its "Type" is set) with
    // children at level; close(closeLevel, true) follows.
    virtual void objectContent(Save_Read_XML &object, int level, int closeLevel) = 0;
    // True when the repeated children of object are left for later (a
    // document written in pieces); false when the writer writes them now.
    virtual bool deferRepeated(const std::shared_ptr<ChildrenWritable> &object, int level)
    {
        Q_UNUSED(object);
        Q_UNUSED(level);
        return false;
    }
    // True when the text content input (not blank) of the current element
    // is left for later and written a part at a time (LongText); false
    // when the writer writes it now.
    virtual bool longText(const QString &input)
    {
        Q_UNUSED(input);
        return false;
    }
};

// Builds DOM nodes under the node it was given.
class DomSink final : public ValueSink
{
public:
    DomSink(QDomNode &node, QDomDocument &doc);

    void open(const QString &name, int level) override;
    void attribute(const QString &name, const QString &value) override;
    void text(const QString &text) override;
    void close(int level, bool closing) override;
    void objectContent(Save_Read_XML &object, int level, int closeLevel) override;

private:
    QDomDocument &mDoc;
    std::vector<QDomNode> mNodes; // the given node, then the open elements
};

// When node is the element that a text write handed to an object's ToXML
// and nothing has been put into it through the DOM yet, the text sink that
// writes there; otherwise null.
ValueSink *DirectSink(const QDomNode &node);

// The sink for writing into node: the text sink when the element stands for
// one being written as text, else a DOM sink on node.
class SinkFor
{
public:
    SinkFor(QDomNode &node, QDomDocument &doc);
    explicit SinkFor(ValueSink &direct);
    ValueSink &get() { return mDirect ? *mDirect : *mDom; }

private:
    ValueSink *mDirect;
    std::optional<DomSink> mDom;
};

// --- Documents written in pieces -------------------------------------------

// A scalar's text left out of a run's text (a text of many megabytes in a
// cell), made as the writer makes it a part at a time: the parts together
// are the characters of the whole.
struct LongTextAt {
    qsizetype at = 0; // where it goes in the run's text
    QString input;    // as the value holds it
};
class LongText
{
public:
    explicit LongText(QString input);
    // Appends the next part, from at most about chars characters of the
    // text; false when none is left.
    bool next(QString &out, qsizetype chars);
    qsizetype done() const { return mAt; }
    qsizetype size() const { return mInput.size(); }

private:
    QString mInput;
    QString mPart; // the part in hand, its room kept from part to part
    qsizetype mAt = 0;
    bool mReturnHeld = false;
    char16_t mBefore[2] = {};
    qsizetype mBeforeSize = 0;
};

// A run of repeated children left out of a document's first text: whose,
// at which level and depth of values, where in the text, how many, at
// which revision, and how many nodes stood first under the document
// element (a file header's licence comment) when the run was reached.
struct DeferredChildren {
    std::shared_ptr<ChildrenWritable> object;
    int level = 0;
    int nesting = 0;
    qsizetype at = 0;
    qint64 count = 0;
    quint64 revision = 0;
    int topNodes = 0;
};

// The text ValuesDocumentText gives, with every run of repeated children
// left out.
struct Outline {
    QString text;
    // The runs left out, in the order of the text.
    std::vector<DeferredChildren> holes;
    // The nodes first under the document element at the end, newest
    // first, under the document element of top.
    QDomDocument top;
};
// inserted, by run, holds the nodes a run puts first under the document
// element (as RepeatedChildrenText found them), which go there at the
// run's place, as they do when the document is written in one go.
Outline OutlineText(const std::vector<std::pair<QString, Variant>> &values,
                    const std::vector<QDomDocument> &inserted = {});
// The children from first to before end of the run, as they stand in the
// whole text, top being the outline's. Nodes that they put first under the
// document element go into inserted (its document element holds them);
// the text is then no part of the document.
// Texts longer than longTextChars, when longTexts is given, are left out
// and listed there in order, each where it goes in the text.
QString RepeatedChildrenText(const DeferredChildren &run, const QDomDocument &top, qint64 first, qint64 end,
                             QDomDocument &inserted, std::vector<LongTextAt> *longTexts = nullptr,
                             qsizetype longTextChars = 0);

// --- The codec's writers -----------------------------------------------------

void WriteValue(ValueSink &sink, const Variant &value, const QString &name, int level, bool closing);
// One scalar element: the text made safe for XML, blank texts escaped.
void WriteString(ValueSink &sink, const QString &input, const QString &name, int level, bool closing,
                 const QString &typeName);
void WriteDictionary(ValueSink &sink, const Dictionary &dictionary, const QString &name, int level, bool closing);
void WriteStyledText(ValueSink &sink, const StyledText &text, const QString &name, int level, bool closing);
// The texts of the scalar kinds as the format writes them.
QString ColorText(const Color &value);
QString BooleanText(bool value);

} // namespace XMLmodule::detail
