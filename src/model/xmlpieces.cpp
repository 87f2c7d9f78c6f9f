#include "model/xmlpieces.h"

#include "model/xmlsink_p.h"

#include "core/globalhelpers.h"
#include "core/prompts.h"
#include "core/xmlfilewriter.h"

namespace XMLmodule {

DocumentPieces::DocumentPieces(std::vector<std::pair<QString, Variant>> values) : mValues(std::move(values))
{
    mOutline = detail::OutlineText(mValues, mHoles);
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
    piece = mOutline.mid(mOutlineAt, length);
    mOutlineAt += length;
    if (mOutlineAt == mOutline.size())
        ++mDone;
    return true;
}

bool DocumentPieces::next(QString &piece)
{
    if (mChanged)
        return false;
    if (mHole == mHoles.size())
        return mOutlineAt < mOutline.size() && outlinePiece(mOutline.size(), piece);
    detail::DeferredChildren &hole = mHoles[mHole];
    if (mOutlineAt < hole.at)
        return outlinePiece(hole.at, piece);
    // The window keeps edits off while it saves; anything else that changed
    // the children would make a document of two states.
    if (hole.object->repeatedChildren() != hole.count || hole.object->repeatedRevision() != hole.revision) {
        mChanged = true;
        return false;
    }
    const qint64 end = std::min(mChild + kRunChildren, hole.count);
    piece = detail::RepeatedChildrenText(*hole.object, hole.level, mChild, end);
    mDone += end - mChild;
    mChild = end;
    if (mChild == hole.count) {
        ++mHole;
        mChild = 0;
    }
    return true;
}

std::unique_ptr<SteppedValuesWrite> SteppedValuesWrite::Open(std::vector<std::pair<QString, Variant>> values,
                                                             const FolderItemPtr &file)
{
    std::unique_ptr<XmlFileWriter::Stepped> out =
        XmlFileWriter::Stepped::Open(file, QStringLiteral("vl_WriteXML: When attempting to write: "));
    if (!out)
        return nullptr;
    std::unique_ptr<SteppedValuesWrite> write(new SteppedValuesWrite());
    write->mOut = std::move(out);
    write->mFile = file;
    write->mPieces = std::make_unique<DocumentPieces>(std::move(values));
    return write;
}

SteppedValuesWrite::~SteppedValuesWrite() = default;

void SteppedValuesWrite::Stop() { mOut.reset(); }

qint64 SteppedValuesWrite::Done() const { return mPieces ? mPieces->done() : 0; }
qint64 SteppedValuesWrite::Total() const { return mPieces ? mPieces->total() : 1; }

bool SteppedValuesWrite::Step()
{
    if (mSucceeded) // saved: the replaced file's room is given back
        return mOut && mOut->ReleaseReplaced();
    if (!mOut)
        return false;
    QString piece;
    if (mPieces->next(piece)) {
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
    mSucceeded = mOut->Commit();
    if (!mSucceeded) {
        mOut.reset();
        return false;
    }
    GlobalModule::SetCreator_Type(mFile, QStringLiteral("text"));
    return true;
}

} // namespace XMLmodule
