#include "ui/tableeditor/storedroom.h"

#include "platform/idlework.h"
#include "tables/tableclass.h"

#include <algorithm>
#include <utility>

namespace {

// Characters copied a turn: some 4 MB, a few milliseconds.
constexpr qsizetype kStoredRoomSlice = 2 * 1024 * 1024;
// A shorter text is copied at its first edit in no time.
constexpr qsizetype kStoredRoomLeast = 2 * kStoredRoomSlice;

bool hasRoom(const QString &text)
{
    return text.capacity() >= text.size() + kStoredRoomSlice;
}

} // namespace

bool StoredRoom::HasRoom(const QString &text) { return hasRoom(text); }

StoredRoom::StoredRoom(QObject *parent) : QObject(parent)
{
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, [this] { step(kStoredRoomSlice); });
    IdleWork::Watch(&mTimer);
}

void StoredRoom::start(const std::shared_ptr<TableClass> &table, int row, int column)
{
    stop();
    const QString *stored = table ? table->thisTable.at(row, column).stringIf() : nullptr;
    if (!stored || stored->size() < kStoredRoomLeast || (stored->isDetached() && hasRoom(*stored)))
        return;
    mTable = table;
    mRow = row;
    mColumn = column;
    mSource = *stored;
    mTimer.start();
}

void StoredRoom::stop()
{
    mTimer.stop();
    mTable.reset();
    const bool begun = !std::exchange(mSource, QString()).isNull();
    mSpare.keep(std::exchange(mCopy, QString()));
    if (begun && Ended)
        Ended();
}

QString StoredRoom::edited(const QString &text, qsizetype start, qsizetype removed, const QString &inserted)
{
    const qsizetype size = text.size() - removed + inserted.size();
    QString out = mSpare.takeOrMake(size, kStoredRoomSlice);
    out.append(text.constData(), start);
    out.append(inserted);
    out.append(text.constData() + start + removed, text.size() - start - removed);
    mSpare.keep(text);
    return out;
}

void StoredRoom::finish(const TableClass *table, int row, int column)
{
    if (isCopying(table, row, column))
        step(mSource.size());
}

void StoredRoom::copySlice()
{
    if (!mSource.isNull())
        step(kStoredRoomSlice);
}

void StoredRoom::step(qsizetype count)
{
    const std::shared_ptr<TableClass> table = mTable.lock();
    const QString *stored = table ? table->thisTable.at(mRow, mColumn).stringIf() : nullptr;
    if (!stored || stored->constData() != mSource.constData() || stored->size() != mSource.size()) {
        stop();
        return;
    }
    // Held by the cell alone, a text with room is the cell's own already.
    if (mCopy.isNull() && hasRoom(*stored)) {
        mSource = QString();
        const bool own = stored->isDetached();
        mSource = *stored;
        if (own) {
            if (Copied)
                Copied(mSource, *stored);
            stop();
            return;
        }
    }
    if (mCopy.isNull())
        mCopy = mSpare.takeOrMake(mSource.size(), kStoredRoomSlice);
    const qsizetype done = mCopy.size();
    mCopy.append(mSource.constData() + done, std::min(count, mSource.size() - done));
    if (mCopy.size() < mSource.size())
        return;
    // The text copied is let go of: a field that shares it takes the copy
    // instead, and so the text read from the file is freed (kept here, it
    // stayed as a third whole copy beside the cell's and the field's).
    table->thisTable.set(mRow, mColumn, Variant(std::exchange(mCopy, QString())));
    if (Copied)
        Copied(mSource, *table->thisTable.at(mRow, mColumn).stringIf());
    stop();
}
