#pragma once
// Documents written a piece at a time, so that the save of a large table can
// run in slices from the event loop. The pieces together (from the last
// that starts the document again) are the characters WriteValuesToFile
// writes: first the text around the runs of repeated children (a table's
// cells, ChildrenWritable), then each run in parts.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <QDomDocument>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace XmlFileWriter {
class Stepped;
}

namespace XMLmodule {

namespace detail {
struct DeferredChildren;
struct LongTextAt;
class LongText;
}

class DocumentPieces
{
public:
    // A text of a run longer than textPiece characters is written a part
    // of about that many characters at a time.
    explicit DocumentPieces(std::vector<std::pair<QString, Variant>> values, qsizetype textPiece = kTextPiece);
    ~DocumentPieces();
    DocumentPieces(const DocumentPieces &) = delete;
    DocumentPieces &operator=(const DocumentPieces &) = delete;

    // The next piece into piece; false when none is left, or when a run's
    // children changed since the first text was made (changed()), so that
    // the pieces would no longer make one document.
    bool next(QString &piece);
    bool changed() const { return mChanged; }
    // True when the piece next() just gave starts the document again: the
    // pieces given before it are void. A run that puts a node first under
    // the document element (a file header's licence comment in a cell)
    // changes text given already; this happens at most once a run.
    bool startsAgain() const { return mStartsAgain; }
    // How far the pieces have come, in children of the runs (the text
    // around them counts one), each told in kChildUnits so that a long
    // text's parts show.
    qint64 done() const;
    qint64 total() const { return mTotal * kChildUnits; }

    // Children written into one piece, and the most characters of the text
    // around the runs one piece takes.
    static constexpr qint64 kRunChildren = 2048;
    static constexpr qsizetype kOutlinePiece = 1 << 18;
    // About the most characters of cell text one piece takes.
    static constexpr qsizetype kTextPiece = 1 << 20;
    static constexpr qint64 kChildUnits = 1000;

private:
    void makeOutline();
    bool outlinePiece(qsizetype end, QString &piece);
    bool runUnchanged(const detail::DeferredChildren &hole) const;
    qint64 runEnd(const detail::DeferredChildren &hole) const;
    bool runPiece(QString &piece);

    std::vector<std::pair<QString, Variant>> mValues; // kept as they were written
    QString mOutline;
    std::vector<detail::DeferredChildren> mHoles;
    QDomDocument mTop; // the nodes first under the document element
    // By run, the nodes it put first under the document element.
    std::vector<QDomDocument> mInserted;
    bool mStartsAgain = false;
    size_t mHole = 0;
    qint64 mChild = 0; // of the run in hand
    qsizetype mOutlineAt = 0;
    bool mChanged = false;
    qint64 mDone = 0;
    qint64 mTotal = 1;
    // The part of a run in hand: its text with the long texts left out,
    // given a piece at a time up to each long text, which goes in parts.
    qsizetype mTextPiece;
    bool mInRun = false;
    qint64 mRunEnd = 0;
    QString mRunText;
    qsizetype mRunAt = 0;
    std::vector<detail::LongTextAt> mRunLong;
    size_t mRunLongAt = 0;
    std::unique_ptr<detail::LongText> mLong;
};

// Writes values to a file as WriteValuesToFile does, a piece at a time
// through a save file: until the last piece is in, the old file stands as it
// was, and a write dropped before then (stopped) leaves it so.
class SteppedValuesWrite
{
public:
    // Nil after the warning when the file cannot be written.
    static std::unique_ptr<SteppedValuesWrite> Open(std::vector<std::pair<QString, Variant>> values,
                                                    const FolderItemPtr &file,
                                                    qsizetype textPiece = DocumentPieces::kTextPiece);
    // The file opened, the values given later by Begin: a write that waits
    // for a change still to be made to them warns of a file it cannot
    // write at once.
    static std::unique_ptr<SteppedValuesWrite> OpenFile(const FolderItemPtr &file,
                                                        qsizetype textPiece = DocumentPieces::kTextPiece);
    void Begin(std::vector<std::pair<QString, Variant>> values);
    bool HasBegun() const { return mPieces != nullptr; }
    ~SteppedValuesWrite();

    // Writes one piece; false once the write is over (Succeeded tells how).
    // The file is in place as soon as Succeeded: the steps after give back
    // the room of the file it replaced.
    bool Step();
    bool Succeeded() const { return mSucceeded; }
    // Drops what was written, unless it is in place already.
    void Stop();
    qint64 Done() const;
    qint64 Total() const;

private:
    SteppedValuesWrite() = default;

    std::unique_ptr<DocumentPieces> mPieces;
    std::unique_ptr<XmlFileWriter::Stepped> mOut;
    FolderItemPtr mFile;
    qsizetype mTextPiece = DocumentPieces::kTextPiece;
    QString mPiece; // its room serves every piece
    bool mWrittenBack = false;
    bool mSucceeded = false;
};

} // namespace XMLmodule
