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
    // Reading, decoding and scanning take one unit a byte, filling one a line.
    reader->mTotal = 3 * size + 1;
    reader->mFile = std::move(in);
    return reader;
}

Reader::Reader(const QString &text) : mText(text), mStage(Stage::Scan)
{
    mTotal = 2 * text.size() + 1;
    mDone = text.size();
}

Reader::~Reader() = default;

bool Reader::Step()
{
    switch (mStage) {
    case Stage::Read: return readChunk();
    case Stage::Decode: return decodeChunk(false);
    case Stage::DecodeLatin1: return decodeChunk(true);
    case Stage::Scan: return scanChunk();
    case Stage::Fill: return fillRows();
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
            // Not UTF-8 after all: the whole text is read again as Latin-1.
            mText.clear();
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
        mBytes = QByteArray();
        mDone = 2 * mTotal / 3;
        mTotal = mDone + mText.size() + 1;
        mStage = Stage::Scan;
        mAt = 0;
    }
    return true;
}

void Reader::endLine(qsizetype end, qsizetype next)
{
    mColumns = std::max(mColumns, mFieldsInLine);
    ++mRows;
    // Lines past the limit are counted for the message, not kept.
    if (mRows <= TableLimits::kMaxRows)
        mLines.push_back({mLineStart, end});
    mLineStart = next;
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
        } else if (c == u'\n') {
            endLine(i, i + 1);
        } else if (c == u'\r') {
            // "\r\n" ends one line, as a lone "\r" does.
            const qsizetype next = i + 1 < size && text[i + 1] == u'\n' ? i + 2 : i + 1;
            endLine(i, next);
            i = next - 1;
        }
    }
    mDone += i - mAt;
    mAt = i;
    if (mAt < size)
        return true;
    endLine(size, size); // the last line, empty after a final line end
    return sizeTable();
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
    mTable->thisTable.dimension(int(mRows), int(mColumns));
    mStage = Stage::Fill;
    mRow = 0;
    return true;
}

bool Reader::fillRows()
{
    // Rows up to a chunk's share of the text: a step of a few milliseconds.
    qsizetype taken = 0;
    while (mRow < mRows && taken < kChunk / 16) {
        const Line line = mLines[size_t(mRow)];
        taken += line.end - line.start + 1;
        const QStringView text = QStringView(mText).sliced(line.start, line.end - line.start);
        qsizetype from = 0;
        for (int c = 0; c < mColumns; ++c) {
            if (from > text.size()) {
                mTable->thisTable.set(mRow, c, Variant(QString()));
                continue;
            }
            qsizetype to = text.indexOf(u';', from);
            if (to < 0)
                to = text.size();
            mTable->thisTable.set(mRow, c, Variant(text.sliced(from, to - from).toString()));
            from = to + 1;
        }
        mDone += line.end - line.start + 1;
        ++mRow;
    }
    if (mRow < mRows)
        return true;
    mTable->ColumnNamesResize(int(mColumns) - 1);
    for (int c = 0; c < mColumns; ++c)
        mTable->SetColumnName(c, QString());
    mText = QString();
    mLines = {};
    mDone = mTotal;
    mStage = Stage::Done;
    mFinished = true;
    return false;
}

std::shared_ptr<TableClass> FromText(const QString &text)
{
    Reader reader(text);
    while (reader.Step()) {
    }
    return reader.Table();
}

} // namespace TextImport
