/*
 * Drives the reading of one file as a state machine: each call of Step runs the handler of the
 * current stage, which either stays in it or moves mStage on. The bytes are gathered whole in
 * mBytes, then pass through up to three checks, each tried only when the one before did not take
 * the document. startValues is where the checks that accept meet: it hands the bytes to mStream,
 * from which the values are then read into mElements. A refused document goes through RepairScan
 * instead and always ends in Failed.
 */
#include "model/xmlsteppedread.h"

#include "model/xmlcodec_p.h"
#include "model/xmldocuments.h"
#include "model/xmlquickcheck_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlstream_p.h"
#include "model/xmltextblocks.h"

#include "core/prompts.h"

#include <QFile>
#include <algorithm>
#include <optional>

namespace XMLmodule {

std::unique_ptr<SteppedFileRead> SteppedFileRead::Open(const FolderItemPtr &file, const Variant &parent)
{
    if (!ReadableFile(file))
        return nullptr;
    auto in = std::make_unique<QFile>(file->NativePath());
    if (!in->open(QIODevice::ReadOnly)) {
        Prompts::FileNotReadableWarning(file, QString());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SteppedFileRead> read(new SteppedFileRead());
    const qint64 size = in->size();
    read->mBytes.reserve(qsizetype(size));
    // A first estimate from the size on disk, set again from the bytes really read. For 1000 bytes
    // it is 1000 * (1 + 6 + 50) + 1 = 57001; the extra one keeps Total above zero for an empty
    // file.
    read->mTotal = size * (kReadWeight + kScanWeight + kValuesWeight) + 1;
    read->mIn = std::move(in);
    read->mFile = file;
    read->mParent = parent;
    return read;
}

std::unique_ptr<SteppedFileRead> SteppedFileRead::OpenFirstOfType(const FolderItemPtr &file, const QString &type,
                                                                   const Variant &parent)
{
    std::unique_ptr<SteppedFileRead> read = Open(file, parent);
    // Setting the type after Open is early enough: startValues is the first to look at it, to
    // choose between FirstOfType and ValuesStepper.
    if (read)
        read->mFirstType = type;
    return read;
}

// Defined here, where the detail classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
SteppedFileRead::~SteppedFileRead() = default;

bool SteppedFileRead::Step()
{
    switch (mStage) {
    case Stage::Read: return readChunk();
    case Stage::Check: return checkChunk();
    case Stage::ReaderCheck: return checkTokens();
    case Stage::FullCheck: return checkFully();
    case Stage::RepairScan: return scanForRepair();
    case Stage::TextBlocks: return readyTextBlocks();
    case Stage::Values: return readValues();
    case Stage::Done:
    case Stage::Failed: return false;
    }
    return false;
}

// Drops the readers and any values gathered so far, so a failed read leaves Elements empty. It
// returns false so that a stage can end with "return fail()".
bool SteppedFileRead::fail()
{
    mStage = Stage::Failed;
    mStream.reset();
    mReaderCheck.reset();
    mFullCheck.reset();
    mTextBlocks.reset();
    mFirst.reset();
    mValues.reset();
    mElements.clear();
    return false;
}

bool SteppedFileRead::readChunk()
{
    const QByteArray chunk = mIn->read(kChunk);
    if (mIn->error() != QFileDevice::NoError) {
        Prompts::FileNotReadableWarning(mFile, QString());
        return fail();
    }
    mBytes += chunk;
    mDone += chunk.size() * kReadWeight;
    // An empty chunk without an error also counts as the end, so an empty file goes on to the
    // check with no bytes.
    if (!chunk.isEmpty() && !mIn->atEnd())
        return true;
    mIn.reset();
    mSize = mBytes.size();
    mDone = mSize * kReadWeight;
    mTotal = mSize * (kReadWeight + kScanWeight + kValuesWeight) + 1;
    // The check gets a view of mBytes, not a copy, so mBytes must stay unchanged until mCheck is
    // gone.
    mCheck = std::make_unique<detail::PlainCheck>(QByteArrayView(mBytes), mValueChildren);
    mStage = Stage::Check;
    return true;
}

bool SteppedFileRead::checkChunk()
{
    const detail::PlainCheck::Result result = mCheck->step(kChunk);
    if (result == detail::PlainCheck::Result::More) {
        // The last step may cover less than a full chunk, so Done is held to the end of the scan's
        // share.
        mDone = std::min(mDone + kChunk * kScanWeight, mSize * (kReadWeight + kScanWeight));
        return true;
    }
    mCheck.reset();
    // mStage must still be Check here: startValues tells by it which share of the progress is
    // complete.
    if (result == detail::PlainCheck::Result::Plain)
        return startValues(true);
    // Accented text or character references: the quick reader checks it,
    // some tokens a step.
    mCheckStart = mDone;
    // The scan's work stays counted and the slower check is added, so Total grows here. With 1000
    // bytes and Done at 7000 it becomes 7000 + 80000 + 1 = 87001.
    mTotal = mDone + mSize * (kCheckWeight + kValuesWeight) + 1;
    mReaderCheck = std::make_unique<detail::ReaderCheck>(mBytes, mValueChildren);
    mStage = Stage::ReaderCheck;
    return true;
}

bool SteppedFileRead::checkTokens()
{
    const detail::ReaderCheck::Result result = mReaderCheck->step(kTokens);
    mDone = std::max(mDone, mCheckStart + (mSize - mReaderCheck->bytesLeft()) * kCheckWeight);
    if (result == detail::ReaderCheck::Result::More)
        return true;
    mReaderCheck.reset();
    if (result == detail::ReaderCheck::Result::Plain)
        return startValues(false);
    // Markup other than this program writes, or a fault: checked in full
    // by QXmlStreamReader, a part at a time.
    mCheckStart = mDone;
    // Twice the check's weight leaves room for bytesDone to reach double the document's size; the
    // cap in checkFully keeps Done out of the values' share.
    mTotal = mDone + mSize * (2 * kCheckWeight + kValuesWeight) + 1;
    mFullCheck = std::make_unique<detail::FullCheck>(mBytes, mValueChildren);
    mStage = Stage::FullCheck;
    return true;
}

bool SteppedFileRead::checkFully()
{
    const detail::FullCheck::Result result = mFullCheck->step(kChunk, kReaderTokens);
    mDone = std::max(mDone, std::min(mCheckStart + mFullCheck->bytesDone() * kCheckWeight, mTotal - mSize * kValuesWeight - 1));
    if (result == detail::FullCheck::Result::More)
        return true;
    if (result == detail::FullCheck::Result::Refused) {
        // Reported as ReadFileValues reports it; the bytes are then looked
        // over in steps for what a repair would take out.
        detail::ReportParseErrorOfFile(mFile, mFullCheck->error());
        mFullCheck.reset();
        mRepairAt = 0;
        mStage = Stage::RepairScan;
        return true;
    }
    mStream = std::make_unique<detail::DocumentStream>();
    // The stream is opened on what the full check produced instead of on mBytes. As mStream is
    // then set, startValues skips its own opening and its argument has no effect.
    mStream->openFullyChecked(mFullCheck->checked(), std::move(mValueChildren));
    mFullCheck.reset();
    return startValues(true);
}

bool SteppedFileRead::scanForRepair()
{
    // Eight chunks, 8 MiB, a step: a document of 20 MiB is looked over up to 8, 16 and then 20
    // MiB.
    const qsizetype end = std::min(mBytes.size(), mRepairAt + kChunk * 8);
    if (detail::HoldsRepairableBytes(QByteArrayView(mBytes).sliced(mRepairAt, end - mRepairAt))) {
        // The read fails even after a repair; the file has to be opened anew to get its values.
        RepairXML(mFile);
        return fail();
    }
    mRepairAt = end;
    // True while bytes are left; at the end, with nothing repairable found, fail() ends the read.
    return end < mBytes.size() || fail();
}

bool SteppedFileRead::startValues(bool scanned)
{
    if (!mStream) {
        mStream = std::make_unique<detail::DocumentStream>();
        mStream->openChecked(mBytes, std::move(mValueChildren), scanned);
    }
    // The list was moved from, which leaves it in no promised state; this makes it empty for
    // certain.
    mValueChildren = {};
    // The long texts get blocks made ready first, in steps of their own
    // (not when only a first value is read: it may stop long before them).
    if (mStream->takesTextBlocks() && mFirstType.isEmpty())
        mTextBlocks = std::make_unique<detail::TextBlocks>(mBytes);
    // Must follow the opening of the stream and the making of the text blocks, which both take
    // mBytes.
    mBytes = QByteArray(); // the stream holds the bytes
    mDone = mStage == Stage::Check ? mSize * (kReadWeight + kScanWeight) : std::max(mDone, mCheckStart + mSize * kCheckWeight);
    mBlocksStart = mDone; // the blocks' part, if any, comes first
    // For 1000 bytes taken by the quick scan, Done is 7000; with blocks the values start at 9000
    // and Total is 59001, without them at 7000 and 57001.
    mValuesStart = mDone + (mTextBlocks ? mSize * kBlocksWeight : 0);
    mTotal = mValuesStart + mSize * kValuesWeight + 1;
    if (!mFirstType.isEmpty()) {
        mFirst = std::make_unique<detail::FirstOfType>(*mStream, mFirstType, mParent);
        mStage = Stage::Values;
        return true;
    }
    // The callback keeps this, which is sound as the object can be neither copied nor moved. Nil
    // values are left out of mElements.
    mValues = std::make_unique<detail::ValuesStepper>(*mStream, mParent, [this](const QString &name, const Variant &value) {
        if (!value.isNil())
            mElements.emplace_back(name, value);
    });
    mStage = mTextBlocks ? Stage::TextBlocks : Stage::Values;
    return true;
}

bool SteppedFileRead::readyTextBlocks()
{
    const bool more = mTextBlocks->step();
    mDone = mBlocksStart + qint64(mTextBlocks->fraction() * double(mSize * kBlocksWeight));
    if (more)
        return true;
    // The stream must have the blocks before the first values are read from it.
    mStream->giveTextBlocks(mTextBlocks->take());
    mTextBlocks.reset();
    mDone = mValuesStart;
    mStage = Stage::Values;
    return readValues(); // no step without work of its own
}

bool SteppedFileRead::readValues()
{
    // Each step takes up the reading of the file: its reports name the
    // file, and a class tag no library knows is reported once in it.
    const ReadingScope reading(mReportedTags);
    const detail::ReadingFile naming(mFile->NativePath());
    if (mFirst ? mFirst->step(kChildren * 8) : mValues->step(kChildren)) {
        mDone = mValuesStart + qint64(mStream->fractionRead() * double(mSize * kValuesWeight));
        return true;
    }
    // Added even when nil, unlike in the full read, so Elements holds exactly one entry after a
    // successful read of a first value.
    if (mFirst)
        mElements.emplace_back(mFirstType, mFirst->value());
    // Both readers were made on *mStream, so they go before it.
    mFirst.reset();
    mValues.reset();
    mStream.reset();
    mDone = mTotal;
    mStage = Stage::Done;
    return false;
}

} // namespace XMLmodule
