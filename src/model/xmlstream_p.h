#pragma once
// A document read as it is parsed. The whole text is first checked with the
// rules of ParseXml, so a document that ParseXml refuses is refused before
// any value is read; then its nodes are handed out one at a time, the same
// nodes ParseXml would put into a QDomDocument, in document order. Only the
// number of cell elements of each element is kept from the check, so memory
// stays in proportion to the values read, not to the document's tree.
#include "model/xmldocuments.h"
#include "model/xmlnodetree_p.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace XMLmodule::detail {

struct StreamEvent {
    enum class Kind : quint8 { Start, End, Text, Comment };
    Kind kind = Kind::End;
    QString text; // the element's name, or the text or comment
    // Events are handed on by swapping, so the storage of the attributes
    // goes round and is not made again for every element.
    std::vector<NodeTree::Attribute> attributes;
};

// The quick reader's check of a document that the quick scan did not take
// (accented text, character references), some tokens at a time: the check
// DocumentStream::open makes of such a document in one go.
class ReaderCheck
{
public:
    enum class Result { More, Plain, NotPlain };
    // xml must outlive the check; valueChildren gets the cell counts.
    ReaderCheck(const QByteArray &xml, std::vector<qint32> &valueChildren);
    ~ReaderCheck();
    ReaderCheck(const ReaderCheck &) = delete;
    ReaderCheck &operator=(const ReaderCheck &) = delete;

    Result step(qint64 tokens);
    qsizetype bytesLeft() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The check by QXmlStreamReader of a document the quick reader does not
// take (markup other than this program writes, or a fault), a part at a
// time: the check DocumentStream::open makes of such a document in one go.
// The document is checked without its layout, then, when that is refused,
// as it is, so that the refusal names the place in the document as it stands.
class LayoutStrip;
class FullCheck
{
public:
    enum class Result { More, Passed, Refused };
    // xml must outlive the check; valueChildren gets the cell counts.
    FullCheck(const QByteArray &xml, std::vector<qint32> &valueChildren);
    ~FullCheck();
    FullCheck(const FullCheck &) = delete;
    FullCheck &operator=(const FullCheck &) = delete;

    // Strips up to that many bytes of layout, or checks up to that many tokens.
    Result step(qsizetype bytes, qint64 tokens);
    // Bytes passed over so far, over the passes (the strip and one or two
    // checks, each about the document's size).
    qint64 bytesDone() const;
    // After Refused: the parse error.
    const XmlParseError &error() const { return mError; }
    // After Passed: the text checked, for DocumentStream::openFullyChecked.
    const QByteArray &checked() const;

private:
    struct Pass;
    const QByteArray &mXml;
    std::vector<qint32> &mValueChildren;
    std::unique_ptr<LayoutStrip> mStrip;
    std::unique_ptr<Pass> mPass;
    XmlParseError mError;
    qsizetype mStrippedSize = 0;
    bool mAsIs = false; // the check of the document as it is
};

class DocumentStream
{
public:
    DocumentStream();
    ~DocumentStream();
    DocumentStream(const DocumentStream &) = delete;
    DocumentStream &operator=(const DocumentStream &) = delete;

    // Checks the whole document; false with the error filled in when ParseXml
    // would refuse it.
    bool open(const QByteArray &xml, XmlParseError *error);
    // Opens on a document that the quick scan (PlainCheck) found plain, or
    // (scanned false) that ReaderCheck took, with the cell counts it gave:
    // the same stream open() makes of it.
    void openChecked(const QByteArray &xml, std::vector<qint32> valueChildren, bool scanned = true);
    // Opens on a document that FullCheck passed, with its text checked and
    // the cell counts it gave.
    void openFullyChecked(const QByteArray &xml, std::vector<qint32> valueChildren);
    // The next node event; false at the end of the document.
    bool next(StreamEvent &event);
    // Whether the stream reads texts into blocks made ready for them
    // (giveTextBlocks), and hands it them; the quick reader's alone do.
    bool takesTextBlocks() const;
    void giveTextBlocks(std::vector<QString> blocks);
    // How much of the document the events handed out so far took, from 0
    // to 1.
    double fractionRead() const;
    // Elements started so far; the next start event's element gets this number.
    qint64 elementsStarted() const { return mStarted; }
    // How many child elements of the element of that number are cells
    // (IsValueElementName).
    qint64 valueChildren(qint64 element) const;

private:
    struct Pump;
    QByteArray mXml;
    std::unique_ptr<Pump> mPump;
    std::vector<qint32> mValueChildren;
    qint64 mStarted = 0;
};

// Reads the values of the document element of an open stream, as
// ReadFileValues hands them to take, a few children at a time: objects that
// read their children in steps (ChildrenSteppable) are read that way, so
// that no step reads a whole table.
class ValuesStepper
{
public:
    ValuesStepper(DocumentStream &stream, const Variant &parent,
                  std::function<void(const QString &, const Variant &)> take);
    ~ValuesStepper();
    ValuesStepper(const ValuesStepper &) = delete;
    ValuesStepper &operator=(const ValuesStepper &) = delete;

    // Reads up to that many more children, at any depth; false once the
    // document element has been read.
    bool step(int children);

private:
    struct Frame;
    bool descend(Frame &frame);

    DocumentStream &mStream;
    std::vector<Frame> mFrames;
};

// Looks for the first element whose "Type" is type in an open stream, in
// document order, and reads it as a value, as ReadFirstValueOfType does, a
// few nodes at a time.
class FirstOfType
{
public:
    FirstOfType(DocumentStream &stream, const QString &type, const Variant &parent);

    // Reads up to that many more nodes; false once the value is read or the
    // document has ended.
    bool step(qint64 nodes);
    // The value read; nil when the document holds none.
    const Variant &value() const { return mValue; }

private:
    DocumentStream &mStream;
    QString mType;
    Variant mParent;
    Variant mValue;
    StreamEvent mEvent;
    bool mDone = false;
};

// Opens the stream on the file; False after the report vl_LoadXML gives.
bool OpenFileStream(DocumentStream &stream, const FolderItemPtr &file);
// The two steps of OpenFileStream: the file's bytes (nothing after the
// warning vl_LoadXML gives when there are none), and the stream opened on
// them (False after the report of the parse error).
std::optional<QByteArray> XmlFileBytes(const FolderItemPtr &file);
bool OpenStream(DocumentStream &stream, const QByteArray &bytes, const FolderItemPtr &file);

} // namespace XMLmodule::detail
