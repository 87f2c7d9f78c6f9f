#include "ui/tableeditor/textimport.h"

#include "core/prompts.h"
#include "tables/tableclass.h"
#include "tables/tablelimits.h"

#include <QFile>
#include <QStringDecoder>

namespace TextImport {

std::unique_ptr<Reader> Reader::Open(const FolderItemPtr &file)
{
    auto in = std::make_unique<QFile>(file->NativePath());
    if (!in->open(QIODevice::ReadOnly)) {
        Prompts::FileNotReadableWarning(file, QString());
        return nullptr;
    }
    std::unique_ptr<Reader> reader(new Reader());
    const qint64 size = in->size();
    reader->mBytes.reserve(qsizetype(size));
    // Reading and decoding take one unit a byte, scanning and filling one a
    // character (as many as the bytes, near enough, until they are decoded).
    reader->mTotal = 4 * size + 1;
    reader->mFile = std::move(in);
    return reader;
}

Reader::Reader(const QString &text) : mText(text), mStage(Stage::Scan)
{
    mTotal = 2 * text.size() + 1;
}

Reader::~Reader() = default;

bool Reader::Step()
{
    switch (mStage) {
    case Stage::Read: return readChunk();
    case Stage::Decode: return decodeChunk(false);
    case Stage::DecodeLatin1: return decodeChunk(true);
    case Stage::Scan: return scanChunk();
    case Stage::Fill: return fillCells();
    case Stage::Done: return false;
    }
    return false;
}

bool Reader::readChunk()
{
    const QByteArray chunk = mFile->read(kChunk);
    mBytes += chunk;
    mDone += chunk.size();
    if (chunk.isEmpty() || mFile->atEnd()) {
        mFile.reset();
        mText.reserve(mBytes.size());
        mStage = Stage::Decode;
        mAt = 0;
    }
    return true;
}

bool Reader::decodeChunk(bool latin1)
{
    qsizetype end = std::min(mAt + kChunk, mBytes.size());
    if (!latin1) {
        // Cut before a character's first byte, never inside a character.
        const qsizetype full = end;
        while (end < mBytes.size() && end > mAt && (quint8(mBytes.at(end)) & 0xC0) == 0x80)
            --end;
        if (end == mAt)
            end = full; // no character starts here: no UTF-8, as the decoder will tell
        // A byte-order mark is dropped at the start of the file only.
        QStringDecoder utf8(QStringDecoder::Utf8, mAt == 0 ? QStringDecoder::Flag::Default
                                                           : QStringDecoder::Flag::ConvertInitialBom);
        mText += utf8(QByteArrayView(mBytes).sliced(mAt, end - mAt));
        if (utf8.hasError()) {
            // Not UTF-8 after all: the whole text is read again as Latin-1,
            // into room for all of it, so that no step copies what came before.
            mText.clear();
            mText.reserve(mBytes.size());
            mDone -= mAt;
            mAt = 0;
            mStage = Stage::DecodeLatin1;
            return true;
        }
    } else {
        mText += QLatin1StringView(QByteArrayView(mBytes).sliced(mAt, end - mAt));
    }
    mDone += end - mAt;
    mAt = end;
    if (mAt >= mBytes.size()) {
        mDone = 2 * mBytes.size();
        mTotal = mDone + 2 * mText.size() + 1;
        mBytes = QByteArray();
        mStage = Stage::Scan;
        mAt = 0;
    }
    return true;
}

void Reader::endScannedField(qsizetype end, qsizetype next)
{
    // A field longer than a step's share is copied in pieces when the cells
    // are made; its length, known now, gives it its room at once then.
    if (end - mFieldStart > kFillChunk)
        mLongFields.push_back(end - mFieldStart);
    mFieldStart = next;
}

void Reader::endScannedLine(qsizetype end, qsizetype next)
{
    endScannedField(end, next);
    mColumns = std::max(mColumns, mFieldsInLine);
    ++mRows;
    mFieldsInLine = 1;
}

bool Reader::scanChunk()
{
    const qsizetype size = mText.size();
    const qsizetype end = std::min(mAt + kChunk, size);
    const QChar *text = mText.constData();
    qsizetype i = mAt;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u';') {
            ++mFieldsInLine;
            endScannedField(i, i + 1);
        } else if (c == u'\n' || c == u'\r') {
            const qsizetype next = lineStartAfter(i);
            endScannedLine(i, next);
            i = next - 1;
        }
    }
    mDone += i - mAt;
    mAt = i;
    if (mAt < size)
        return true;
    endScannedLine(size, size); // the last line, empty after a final line end
    return sizeTable();
}

qsizetype Reader::lineStartAfter(qsizetype lineEnd) const
{
    // "\r\n" ends one line, as a lone "\r" does.
    const QChar *text = mText.constData();
    return text[lineEnd] == u'\r' && lineEnd + 1 < mText.size() && text[lineEnd + 1] == u'\n' ? lineEnd + 2
                                                                                             : lineEnd + 1;
}

bool Reader::sizeTable()
{
    if (!TableLimits::fits(mRows, mColumns)) {
        Prompts::MsgBox_vl(QStringLiteral("This text file has too many rows or columns to be imported as a table (%1 "
                                          "rows by %2 columns).")
                               .arg(mRows)
                               .arg(mColumns));
        mStage = Stage::Done;
        mFinished = true;
        return false;
    }
    mTable = TableClass::New();
    // Room for every cell: its memory is touched as the cells are made, a
    // step's share at a time, not all at once here.
    mCells.reserve(size_t(mRows * mColumns));
    mStage = Stage::Fill;
    mAt = 0;
    mFieldStart = 0;
    mColumn = 0;
    mLongField = 0;
    return true;
}

void Reader::endField(qsizetype end)
{
    const QStringView rest = QStringView(mText).sliced(mFieldStart, end - mFieldStart);
    ++mColumn;
    if (mField.isEmpty()) {
        mCells.emplace_back(rest.toString());
        return;
    }
    mField += rest;
    if (mField.size() > kFillChunk)
        ++mLongField;
    mCells.emplace_back(std::move(mField));
    mField = QString();
}

void Reader::keepFieldPiece()
{
    const qsizetype piece = mAt - mFieldStart;
    if (piece == 0)
        return;
    const bool longField = mField.size() + piece > kFillChunk && mLongField < mLongFields.size();
    if (longField && mField.capacity() < mLongFields[mLongField])
        mField.reserve(mLongFields[mLongField]);
    mField += QStringView(mText).sliced(mFieldStart, piece);
    mFieldStart = mAt;
}

bool Reader::padRow(qsizetype &cells)
{
    for (; mColumn < mColumns; ++mColumn, ++cells) {
        if (cells >= kFillCells)
            return false;
        mCells.emplace_back(QString());
    }
    mColumn = 0;
    mPadding = false;
    return true;
}

bool Reader::fillCells()
{
    // Up to a step's share of characters and of cells: many short lines,
    // lines of many fields and one long field all go a piece at a time.
    const qsizetype size = mText.size();
    const qsizetype end = std::min(mAt + kFillChunk, size);
    const qsizetype from = mAt;
    const QChar *text = mText.constData();
    qsizetype cells = 0;
    while (cells < kFillCells) {
        if (mPadding) {
            if (!padRow(cells))
                break;
        } else if (mAt == size) {
            if (mCells.size() == size_t(mRows * mColumns)) {
                mDone += mAt - from;
                finish();
                return false;
            }
            endField(size); // the last line ends with the text
            ++cells;
            mPadding = true;
        } else if (mAt == end) {
            break;
        } else if (const char16_t c = text[mAt].unicode(); c == u';') {
            endField(mAt);
            ++cells;
            mFieldStart = ++mAt;
        } else if (c == u'\n' || c == u'\r') {
            endField(mAt);
            ++cells;
            mAt = mFieldStart = lineStartAfter(mAt);
            mPadding = true;
        } else {
            ++mAt;
        }
    }
    keepFieldPiece();
    mDone += mAt - from;
    return true;
}

void Reader::finish()
{
    mText = QString();
    mLongFields = {};
    if (!mTable->thisTable.adopt(int(mRows), int(mColumns), std::move(mCells)))
        mTable.reset(); // cannot happen: the sizes were checked and every cell made
    if (mTable) {
        mTable->ColumnNamesResize(int(mColumns) - 1);
        for (int c = 0; c < mColumns; ++c)
            mTable->SetColumnName(c, QString());
    }
    mCells = {};
    mDone = mTotal;
    mStage = Stage::Done;
    mFinished = true;
}

std::shared_ptr<TableClass> FromText(const QString &text)
{
    Reader reader(text);
    while (reader.Step()) {
    }
    return reader.Table();
}

} // namespace TextImport
