#include "model/xmlpieces.h"

#include "model/xmlsink_p.h"

#include "core/globalhelpers.h"
#include "core/prompts.h"
#include "core/xmlfilewriter.h"

namespace XMLmodule {

DocumentPieces::DocumentPieces(std::vector<std::pair<QString, Variant>> values, qsizetype textPiece)
    : mValues(std::move(values)), mTextPiece(std::max(textPiece, qsizetype(2)))
{
    makeOutline();
}

void DocumentPieces::makeOutline()
{
    detail::Outline outline = detail::OutlineText(mValues, mInserted);
    mOutline = std::move(outline.text);
    mHoles = std::move(outline.holes);
    mTop = outline.top;
    mInserted.resize(mHoles.size());
    mHole = 0;
    mChild = 0;
    mOutlineAt = 0;
    mInRun = false;
    mRunText.clear();
    mRunLong.clear();
    mLong.reset();
    // Work done before a start again counts as done; what is written again
    // is added.
    mTotal = mDone + 1;
    for (const detail::DeferredChildren &hole : mHoles)
        mTotal += hole.count;
}

DocumentPieces::~DocumentPieces() = default;

bool DocumentPieces::outlinePiece(qsizetype end, QString &piece)
{
    qsizetype length = std::min(end - mOutlineAt, kOutlinePiece);
    // A surrogate pair stays in one piece, so that each piece encodes alone.
    if (mOutlineAt + length < end && mOutline.at(mOutlineAt + length - 1).isHighSurrogate())
        --length;
    piece.resize(0);
    piece.append(QStringView(mOutline).sliced(mOutlineAt, length));
    mOutlineAt += length;
    if (mOutlineAt == mOutline.size())
        ++mDone;
    return true;
}

qint64 DocumentPieces::done() const
{
    qint64 units = mDone * kChildUnits;
    if (mLong && mLong->size() > 0)
        units += kChildUnits * mLong->done() / mLong->size();
    return units;
}

bool DocumentPieces::runUnchanged(const detail::DeferredChildren &hole) const
{
    return hole.object->repeatedChildren() == hole.count && hole.object->repeatedRevision() == hole.revision;
}

qint64 DocumentPieces::runEnd(const detail::DeferredChildren &hole) const
{
    // Children up to kRunChildren, and up to about mTextPiece characters of
    // their texts: one child at least.
    const qint64 last = std::min(mChild + kRunChildren, hole.count);
    qint64 chars = hole.object->repeatedChildChars(mChild);
    qint64 end = mChild + 1;
    for (; end < last; ++end) {
        chars += hole.object->repeatedChildChars(end);
        if (chars > mTextPiece)
            break;
    }
    return end;
}

bool DocumentPieces::next(QString &piece)
{
    mStartsAgain = false;
    if (mChanged)
        return false;
    if (mInRun)
        return runPiece(piece);
    if (mHole == mHoles.size())
        return mOutlineAt < mOutline.size() && outlinePiece(mOutline.size(), piece);
    detail::DeferredChildren &hole = mHoles[mHole];
    if (mOutlineAt < hole.at)
        return outlinePiece(hole.at, piece);
    // The window keeps edits off while it saves; anything else that changed
    // the children would make a document of two states.
    if (!runUnchanged(hole)) {
        mChanged = true;
        return false;
    }
    const qint64 end = runEnd(hole);
    QDomDocument inserted;
    mRunLong.clear();
    mRunText = detail::RepeatedChildrenText(hole, mTop, mChild, end, inserted, &mRunLong, mTextPiece);
    if (!inserted.isNull() && mInserted[mHole].isNull()) {
        // The nodes go in at the run's place in the outline, which is then
        // given again from its start.
        mInserted[mHole] = inserted;
        makeOutline();
        next(piece);
        mStartsAgain = true;
        return true;
    }
    mInRun = true;
    mRunEnd = end;
    mRunAt = 0;
    mRunLongAt = 0;
    return runPiece(piece);
}

bool DocumentPieces::runPiece(QString &piece)
{
    piece.resize(0);
    detail::DeferredChildren &hole = mHoles[mHole];
    for (;;) {
        if (mLong) {
            // A long text goes over many steps: the table must not change
            // under it either.
            if (!runUnchanged(hole)) {
                mChanged = true;
                return false;
            }
            if (mLong->next(piece, mTextPiece))
                return true;
            mLong.reset();
        }
        const bool textLeft = mRunLongAt < mRunLong.size();
        const qsizetype to = textLeft ? mRunLong[mRunLongAt].at : mRunText.size();
        piece.append(QStringView(mRunText).sliced(mRunAt, to - mRunAt));
        mRunAt = to;
        if (!textLeft)
            break;
        mLong = std::make_unique<detail::LongText>(std::move(mRunLong[mRunLongAt++].input));
    }
    mInRun = false;
    mRunText.clear();
    mRunLong.clear();
    mDone += mRunEnd - mChild;
    mChild = mRunEnd;
    if (mChild == hole.count) {
        ++mHole;
        mChild = 0;
    }
    return true;
}

namespace {

std::unique_ptr<XmlFileWriter::Stepped> openSaveFile(const FolderItemPtr &file)
{
    return XmlFileWriter::Stepped::Open(file, QStringLiteral("vl_WriteXML: When attempting to write: "));
}

} // namespace

std::unique_ptr<SteppedValuesWrite> SteppedValuesWrite::Open(std::vector<std::pair<QString, Variant>> values,
                                                             const FolderItemPtr &file, qsizetype textPiece)
{
    std::unique_ptr<SteppedValuesWrite> write = OpenFile(file, textPiece);
    if (write)
        write->Begin(std::move(values));
    return write;
}

std::unique_ptr<SteppedValuesWrite> SteppedValuesWrite::OpenFile(const FolderItemPtr &file, qsizetype textPiece)
{
    std::unique_ptr<XmlFileWriter::Stepped> out = openSaveFile(file);
    if (!out)
        return nullptr;
    std::unique_ptr<SteppedValuesWrite> write(new SteppedValuesWrite());
    write->mOut = std::move(out);
    write->mFile = file;
    write->mTextPiece = textPiece;
    return write;
}

void SteppedValuesWrite::Begin(std::vector<std::pair<QString, Variant>> values)
{
    mPieces = std::make_unique<DocumentPieces>(std::move(values), mTextPiece);
}

SteppedValuesWrite::~SteppedValuesWrite() = default;

void SteppedValuesWrite::Stop() { mOut.reset(); }

qint64 SteppedValuesWrite::Done() const { return mPieces ? mPieces->done() : 0; }
qint64 SteppedValuesWrite::Total() const { return mPieces ? mPieces->total() : 1; }

bool SteppedValuesWrite::Step()
{
    if (mSucceeded) // saved: the replaced file's room is given back
        return mOut && mOut->ReleaseReplaced();
    if (!mOut || !mPieces)
        return false;
    QString &piece = mPiece;
    if (mPieces->next(piece)) {
        if (mPieces->startsAgain()) {
            mOut.reset(); // what was written goes
            mOut = openSaveFile(mFile);
            if (!mOut)
                return false; // warned; the old file stands
        }
        if (mOut->WriteText(piece))
            return true;
        mOut.reset(); // warned; the old file stands
        return false;
    }
    if (mPieces->changed()) {
        mOut.reset();
        Prompts::MsgBox_vl(QStringLiteral("The file ") + mFile->Name()
                           + QStringLiteral(" was not saved: its table changed while it was being written."));
        return false;
    }
    // The last bytes go to the disk in a step of their own, before the
    // file takes its place.
    if (!mWrittenBack) {
        mWrittenBack = true;
        if (mOut->WriteBack())
            return true;
        mOut.reset(); // warned; the old file stands
        return false;
    }
    // The disk's wait runs on a thread of its own: the steps come back.
    if (mOut->Waiting())
        return true;
    mSucceeded = mOut->Commit();
    if (!mSucceeded) {
        mOut.reset();
        return false;
    }
    GlobalModule::SetCreator_Type(mFile, QStringLiteral("text"));
    return true;
}

} // namespace XMLmodule
