// Parsing XML from outside into a QDomDocument. The document is built from a
// QXmlStreamReader so that every rule for untrusted input sits in one place:
// no DTD is accepted (so no entity, internal or external, is ever expanded),
// nesting and node counts are capped, and processing instructions are
// dropped. White-space-only text between elements (the indentation) is
// dropped too; white space that is the whole content of an element without
// children and holds no line end (a string of tabs) is kept, since it is a
// value and not layout.
#include "model/xmlchildren.h"
#include "model/xmldocuments.h"
#include "model/xmlelementstream.h"
#include "model/xmlnodetree_p.h"
#include "model/xmlquickcheck_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlstream_p.h"

#include "core/prompts.h"
#include "core/xmlplainreader.h"
#include "platform/text.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace XMLmodule {

namespace detail {
using XmlPlain::PlainXmlReader;
using XmlPlain::startsWith;
} // namespace detail

namespace {

bool isXmlWhiteSpace(QStringView text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

// The names and attribute values of a tag as a reader gives them: the quick
// reader's are texts shared already, QXmlStreamReader's are views.
QStringView elementName(const QXmlStreamReader &reader) { return reader.qualifiedName(); }
const QString &elementName(const detail::PlainXmlReader &reader) { return reader.nameText(); }
QStringView attributeName(const QXmlStreamAttribute &attribute) { return attribute.qualifiedName(); }
const QString &attributeName(const detail::PlainXmlReader::Attribute &attribute) { return attribute.name; }
QStringView attributeValue(const QXmlStreamAttribute &attribute) { return attribute.value(); }
const QString &attributeValue(const detail::PlainXmlReader::Attribute &attribute) { return attribute.text; }
const QString &attributeName(const detail::NodeTree::Attribute &attribute) { return attribute.name; }
const QString &attributeValue(const detail::NodeTree::Attribute &attribute) { return attribute.value; }

// Adds the reader's text to the text being gathered; the quick reader's
// first text is taken over as it is.
void gatherText(QString &text, const QXmlStreamReader &reader) { text += reader.text(); }
void gatherText(QString &text, detail::PlainXmlReader &reader)
{
    if (text.isEmpty())
        text = reader.takeText();
    else
        text += reader.text();
}

// The rules of every parse, whatever the parse builds: Target receives the
// nodes that are kept (startElement, endElement, text, comment) and says
// whether its current element already has children. Reader is
// QXmlStreamReader or the quick reader of plain documents.
template<class Target, class Reader = QXmlStreamReader>
class TreeBuilder
{
public:
    TreeBuilder(Target &target, Reader &reader) : mTarget(target), mReader(reader)
    {
        mReader.setNamespaceProcessing(false);
    }

    bool build(XmlParseError *error)
    {
        while (advance()) {
        }
        if (!mReader.hasError())
            return true;
        if (error)
            *error = {int(mReader.error()), int(mReader.lineNumber()), int(mReader.columnNumber()),
                      mReader.errorString()};
        return false;
    }

    // Reads one token; false at the end of the document or after an error.
    bool advance()
    {
        const bool resume = std::exchange(mResume, false);
        if ((mReader.atEnd() || mReader.hasError()) && !resume)
            return false;
        step(mReader.readNext());
        return true;
    }
    // The reader, whose document ran out, was given more of it: the next
    // advance goes on from where it stopped.
    void resume() { mResume = true; }

private:
    void step(QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::DTD: mReader.raiseError(QStringLiteral("A DTD is not accepted in this document")); break;
        case QXmlStreamReader::EntityReference:
            mReader.raiseError(QStringLiteral("Unknown entity: ") + mReader.name().toString());
            break;
        case QXmlStreamReader::StartElement: startElement(); break;
        case QXmlStreamReader::EndElement: endElement(); break;
        case QXmlStreamReader::Characters: gatherText(mText, mReader); break;
        // A fault, or a document given in parts running out: a text read in
        // part goes on with the next part.
        case QXmlStreamReader::Invalid: break;
        case QXmlStreamReader::Comment:
            flushText();
            if (countNode())
                mTarget.comment(mReader.text().toString());
            break;
        default: flushText(); break;
        }
    }

    void startElement()
    {
        flushText();
        if (++mDepth > kMaxElementDepth) {
            mReader.raiseError(QStringLiteral("Elements are nested too deeply"));
            return;
        }
        if (countNode())
            mTarget.startElement(elementName(mReader), mReader.attributes());
    }

    void endElement()
    {
        // White space that is the whole content of an element and holds no
        // line end (a string of tabs) is a value, not layout.
        if (!mText.isEmpty() && isXmlWhiteSpace(mText) && !mTarget.currentHasChildren() && !mText.contains(u'\n')
            && !mText.contains(u'\r')) {
            if (countNode())
                handOnText();
            else
                mText.truncate(0);
        } else {
            flushText();
        }
        mTarget.endElement();
        --mDepth;
    }

    void flushText()
    {
        if (mText.isEmpty())
            return;
        if (!isXmlWhiteSpace(mText) && !mTarget.atDocument() && countNode()) {
            handOnText();
            return;
        }
        mText.truncate(0); // layout text: keep the buffer for the next one
    }

    // A target that only looks at the text (the counting pass) leaves the
    // buffer to the next text; one that keeps it gets it to itself.
    void handOnText()
    {
        if constexpr (requires { mTarget.takeText(mText); }) {
            mTarget.takeText(mText); // handed over, not copied
            mText = QString();
        } else {
            mTarget.text(mText);
            if (mText.isDetached())
                mText.truncate(0);
            else
                mText = QString();
        }
    }

    bool countNode()
    {
        if (++mNodes > kMaxDocumentNodes) {
            mReader.raiseError(QStringLiteral("The document holds too many nodes"));
            return false;
        }
        return true;
    }

    Target &mTarget;
    Reader &mReader;
    QString mText;
    int mDepth = 0;
    qint64 mNodes = 0;
    bool mResume = false;
};

// Builds a QDomDocument.
class DomTarget
{
public:
    explicit DomTarget(QDomDocument &doc) : mDoc(doc), mCurrent(doc)
    {
        mDoc = QDomDocument();
        mDoc.createTextNode(QString()); // a fresh document only becomes a node once it has made one
        mCurrent = mDoc;
    }

    bool atDocument() const { return mCurrent.isDocument(); }
    bool currentHasChildren() const { return mCurrent.hasChildNodes(); }

    template<class Attributes>
    void startElement(QStringView name, const Attributes &attributes)
    {
        QDomElement element = mDoc.createElement(name.toString());
        for (const auto &attribute : attributes)
            element.setAttribute(attributeName(attribute).toString(), attributeValue(attribute).toString());
        mCurrent = mCurrent.appendChild(element);
    }
    void endElement() { mCurrent = mCurrent.parentNode(); }
    void text(const QString &text) { mCurrent.appendChild(mDoc.createTextNode(text)); }
    void comment(const QString &text) { mCurrent.appendChild(mDoc.createComment(text)); }

private:
    QDomDocument &mDoc;
    QDomNode mCurrent;
};

// Element names and attribute values repeat all through a document; the
// texts of the last few kinds are shared instead of copied again.
class RecentTexts
{
public:
    // A text the reader shares already.
    const QString &get(const QString &text) { return text; }
    QString get(QStringView text)
    {
        if (text.size() > kLongest)
            return text.toString();
        for (const QString &known : mTexts)
            if (known == text)
                return known;
        mTexts[mNext] = text.toString();
        const QString &added = mTexts[mNext];
        mNext = (mNext + 1) % kCount;
        return added;
    }

private:
    static constexpr int kCount = 32;
    static constexpr qsizetype kLongest = 40;
    QString mTexts[kCount];
    int mNext = 0;
};

// Builds the compact tree.
class NodeTreeTarget
{
public:
    explicit NodeTreeTarget(detail::NodeTree &tree) : mTree(tree) { mTree.clear(); }

    bool atDocument() const { return mCurrent < 0; }
    bool currentHasChildren() const { return mCurrent >= 0 && mTree.node(mCurrent).firstChild >= 0; }

    template<class Name, class Attributes>
    void startElement(const Name &name, const Attributes &attributes)
    {
        const int element = mTree.append(detail::NodeTree::Kind::Element, mCurrent, mNames.get(name));
        for (const auto &attribute : attributes)
            mTree.addAttribute(element, mNames.get(attributeName(attribute)), mValues.get(attributeValue(attribute)));
        mCurrent = element;
    }
    void endElement()
    {
        if (mCurrent >= 0)
            mCurrent = mTree.node(mCurrent).parent;
    }
    // The builder's text, handed over rather than copied.
    void takeText(QString &text) { mTree.append(detail::NodeTree::Kind::Text, mCurrent, std::move(text)); }
    void comment(const QString &text) { mTree.append(detail::NodeTree::Kind::Comment, mCurrent, text); }

private:
    detail::NodeTree &mTree;
    int mCurrent = -1;
    RecentTexts mNames;
    RecentTexts mValues;
};

// Builds the compact tree of the first element whose "Type" attribute is
// the type asked for, and nothing else of the document.
class FirstOfTypeTarget
{
public:
    FirstOfTypeTarget(detail::NodeTree &tree, const QString &type) : mTree(tree), mType(type) {}

    bool found() const { return mFound; }
    bool atDocument() const { return mOpen.empty(); }
    bool currentHasChildren() const { return !mOpen.empty() && mOpen.back(); }

    template<class Name, class Attributes>
    void startElement(const Name &name, const Attributes &attributes)
    {
        markChild();
        mOpen.push_back(0);
        if (mDepth == 0 && !mFound) {
            for (const auto &attribute : attributes)
                if (attributeName(attribute) == u"Type" && attributeValue(attribute) == mType)
                    mDepth = mOpen.size();
        }
        if (mDepth > 0)
            mTarget.startElement(name, attributes);
    }
    void endElement()
    {
        if (mDepth > 0) {
            mTarget.endElement();
            if (mOpen.size() == mDepth) {
                mDepth = 0;
                mFound = true;
            }
        }
        if (!mOpen.empty())
            mOpen.pop_back();
    }
    void takeText(QString &text)
    {
        markChild();
        if (mDepth > 0)
            mTarget.takeText(text);
    }
    void comment(const QString &text)
    {
        markChild();
        if (mDepth > 0)
            mTarget.comment(text);
    }

private:
    void markChild()
    {
        if (!mOpen.empty())
            mOpen.back() = 1;
    }

    detail::NodeTree &mTree;
    NodeTreeTarget mTarget{mTree};
    const QString &mType;
    std::vector<quint8> mOpen; // whether each open element has children
    size_t mDepth = 0;         // of the element being built, 0 outside it
    bool mFound = false;
};

// Tells an element stream what each token was, and builds the element it
// reads whole into a compact tree as NodeTreeTarget builds a document (or
// follows the one it passes over).
class ElementStreamTarget
{
public:
    using Token = ElementStream::Token;

    bool atDocument() const { return mOpen.empty(); }
    bool currentHasChildren() const { return !mOpen.empty() && mOpen.back(); }

    template<class Name, class Attributes>
    void startElement(const Name &name, const Attributes &attributes)
    {
        markChild();
        mOpen.push_back(0);
        mToken = Token::Start;
        if (!mInside) {
            // Kept as texts of their own: the reader's go with its next token.
            mName = mNames.get(name);
            mAttributes.clear();
            for (const auto &attribute : attributes)
                mAttributes.push_back({mNames.get(attributeName(attribute)), mValues.get(attributeValue(attribute))});
        } else if (mBuilder) {
            mBuilder->startElement(name, attributes);
        }
    }
    void endElement()
    {
        mToken = Token::End;
        if (mInside && mOpen.size() == mInsideDepth)
            mInside = false;
        else if (mInside && mBuilder)
            mBuilder->endElement();
        if (!mOpen.empty())
            mOpen.pop_back();
    }
    // The builder's text, handed over rather than copied when it is kept.
    void takeText(QString &text)
    {
        markChild();
        if (mInside && mBuilder)
            mBuilder->takeText(text);
    }
    void comment(const QString &text)
    {
        markChild();
        if (mInside && mBuilder)
            mBuilder->comment(text);
    }

    // The element last started, read from here to its end: built into tree
    // when it is given, only followed otherwise.
    void enter(detail::NodeTree *tree)
    {
        mInside = true;
        mInsideDepth = mOpen.size();
        mBuilder.reset();
        if (tree) {
            mBuilder.emplace(*tree);
            mBuilder->startElement(mName, mAttributes);
        }
    }
    bool inside() const { return mInside; }

    void clearToken() { mToken = Token::Other; }
    Token token() const { return mToken; }
    const QString &name() const { return mName; }
    const std::vector<detail::NodeTree::Attribute> &attributes() const { return mAttributes; }

private:
    void markChild()
    {
        if (!mOpen.empty())
            mOpen.back() = 1;
    }

    std::vector<quint8> mOpen; // whether each open element has children
    Token mToken = Token::Other;
    QString mName;
    std::vector<detail::NodeTree::Attribute> mAttributes;
    RecentTexts mNames;
    RecentTexts mValues;
    bool mInside = false;
    size_t mInsideDepth = 0;
    std::optional<NodeTreeTarget> mBuilder;
};

// Keeps nothing of the document but, for each element in the order they
// start, the number of its child elements that are cells.
class CountTarget
{
public:
    explicit CountTarget(std::vector<qint32> &valueChildren) : mValueChildren(valueChildren)
    {
        mValueChildren.clear();
    }

    bool atDocument() const { return mOpen.empty(); }
    bool currentHasChildren() const { return !mOpen.empty() && mOpen.back().hasChildren; }

    template<class Attributes>
    void startElement(QStringView name, const Attributes &)
    {
        if (!mOpen.empty()) {
            mOpen.back().hasChildren = true;
            if (IsValueElementName(name))
                ++mValueChildren[size_t(mOpen.back().element)];
        }
        mOpen.push_back({qint64(mValueChildren.size()), false});
        mValueChildren.push_back(0);
    }
    void endElement()
    {
        if (!mOpen.empty())
            mOpen.pop_back();
    }
    void text(const QString &) { markChild(); }
    void comment(const QString &) { markChild(); }

private:
    void markChild()
    {
        if (!mOpen.empty())
            mOpen.back().hasChildren = true;
    }

    struct Open {
        qint64 element;
        bool hasChildren;
    };
    std::vector<qint32> &mValueChildren;
    std::vector<Open> mOpen;
};

// Hands the nodes on as events, in order.
class EventTarget
{
public:
    bool atDocument() const { return mHasChildren.empty(); }
    bool currentHasChildren() const { return !mHasChildren.empty() && mHasChildren.back(); }

    template<class Name, class Attributes>
    void startElement(const Name &name, const Attributes &attributes)
    {
        markChild();
        detail::StreamEvent &event = nextSlot(detail::StreamEvent::Kind::Start);
        event.text = mNames.get(name);
        for (const auto &attribute : attributes)
            event.attributes.push_back({mNames.get(attributeName(attribute)), mValues.get(attributeValue(attribute))});
        mHasChildren.push_back(0);
    }
    void endElement()
    {
        if (!mHasChildren.empty())
            mHasChildren.pop_back();
        nextSlot(detail::StreamEvent::Kind::End).text = QString();
    }
    void text(const QString &text) { add(detail::StreamEvent::Kind::Text, text); }
    // The text moved into its event.
    void takeText(QString &text)
    {
        markChild();
        nextSlot(detail::StreamEvent::Kind::Text).text = std::move(text);
    }
    void comment(const QString &text) { add(detail::StreamEvent::Kind::Comment, text); }

    bool hasEvent() const { return mFirst < mCount; }
    // The oldest event not yet taken; only when hasEvent(). The taker's
    // event goes back into the queue's slot for its storage.
    void takeEvent(detail::StreamEvent &event)
    {
        detail::StreamEvent &slot = mEvents[mFirst++];
        event.kind = slot.kind;
        std::swap(event.text, slot.text);
        std::swap(event.attributes, slot.attributes);
        // Emptied, the queue starts again at the front of its storage: a
        // node or two at a time pass through it, with no allocation of their own.
        if (mFirst == mCount) {
            mFirst = 0;
            mCount = 0;
        }
    }

private:
    void markChild()
    {
        if (!mHasChildren.empty())
            mHasChildren.back() = 1;
    }
    void add(detail::StreamEvent::Kind kind, const QString &text)
    {
        markChild();
        nextSlot(kind).text = text;
    }
    // The next free slot of the queue, emptied of attributes.
    detail::StreamEvent &nextSlot(detail::StreamEvent::Kind kind)
    {
        if (mCount == mEvents.size())
            mEvents.emplace_back();
        detail::StreamEvent &event = mEvents[mCount++];
        event.kind = kind;
        event.attributes.clear();
        return event;
    }

    std::vector<detail::StreamEvent> mEvents;
    size_t mFirst = 0;
    size_t mCount = 0;
    std::vector<quint8> mHasChildren; // bytes, not bits: changed at every node
    RecentTexts mNames;
    RecentTexts mValues;
};
template<class Target, class Input>
bool parseInto(Target &target, const Input &xml, XmlParseError *error)
{
    QXmlStreamReader reader(xml);
    return TreeBuilder<Target>(target, reader).build(error);
}

} // namespace

bool ParseXml(QDomDocument &doc, const QByteArray &xml, XmlParseError *error)
{
    DomTarget target(doc);
    if (parseInto(target, xml, error))
        return true;
    doc = QDomDocument();
    return false;
}

bool ParseXml(QDomDocument &doc, const QString &xml, XmlParseError *error)
{
    DomTarget target(doc);
    if (parseInto(target, xml, error))
        return true;
    doc = QDomDocument();
    return false;
}

bool WellFormedXml(const QByteArray &xml)
{
    detail::DocumentStream stream;
    return stream.open(xml, nullptr);
}

namespace detail {

// The document without its layout: a run of white space holding a line end
// that follows the end of a tag and comes before the next tag. Every parse
// drops such a run anyway; leaving it out first spares the parser the
// indentation, which grows with the nesting of a document. Comments, CDATA
// sections and processing instructions are copied whole, and the white space
// before a CDATA section is kept (it joins the section's text). A document
// that is not in an ASCII-compatible encoding, has a DTD or ends inside a
// tag is left as it is.
class LayoutStrip
{
public:
    explicit LayoutStrip(const QByteArray &xml)
        : mXml(xml), mAt(xml.constData()), mEnd(xml.constData() + xml.size())
    {
        for (const char *c = mAt; c < std::min(mEnd, mAt + 4); ++c)
            if (*c == '\0' || uchar(*c) == 0xFE || uchar(*c) == 0xFF)
                mAsIs = true; // UTF-16 or UTF-32
        if (!mAsIs)
            mOut.reserve(xml.size());
    }

    // Strips up to about that many more bytes; false once done.
    bool step(qsizetype bytes)
    {
        const char *const stop = mEnd - mAt > bytes ? mAt + bytes : mEnd;
        while (!mAsIs && mAt < stop)
            next();
        return !mAsIs && mAt < mEnd;
    }
    qsizetype bytesLeft() const { return mAsIs ? 0 : mEnd - mAt; }
    // The document stripped, once step has returned false.
    QByteArray take() { return mAsIs ? mXml : std::move(mOut); }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The text up to the next tag, or the next tag with the layout after it.
    void next()
    {
        const char *at = mAt;
        const char *const end = mEnd;
        if (*at != '<') {
            const char *found = static_cast<const char *>(std::memchr(at, '<', size_t(end - at)));
            if (!found)
                found = end;
            mOut.append(at, found - at);
            mAt = found;
            return;
        }
        // Copied whole up to their closing text.
        QByteArrayView closing;
        if (startsWith(at, end, "<!--"))
            closing = "-->";
        else if (startsWith(at, end, "<![CDATA["))
            closing = "]]>";
        else if (startsWith(at, end, "<?"))
            closing = "?>";
        else if (startsWith(at, end, "<!")) {
            mAsIs = true;
            return;
        }
        if (!closing.isNull()) {
            const qsizetype found = QByteArrayView(at, end - at).indexOf(closing, 2);
            const char *after = found < 0 ? end : at + found + closing.size();
            mOut.append(at, after - at);
            mAt = after;
            return;
        }
        // A tag: to its '>', quoted attribute values passed over.
        const char *c = at + 1;
        for (char quote = 0; c < end; ++c) {
            if (quote) {
                if (*c == quote)
                    quote = 0;
            } else if (*c == '"' || *c == '\'') {
                quote = *c;
            } else if (*c == '>') {
                break;
            }
        }
        if (c >= end) {
            mAsIs = true;
            return;
        }
        mOut.append(at, c + 1 - at);
        at = c + 1;
        const char *space = at;
        bool lineEnd = false;
        for (; space < end && isSpace(*space); ++space)
            lineEnd = lineEnd || *space == '\n' || *space == '\r';
        if (lineEnd && space < end && *space == '<' && !startsWith(space, end, "<![CDATA["))
            at = space;
        mAt = at;
    }

    const QByteArray &mXml;
    const char *mAt;
    const char *const mEnd;
    QByteArray mOut;
    bool mAsIs = false; // left as it is
};

// The second reading of a checked document, by the reader that checked it.
// A plain document's makes no QXmlStreamReader, whose making costs more
// than the reading of a small file.
struct DocumentStream::Pump {
    // QXmlStreamReader reading the document through a device.
    struct Full {
        explicit Full(const QByteArray &xml) : buffer(const_cast<QByteArray *>(&xml))
        {
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
        }
        QBuffer buffer;
        QXmlStreamReader reader;
    };
    Pump(const QByteArray &xml, bool plain, bool scanned)
    {
        if (plain) {
            plainReader.emplace(QByteArrayView(xml), XmlPlain::PlainReadOptions{.scanned = scanned});
            plainBuilder.emplace(target, *plainReader);
            return;
        }
        full = std::make_unique<Full>(xml);
        builder.emplace(target, full->reader);
    }
    bool advance() { return plainBuilder ? plainBuilder->advance() : builder->advance(); }

    std::unique_ptr<Full> full;
    std::optional<PlainXmlReader> plainReader;
    EventTarget target;
    std::optional<TreeBuilder<EventTarget>> builder;
    std::optional<TreeBuilder<EventTarget, PlainXmlReader>> plainBuilder;
};

DocumentStream::DocumentStream() = default;
DocumentStream::~DocumentStream() = default;

bool DocumentStream::takesTextBlocks() const
{
    return mPump && mPump->plainReader;
}

void DocumentStream::giveTextBlocks(std::vector<QString> blocks)
{
    if (takesTextBlocks())
        mPump->plainReader->giveTextBlocks(std::move(blocks));
}

bool DocumentStream::open(const QByteArray &xml, XmlParseError *error)
{
    mPump.reset();
    mXml = QByteArray();
    mStarted = 0;
    // A plain document (what this program writes) is read by the quick
    // reader; anything it does not take is checked by QXmlStreamReader.
    // The markup this program writes is told by one quick scan.
    const bool scanned = QuickCheckPlain(QByteArrayView(xml), mValueChildren);
    bool plain = scanned;
    if (!plain)
        plain = ReaderCheck(xml, mValueChildren).step(std::numeric_limits<qint64>::max()) == ReaderCheck::Result::Plain;
    if (plain) {
        openChecked(xml, std::move(mValueChildren), scanned);
        return true;
    }
    std::vector<qint32> valueChildren;
    FullCheck check(xml, valueChildren);
    FullCheck::Result result;
    while ((result = check.step(std::numeric_limits<qsizetype>::max(), std::numeric_limits<qint64>::max()))
           == FullCheck::Result::More) {
    }
    if (result == FullCheck::Result::Refused) {
        mValueChildren = {};
        if (error)
            *error = check.error();
        return false;
    }
    openFullyChecked(check.checked(), std::move(valueChildren));
    return true;
}

void DocumentStream::openChecked(const QByteArray &xml, std::vector<qint32> valueChildren, bool scanned)
{
    mStarted = 0;
    mValueChildren = std::move(valueChildren);
    mValueChildren.shrink_to_fit();
    mXml = xml;
    mPump = std::make_unique<Pump>(mXml, true, scanned);
}

void DocumentStream::openFullyChecked(const QByteArray &xml, std::vector<qint32> valueChildren)
{
    mStarted = 0;
    mValueChildren = std::move(valueChildren);
    mValueChildren.shrink_to_fit();
    mXml = xml;
    mPump = std::make_unique<Pump>(mXml, false, false);
}

// One reading of the whole text by QXmlStreamReader, through a device,
// which the parser decodes a block at a time: the text is never held
// decoded whole.
struct FullCheck::Pass {
    Pass(QByteArray bytes, std::vector<qint32> &valueChildren)
        : text(std::move(bytes)), buffer(&text), counter(valueChildren)
    {
        buffer.open(QIODevice::ReadOnly);
        // Setting the device resets the reader: the builder's settings come after.
        reader.setDevice(&buffer);
        builder.emplace(counter, reader);
    }
    QByteArray text;
    QBuffer buffer;
    QXmlStreamReader reader;
    CountTarget counter;
    std::optional<TreeBuilder<CountTarget>> builder;
};

FullCheck::FullCheck(const QByteArray &xml, std::vector<qint32> &valueChildren)
    : mXml(xml), mValueChildren(valueChildren), mStrip(std::make_unique<LayoutStrip>(xml))
{
}

FullCheck::~FullCheck() = default;

FullCheck::Result FullCheck::step(qsizetype bytes, qint64 tokens)
{
    if (mStrip) {
        if (mStrip->step(bytes))
            return Result::More;
        mPass = std::make_unique<Pass>(mStrip->take(), mValueChildren);
        mStrip.reset();
        return Result::More;
    }
    if (!mPass)
        return Result::Refused;
    qint64 read = 0;
    while (read < tokens && mPass->builder->advance())
        ++read;
    if (read == tokens)
        return Result::More;
    if (mPass->builder->build(&mError))
        return Result::Passed;
    // The report names the place in the document as it is.
    if (mAsIs || mPass->text.size() == mXml.size()) {
        mPass.reset();
        return Result::Refused;
    }
    mAsIs = true;
    mStrippedSize = mPass->text.size();
    mPass = std::make_unique<Pass>(mXml, mValueChildren);
    return Result::More;
}

qint64 FullCheck::bytesDone() const
{
    if (mStrip)
        return mXml.size() - mStrip->bytesLeft();
    if (!mPass)
        return mXml.size() + mStrippedSize;
    return mXml.size() + (mAsIs ? mStrippedSize : 0) + mPass->buffer.pos();
}

const QByteArray &FullCheck::checked() const { return mPass->text; }

// Only the element names count here: the texts are made on the second reading.
struct ReaderCheck::State {
    State(const QByteArray &xml, std::vector<qint32> &valueChildren)
        : reader(QByteArrayView(xml), XmlPlain::PlainReadOptions{.checkOnly = true}), counter(valueChildren),
          builder(counter, reader)
    {
    }
    PlainXmlReader reader;
    CountTarget counter;
    TreeBuilder<CountTarget, PlainXmlReader> builder;
};

ReaderCheck::ReaderCheck(const QByteArray &xml, std::vector<qint32> &valueChildren)
    : d(std::make_unique<State>(xml, valueChildren))
{
}

ReaderCheck::~ReaderCheck() = default;

ReaderCheck::Result ReaderCheck::step(qint64 tokens)
{
    for (qint64 i = 0; i < tokens; ++i)
        if (!d->builder.advance())
            return d->reader.hasError() ? Result::NotPlain : Result::Plain;
    return Result::More;
}

qsizetype ReaderCheck::bytesLeft() const { return d->reader.bytesLeft(); }

bool DocumentStream::next(StreamEvent &event)
{
    if (!mPump)
        return false;
    EventTarget &events = mPump->target;
    while (!events.hasEvent())
        if (!mPump->advance())
            return false;
    events.takeEvent(event);
    if (event.kind == StreamEvent::Kind::Start)
        ++mStarted;
    return true;
}

double DocumentStream::fractionRead() const
{
    if (!mPump || mXml.isEmpty())
        return 1;
    const qint64 read = mPump->plainReader ? mXml.size() - mPump->plainReader->bytesLeft() : mPump->full->buffer.pos();
    return double(read) / double(mXml.size());
}

qint64 DocumentStream::valueChildren(qint64 element) const
{
    return element >= 0 && element < qint64(mValueChildren.size()) ? mValueChildren[size_t(element)] : 0;
}

bool FirstElementOfType(const QByteArray &start, const QString &type, NodeTree &tree)
{
    QXmlStreamReader reader(start);
    FirstOfTypeTarget target(tree, type);
    TreeBuilder<FirstOfTypeTarget> builder(target, reader);
    while (!target.found() && builder.advance()) {
    }
    if (target.found())
        return true;
    tree.clear();
    return false;
}

bool NodeTree::parse(const QString &xml, XmlParseError *error)
{
    NodeTreeTarget target(*this);
    reserveFor(xml.count(u'<'));
    if (parseInto(target, xml, error))
        return true;
    clear();
    return false;
}

bool NodeTree::parsePlain(const QByteArray &xml)
{
    NodeTreeTarget target(*this);
    // Only the arrays' block lists are reserved, so a guess from the size
    // does: counting the marks would read the whole document once more.
    reserveFor(xml.size() / 16, xml.size() / 32);
    PlainXmlReader reader{QByteArrayView(xml)};
    if (TreeBuilder<NodeTreeTarget, PlainXmlReader>(target, reader).build(nullptr))
        return true;
    clear();
    return false;
}

bool NodeTree::parse(const QByteArray &xml, XmlParseError *error)
{
    if (parsePlain(xml))
        return true;
    NodeTreeTarget target(*this);
    if (parseInto(target, xml, error))
        return true;
    clear();
    return false;
}

} // namespace detail

QString DocumentText(const QDomDocument &doc)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + doc.toString(-1);
}

bool vl_LoadXML(QDomDocument &doc, const QString &text)
{
    XmlParseError error;
    if (ParseXml(doc, text, &error))
        return true;
    detail::ReportTextParseError(text, error);
    return false;
}

namespace detail {

void ReportTextParseError(const QString &text, const XmlParseError &error)
{
    const QString eol = Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("There was an Fatal Error parcing this string: ") + text + eol + eol
                       + QStringLiteral("XML Exception Error: ") + QString::number(error.number) + eol
                       + QString::number(error.line) + eol + error.message);
}

bool LoadTree(NodeTree &tree, const QString &text)
{
    XmlParseError error;
    if (tree.parse(text, &error))
        return true;
    ReportTextParseError(text, error);
    return false;
}

} // namespace detail

namespace {

// The reading under an element stream: a reader, given its document in
// parts or reading a device, with the builder that applies the parser's
// rules to what it reads.
class StreamReading
{
public:
    enum class Step { Read, Waiting, Finished, Refused };
    virtual ~StreamReading() = default;
    // One token into the target.
    virtual Step advance() = 0;
    virtual void addData(const QByteArray &bytes) = 0;
    // After Waiting: the reader was given more of the document.
    virtual void resume() = 0;
    // The whole document was given: true when it is refused at once (it
    // ran out before its end).
    virtual bool endData(bool waiting) = 0;
    // After Refused, or after endData refused it.
    virtual XmlParseError error() = 0;
};

class FullReading final : public StreamReading
{
public:
    FullReading(ElementStreamTarget &target, QIODevice *device) : mReader(device), mBuilder(target, mReader) {}
    explicit FullReading(ElementStreamTarget &target) : mBuilder(target, mReader), mFed(true) {}

    Step advance() override
    {
        if (mBuilder.advance() && !mReader.hasError())
            return Step::Read;
        if (mFed && !mFedWhole && mReader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return Step::Waiting;
        return mReader.hasError() ? Step::Refused : Step::Finished;
    }
    void addData(const QByteArray &bytes) override { mReader.addData(bytes); }
    void resume() override { mBuilder.resume(); }
    bool endData(bool waiting) override
    {
        mFedWhole = true;
        return waiting; // the reader ran out before the end of the document
    }
    XmlParseError error() override
    {
        XmlParseError error;
        mBuilder.build(&error);
        return error;
    }

private:
    QXmlStreamReader mReader;
    TreeBuilder<ElementStreamTarget> mBuilder;
    bool mFed = false; // given the document in parts (addData)
    bool mFedWhole = false;
};

class PlainReading final : public StreamReading
{
public:
    explicit PlainReading(ElementStreamTarget &target)
        : mReader(detail::PlainXmlReader::InParts()), mBuilder(target, mReader)
    {
    }

    Step advance() override
    {
        if (!mBuilder.advance() || mReader.hasError())
            return mReader.hasError() ? Step::Refused : Step::Finished;
        return mReader.waiting() ? Step::Waiting : Step::Read;
    }
    void addData(const QByteArray &bytes) override { mReader.addData(QByteArrayView(bytes)); }
    void resume() override {}
    bool endData(bool) override
    {
        mReader.endData();
        return false; // the reader decides on what it holds
    }
    // The quick reader words no fault: the other reading of the document does.
    XmlParseError error() override { return {}; }

private:
    detail::PlainXmlReader mReader;
    TreeBuilder<ElementStreamTarget, detail::PlainXmlReader> mBuilder;
};

} // namespace

struct ElementStream::State {
    // One token; false once the document ended or was refused, or while
    // it waits for more of the document.
    bool advance()
    {
        if (refused || finished || waiting)
            return false;
        switch (reading->advance()) {
        case StreamReading::Step::Read: return true;
        case StreamReading::Step::Waiting: waiting = true; break;
        case StreamReading::Step::Finished: finished = true; break;
        case StreamReading::Step::Refused: refuse(); break;
        }
        return false;
    }
    void refuse()
    {
        refused = true;
        error = reading->error();
    }
    // Reads the element begun to its end, into tree when it is given;
    // false while it waits or once the document is refused inside it.
    bool readToEnd(detail::NodeTree *tree)
    {
        if (refused)
            return false;
        // Begun unless it is the element that waited for more of the document.
        if (!target.inside())
            target.enter(tree);
        while (target.inside() && advance()) {
        }
        return !waiting && !refused;
    }

    ElementStreamTarget target;
    std::unique_ptr<StreamReading> reading;
    detail::NodeTree tree; // the element read whole
    XmlParseError error;
    bool plainOnly = false;
    bool refused = false;
    bool finished = false;
    bool waiting = false;
};

ElementStream::ElementStream(QIODevice *device) : d(std::make_unique<State>())
{
    d->reading = std::make_unique<FullReading>(d->target, device);
}

ElementStream::ElementStream() : d(std::make_unique<State>())
{
    d->reading = std::make_unique<FullReading>(d->target);
}

ElementStream::ElementStream(PlainOnly) : d(std::make_unique<State>())
{
    d->reading = std::make_unique<PlainReading>(d->target);
    d->plainOnly = true;
}

void ElementStream::addData(const QByteArray &bytes)
{
    d->reading->addData(bytes);
    if (std::exchange(d->waiting, false))
        d->reading->resume();
}

void ElementStream::endData()
{
    // A document that ran out before its end is refused as a document
    // read whole is.
    if (d->reading->endData(std::exchange(d->waiting, false)))
        d->refuse();
}

bool ElementStream::waiting() const { return d->waiting; }

ElementStream::~ElementStream() = default;

ElementStream::Token ElementStream::next()
{
    d->target.clearToken();
    if (d->advance())
        return d->target.token();
    if (d->waiting)
        return Token::Waiting;
    return d->refused ? Token::Refused : Token::Finished;
}

const QString &ElementStream::name() const { return d->target.name(); }

QString ElementStream::attribute(const QString &name) const
{
    for (const detail::NodeTree::Attribute &attribute : d->target.attributes())
        if (attribute.name == name)
            return attribute.value;
    return QString();
}

QDomElement ElementStream::readElement(QDomDocument &doc)
{
    if (!d->readToEnd(&d->tree))
        return QDomElement();
    const QDomElement element = doc.appendChild(d->tree.toDom(d->tree.documentElement(), doc)).toElement();
    d->tree.clear();
    return element;
}

Variant ElementStream::readValue(const Variant &parent)
{
    if (!d->readToEnd(&d->tree))
        return Variant();
    const Variant value = detail::ReadValue(detail::TreeNodeRef(d->tree, d->tree.documentElement()), parent);
    d->tree.clear();
    return value;
}

void ElementStream::skipElement() { d->readToEnd(nullptr); }

bool ElementStream::refused() const { return d->refused; }

bool ElementStream::notPlain() const { return d->refused && d->plainOnly; }

const XmlParseError &ElementStream::error() const { return d->error; }

} // namespace XMLmodule
