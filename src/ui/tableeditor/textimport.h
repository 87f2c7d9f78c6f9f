#pragma once
// A semicolon-separated text file as a table: each line a row, each ";"
// field a String cell, no quoting; lines with fewer fields are filled with
// empty texts. The text is read as UTF-8, else as Latin-1, and the table is
// sized from the counted lines and fields, so that a file too large for a
// table is refused before its cells are made. A large file is read in steps
// (Reader), each a small part of the work whatever the shape of the lines
// (many short ones, few long ones, one long field), so that the editor can
// run them in slices from the event loop.
#include "platform/folderitem.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QFile;
class TableClass;

namespace TextImport {

class Reader
{
public:
    // A reader of the file; nil after a message when it cannot be opened.
    static std::unique_ptr<Reader> Open(const FolderItemPtr &file);
    // A reader of a text already in memory.
    explicit Reader(const QString &text);
    ~Reader();

    // One step of the work; false once it is done (see Table).
    bool Step();
    // How far the work has come, in units of its own.
    qint64 Done() const { return mDone; }
    qint64 Total() const { return mTotal; }
    // The table once the work is done; nil when the text was refused (after
    // a message) or the work is not done.
    std::shared_ptr<TableClass> Table() const { return mFinished ? mTable : nullptr; }

    // How much one step takes on: bytes read or decoded, characters scanned.
    static constexpr qsizetype kChunk = 1 << 18;
    // How much one step of filling the table takes on: characters made into
    // cells, and cells made (the empty ones of short lines too).
    static constexpr qsizetype kFillChunk = kChunk / 16;
    static constexpr qsizetype kFillCells = 4096;

private:
    Reader() = default;
    enum class Stage { Read, Decode, DecodeLatin1, Scan, Fill, Done };
    bool readChunk();
    bool decodeChunk(bool latin1);
    bool scanChunk();
    void endScannedField(qsizetype end, qsizetype next);
    void endScannedLine(qsizetype end, qsizetype next);
    // Where the line after the line end at lineEnd starts.
    qsizetype lineStartAfter(qsizetype lineEnd) const;
    bool sizeTable();
    bool fillCells();
    // The field from mFieldStart to end becomes the next cell of the row.
    void endField(qsizetype end);
    // What this step read of a field still open waits in mField.
    void keepFieldPiece();
    // The row's missing cells are empty texts; false when the step's share
    // of cells ran out first.
    bool padRow(qsizetype &cells);
    void finish();

    std::unique_ptr<QFile> mFile;
    QByteArray mBytes;
    QString mText;
    Stage mStage = Stage::Read;
    qsizetype mAt = 0; // where the stage has come to
    qint64 mFieldsInLine = 1;
    qint64 mColumns = 1;
    qint64 mRows = 0;
    // Scanning and filling: the start of the field in hand (what earlier
    // steps took of it waits in mField) and the lengths of the fields longer
    // than a step's share, in order (mLongField: the next one). Filling: the
    // cells row after row, the cells of the row in hand made so far, and
    // whether its line has ended.
    qsizetype mFieldStart = 0;
    QString mField;
    std::vector<qsizetype> mLongFields;
    size_t mLongField = 0;
    std::vector<Variant> mCells;
    qint64 mColumn = 0;
    bool mPadding = false;
    std::shared_ptr<TableClass> mTable;
    bool mFinished = false;
    qint64 mDone = 0;
    qint64 mTotal = 0;
};

// The table of a text, read in one go; nil after a message when too large.
std::shared_ptr<TableClass> FromText(const QString &text);

} // namespace TextImport
