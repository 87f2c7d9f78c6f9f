#include "core/errorlog.h"

#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/date.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace FileNames_PathsModule {

namespace {

// A text logged over and over (a flood of connections closed one by one)
// is written in full this many times a minute; further repeats are only
// counted, and the count is written before the next entry of another text.
constexpr int kFullEntriesPerWindow = 20;
constexpr double kWindowMicroseconds = 60e6;
// Texts whose repeats are watched; the oldest are let go beyond this.
constexpr qsizetype kWatchedTexts = 64;
// Entries of all texts together written in full in a minute: a flood whose
// every entry differs (a number in it counting up) is counted beyond them.
constexpr int kAllEntriesPerWindow = 300;

struct Repeats {
    double windowStart = 0;
    int written = 0;
    qint64 leftOut = 0;
    Date firstLeftOut;
};

// The window of all texts; its count of the entries left out keeps the
// last text left out, for the note to say what they were.
struct AllRepeats : Repeats {
    QString lastLeftOut;
};

// What this process wrote last: another writer, or a log removed or
// replaced, starts the count afresh.
struct LogState {
    QString path;
    qint64 sizeAfterLast = -1;
    QHash<QString, Repeats> repeats;
    AllRepeats all;
};

LogState &state()
{
    static LogState log;
    return log;
}

QString stamp(const Date &when) { return when.longDate() + u' ' + when.longTime(); }

QString entryText(const Date &when, const QString &text)
{
    const QString eol = Text::EndOfLine();
    return QStringLiteral("***") + stamp(when) + QStringLiteral("***") + eol + text + eol + eol;
}

// A text left out, as a note names it: on one line, cut short.
QString shown(const QString &text)
{
    const QString line = text.simplified();
    return line.size() > 300 ? line.left(300) + QStringLiteral("...") : line;
}

QString leftOutNote(const QString &text, const Repeats &repeats)
{
    return QStringLiteral("The entry \"") + shown(text)
           + QStringLiteral("\" was logged %1 more times since ").arg(repeats.leftOut) + stamp(repeats.firstLeftOut)
           + QStringLiteral("; those entries were left out.");
}

QString allLeftOutNote(const AllRepeats &all)
{
    return QStringLiteral("%1 more entries were logged since ").arg(all.leftOut) + stamp(all.firstLeftOut)
           + QStringLiteral(", over %1 in a minute; those entries were left out. The last of them was \"")
                 .arg(kAllEntriesPerWindow)
           + shown(all.lastLeftOut) + QStringLiteral("\".");
}

// Whether now falls in the minute that began at start (a clock set back
// starts a new one).
bool inWindow(double start, double now) { return now - start >= 0 && now - start < kWindowMicroseconds; }

// The notes of the repeats counted so far, each text's count then starting again.
QString takeNotes(LogState &log, const Date &now)
{
    QString notes;
    if (log.all.leftOut > 0) {
        notes += entryText(now, allLeftOutNote(log.all));
        log.all.leftOut = 0;
    }
    for (auto it = log.repeats.begin(); it != log.repeats.end(); ++it)
        if (it->leftOut > 0) {
            notes += entryText(now, leftOutNote(it.key(), *it));
            it->leftOut = 0;
        }
    return notes;
}

// Whether the entries of all texts together leave room for one more now;
// false when it is only counted.
bool roomForOneMore(AllRepeats &all, const QString &text, double now)
{
    if (!inWindow(all.windowStart, now)) {
        all.windowStart = now;
        all.written = 0;
    }
    if (all.written < kAllEntriesPerWindow)
        return true;
    if (all.leftOut++ == 0)
        all.firstLeftOut = Date::now();
    all.lastLeftOut = text;
    return false;
}

// Whether the text is to be written now, as far as its own repeats go.
bool textInFull(LogState &log, const QString &text, double now)
{
    auto it = log.repeats.find(text);
    if (it != log.repeats.end() && inWindow(it->windowStart, now)) {
        if (it->written < kFullEntriesPerWindow) {
            ++it->written;
            return true;
        }
        if (it->leftOut++ == 0)
            it->firstLeftOut = Date::now();
        return false;
    }
    if (it == log.repeats.end() && log.repeats.size() >= kWatchedTexts) {
        // Let go of the text whose window began first; its count stays
        // unwritten only when it has none.
        auto oldest = log.repeats.begin();
        for (auto other = log.repeats.begin(); other != log.repeats.end(); ++other)
            if (other->leftOut == 0 && (oldest->leftOut > 0 || other->windowStart < oldest->windowStart))
                oldest = other;
        if (oldest->leftOut == 0)
            log.repeats.erase(oldest);
    }
    Repeats &repeats = log.repeats[text];
    repeats.windowStart = now;
    repeats.written = 1;
    return true;
}

// Whether the text is to be written now; false when it is only counted.
bool writeInFull(LogState &log, const QString &text, double now)
{
    if (!textInFull(log, text, now) || !roomForOneMore(log.all, text, now))
        return false;
    ++log.all.written;
    return true;
}

} // namespace

void WriteToErrorLog(const QString &text)
{
    // Entries are appended, never rewritten: an interrupted write can only
    // cut short the new entry, and every earlier entry stays whole.
    LogState &log = state();
    const QString path = QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt"));
    const QFileInfo info(path);
    if (path != log.path || !info.exists() || info.size() != log.sizeAfterLast) {
        log.repeats.clear();
        log.all = AllRepeats();
        log.path = path;
    }
    if (!writeInFull(log, text, Clock::microseconds()))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const Date now = Date::now();
    file.write((takeNotes(log, now) + entryText(now, text)).toUtf8());
    log.sizeAfterLast = file.size();
}

} // namespace FileNames_PathsModule
