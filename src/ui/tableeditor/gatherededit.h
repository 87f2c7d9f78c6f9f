#pragma once
// Keys typed into a cell of megabytes, gathered into one edit of its stored
// text. Applied one by one, each key moved the whole text after the caret
// (some 10 ms a key at the start of 50 MB), so fast typing fell behind and
// held the window for seconds. The gathered edit is applied before anything
// but another typing key reaches the program, so whatever reads the table
// (a save, a click, a timer) finds it whole; a paint may come first, and
// show the cell's start a moment late.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QEvent;
class TableClass;

class GatheredEdit : public QObject
{
public:
    explicit GatheredEdit(QObject *parent);
    ~GatheredEdit() override;

    // One edit of the cell's stored text: count removed at start, inserted
    // put there.
    struct Edit {
        int start = 0;
        int removed = 0;
        QString inserted;
    };
    // Folds next, an edit of the text as it reads after edit, into edit;
    // false, with edit as it was, where next does not touch what edit put
    // in or the gathered text would grow past what is cheap to keep.
    static bool fold(Edit &edit, const Edit &next);

    // Applies a gathered edit to (row, column) of table.
    std::function<void(const std::shared_ptr<TableClass> &table, int row, int column, const Edit &edit)> Apply;

    // Whether what is gathered for (row, column) of table may wait for a
    // copy of the cell's text under way before it is applied when nothing
    // else comes: applied to a cell still shared, it copies the rest at once.
    std::function<bool(const TableClass *table, int row, int column)> Waits;

    // Whether event leads only to a command that applies what is gathered
    // itself (a save, which lets a copy under way finish in its own steps):
    // while the edit waits for a copy, such an event applies nothing.
    std::function<bool(const QObject *watched, const QEvent *event)> LeftToCommand;

    // Gathers next for (row, column) of table, applying what was gathered
    // for another cell, or what next does not touch, first.
    void add(const std::shared_ptr<TableClass> &table, int row, int column, const Edit &next);
    // Applies what is gathered now.
    void flush();
    bool isEmpty() const { return !mEdit.has_value(); }
    // Whether what is gathered waits for a copy under way (see Waits).
    bool waitsForCopy() const;
    // While held (a save lets the copy it waits for finish first, the
    // window's controls and keys held meanwhile), events apply nothing.
    void setHeld(bool held) { mHeld = held; }
    // The length the gathered edit changes the cell's text by.
    int growth() const { return mEdit ? int(mEdit->inserted.size()) - mEdit->removed : 0; }
    bool isFor(const TableClass *table, int row, int column) const;
    // count units from from of stored, the text of the cell gathered for,
    // as it reads with what is gathered applied.
    QString read(const QString &stored, qsizetype from, qsizetype count) const;

    // While one lives, events are the program's own doing (a field hidden
    // as a key is taken) and apply nothing: none of them reads the table.
    class Quiet
    {
    public:
        explicit Quiet(GatheredEdit &edit) : mEdit(edit) { ++mEdit.mQuiet; }
        ~Quiet() { --mEdit.mQuiet; }
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        GatheredEdit &mEdit;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::weak_ptr<TableClass> mTable;
    int mRow = 0;
    int mColumn = 0;
    std::optional<Edit> mEdit;
    bool mWatching = false;
    bool mHeld = false;
    int mQuiet = 0;
    // Runs from the first key gathered for as long as a paint may come first.
    QTimer mLate;
};
