#include "ui/tableeditor/storedroom.h"

#include "platform/idlework.h"
#include "platform/memory.h"
#include "tables/tableclass.h"

#include <algorithm>

namespace {

// Characters copied a turn: some 4 MB, a few milliseconds.
constexpr qsizetype kStoredRoomSlice = 2 * 1024 * 1024;
// A shorter text is copied at its first edit in no time.
constexpr qsizetype kStoredRoomLeast = 2 * kStoredRoomSlice;

} // namespace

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
    if (!stored || stored->size() < kStoredRoomLeast
        || (stored->isDetached() && stored->capacity() >= stored->size() + kStoredRoomSlice))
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
    mSource = QString();
    mCopy = QString();
}

void StoredRoom::finish(const TableClass *table, int row, int column)
{
    if (isRunning() && mTable.lock().get() == table && mRow == row && mColumn == column)
        step(mSource.size());
}

void StoredRoom::step(qsizetype count)
{
    const std::shared_ptr<TableClass> table = mTable.lock();
    const QString *stored = table ? table->thisTable.at(mRow, mColumn).stringIf() : nullptr;
    if (!stored || stored->constData() != mSource.constData() || stored->size() != mSource.size()) {
        stop();
        return;
    }
    if (mCopy.isNull()) {
        const qsizetype size = mSource.size();
        mCopy.reserve(size + size / 4 + 256);
        Memory::AdviseLargePages(mCopy.data(), size_t(mCopy.capacity()) * sizeof(QChar));
    }
    const qsizetype done = mCopy.size();
    mCopy.append(mSource.constData() + done, std::min(count, mSource.size() - done));
    if (mCopy.size() < mSource.size())
        return;
    QString copy = std::exchange(mCopy, QString());
    stop();
    table->thisTable.set(mRow, mColumn, Variant(std::move(copy)));
}
