#include "dice/eval/termstyle_p.h"

#include "dice/eval/basecalcclass.h"
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "platform/text.h"
#include "tables/tableclass.h"

#include <optional>

namespace TermStyle {

namespace {

// What the display in progress has read; displays run on the main thread only.
struct Kept {
    std::optional<int> runSize;
    std::optional<bool> separateLines;
    // Holding the table makes a node that writes to it take its own copy
    // first, so the order read stays the table's while the display lasts.
    TablePtr sortTable;
    QString sortOrder;
};

int gDisplayDepth = 0;
Kept gKept;

// The preferences every display reads, kept from one display to the next
// while the store's bag is the same and unchanged: a look-up costs more
// than the runs they style.
struct PrefsKept {
    std::optional<std::pair<quint64, quint64>> stamp;
    std::optional<int> runSize;
    std::optional<bool> separateLines;
};
PrefsKept gPrefs;

// Whether what gPrefs keeps may be used and added to; it is forgotten when
// the store changed. An unopened store is read, and reported, every time.
bool prefsKeepable()
{
    const std::optional<std::pair<quint64, quint64>> stamp = XMLPreferences::Stamp();
    if (stamp != gPrefs.stamp)
        gPrefs = PrefsKept{stamp, std::nullopt, std::nullopt};
    return stamp.has_value();
}

int runSizeNow()
{
    if (!prefsKeepable())
        return DICE::DefaultDiceRollTextSize();
    if (!gPrefs.runSize) {
        const int size = DICE::DefaultDiceRollTextSize();
        // What is read with a report is read (and reported) again next time.
        if (!XMLPreferences::TypeFits(DICE::kDiceRollTextSizeKey, Variant(qint32(size))))
            return size;
        gPrefs.runSize = size;
    }
    return *gPrefs.runSize;
}

bool separateLinesNow()
{
    static const QString key = QStringLiteral("DiceRollSeparate");
    const auto read = [] { return XMLPreferences::GetPrefBoolean(key, true); };
    if (!prefsKeepable())
        return read();
    if (!gPrefs.separateLines) {
        const bool separate = read();
        if (!XMLPreferences::TypeFits(key, Variant(separate)))
            return separate;
        gPrefs.separateLines = separate;
    }
    return *gPrefs.separateLines;
}

} // namespace

DisplayScope::DisplayScope() { ++gDisplayDepth; }

DisplayScope::~DisplayScope()
{
    if (--gDisplayDepth == 0)
        gKept = Kept();
}

int RunSize()
{
    if (gDisplayDepth == 0)
        return runSizeNow();
    if (!gKept.runSize)
        gKept.runSize = runSizeNow();
    return *gKept.runSize;
}

bool SeparateLines()
{
    if (gDisplayDepth == 0)
        return separateLinesNow();
    if (!gKept.separateLines)
        gKept.separateLines = separateLinesNow();
    return *gKept.separateLines;
}

namespace {

// The "Sort" directive of a table that is not nil; a roll mostly shows under
// unchanged directives, so the text read last is kept while the table's
// cells stay the same.
QString sortOrderOf(const TablePtr &table)
{
    static const QString kSort = QStringLiteral("Sort");
    struct Read {
        quint64 revision = 0; // 0: nothing kept
        QString order;
    };
    // A text read from cells that have not changed since is the same text;
    // an object cell is read anew, as its text can change while the cell does not.
    thread_local Read last;
    const quint64 revision = table->CellsRevision();
    if (revision == last.revision)
        return last.order;
    const Variant value = table->ValueForKey(kSort, QString());
    const QString order = Text::NthField(value.toString(), QStringLiteral(","), 1);
    if (value.isString() || value.isNil())
        last = Read{revision, order};
    return order;
}

} // namespace

QString SortOrderIn(BaseCalcClass &node, const TablePtr &table)
{
    if (!table)
        return node.GetDirective(QStringLiteral("Sort"), 0, table);
    return sortOrderOf(table);
}

QString SortDirective(BaseCalcClass &node) { return SortDirective(node, node.mDirectives()); }

QString SortDirective(BaseCalcClass &node, const TablePtr &table)
{
    if (!table)
        return SortOrderIn(node, table);
    return SortDirective(table);
}

QString SortDirective(const TablePtr &table)
{
    if (gDisplayDepth == 0)
        return sortOrderOf(table);
    if (!gKept.sortTable || table != gKept.sortTable) {
        gKept.sortOrder = sortOrderOf(table);
        gKept.sortTable = table;
    }
    return gKept.sortOrder;
}


Color WorkingColour(bool dropped, bool underline)
{
    if (dropped)
        return kGrey;
    return underline ? kGreen : kBlack;
}

void AppendTotal(StyledText &styled, QStringView text, bool dropped, bool underline)
{
    if (dropped)
        AppendRun(styled, text, kGrey);
    else if (underline)
        AppendRun(styled, text, kGreen);
    else
        AppendRun(styled, text, kRed, true);
}

} // namespace TermStyle
