#pragma once
// A long cell's stored text made the table's own, with room to grow, a
// slice at a time from the event loop while a field edits it: loaded, the
// text is shared with the field, and without this the first key typed
// would copy megabytes before the window answers again.
#include "platform/spareblocks.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class TableClass;

class StoredRoom : public QObject
{
public:
    explicit StoredRoom(QObject *parent);

    // Starts on the stored text of (row, column) of table, leaving any cell
    // begun before; a text that has room already is left as it is, also
    // one shared at the start only by the caller's passing copies, as its
    // first step finds: a copy made for them was a third whole copy.
    void start(const std::shared_ptr<TableClass> &table, int row, int column);
    // Whether text has room to grow by the edits of a while.
    static bool HasRoom(const QString &text);
    bool isRunning() const { return mTimer.isActive(); }
    // Held while the table is read or saved, what was copied kept; goes on
    // after, if the cell still holds the text.
    void pause() { mTimer.stop(); }
    void resume()
    {
        if (!mSource.isNull())
            mTimer.start();
    }
    // Whether the copy of (row, column) of table is under way (or paused).
    bool isCopying(const TableClass *table, int row, int column) const
    {
        return !mSource.isNull() && mTable.lock().get() == table && mRow == row && mColumn == column;
    }
    // Copies one slice more now, paused or not: a save that waits for the
    // copy goes on with it in its own steps.
    void copySlice();
    // The copy of (row, column) of table, if begun, finished now: an edit
    // about to change the text copies only what is left.
    void finish(const TableClass *table, int row, int column);

    // text with removed characters at start replaced by inserted, in a
    // block of the table's own with room to grow (one the table let go of
    // when one is free): only what stays is copied, and text's block is
    // kept for a later long text.
    QString edited(const QString &text, qsizetype start, qsizetype removed, const QString &inserted);
    // Keeps the block of a long text the table let go of for a later one.
    void keep(const QString &text) { mSpare.keep(text); }
    // Lets go of text's block if kept: the table holds it again.
    void release(const QString &text) { mSpare.release(text); }

    // Told the text copied and its copy once that is in the cell, before
    // Ended.
    std::function<void(const QString &source, const QString &copy)> Copied;
    // Told when a copy begun ends, put in the cell or not.
    std::function<void()> Ended;

private:
    // Copies up to count characters; puts the copy in the cell once it is
    // whole. A cell changed meanwhile (edited, or another table) ends the
    // work: its edit made its own copy.
    void step(qsizetype count);
    void stop();

    QTimer mTimer;
    std::weak_ptr<TableClass> mTable;
    int mRow = 0;
    int mColumn = 0;
    // The text copied from, kept to know the cell still holds it.
    QString mSource;
    QString mCopy;
    // Blocks of long texts the table let go of, their pages touched already.
    SpareBlocks mSpare;
};
