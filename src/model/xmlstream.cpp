// Files read as they are parsed. Each value of the document element is read
// by the codec's own value reader from a small tree of just that element;
// an object that reads its element child by child (ChildrenReadable) is
// handed the children straight from the parser instead, so a table's cells
// go into the table one by one and no tree of the table is ever built.
#include "model/xmlchildren.h"
#include "model/xmlreaders_p.h"
#include "model/xmlstream_p.h"

#include "core/prompts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace XMLmodule::detail {

namespace {

// One element met in the stream: read from the parser while nothing has
// looked inside it, or copied into a tree of its own once something does.
class LazyElement
{
public:
    // tree is where the element is copied to when something looks inside
    // it; it is emptied first and serves one element at a time.
    LazyElement(DocumentStream &stream, StreamEvent &&start, NodeTree &tree) : mTree(tree)
    {
        restart(stream, std::move(start));
    }
    // A text or comment: complete as it is.
    LazyElement(const StreamEvent &node, NodeTree &tree) : mTree(tree) { restart(node); }

    // The object made again for another element or node, as the
    // constructors make it, so that a reading of many children takes no
    // allocation for each.
    void restart(DocumentStream &stream, StreamEvent &&start)
    {
        mStream = &stream;
        std::swap(mStart, start); // the caller's event keeps the old storage for the next
        mNumber = stream.elementsStarted() - 1;
        mState = State::Unread;
        mTree.clear();
    }
    void restart(const StreamEvent &node)
    {
        mStream = nullptr;
        mStart = StreamEvent();
        mStart.kind = node.kind;
        mNumber = -1;
        mTree.clear();
        mTree.append(node.kind == StreamEvent::Kind::Text ? NodeTree::Kind::Text : NodeTree::Kind::Comment, -1,
                     node.text);
        mState = State::InTree;
    }

    const StreamEvent &start() const { return mStart; }
    qint64 number() const { return mNumber; }
    DocumentStream &stream() { return *mStream; }
    bool untouched() const { return mState == State::Unread; }
    bool inTree() const { return mState == State::InTree; }
    void markStreamed() { mState = State::Streamed; }

    const NodeTree &tree()
    {
        if (mState == State::Unread)
            copyIntoTree();
        return mTree;
    }

    // The element's content when it is at most one text (a value's usual
    // content), read from the stream with no tree made; nothing when it
    // holds more, which is then copied into the tree as tree() does.
    std::optional<QString> soleText()
    {
        if (mState != State::Unread)
            return std::nullopt;
        // The events keep their storage from one element to the next.
        StreamEvent &first = mFirst;
        StreamEvent &second = mSecond;
        if (!mStream->next(first) || first.kind == StreamEvent::Kind::End) {
            mState = State::Streamed;
            return QString();
        }
        if (first.kind == StreamEvent::Kind::Text) {
            if (!mStream->next(second) || second.kind == StreamEvent::Kind::End) {
                mState = State::Streamed;
                return std::move(first.text);
            }
            copyIntoTree({&first, &second});
        } else {
            copyIntoTree({&first});
        }
        return std::nullopt;
    }

    // Consumes what is left of the element in the stream.
    void finish()
    {
        if (mState != State::Unread)
            return;
        mState = State::Skipped;
        StreamEvent event;
        for (int depth = 1; depth > 0 && mStream->next(event);) {
            if (event.kind == StreamEvent::Kind::Start)
                ++depth;
            else if (event.kind == StreamEvent::Kind::End)
                --depth;
        }
    }

private:
    enum class State { Unread, InTree, Streamed, Skipped };

    // taken: the element's first events, already taken from the stream.
    void copyIntoTree(std::initializer_list<const StreamEvent *> taken = {})
    {
        mState = State::InTree;
        int current = startElement(mStart, -1);
        const auto add = [this, &current](const StreamEvent &event) {
            switch (event.kind) {
            case StreamEvent::Kind::Start: current = startElement(event, current); break;
            case StreamEvent::Kind::End: current = mTree.node(current).parent; break;
            case StreamEvent::Kind::Text: mTree.append(NodeTree::Kind::Text, current, event.text); break;
            case StreamEvent::Kind::Comment: mTree.append(NodeTree::Kind::Comment, current, event.text); break;
            }
        };
        for (const StreamEvent *event : taken)
            if (current >= 0)
                add(*event);
        StreamEvent event;
        while (current >= 0 && mStream->next(event))
            add(event);
    }
    int startElement(const StreamEvent &event, int parent)
    {
        const int element = mTree.append(NodeTree::Kind::Element, parent, event.text);
        for (const NodeTree::Attribute &attribute : event.attributes)
            mTree.addAttribute(element, attribute.name, attribute.value);
        return element;
    }

    DocumentStream *mStream = nullptr;
    StreamEvent mStart;
    StreamEvent mFirst; // soleText's, kept for their storage
    StreamEvent mSecond;
    qint64 mNumber = -1;
    State mState = State::Unread;
    NodeTree &mTree;
};

} // namespace

// A node of the stream seen through the interface the value readers take:
// the element itself answers from its start tag until something looks
// inside it, which copies it into its tree.
class StreamNodeRef
{
public:
    StreamNodeRef(std::shared_ptr<LazyElement> element, int index) : mElement(std::move(element)), mIndex(index) {}

    bool isNull() const { return mIndex < 0; }
    bool isElement() const { return top() ? mElement->start().kind == StreamEvent::Kind::Start : tree().isElement(); }
    bool isComment() const
    {
        return top() ? mElement->start().kind == StreamEvent::Kind::Comment : tree().isComment();
    }
    QString name() const { return top() && isElement() ? mElement->start().text : tree().name(); }
    QString value() const { return top() && isElement() ? QString() : tree().value(); }
    StreamNodeRef firstChild() const { return {mElement, tree().firstChild().index()}; }
    StreamNodeRef nextSibling() const { return {mElement, tree().nextSibling().index()}; }
    bool hasAttributes() const
    {
        return top() && isElement() ? !mElement->start().attributes.empty() : tree().hasAttributes();
    }
    QString attribute(const QString &name) const
    {
        return top() && isElement() ? startAttribute(mElement->start(), name) : tree().attribute(name);
    }
    // An attribute of a start tag, compared in place: asked for the "Type"
    // of every value.
    static QString startAttribute(const StreamEvent &start, const QString &name)
    {
        for (const NodeTree::Attribute &attribute : start.attributes)
            if (attribute.name.size() == name.size() && std::equal(name.cbegin(), name.cend(), attribute.name.cbegin()))
                return attribute.value;
        return QString();
    }
    int childCount() const { return tree().childCount(); }

    // The element itself, not yet looked into.
    bool unread() const { return mIndex == 0 && mElement->untouched(); }
    LazyElement &element() const { return *mElement; }
    // A streamed or skipped element has no tree: it reads as no node.
    TreeNodeRef tree() const
    {
        const NodeTree &tree = mElement->tree();
        return {tree, mElement->inTree() ? mIndex : -1};
    }

private:
    bool top() const { return mIndex == 0; }

    std::shared_ptr<LazyElement> mElement;
    int mIndex;
};

// A value's text straight from the stream: an element of one text, as
// nearly every value is, needs no tree.
template<>
QString FirstChildText<StreamNodeRef>(const StreamNodeRef &node)
{
    if (node.unread())
        if (std::optional<QString> text = node.element().soleText())
            return *std::move(text);
    const StreamNodeRef child = node.firstChild();
    return child.isNull() ? QString() : child.value();
}

namespace {

// The children of an element being read from the stream.
class StreamChildren final : public XmlChildren
{
public:
    StreamChildren(DocumentStream &stream, qint64 element)
        : mStream(stream), mValues(stream.valueChildren(element))
    {
    }

    bool next() override
    {
        if (mChild) {
            mChild->finish();
            if (mChild->start().kind == StreamEvent::Kind::Start && IsValueElementName(mChild->start().text))
                --mValues;
            // Kept for the next child unless a reader still holds it.
            if (mChild.use_count() == 1)
                mSpare = std::move(mChild);
            mChild.reset();
        }
        if (mDone)
            return false;
        StreamEvent &event = mEvent; // its storage goes round with the children's
        if (!mStream.next(event) || event.kind == StreamEvent::Kind::End) {
            mDone = true;
            return false;
        }
        if (mSpare) {
            mChild = std::move(mSpare);
            if (event.kind == StreamEvent::Kind::Start)
                mChild->restart(mStream, std::move(event));
            else
                mChild->restart(event);
        } else {
            mChild = event.kind == StreamEvent::Kind::Start
                         ? std::make_shared<LazyElement>(mStream, std::move(event), mChildTree)
                         : std::make_shared<LazyElement>(event, mChildTree);
        }
        return true;
    }
    bool isText() const override { return mChild->start().kind == StreamEvent::Kind::Text; }
    // An element's name and attributes come from its start tag, asked of
    // every cell.
    QString name() const override
    {
        return isStart() ? mChild->start().text : node().name();
    }
    QString value() const override { return node().isElement() ? QString() : node().value(); }
    QString attribute(const QString &name) const override
    {
        return isStart() ? StreamNodeRef::startAttribute(mChild->start(), name) : QString();
    }
    // A look before the child is read: taken from its tree, so that read()
    // still finds the text (the quick path of FirstChildText consumes it).
    QString firstText() const override
    {
        if (!node().isElement())
            return QString();
        const StreamNodeRef text = node().firstChild();
        return text.isNull() ? QString() : text.value();
    }
    Variant read(const Variant &parent) override
    {
        const Variant value = ReadValue(node(), parent);
        mChild->finish();
        return value;
    }
    qint64 valuesFromHere() override { return mValues; }
    // The children of the child in hand (not looked into yet), which go on
    // from the stream.
    std::unique_ptr<StreamChildren> descend()
    {
        mChild->markStreamed();
        return std::make_unique<StreamChildren>(mStream, mChild->number());
    }
    bool startsElement() const { return !mDone && mChild && isStart() && mChild->untouched(); }
    QDomDocument copy() override
    {
        QDomDocument doc = CopyOf(node().tree());
        mChild->finish();
        return doc;
    }

    // Passes every child left.
    void finish()
    {
        while (next()) {
        }
    }

private:
    StreamNodeRef node() const { return {mChild, 0}; }
    bool isStart() const { return mChild->start().kind == StreamEvent::Kind::Start; }

    DocumentStream &mStream;
    qint64 mValues; // cells from the current child on
    StreamEvent mEvent;
    NodeTree mChildTree; // the current child's, when it is looked into
    std::shared_ptr<LazyElement> mChild;
    std::shared_ptr<LazyElement> mSpare; // the last child's, when no reader kept it
    bool mDone = false;
};

} // namespace

void ReadObjectContent(Save_Read_XML &readable, const StreamNodeRef &node)
{
    ChildrenReadable *childByChild = ObjectCasts::cast<ChildrenReadable>(&readable);
    if (!childByChild || !node.unread()) {
        ReadObjectContent(readable, node.tree());
        return;
    }
    LazyElement &element = node.element();
    element.markStreamed();
    StreamChildren children(element.stream(), element.number());
    childByChild->FromXMLChildren(children);
    children.finish();
}

Variant ReadUnknown(const QString &tag, const StreamNodeRef &node) { return ReadUnknown(tag, node.tree()); }

namespace {

// The document element's children: each value goes to take.
class RootReading final : public ChildrenReading
{
public:
    RootReading(const Variant &parent, std::function<void(const QString &, const Variant &)> take)
        : mParent(parent), mTake(std::move(take))
    {
    }
    void take(XmlChildren &children) override
    {
        const QString name = children.name();
        mTake(name, children.read(mParent));
    }
    bool stepsInto(XmlChildren &children) const override
    {
        Q_UNUSED(children);
        return true;
    }
    void adopt(const QString &name, const Variant &value) override { mTake(name, value); }
    Variant owner() const override { return mParent; }
    void finish() override {}

private:
    Variant mParent;
    std::function<void(const QString &, const Variant &)> mTake;
};

// The children of an element refused unread, passed over a few at a time.
class PassingOver final : public ChildrenReading
{
public:
    void take(XmlChildren &children) override { Q_UNUSED(children); }
    bool stepsInto(XmlChildren &children) const override { return !children.isText(); }
    Variant owner() const override { return Variant(); }
    void finish() override {}
};

} // namespace

// An element being read child by child: its children, their reading, the
// object and element name it is handed over as, how deep in values its
// children stand (the levels the one-step reader would have entered), and
// whether it is passed over unread.
struct ValuesStepper::Frame {
    std::unique_ptr<StreamChildren> children;
    std::unique_ptr<ChildrenReading> reading;
    ObjectPtr object;
    QString name;
    int nesting = 0;
    bool passingOver = false;
};

ValuesStepper::ValuesStepper(DocumentStream &stream, const Variant &parent,
                             std::function<void(const QString &, const Variant &)> take)
    : mStream(stream)
{
    StreamEvent event;
    while (stream.next(event) && event.kind != StreamEvent::Kind::Start) {
    }
    if (event.kind != StreamEvent::Kind::Start)
        return;
    mFrames.push_back({std::make_unique<StreamChildren>(stream, stream.elementsStarted() - 1),
                       std::make_unique<RootReading>(parent, std::move(take)), nullptr, QString(), 0, false});
}

ValuesStepper::~ValuesStepper() = default;

bool ValuesStepper::descend(Frame &frame)
{
    StreamChildren &children = *frame.children;
    if (!children.startsElement() || mFrames.size() >= size_t(kMaxElementDepth)
        || !frame.reading->stepsInto(children))
        return false;
    const QString name = children.name();
    const int nesting = frame.nesting + 1;
    // What a refused element holds is passed over in steps as well.
    if (frame.passingOver) {
        mFrames.push_back({children.descend(), std::make_unique<PassingOver>(), nullptr, name, nesting, true});
        return true;
    }
    const QString type = children.attribute(QStringLiteral("Type"));
    if (type.isEmpty() || ValueKindOf(type) != ValueKind::Object || KeptAsUnknown(type))
        return false;
    ObjectPtr object = ClassObj(type, frame.reading->owner());
    auto *steppable = ObjectCasts::cast<ChildrenSteppable>(object.get());
    if (!steppable || !ObjectCasts::cast<Save_Read_XML>(object.get()))
        return false;
    std::unique_ptr<StreamChildren> inner = children.descend();
    // frame is not used past here: the push may move it.
    const NestingGuard guard;
    if (guard.tooDeep()) {
        // Refused as the reader refuses any value that deep, and read as nil.
        ReportNestedTooDeeply(name);
        mFrames.push_back({std::move(inner), std::make_unique<PassingOver>(), nullptr, name, nesting, true});
        return true;
    }
    mFrames.push_back({std::move(inner), steppable->startReading(), std::move(object), name, nesting, false});
    return true;
}

bool ValuesStepper::step(int count)
{
    for (int i = 0; i < count && !mFrames.empty(); ++i) {
        Frame &frame = mFrames.back();
        // The values inside the frame's element are as deep as the reader
        // of the whole element would find them.
        const NestingGuard levels(frame.nesting);
        if (!frame.children->next()) {
            frame.reading->finish();
            Frame done = std::move(frame);
            mFrames.pop_back();
            if (!mFrames.empty())
                mFrames.back().reading->adopt(done.name, done.object ? Variant(done.object) : Variant());
            continue;
        }
        if (!descend(frame))
            frame.reading->take(*frame.children);
    }
    return !mFrames.empty();
}

} // namespace XMLmodule::detail

namespace XMLmodule::detail {

FirstOfType::FirstOfType(DocumentStream &stream, const QString &type, const Variant &parent)
    : mStream(stream), mType(type), mParent(parent)
{
}

bool FirstOfType::step(qint64 nodes)
{
    static const QString typeAttribute = QStringLiteral("Type");
    const auto ofType = [this](const StreamEvent &start) {
        return std::any_of(start.attributes.begin(), start.attributes.end(), [this](const NodeTree::Attribute &a) {
            return a.name == typeAttribute && a.value == mType;
        });
    };
    for (qint64 read = 0; read < nodes && !mDone; ++read) {
        if (!mStream.next(mEvent)) {
            mDone = true;
        } else if (mEvent.kind == StreamEvent::Kind::Start && ofType(mEvent)) {
            NodeTree tree;
            mValue = ReadValue(StreamNodeRef(std::make_shared<LazyElement>(mStream, std::move(mEvent), tree), 0), mParent);
            mDone = true;
        }
    }
    return !mDone;
}

} // namespace XMLmodule::detail

namespace XMLmodule {

namespace {

// Files up to this size are parsed once into the compact tree and read
// from there: the stream's check and second reading cost more than the
// tree's memory, which for such a file is small.
constexpr qsizetype kLargestFileReadWhole = 64 * 1024;

// Reads the values of a small file's document element from its tree, as
// ReadFileValues reads them from the stream; false when the quick reader
// does not take the document (the stream then reads it and words any
// refusal).
bool readWhole(const QByteArray &bytes, const FolderItemPtr &file, const Variant &parent, bool nameTheFile,
               const std::function<void(const QString &, const Variant &)> &take)
{
    using namespace detail;
    NodeTree tree;
    if (bytes.size() > kLargestFileReadWhole || !tree.parsePlain(bytes))
        return false;
    const int root = tree.documentElement();
    if (root < 0)
        return true;
    const ReadingScope reading;
    std::optional<ReadingFile> naming;
    if (nameTheFile)
        naming.emplace(file->NativePath());
    for (auto child = TreeNodeRef(tree, root).firstChild(); !child.isNull(); child = child.nextSibling())
        take(child.name(), ReadValue(child, parent));
    return true;
}

} // namespace

bool ReadFileValues(const FolderItemPtr &file, const Variant &parent, bool nameTheFile,
                    const std::function<void(const QString &, const Variant &)> &take)
{
    using namespace detail;
    const std::optional<QByteArray> bytes = XmlFileBytes(file);
    if (!bytes)
        return false;
    if (readWhole(*bytes, file, parent, nameTheFile, take))
        return true;
    DocumentStream stream;
    if (!OpenStream(stream, *bytes, file))
        return false;
    StreamEvent event;
    while (stream.next(event) && event.kind != StreamEvent::Kind::Start) {
    }
    if (event.kind != StreamEvent::Kind::Start)
        return true;
    const ReadingScope reading;
    std::optional<ReadingFile> naming;
    if (nameTheFile)
        naming.emplace(file->NativePath());
    StreamChildren children(stream, stream.elementsStarted() - 1);
    while (children.next()) {
        const QString name = children.name();
        take(name, children.read(parent));
    }
    return true;
}

namespace {

// A file larger than this is first looked at from its start for a value of
// a type (a file's header is near its start): a table of hundreds of
// megabytes is not read and checked whole for it. A start of up to the same
// size is looked at, growing from the first size.
constexpr qsizetype kLargestFileLookedAtWhole = 1 << 20;
constexpr qsizetype kFirstLookAtStart = 64 * 1024;

// The first value of the type in the start of the file, when the start holds
// it whole and is well formed up to its end; nothing otherwise, when the
// whole file decides.
std::optional<Variant> firstValueAtStart(const FolderItemPtr &file, const QString &type, const Variant &parent)
{
    QFile in(file->NativePath());
    if (in.size() <= kLargestFileLookedAtWhole || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray start;
    detail::NodeTree tree;
    for (qsizetype size = kFirstLookAtStart; size <= kLargestFileLookedAtWhole; size *= 2) {
        start += in.read(size - start.size());
        // Cut after the last tag: a character is never cut in two.
        const qsizetype end = start.lastIndexOf('>') + 1;
        if (detail::FirstElementOfType(QByteArray::fromRawData(start.constData(), end), type, tree))
            return ReadValue(detail::TreeNodeRef(tree, tree.documentElement()), parent);
        if (in.atEnd())
            break;
    }
    return std::nullopt;
}

} // namespace

std::optional<Variant> ReadFirstValueOfType(const FolderItemPtr &file, const QString &type, const Variant &parent)
{
    using namespace detail;
    if (std::optional<Variant> value = FirstValueOfTypeAtStart(file, type, parent))
        return value;
    DocumentStream stream;
    if (!OpenFileStream(stream, file))
        return std::nullopt;
    FirstOfType first(stream, type, parent);
    while (first.step(std::numeric_limits<qint64>::max())) {
    }
    return first.value();
}

std::optional<Variant> FirstValueOfType(const QByteArray &xml, const QString &type, const Variant &parent)
{
    detail::DocumentStream stream;
    if (!stream.open(xml, nullptr))
        return std::nullopt;
    detail::FirstOfType first(stream, type, parent);
    while (first.step(std::numeric_limits<qint64>::max())) {
    }
    return first.value();
}

bool LargeXmlFile(const FolderItemPtr &file)
{
    return file && LargeXmlFile(QFileInfo(file->NativePath()).size());
}

bool LargeXmlFile(qint64 size)
{
    return size > kLargestFileLookedAtWhole;
}

std::optional<Variant> FirstValueOfTypeAtStart(const FolderItemPtr &file, const QString &type, const Variant &parent)
{
    return file ? firstValueAtStart(file, type, parent) : std::nullopt;
}

} // namespace XMLmodule
