#include "ui/tableeditor/gatherededit.h"

#include "platform/idlework.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace {

// Past this many characters typed in one go the gathered text is applied:
// folding a key into its middle copies it.
constexpr int kGatheredMost = 64 * 1024;
// How long a paint may show the cell without the keys gathered, and the
// longest they wait when nothing else comes, in ms.
constexpr qint64 kPaintLate = 50;

// A key that only types or deletes text in the field that has the keys:
// another of those may follow before the table is read.
bool IsTypingKey(const QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // A modifier pressed alone does nothing yet (Control on its way to a
    // command's key).
    switch (key->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

GatheredEdit::GatheredEdit(QObject *parent) : QObject(parent)
{
    // Applied a moment after the first key gathered when nothing else comes.
    mLate.setSingleShot(true);
    mLate.setInterval(int(kPaintLate));
    // Its tick decides itself whether to wait on or apply.
    IdleWork::WatchQuiet(&mLate);
    connect(&mLate, &QTimer::timeout, this, [this] {
        if (waitsForCopy())
            mLate.start();
        else
            flush();
    });
}

GatheredEdit::~GatheredEdit()
{
    if (mWatching && qApp)
        qApp->removeEventFilter(this);
}

bool GatheredEdit::fold(Edit &edit, const Edit &next)
{
    const int from = edit.start;
    const int to = edit.start + int(edit.inserted.size());
    if (next.start > to || next.start + next.removed < from)
        return false;
    if (edit.inserted.size() + next.inserted.size() > kGatheredMost)
        return false;
    // What next removes outside the text put in is text of the cell's own.
    const int before = std::max(from - next.start, 0);
    const int after = std::max(next.start + next.removed - to, 0);
    const int cutFrom = std::max(next.start, from) - from;
    const int cutTo = std::min(next.start + next.removed, to) - from;
    edit.inserted.replace(cutFrom, cutTo - cutFrom, next.inserted);
    edit.start -= before;
    edit.removed += before + after;
    return true;
}

bool GatheredEdit::waitsForCopy() const
{
    const std::shared_ptr<TableClass> table = mTable.lock();
    return mEdit && table && Waits && Waits(table.get(), mRow, mColumn);
}

bool GatheredEdit::isFor(const TableClass *table, int row, int column) const
{
    return mEdit && mTable.lock().get() == table && mRow == row && mColumn == column;
}

QString GatheredEdit::read(const QString &stored, qsizetype from, qsizetype count) const
{
    if (!mEdit)
        return stored.mid(from, count);
    // The text reads stored up to the edit's start, what it put in, then
    // stored after what it removed.
    const qsizetype to = from + std::max<qsizetype>(count, 0);
    QString out;
    const auto part = [&out, from, to](qsizetype at, QStringView units) {
        const qsizetype a = std::max(from, at);
        const qsizetype b = std::min(to, at + units.size());
        if (a < b)
            out.append(units.mid(a - at, b - a));
    };
    const qsizetype start = std::clamp<qsizetype>(mEdit->start, 0, stored.size());
    const qsizetype after = std::min(stored.size(), start + mEdit->removed);
    part(0, QStringView(stored).left(start));
    part(start, mEdit->inserted);
    part(start + mEdit->inserted.size(), QStringView(stored).mid(after));
    return out;
}

void GatheredEdit::add(const std::shared_ptr<TableClass> &table, int row, int column, const Edit &next)
{
    if (mEdit && (!isFor(table.get(), row, column) || !fold(*mEdit, next)))
        flush();
    if (!mEdit) {
        mLate.start();
        mTable = table;
        mRow = row;
        mColumn = column;
        mEdit = next;
    }
    if (!mWatching && qApp) {
        qApp->installEventFilter(this);
        mWatching = true;
    }
}

void GatheredEdit::flush()
{
    if (mWatching && qApp) {
        qApp->removeEventFilter(this);
        mWatching = false;
    }
    mLate.stop();
    const std::optional<Edit> edit = std::exchange(mEdit, std::nullopt);
    const std::shared_ptr<TableClass> table = std::exchange(mTable, {}).lock();
    if (edit && table && Apply)
        Apply(table, mRow, mColumn, *edit);
}

bool GatheredEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (mQuiet > 0 || mHeld)
        return false;
    const QEvent::Type type = event->type();
    // Told or asked as a key is taken (the window marked changed, the field
    // asked where its caret is); nothing of the table is read.
    if (IsTypingKey(event) || type == QEvent::InputMethodQuery || type == QEvent::ModifiedChange
        || type == QEvent::WindowTitleChange || type == QEvent::ActionChanged)
        return false;
    // A paint (or a layout) between keys shows the cell's start a moment
    // late rather than move its text for each key again.
    if ((type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::LayoutRequest) && mLate.isActive())
        return false;
    // Copies of long texts made in idle turns read nothing typed; the cell's
    // is best let finish before the keys are applied to it.
    if (type == QEvent::Timer && IdleWork::IsWatched(watched))
        return false;
    if (waitsForCopy() && LeftToCommand && LeftToCommand(watched, event))
        return false;
    flush();
    return false;
}
