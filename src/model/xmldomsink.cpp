// The DOM side of the codec's writers: each element goes in after the
// layout text of its level, which is where IndentNode would put that text.
#include "model/xmlsink_p.h"

#include "core/xmllayout.h"

namespace XMLmodule::detail {

// Builds written values as DOM nodes by keeping a stack of open elements: open pushes one, close
// pops it, and attributes and text go to the one on top. The caller's node is the bottom entry.
// SinkFor uses this sink only when the node has no direct one, and ChildWriter sends an object's
// children to whichever was chosen.
DomSink::DomSink(QDomNode &node, QDomDocument &doc) : mDoc(doc) { mNodes.push_back(node); }

void DomSink::open(const QString &name, int level)
{
    QDomNode &parent = mNodes.back();
    parent.appendChild(mDoc.createTextNode(XmlLayout::indentText(level)));
    // The child is appended before the push, which may move the entries and leave parent dangling;
    // do not use parent after this line.
    mNodes.push_back(parent.appendChild(mDoc.createElement(name)));
}

void DomSink::attribute(const QString &name, const QString &value)
{
    mNodes.back().toElement().setAttribute(name, value);
}

void DomSink::text(const QString &text) { mNodes.back().appendChild(mDoc.createTextNode(text)); }

void DomSink::close(int level, bool closing)
{
    // Keeps the caller's node on the stack, so a surplus close does nothing.
    if (mNodes.size() < 2)
        return;
    if (closing)
        XmlLayout::CloseNode(mNodes.back(), level);
    mNodes.pop_back();
}

void DomSink::objectContent(Save_Read_XML &object, int level, int closeLevel)
{
    Q_UNUSED(closeLevel);
    object.ToXML(mNodes.back(), mDoc, level);
}

SinkFor::SinkFor(ValueSink &direct) : mDirect(&direct) {}

SinkFor::SinkFor(QDomNode &node, QDomDocument &doc) : mDirect(DirectSink(node))
{
    if (!mDirect)
        mDom.emplace(node, doc);
}

} // namespace XMLmodule::detail

namespace XMLmodule {

ChildWriter::ChildWriter(QDomNode &node, QDomDocument &doc) : mSink(std::make_unique<detail::SinkFor>(node, doc)) {}

ChildWriter::ChildWriter(detail::ValueSink &sink) : mSink(std::make_unique<detail::SinkFor>(sink)) {}

ChildWriter::~ChildWriter() = default;

void ChildWriter::value(const Variant &value, const QString &name, int indentLevel, bool closingTag)
{
    detail::WriteValue(mSink->get(), value, name, indentLevel, closingTag);
}

void ChildWriter::typeOnly(const QString &name, const QString &typeName, int indentLevel)
{
    detail::ValueSink &sink = mSink->get();
    sink.open(name, indentLevel);
    sink.attribute(QStringLiteral("Type"), typeName);
    sink.close(indentLevel, false);
}

void ChildWriter::repeated(const std::shared_ptr<ChildrenWritable> &object, int indentLevel)
{
    // A sink that defers returns true and writes the children later; otherwise all are written
    // now, for 1000 children from 0 to before 1000.
    if (object && !mSink->get().deferRepeated(object, indentLevel))
        object->writeRepeatedChildren(*this, indentLevel, 0, object->repeatedChildren());
}

} // namespace XMLmodule
