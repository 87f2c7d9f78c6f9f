#pragma once
// What a cell held when its edit in place began, for the window's undo once
// the edit ends. A long text is noted as the one stretch the edit has
// changed so far, with the old units of that stretch alone: each edit that
// reaches past it takes the units it reaches over first. (The whole old text
// held by the note kept a third copy of megabytes, beside the cell's and the
// field's, for as long as the edit went on.) An edit that removes most of
// the text, as a cut of all of it, or that reaches over more of it than is
// copied in one step (a key at its start after keys at its end), has those
// units kept in the block of the text it changes rather than copied out of
// it: the cell's edit copies what it leaves of that block instead.
#include "platform/blockstretch.h"
#include "ui/tableeditor/cellundoitem.h"

#include <QString>
#include <functional>
#include <optional>

class InPlaceNote
{
public:
    // Units copied in one step at the most (some 4 MB, a few milliseconds).
    static constexpr qsizetype kCopiedAtOnce = qsizetype(1) << 21;

    // The cell's text as it reads before a change.
    struct Text {
        qsizetype size = 0;
        // count units from from, copied.
        std::function<QString(qsizetype from, qsizetype count)> read;
        // All of it, its block shared.
        std::function<QString()> whole;
    };

    // Notes value as (row, column) of table holds it before the edit's first
    // change; a text of more than stretchPast units is noted as a stretch.
    void begin(const void *table, int row, int column, const Variant &value, qsizetype stretchPast);
    bool isFor(const void *table, int row, int column) const
    {
        return mTable && mTable == table && mRow == row && mColumn == column;
    }
    bool isStretch() const { return mStretch; }
    // Told before the cell's text changes: removed units at start replaced by
    // inserted units.
    void edited(qsizetype start, qsizetype removed, qsizetype inserted, const Text &text);
    // Whether units are kept in text's block: an edit of text where it lies
    // copies it first.
    bool keepsBlockOf(const QString &text) const
    {
        return mKept && !text.isNull() && mKept->block.constData() == text.constData();
    }
    // Ends the note: what puts back what the cell held, now that it holds
    // now; nothing when it holds the same.
    std::optional<CellChange> end(const Variant &now);

private:
    const void *mTable = nullptr;
    int mRow = -1;
    int mColumn = -1;
    bool mStretch = false;
    // The whole value, when not a stretch.
    Variant mValue;
    // The stretch: from mStart, mLength units of the text now stand where
    // the old units stood; nothing changed while mStart is negative.
    qsizetype mStart = -1;
    qsizetype mLength = 0;
    // The old units, copied; once an edit has removed most of the text, the
    // units of the text before that edit, shared, with what was noted until
    // then patched in where the stretch lay.
    QString mOld;
    std::optional<BlockStretch> mKept;
};
