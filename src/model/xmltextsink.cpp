// Whole documents written straight as text, in the same characters that
// DocumentText prints for the DOM the codec would build.
//
// Objects write themselves through their DOM interface (Save_Read_XML::ToXML),
// so each object gets a stand-in element in a small scratch document. What
// the data objects and lists of this library write into a stand-in that is
// still empty goes straight into the text (DirectSink); anything an object
// puts into it through the DOM is printed after that, in order, once its
// ToXML returns. A comment that an object puts first under the document
// element (the licence comment of a file header) goes first under the real
// document element, as it would in the DOM.
//
// A document written in pieces leaves out the runs of repeated children
// (a table's cells) of its first text, the outline, and writes them later,
// each part with a scratch document of its own, seeded with the nodes that
// stood first under the document element when the run was reached, so
// that its objects find what they would find in a write in one go. Nodes
// that a run puts there itself cannot follow the text already given: the
// outline is made again with them at the run's place.
#include "model/xmlcodec_p.h"
#include "model/xmldocuments.h"
#include "model/xmlsink_p.h"

#include "core/xmllayout.h"
#include "core/xmltextwriter.h"

#include <QTextStream>

namespace XMLmodule {

namespace detail {

namespace {

class TextSink;
thread_local TextSink *activeTextSink = nullptr;

// A node as the DOM prints it on its own.
QString printed(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text;
}

class TextSink final : public ValueSink
{
public:
    // holes, when given, receives the runs of repeated children left out;
    // inserted holds, by run, nodes that go first under the document
    // element at the run's place.
    TextSink(QString &out, const QString &rootName, std::vector<DeferredChildren> *holes = nullptr,
             const std::vector<QDomDocument> *inserted = nullptr)
        : mWriter(out), mPrevious(activeTextSink), mHoles(holes), mInserted(inserted)
    {
        activeTextSink = this;
        mScratchRoot = mScratch.createElement(rootName);
        mScratch.appendChild(mScratchRoot);
        mWriter.indent(0);
        mWriter.startElement(rootName);
        mWriter.closeStartTag();
        mRootContent = out.size();
    }
    // A run of children alone, written as they stand inside an element of
    // the whole document, the last topNodes nodes under top's document
    // element standing first under its own.
    // Texts longer than longTextChars, when longTexts is given, are left
    // out and listed there.
    TextSink(QString &out, const QDomDocument &top, int topNodes, std::vector<LongTextAt> *longTexts,
             qsizetype longTextChars)
        : mWriter(out), mPrevious(activeTextSink), mLongTexts(longTexts), mLongTextChars(longTextChars)
    {
        activeTextSink = this;
        mScratchRoot = mScratch.createElement(QStringLiteral("Root"));
        mScratch.appendChild(mScratchRoot);
        const QDomNodeList given = top.documentElement().childNodes();
        for (int i = int(given.count()) - topNodes; i < given.count(); ++i)
            mScratchRoot.appendChild(mScratch.importNode(given.at(i), true));
        mTopNodes = topNodes;
        mSeededNodes = topNodes;
    }
    ~TextSink() override { activeTextSink = mPrevious; }
    TextSink(const TextSink &) = delete;
    TextSink &operator=(const TextSink &) = delete;

    void finish()
    {
        mWriter.indent(0);
        mWriter.endElement();
    }

    // The nodes first under the document element, once every element is
    // closed.
    const QDomDocument &top() const { return mScratch; }

    // The nodes a run put first under the document element, if any.
    void takeInserted(QDomDocument &inserted) const
    {
        if (mTopNodes == mSeededNodes)
            return;
        inserted = QDomDocument();
        QDomElement root = inserted.createElement(QStringLiteral("Root"));
        inserted.appendChild(root);
        QDomNode child = mScratchRoot.firstChild();
        for (int i = mSeededNodes; i < mTopNodes; ++i, child = child.nextSibling())
            root.appendChild(inserted.importNode(child, true));
    }

    void open(const QString &name, int level) override
    {
        mWriter.indent(level);
        mTagBegin = mWriter.out().size();
        mWriter.startElement(name);
        mType.clear();
    }

    void attribute(const QString &name, const QString &value) override
    {
        mWriter.attribute(name, value);
        if (name == u"Type")
            mType = value;
    }

    void text(const QString &text) override { mWriter.text(text); }

    void close(int level, bool closing) override
    {
        if (closing)
            mWriter.indent(level);
        mWriter.endElement();
    }

    void objectContent(Save_Read_XML &object, int level, int closeLevel) override
    {
        QDomElement holder = takeHolder();
        holder.setAttribute(QStringLiteral("Type"), mType);
        mScratchRoot.appendChild(holder);
        mFrames.push_back({holder, mType, mTagBegin, mWriter.out().size()});
        QDomNode node = holder;
        object.ToXML(node, mScratch, level);
        const Frame frame = mFrames.back();
        mFrames.pop_back();
        printDomContent(frame.holder, closeLevel);
        fixStartTag(frame);
        mScratchRoot.removeChild(frame.holder);
        takeTopInsertions();
        keepHolder(frame.holder);
    }

    bool deferRepeated(const std::shared_ptr<ChildrenWritable> &object, int level) override
    {
        if (!mHoles)
            return false;
        const qint64 count = object->repeatedChildren();
        if (count <= 0)
            return true;
        const size_t run = mHoles->size();
        if (mInserted && run < mInserted->size() && !(*mInserted)[run].isNull()) {
            // Newest first, as the run put them.
            const QDomElement nodes = (*mInserted)[run].documentElement();
            for (QDomNode node = nodes.lastChild(); !node.isNull(); node = node.previousSibling())
                mScratchRoot.insertBefore(mScratch.importNode(node, true), mScratchRoot.firstChild());
            takeTopInsertions();
        }
        mHoles->push_back({object, level, NestingGuard::depth(), mWriter.out().size(), count,
                           object->repeatedRevision(), mTopNodes});
        return true;
    }

    bool longText(const QString &input) override
    {
        if (!mLongTexts || input.size() <= mLongTextChars)
            return false;
        mWriter.closeStartTag();
        mLongTexts->push_back({mWriter.out().size(), input});
        return true;
    }

    ValueSink *directFor(const QDomNode &node)
    {
        if (mFrames.empty() || !(mFrames.back().holder == node) || node.hasChildNodes())
            return nullptr;
        return this;
    }

private:
    struct Frame {
        QDomElement holder;
        QString type;
        qsizetype tagBegin; // where "<name" starts
        qsizetype tagEnd;   // just after the attributes
    };

    // A stand-in for the element just opened. Stand-ins that came back as
    // they were given (nothing put in, no attribute added) serve again, one
    // for each depth, so that writing many thousand objects makes a few.
    QDomElement takeHolder()
    {
        const size_t depth = mFrames.size();
        if (depth < mSpareHolders.size() && !mSpareHolders[depth].isNull()) {
            QDomElement holder = mSpareHolders[depth];
            mSpareHolders[depth] = QDomElement();
            holder.setTagName(mWriter.openName());
            return holder;
        }
        return mScratch.createElement(mWriter.openName());
    }
    void keepHolder(const QDomElement &holder)
    {
        if (holder.hasChildNodes() || holder.attributes().count() != 1 || !holder.parentNode().isNull())
            return;
        const size_t depth = mFrames.size();
        if (mSpareHolders.size() <= depth)
            mSpareHolders.resize(depth + 1);
        mSpareHolders[depth] = holder;
    }

    // What the object put into its stand-in through the DOM.
    void printDomContent(QDomElement holder, int closeLevel)
    {
        if (!holder.hasChildNodes())
            return;
        // The layout text that will close the element follows the content,
        // as in the DOM: a comment prints a line end only before no text.
        const QDomNode closingText = holder.appendChild(mScratch.createTextNode(XmlLayout::indentText(closeLevel)));
        for (QDomNode child = holder.firstChild(); child != closingText; child = child.nextSibling())
            mWriter.raw(printed(child));
    }

    // An object that changed the attributes of its element gets the start
    // tag the DOM would print for them.
    void fixStartTag(const Frame &frame)
    {
        const QDomNamedNodeMap attributes = frame.holder.attributes();
        if (attributes.count() == 1 && frame.holder.hasAttribute(QStringLiteral("Type"))
            && frame.holder.attribute(QStringLiteral("Type")) == frame.type)
            return;
        QString tag = printed(frame.holder.cloneNode(false));
        tag.chop(2); // the "/>" of the empty copy
        mWriter.out().replace(frame.tagBegin, frame.tagEnd - frame.tagBegin, tag);
        moveHoles(frame.tagEnd, tag.size() - (frame.tagEnd - frame.tagBegin));
    }

    // The places of the runs left out follow the text that moved them.
    void moveHoles(qsizetype from, qsizetype by)
    {
        if (mHoles)
            for (DeferredChildren &hole : *mHoles)
                if (hole.at >= from)
                    hole.at += by;
        if (mLongTexts)
            for (LongTextAt &text : *mLongTexts)
                if (text.at >= from)
                    text.at += by;
    }

    // Nodes that objects inserted first under the document element since the
    // last look, newest first, go first into the root's content.
    void takeTopInsertions()
    {
        int count = 0;
        for (QDomNode child = mScratchRoot.firstChild(); !child.isNull(); child = child.nextSibling())
            ++count;
        const int topNodes = count - int(mFrames.size());
        if (topNodes <= mTopNodes)
            return;
        const QString &out = mWriter.out();
        QString inserted;
        QDomNode child = mScratchRoot.firstChild();
        for (int i = 0; i < topNodes - mTopNodes; ++i, child = child.nextSibling()) {
            if (child.isText()) {
                XmlLayout::appendEscapedText(inserted, child.nodeValue());
            } else if (child.isComment()) {
                const QString value = child.nodeValue();
                inserted += QLatin1StringView("<!--") + value;
                if (value.endsWith(u'-'))
                    inserted += u' ';
                inserted += QLatin1StringView("-->");
                const bool textFollows = i + 1 < topNodes - mTopNodes
                                             ? child.nextSibling().isText()
                                             : out.size() > mRootContent && out.at(mRootContent) != u'<';
                if (!textFollows)
                    inserted += u'\n';
            } else {
                inserted += printed(child);
            }
        }
        mWriter.out().insert(mRootContent, inserted);
        moveHoles(mRootContent, inserted.size());
        for (Frame &frame : mFrames) {
            frame.tagBegin += inserted.size();
            frame.tagEnd += inserted.size();
        }
        mTopNodes = topNodes;
    }

    XmlLayout::TextWriter mWriter;
    TextSink *mPrevious;
    std::vector<DeferredChildren> *mHoles = nullptr;
    const std::vector<QDomDocument> *mInserted = nullptr;
    std::vector<LongTextAt> *mLongTexts = nullptr;
    qsizetype mLongTextChars = 0;
    QDomDocument mScratch;
    QDomElement mScratchRoot;
    qsizetype mRootContent = 0;
    int mTopNodes = 0;
    int mSeededNodes = 0; // of a run's, the nodes it was given
    std::vector<Frame> mFrames;
    std::vector<QDomElement> mSpareHolders; // by depth
    // The element just opened: where its tag starts and its "Type".
    qsizetype mTagBegin = 0;
    QString mType;
};

} // namespace

ValueSink *DirectSink(const QDomNode &node)
{
    return activeTextSink ? activeTextSink->directFor(node) : nullptr;
}

} // namespace detail

QString ValuesDocumentText(const std::vector<std::pair<QString, Variant>> &values, qsizetype expectedSize)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // A little over the expected size, so that a grown document still fits.
    if (expectedSize > 0)
        out.reserve(expectedSize + expectedSize / 8);
    detail::TextSink sink(out, QStringLiteral("Root"));
    for (const auto &[name, value] : values)
        detail::WriteValue(sink, value, name, 1, true);
    sink.finish();
    return out;
}

namespace detail {

Outline OutlineText(const std::vector<std::pair<QString, Variant>> &values, const std::vector<QDomDocument> &inserted)
{
    Outline outline;
    outline.text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    TextSink sink(outline.text, QStringLiteral("Root"), &outline.holes, &inserted);
    for (const auto &[name, value] : values)
        WriteValue(sink, value, name, 1, true);
    sink.finish();
    outline.top = sink.top();
    return outline;
}

QString RepeatedChildrenText(const DeferredChildren &run, const QDomDocument &top, qint64 first, qint64 end,
                             QDomDocument &inserted, std::vector<LongTextAt> *longTexts, qsizetype longTextChars)
{
    QString out;
    // The children are as deep in values as in a write in one go.
    const NestingGuard levels(run.nesting);
    TextSink sink(out, top, run.topNodes, longTexts, longTextChars);
    ChildWriter writer(sink);
    run.object->writeRepeatedChildren(writer, run.level, first, end);
    sink.takeInserted(inserted);
    return out;
}

} // namespace detail

QString ObjectDocumentText(const Variant &object)
{
    return ValuesDocumentText({{QStringLiteral("Object"), object}});
}

} // namespace XMLmodule
