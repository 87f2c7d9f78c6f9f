#pragma once
// A semicolon-separated text file as a table: each line a row, each ";"
// field a String cell, no quoting; lines with fewer fields are filled with
// empty texts. The text is read as UTF-8, else as Latin-1, and the table is
// sized once from the counted lines and fields, so that a file too large for
// a table is refused before its cells are allocated. A large file is read in
// steps (Reader), each a small part of the work, so that the editor can run
// them in slices from the event loop.
#include "platform/folderitem.h"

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
    static constexpr qsizetype kChunk = 1 << 20;

private:
    Reader() = default;
    enum class Stage { Read, Decode, DecodeLatin1, Scan, Fill, Done };
    bool readChunk();
    bool decodeChunk(bool latin1);
    bool scanChunk();
    bool sizeTable();
    bool fillRows();
    void endLine(qsizetype end, qsizetype next);

    struct Line {
        qsizetype start;
        qsizetype end;
    };
    std::unique_ptr<QFile> mFile;
    QByteArray mBytes;
    QString mText;
    Stage mStage = Stage::Read;
    qsizetype mAt = 0; // where the stage has come to
    qsizetype mLineStart = 0;
    qint64 mFieldsInLine = 1;
    qint64 mColumns = 1;
    qint64 mRows = 0;
    std::vector<Line> mLines;
    int mRow = 0;
    std::shared_ptr<TableClass> mTable;
    bool mFinished = false;
    qint64 mDone = 0;
    qint64 mTotal = 0;
};

// The table of a text, read in one go; nil after a message when too large.
std::shared_ptr<TableClass> FromText(const QString &text);

} // namespace TextImport
