// Table files that scripts write and read back: cells a script never set,
// files written with such gaps, and cells of kinds a script cannot take.
#include "scriptingfixture.h"

#include "model/generalinfoclass.h"
#include "platform/color.h"
#include "scripting/scriptsmodule.h"
#include "storage/datafolders.h"
#include "storage/tablefiles.h"
#include "tables/tableclass.h"

#include <QFile>

namespace {

// The heading in front of a printed text; the expected messages below are this and the text.
const QString kShown = QStringLiteral("Script Message:\n\n");

// A one-table file written by the program's own writer, cell by cell.
void writeSingleTable(const QString &name, const QStringList &columns, const QList<QList<Variant>> &rows)
{
    // Going through TableClass and not through a script lets a test store cells of kinds that
    // SetTableValue cannot write, such as nil or a colour.
    const TablePtr table = TableClass::New(0, 0);
    for (const QString &column : columns)
        table->AddColumn(column);
    for (const QList<Variant> &cells : rows) {
        // AppendRow gives the index of the new row. Cells are set by position, so a list shorter
        // than the columns leaves the remaining cells as AppendRow made them.
        const int at = table->AppendRow(false);
        for (int c = 0; c < cells.size(); ++c)
            table->thisTable.set(at, c, cells.at(c));
    }
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = name;
    header->FileType = QStringLiteral("TableFile");
    header->cacheType = -1;
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_TRUE(FileNames_PathsModule::WriteTable(FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data")),
                                                  table, header));
}

} // namespace

TEST_F(ScriptingTest, CellsAScriptNeverSetAreWrittenAndReadAsEmptyTexts)
{
    // The first call brings in the column Col and the second adds Extra, so each row has one cell
    // that no script set: k1 has no Extra and k2 has no Col.
    ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"MyT\", \"Sub\", \"k1\", \"Col\", \"v1\"\n"
                                       "SetTableValue \"MyT\", \"Sub\", \"k2\", \"Extra\", \"42 apples\"\n"
                                       "Print TableReadToDictionary(\"MyT\")")));
    const QString row = QStringLiteral("<Dictionary><Key><String>%1</String></Key><Col><String>%2</String></Col>"
                                       "<Extra><String>%3</String></Extra></Dictionary>");
    // Three rows are expected for two keys, as the table starts with a row whose cells are all
    // empty. The arg overload with several texts fills all places in one pass, so a value with a
    // percent sign would not be filled in again.
    EXPECT_EQ(messages(), QStringList{kShown + QStringLiteral("<Dictionary><Sub><ArrayClass>")
                                      + row.arg(QString(), QString(), QString()) + row.arg(QStringLiteral("k1"),
                                      QStringLiteral("v1"), QString()) + row.arg(QStringLiteral("k2"), QString(),
                                      QStringLiteral("42 apples")) + QStringLiteral("</ArrayClass></Sub></Dictionary>")});
    // An unset cell has to be stored as a text. The check is on the file itself, as reading alone
    // could hide a nil cell by turning it into an empty text.
    EXPECT_FALSE(readFile(QStringLiteral("User_Data/TableData/MyT.xml")).contains("Type=\"Object\""));
}

TEST_F(ScriptingTest, ARowWrittenWithoutAColumnOfTheFirstRowReadsItAsAnEmptyText)
{
    // The first row sets the columns, Item and Cost. The Bow and Axe rows leave out Cost, and the
    // third row leaves out Item, has a nil Cost and brings a key, Other, that is no column.
    ScriptsModule::SetGlobalVariableString(
        QStringLiteral("t"),
        QStringLiteral("<Dictionary><name><String>Shop</String></name><subTables><Dictionary>"
                       "<Weapons><Dictionary><rows><ArrayClass>"
                       "<Dictionary><Item><String>Sword</String></Item><Cost><Integer>15</Integer></Cost></Dictionary>"
                       "<Dictionary><Item><String>Bow</String></Item></Dictionary>"
                       "<Dictionary><Cost><Nil>Nil</Nil></Cost><Other><String>x</String></Other></Dictionary>"
                       "<Dictionary><Item><String>Axe</String></Item></Dictionary>"
                       "</ArrayClass></rows></Dictionary></Weapons>"
                       "</Dictionary></subTables></Dictionary>"));
    ASSERT_TRUE(runMenu(QStringLiteral("TableWriteFromDictionary GetGlobalVariableString(\"t\")\n"
                                       "Print TableReadToDictionary(\"Shop\")")));
    const QString row = QStringLiteral("<Dictionary><Item><String>%1</String></Item><Cost><String>%2</String></Cost>"
                                       "</Dictionary>");
    // The nil Cost reads like a missing one, as an empty text, and Other is dropped without a
    // message. The integer 15 comes back as the text "15", since the cells are read as strings.
    EXPECT_EQ(messages(), QStringList{kShown + QStringLiteral("<Dictionary><Weapons><ArrayClass>")
                                      + row.arg(QStringLiteral("Sword"), QStringLiteral("15"))
                                      + row.arg(QStringLiteral("Bow"), QString()) + row.arg(QString(), QString())
                                      + row.arg(QStringLiteral("Axe"), QString())
                                      + QStringLiteral("</ArrayClass></Weapons></Dictionary>")});
    EXPECT_FALSE(readFile(QStringLiteral("User_Data/TableData/Shop.xml")).contains("Type=\"Object\""));
}

// Files written with gaps before read too; a cell of a kind a script cannot
// take (a colour) still refuses its table, with the message.
TEST_F(ScriptingTest, ATableFileWithNilCellsReadsThemAsEmptyTexts)
{
    struct Case {
        QList<Variant> second;
        QString shown;
    };
    // The table's first row is k1 and 3 in each case; only the second row differs. One nil cell or
    // a whole row of them reads as empty texts, but a single colour turns the entire table into
    // Nil, the good first row included. A file with one table has it under the name "_-".
    const QList<Case> cases = {
        {{Variant(QStringLiteral("k2")), Variant()},
         kShown + QStringLiteral("<Dictionary><_-><ArrayClass>"
                                 "<Dictionary><Key><String>k1</String></Key><Value><String>3</String></Value></Dictionary>"
                                 "<Dictionary><Key><String>k2</String></Key><Value><String></String></Value></Dictionary>"
                                 "</ArrayClass></_-></Dictionary>")},
        {{Variant(), Variant()},
         kShown + QStringLiteral("<Dictionary><_-><ArrayClass>"
                                 "<Dictionary><Key><String>k1</String></Key><Value><String>3</String></Value></Dictionary>"
                                 "<Dictionary><Key><String></String></Key><Value><String></String></Value></Dictionary>"
                                 "</ArrayClass></_-></Dictionary>")},
        {{Variant(QStringLiteral("k2")), Variant(Color(1, 2, 3))},
         kShown + QStringLiteral("<Dictionary><_-><Nil>Nil</Nil></_-></Dictionary>")},
    };
    for (const Case &c : cases) {
        // Each case writes the same file again, so what is read must come from the new file and
        // not from the case before.
        ASSERT_NO_FATAL_FAILURE(writeSingleTable(QStringLiteral("Gaps.xml"), {QStringLiteral("Key"), QStringLiteral("Value")},
                                                 {{Variant(QStringLiteral("k1")), Variant(qint32(3))}, c.second}));
        // Kept to show that reading a file with gaps does not write it back with the gaps filled.
        const QByteArray before = readFile(QStringLiteral("User_Data/TableData/Gaps.xml"));
        clearConsole();
        ASSERT_TRUE(runMenu(QStringLiteral("Print TableReadToDictionary(\"Gaps\")")));
        // The refusal comes as a message of its own, ahead of the printed text. Only the colour
        // case expects <Nil> in its output, so that marks the case that needs it.
        QStringList expected{c.shown};
        if (c.shown.contains(QStringLiteral("<Nil>")))
            expected.prepend(QStringLiteral("Only tables of basic types can be loaded in to a script. A cell with a "
                                            "value that isn't a String or Number was found."));
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(readFile(QStringLiteral("User_Data/TableData/Gaps.xml")), before);
    }
}

// The key column's cell is the row's key: a script may change it, but never
// so that a row loses its key or a key finds another row; a refused change
// writes nothing and says why.
TEST_F(ScriptingTest, SettingTheKeyColumnChangesTheKeyOrReportsWhyNot)
{
    struct Case {
        const char *call; // key, column, value
        QStringList keys; // the rows' keys after it, the values staying 50 and 20
        QString error;
    };
    const QString noRow = QStringLiteral("SetTableValue : There is no row of the key 'Jade' to give a new key. (table 'Gems')");
    const QString taken = QStringLiteral("SetTableValue : Another row already has the key 'opal'. (table 'Gems')");
    const QString empty = QStringLiteral("SetTableValue : A row's key can not be empty. (table 'Gems')");
    // Keys and column names are matched without regard to case. In the second case "ruby" and
    // "KEY" find the row Ruby, and the new key RUBY is accepted because the only row it matches is
    // the row itself. In the fourth, "opal" matches the other row, Opal, and is refused.
    const QList<Case> cases = {
        {"\"Ruby\", \"Key\", \"Red Ruby\"", {QStringLiteral("Red Ruby"), QStringLiteral("Opal")}, QString()},
        {"\"ruby\", \"KEY\", \"RUBY\"", {QStringLiteral("RUBY"), QStringLiteral("Opal")}, QString()},
        {"\"Jade\", \"Key\", \"Green\"", {QStringLiteral("Ruby"), QStringLiteral("Opal")}, noRow},
        {"\"Ruby\", \"Key\", \"opal\"", {QStringLiteral("Ruby"), QStringLiteral("Opal")}, taken},
        {"\"Ruby\", \"Key\", \"\"", {QStringLiteral("Ruby"), QStringLiteral("Opal")}, empty},
    };
    const QString row = QStringLiteral("<Dictionary><Key><String>%1</String></Key><Value><String>%2</String></Value>"
                                       "</Dictionary>");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        clearConsole();
        // Each case needs the keys Ruby and Opal. Without a fresh file, the first case's Red Ruby
        // would stay, and setting the value of Ruby would no longer find its row.
        QFile::remove(dataPath(QStringLiteral("User_Data/TableData/Loot.xml")));
        ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"Loot\", \"Gems\", \"Ruby\", \"Value\", \"50\"\n"
                                           "SetTableValue \"Loot\", \"Gems\", \"Opal\", \"Value\", \"20\"\n")));
        // Taken after the two rows are written, so it is the state that a refused change has to
        // leave behind, byte for byte.
        const QByteArray before = readFile(QStringLiteral("User_Data/TableData/Loot.xml"));
        clearConsole();
        ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"Loot\", \"Gems\", %1\nPrint TableReadToDictionary(\"Loot\")")
                                .arg(QLatin1String(c.call))));
        // The empty first row comes with a new table and is expected in each case. The values 50
        // and 20 stay in their places, which shows that a new key renames the row and does not add
        // one or move it.
        EXPECT_EQ(messages(), QStringList{kShown + QStringLiteral("<Dictionary><Gems><ArrayClass>") + row.arg(QString(), QString())
                                          + row.arg(c.keys.at(0), QStringLiteral("50"))
                                          + row.arg(c.keys.at(1), QStringLiteral("20"))
                                          + QStringLiteral("</ArrayClass></Gems></Dictionary>")});
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        // Only refused changes are compared with the earlier bytes, as an accepted one has to
        // alter the file.
        if (!c.error.isEmpty())
            EXPECT_EQ(readFile(QStringLiteral("User_Data/TableData/Loot.xml")), before);
    }
}

// A table that a call on its key column would make has no row of that key:
// nothing is written, and no second "Key" column is made.
TEST_F(ScriptingTest, SettingTheKeyColumnOfANewTableWritesNothing)
{
    // runMenu is true although the call is refused: the script compiled, and the refusal is
    // reported through the console.
    ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"Fresh\", \"T\", \"k\", \"Key\", \"v\"")));
    EXPECT_EQ(errors(),
              QStringList{QStringLiteral("SetTableValue : There is no row of the key 'k' to give a new key. (table 'T')")});
    // The check for the row comes before any saving, so a refused call does not leave an empty
    // table file behind.
    EXPECT_FALSE(exists(QStringLiteral("User_Data/TableData/Fresh.xml")));
}
