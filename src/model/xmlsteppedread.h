#pragma once
// Reading a data file a step at a time, so that a large table file opens in
// slices from the event loop: its bytes a block at a time, then the check of
// the whole document, then its values a few children at a time (a table's
// cells through its reading in steps). The values are those ReadFileElements
// gives, with the same refusals and reports.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QFile;

namespace XMLmodule {

namespace detail {
class DocumentStream;
class FirstOfType;
class FullCheck;
class PlainCheck;
class ReaderCheck;
class TextBlocks;
class ValuesStepper;
} // namespace detail

class SteppedFileRead
{
public:
    // Nil after the warning when the file is not there to be read.
    static std::unique_ptr<SteppedFileRead> Open(const FolderItemPtr &file, const Variant &parent);
    // Reads only the first value whose "Type" is type, as
    // ReadFirstValueOfType does: the whole file is checked first, then read
    // up to that value, which Elements then holds alone, named by the type
    // (nil when the file holds no such value).
    static std::unique_ptr<SteppedFileRead> OpenFirstOfType(const FolderItemPtr &file, const QString &type,
                                                            const Variant &parent);
    ~SteppedFileRead();
    SteppedFileRead(const SteppedFileRead &) = delete;
    SteppedFileRead &operator=(const SteppedFileRead &) = delete;

    // One step of the work; false once it is over (Succeeded tells how).
    bool Step();
    // True when the whole file was read; its values are then in Elements.
    bool Succeeded() const { return mStage == Stage::Done; }
    std::vector<std::pair<QString, Variant>> &Elements() { return mElements; }
    // How far the work has come, in units of its own.
    qint64 Done() const { return mDone; }
    qint64 Total() const { return mTotal; }

    // Whether the step to come checks the document (after its bytes are
    // read, before its values are).
    bool Checking() const
    {
        return mStage == Stage::Check || mStage == Stage::ReaderCheck || mStage == Stage::FullCheck;
    }

    // The weight of a byte in each part of the work, after the time each
    // part takes of it: reading the file, the quick scan, the quick reader's
    // check (of a document the scan did not take) and reading the values.
    // Done and Total count in these, so that the progress moves evenly.
    static constexpr qint64 kReadWeight = 1;
    static constexpr qint64 kScanWeight = 6;
    static constexpr qint64 kCheckWeight = 30;
    static constexpr qint64 kValuesWeight = 50;
    // Blocks made ready for a document's long texts before its values.
    static constexpr qint64 kBlocksWeight = 2;

    // Bytes one step reads or checks, and children one step reads.
    static constexpr qsizetype kChunk = 1 << 20;
    // Tokens one step of the quick reader's check takes, for a document
    // the quick scan did not take (accented text, say).
    static constexpr qint64 kTokens = 1 << 16;
    // Tokens one step of QXmlStreamReader's check takes, for a document the
    // quick reader does not take (other markup, or a fault).
    static constexpr qint64 kReaderTokens = 1 << 14;
    static constexpr int kChildren = 2048;

private:
    enum class Stage { Read, Check, ReaderCheck, FullCheck, RepairScan, TextBlocks, Values, Done, Failed };
    SteppedFileRead() = default;
    bool readChunk();
    bool checkChunk();
    bool checkTokens();
    bool checkFully();
    bool scanForRepair();
    bool startValues(bool scanned);
    bool readyTextBlocks();
    bool readValues();
    bool fail();

    FolderItemPtr mFile;
    Variant mParent;
    std::unique_ptr<QFile> mIn;
    QByteArray mBytes;
    std::vector<qint32> mValueChildren;
    std::unique_ptr<detail::PlainCheck> mCheck;
    std::unique_ptr<detail::ReaderCheck> mReaderCheck;
    std::unique_ptr<detail::FullCheck> mFullCheck;
    std::unique_ptr<detail::TextBlocks> mTextBlocks;
    std::unique_ptr<detail::DocumentStream> mStream;
    std::unique_ptr<detail::ValuesStepper> mValues;
    std::unique_ptr<detail::FirstOfType> mFirst;
    QString mFirstType; // when only the first value of that type is read
    std::vector<std::pair<QString, Variant>> mElements;
    QStringList mReportedTags; // class tags no library knows, reported once
    Stage mStage = Stage::Read;
    qint64 mDone = 0;
    qint64 mTotal = 1;
    qint64 mCheckStart = 0; // Done when the quick reader's check began
    qint64 mValuesStart = 0; // Done when the values began
    qint64 mBlocksStart = 0; // Done when the blocks for long texts began
    qint64 mSize = 0; // of the document read
    qsizetype mRepairAt = 0; // bytes of a refused document looked over for a repair
};

} // namespace XMLmodule
