// Table files written a piece at a time and read a step at a time give what
// the one-step writer and reader give: the same characters, the same tables.
#include "reportcapture.h"

#include "core/scriptedpromptbackend.h"

#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlpieces.h"
#include "model/xmlsteppedread.h"
#include "platform/folderitem.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace {

class TablePieces : public ReportCapture
{
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        Tables::RegisterClasses();
        ASSERT_TRUE(mDir.isValid());
    }

    // A table of many rows with every kind of cell the pieces must keep:
    // nil, numbers, text beyond ASCII and beyond the first plane, markup.
    static TablePtr mixedTable(int rows)
    {
        auto table = TableClass::New(rows, 5);
        for (int r = 0; r < rows; ++r) {
            table->thisTable.set(r, 0, Variant(qint32(r)));
            table->thisTable.set(r, 1, Variant(QStringLiteral("caf\u00e9 <%1> & \U0001F3B2").arg(r)));
            table->thisTable.set(r, 2, r % 7 == 0 ? Variant() : Variant(r + 0.25));
            table->thisTable.set(r, 3, Variant(r % 2 == 0));
            table->thisTable.set(r, 4, Variant(QString()));
        }
        table->SetColumnName(1, QStringLiteral("Name \u00e9"));
        return table;
    }
    // A header (whose licence comment goes first under the document
    // element), a multi-table of a large, an empty and a small sub-table,
    // and a plain table.
    static std::vector<std::pair<QString, Variant>> fileValues(int rows)
    {
        auto header = std::make_shared<GeneralinfoClass>();
        header->FileType = QStringLiteral("MultiTableFile");
        auto tables = MultiTableClass::New();
        tables->AddUpdateTable(QStringLiteral("Large"), mixedTable(rows));
        tables->AddUpdateTable(QStringLiteral("Empty"), TableClass::New(0, 3));
        tables->AddUpdateTable(QStringLiteral("Small"), mixedTable(2));
        const QString object = QStringLiteral("Object");
        return {{object, Variant(header)}, {object, Variant(tables)}, {QStringLiteral("Extra"), Variant(mixedTable(3))}};
    }
    static QString joined(XMLmodule::DocumentPieces &pieces, int &count)
    {
        QString text;
        QString piece;
        count = 0;
        while (pieces.next(piece)) {
            if (pieces.startsAgain()) {
                text.clear();
                count = 0;
            }
            text += piece;
            ++count;
        }
        return text;
    }
    FolderItemPtr file(const QString &name) const { return FolderItem::fromPath(mDir.filePath(name)); }
    static QByteArray bytes(const FolderItemPtr &file)
    {
        QFile in(file->NativePath());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    FolderItemPtr fileOf(const QString &name, const QByteArray &xml) const
    {
        const FolderItemPtr target = file(name);
        QFile out(target->NativePath());
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(xml);
        return target;
    }

    // What a reading of a file gives the user: the values, written out
    // again, and the messages it reported.
    struct Reading {
        QString values;
        QStringList reports;
        int steps = 0;
    };
    static Reading readOnce(const FolderItemPtr &target)
    {
        clearReports();
        Reading reading;
        const auto values = XMLmodule::ReadFileElements(target, Variant());
        reading.reports = reports();
        reading.values = XMLmodule::ValuesDocumentText(values);
        return reading;
    }
    static Reading readInSteps(const FolderItemPtr &target)
    {
        clearReports();
        Reading reading;
        auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
        if (!read)
            return reading;
        while (read->Step())
            ++reading.steps;
        reading.reports = reports();
        reading.values = XMLmodule::ValuesDocumentText(read->Elements());
        return reading;
    }
    // What a write gives: the text and the messages reported.
    struct Writing {
        QString text;
        QStringList reports;
        int pieces = 0;
    };
    static Writing writeOnce(const std::vector<std::pair<QString, Variant>> &values)
    {
        clearReports();
        Writing writing;
        writing.text = XMLmodule::ValuesDocumentText(values);
        writing.reports = reports();
        return writing;
    }
    static Writing writeInPieces(const std::vector<std::pair<QString, Variant>> &values)
    {
        clearReports();
        Writing writing;
        XMLmodule::DocumentPieces pieces(values);
        writing.text = joined(pieces, writing.pieces);
        writing.reports = reports();
        return writing;
    }
    // Reads a file to its end; gives the steps that checked it.
    static int checkSteps(XMLmodule::SteppedFileRead &read)
    {
        int steps = 0;
        for (bool checking = read.Checking(); read.Step(); checking = read.Checking())
            steps += checking ? 1 : 0;
        return steps;
    }
    // The table "Large" of a value read from a file.
    static TablePtr largeOf(const Variant &tables)
    {
        return tables.as<MultiTableClass>()->GetTableNamed(QStringLiteral("Large"));
    }

    QTemporaryDir mDir;
};

// Two long texts alike, or where they part.
testing::AssertionResult sameText(const QString &got, const QString &expected)
{
    if (got == expected)
        return testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got.at(at) == expected.at(at))
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 80);
    return testing::AssertionFailure() << "the texts part at " << at << " of " << got.size() << " and "
                                       << expected.size() << ":\n" << got.mid(from, 200).toStdString()
                                       << "\n---- expected:\n" << expected.mid(from, 200).toStdString();
}

// A table, or the sub-table of a multi-table, whose one cell holds
// dictionaries nested depth deep around an integer.
QByteArray nestedCellFile(int depth, bool inMultiTable)
{
    QByteArray xml = "<Root>";
    xml += inMultiTable ? "<Object Type=\"MultiTable\"><subtable Type=\"Table\">" : "<Object Type=\"Table\">";
    xml += "<Value Type=\"Dictionary\">";
    for (int i = 0; i < depth; ++i)
        xml += "<d Type=\"Dictionary\">";
    xml += "<v Type=\"Integer\">7</v>";
    for (int i = 0; i < depth; ++i)
        xml += "</d>";
    xml += "</Value>";
    xml += inMultiTable ? "</subtable></Object></Root>" : "</Object></Root>";
    return xml;
}

std::vector<std::pair<QString, Variant>> nestedCellValues(int depth, bool inMultiTable)
{
    auto cell = std::make_shared<Dictionary>();
    cell->setValue(QStringLiteral("v"), Variant(qint32(7)));
    for (int i = 0; i < depth; ++i) {
        auto outer = std::make_shared<Dictionary>();
        outer->setValue(QStringLiteral("d"), Variant(cell));
        cell = outer;
    }
    auto table = TableClass::New(1, 1);
    table->thisTable.set(0, 0, Variant(cell));
    if (!inMultiTable)
        return {{QStringLiteral("Object"), Variant(table)}};
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Nested"), table);
    return {{QStringLiteral("Object"), Variant(tables)}};
}

TEST_F(TablePieces, PiecesMakeTheTextOfAOneStepWrite)
{
    const int rows = 3 * int(XMLmodule::DocumentPieces::kRunChildren / 5) + 7;
    auto values = fileValues(rows);
    for (const bool headerLast : {false, true}) {
        SCOPED_TRACE(headerLast);
        // The header's comment, written last, goes in before the runs' places.
        if (headerLast)
            std::rotate(values.begin(), values.begin() + 1, values.end());
        XMLmodule::DocumentPieces pieces(values);
        int count = 0;
        EXPECT_EQ(joined(pieces, count), XMLmodule::ValuesDocumentText(values));
        // The large sub-table's cells alone take several pieces.
        EXPECT_GT(count, 5 * rows / int(XMLmodule::DocumentPieces::kRunChildren));
        EXPECT_FALSE(pieces.changed());
        EXPECT_EQ(pieces.done(), pieces.total());
    }
}

TEST_F(TablePieces, SteppedWriteGivesTheBytesOfAOneStepWriteAndStopLeavesTheOldFile)
{
    const auto values = fileValues(2000);
    const FolderItemPtr once = file(QStringLiteral("once.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile(values, once));
    const FolderItemPtr stepped = file(QStringLiteral("stepped.xml"));
    auto write = XMLmodule::SteppedValuesWrite::Open(values, stepped);
    ASSERT_TRUE(write);
    int steps = 0;
    while (write->Step())
        ++steps;
    EXPECT_TRUE(write->Succeeded());
    EXPECT_GT(steps, 4);
    EXPECT_EQ(bytes(stepped), bytes(once));

    // Stopped halfway: the file written before stays as it was, and no
    // temporary file is left beside it.
    const QByteArray before = bytes(stepped);
    auto other = fileValues(3000);
    auto stopped = XMLmodule::SteppedValuesWrite::Open(other, stepped);
    ASSERT_TRUE(stopped);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(stopped->Step());
    stopped->Stop();
    EXPECT_FALSE(stopped->Step());
    EXPECT_FALSE(stopped->Succeeded());
    stopped.reset();
    EXPECT_EQ(bytes(stepped), before);
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(TablePieces, ATableChangedDuringASteppedWriteIsNotSaved)
{
    auto values = fileValues(2000);
    const FolderItemPtr target = file(QStringLiteral("changed.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile(values, target));
    const QByteArray before = bytes(target);
    auto write = XMLmodule::SteppedValuesWrite::Open(values, target);
    ASSERT_TRUE(write);
    ASSERT_TRUE(write->Step());
    ASSERT_TRUE(write->Step());
    largeOf(values[1].second)->thisTable.set(0, 0, Variant(7));
    while (write->Step()) {
    }
    EXPECT_FALSE(write->Succeeded());
    EXPECT_TRUE(reports().join(' ').contains("was not saved")) << reports().join('\n').toStdString();
    EXPECT_EQ(bytes(target), before);
}

// A header and a table whose cells hold long texts with special at every
// place around where a part of kLongCellPartChars characters ends: escaped
// characters, line ends, the last plane's halves, characters XML cannot
// carry (dropped), runs that would end markup.
constexpr qsizetype kLongCellPartChars = 8;

std::vector<std::pair<QString, Variant>> longCellPieceValues(const QString &special)
{
    const int rows = int(3 * kLongCellPartChars);
    auto table = TableClass::New(rows + 2, 2);
    for (int r = 0; r < rows; ++r) {
        table->thisTable.set(r, 0, Variant(QString(r, u'x') + special + QStringLiteral("yyyyyyyyyyyy")));
        table->thisTable.set(r, 1, Variant(QString(r, u'x') + special));
    }
    // Short texts, and a long one that looks blank at first: whole.
    table->thisTable.set(rows, 0, Variant(QStringLiteral("<b>")));
    table->thisTable.set(rows + 1, 0, Variant(QString(5000, u' ') + special + QStringLiteral("z")));
    auto header = std::make_shared<GeneralinfoClass>();
    header->FileType = QStringLiteral("TableFile");
    return {{QStringLiteral("Object"), Variant(header)}, {QStringLiteral("Object"), Variant(table)}};
}

TEST_F(TablePieces, LongCellTextsGoInPartsToTheCharactersAndBytesOfAOneStepWrite)
{
    const QString specials[] = {
        QStringLiteral("]]>"),        QStringLiteral("]]]>"),      QStringLiteral("]\u0001]>"),
        QStringLiteral("\r\n"),       QStringLiteral("\r"),        QStringLiteral("\n"),
        QStringLiteral("\r\r\n"),     QStringLiteral("\r\u0001\n"), QStringLiteral("\U0001F3B2"),
        QStringLiteral("\U0001F3B2\U0001F3B2"), QStringLiteral("<&>\""), QStringLiteral("\u0001\u0002"),
        QString(QChar(0xD800)) + u'y', QStringLiteral("caf\u00e9 \u9000"), QStringLiteral("]]")};
    for (const QString &special : specials) {
        SCOPED_TRACE(QString(special).replace(u'\r', QStringLiteral("\\r")).toStdString());
        const auto values = longCellPieceValues(special);
        XMLmodule::DocumentPieces pieces(values, kLongCellPartChars);
        int count = 0;
        const QString text = joined(pieces, count);
        EXPECT_TRUE(sameText(text, XMLmodule::ValuesDocumentText(values)));
        // Each long text goes in several parts.
        EXPECT_GT(count, 3 * 3 * int(kLongCellPartChars));
        EXPECT_EQ(pieces.done(), pieces.total());

        // In a file, each part turned to bytes alone: the bytes of the whole.
        const FolderItemPtr once = file(QStringLiteral("once.xml"));
        ASSERT_TRUE(XMLmodule::WriteValuesToFile(values, once));
        const FolderItemPtr stepped = file(QStringLiteral("stepped.xml"));
        auto write = XMLmodule::SteppedValuesWrite::Open(values, stepped, kLongCellPartChars);
        ASSERT_TRUE(write);
        while (write->Step()) {
        }
        EXPECT_TRUE(write->Succeeded());
        EXPECT_EQ(bytes(stepped), bytes(once));
    }
}

TEST_F(TablePieces, ALongCellTakesManyStepsWithProgressAndStopOrAChangeLeavesTheOldFile)
{
    auto table = TableClass::New(3, 1);
    table->thisTable.set(0, 0, Variant(QStringLiteral("first")));
    table->thisTable.set(1, 0, Variant(QString(400, u'w') + QStringLiteral(" <&> ")));
    const std::vector<std::pair<QString, Variant>> values{{QStringLiteral("Object"), Variant(table)}};
    const FolderItemPtr target = file(QStringLiteral("long.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile({{QStringLiteral("Object"), Variant(TableClass::New(1, 1))}}, target));
    const QByteArray before = bytes(target);

    // Progress moves on within the long cell, step by step.
    {
        auto write = XMLmodule::SteppedValuesWrite::Open(values, target, 50);
        ASSERT_TRUE(write);
        int moved = 0;
        qint64 done = write->Done();
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(write->Step());
            ASSERT_GE(write->Done(), done);
            moved += write->Done() > done ? 1 : 0;
            done = write->Done();
        }
        EXPECT_GE(moved, 4);
        EXPECT_LT(write->Done(), write->Total());
        // Stopped in the middle of the cell: the old file stays.
        write->Stop();
        EXPECT_FALSE(write->Step());
        EXPECT_FALSE(write->Succeeded());
    }
    EXPECT_EQ(bytes(target), before);

    // The table changed while its long cell is written: not saved.
    clearReports();
    auto write = XMLmodule::SteppedValuesWrite::Open(values, target, 50);
    ASSERT_TRUE(write);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(write->Step());
    table->thisTable.set(2, 0, Variant(QStringLiteral("changed")));
    while (write->Step()) {
    }
    EXPECT_FALSE(write->Succeeded());
    EXPECT_TRUE(reports().join(' ').contains("was not saved")) << reports().join('\n').toStdString();
    EXPECT_EQ(bytes(target), before);
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("long.xml")});
}

TEST_F(TablePieces, SteppedReadGivesWhatAOneStepReadGives)
{
    const FolderItemPtr target = file(QStringLiteral("read.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile(fileValues(2000), target));
    const auto once = XMLmodule::ReadFileElements(target, Variant());
    auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
    ASSERT_TRUE(read);
    int steps = 0;
    while (read->Step())
        ++steps;
    ASSERT_TRUE(read->Succeeded());
    EXPECT_GT(steps, 10000 / XMLmodule::SteppedFileRead::kChildren);
    const auto &stepped = read->Elements();
    ASSERT_EQ(stepped.size(), once.size());
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(stepped[i].first, once[i].first);
        EXPECT_EQ(XMLmodule::ValuesDocumentText({stepped[i]}), XMLmodule::ValuesDocumentText({once[i]})) << i;
    }
    const auto tables = stepped[1].second.as<MultiTableClass>();
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->mFile, nullptr); // as the one-step reader leaves it
    EXPECT_EQ(tables->GetTableNamed(QStringLiteral("Large"))->NumRows(), 2000);
    EXPECT_TRUE(tables->GetTableNamed(QStringLiteral("Large"))->Equals_TableClass(*largeOf(once[1].second)));
    EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
}

// Cells of megabytes (plain, accented with references, with a pair beyond
// the first plane) are read into blocks made ready in steps of their own
// before the values: what is read is what the one-step read gives.
TEST_F(TablePieces, LongCellsReadIntoBlocksMadeReadyFirstAreWhatAOneStepReadGives)
{
    auto table = TableClass::New(3, 2);
    QString accented;
    while (accented.size() < (5 << 20))
        accented += QStringLiteral("caf\u00e9 <&> \U0001F3B2 ");
    table->thisTable.set(0, 0, Variant(QString(5 << 20, u'a')));
    table->thisTable.set(0, 1, Variant(QStringLiteral("short")));
    table->thisTable.set(1, 0, Variant(accented));
    table->thisTable.set(2, 1, Variant(QString(3 << 20, u'c')));
    const FolderItemPtr target = file(QStringLiteral("longcells.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile({{QStringLiteral("Object"), Variant(table)}}, target));
    const Reading once = readOnce(target);
    const Reading stepped = readInSteps(target);
    EXPECT_TRUE(sameText(stepped.values, once.values));
    EXPECT_TRUE(stepped.reports.isEmpty()) << stepped.reports.join('\n').toStdString();
    auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
    ASSERT_TRUE(read);
    while (read->Step()) {
    }
    ASSERT_TRUE(read->Succeeded());
    const TablePtr got = read->Elements().at(0).second.as<TableClass>();
    ASSERT_TRUE(got);
    EXPECT_TRUE(sameText(got->thisTable.at(1, 0).toString(), accented));
    EXPECT_TRUE(got->Equals_TableClass(*table));
}

TEST_F(TablePieces, SteppedReadChecksAccentedTextInStepsToo)
{
    // The table's accented text and entities are not the plain markup the
    // quick scan takes; the quick reader then checks it a part at a time.
    const FolderItemPtr target = file(QStringLiteral("accented.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile(fileValues(20000), target));
    auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
    ASSERT_TRUE(read);
    EXPECT_GT(checkSteps(*read), 3);
    ASSERT_TRUE(read->Succeeded());
    const auto once = XMLmodule::ReadFileElements(target, Variant());
    ASSERT_EQ(read->Elements().size(), once.size());
    const auto tables = read->Elements()[1].second.as<MultiTableClass>();
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->GetTableNamed(QStringLiteral("Large"))->NumRows(), 20000);
    EXPECT_TRUE(tables->GetTableNamed(QStringLiteral("Large"))->Equals_TableClass(*largeOf(once[1].second)));
    EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
}

TEST_F(TablePieces, SteppedReadChecksCharacterReferencesInStepsToo)
{
    // A carriage return in a script's text is written as "&#xd;"; other
    // writers give accented letters as "&#233;" or "&#xF1;". The quick reader
    // takes them and checks the file a part at a time, with the values of a
    // one-step read.
    auto table = TableClass::New(20000, 5);
    for (int r = 0; r < 20000; ++r) {
        table->thisTable.set(r, 0, Variant(qint32(r)));
        for (int c = 1; c < 5; ++c)
            table->thisTable.set(r, c, Variant(QStringLiteral("line %1(r)next (e)(n)").arg(r)));
    }
    auto tables = MultiTableClass::New();
    tables->AddUpdateTable(QStringLiteral("Large"), table);
    const FolderItemPtr target = file(QStringLiteral("references.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile({{QStringLiteral("Object"), Variant(tables)}}, target));
    QByteArray xml = bytes(target);
    xml.replace("(r)", "&#xd;").replace("(e)", "&#233;").replace("(n)", "&#xF1;");
    {
        QFile out(target->NativePath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(xml);
    }
    auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
    ASSERT_TRUE(read);
    EXPECT_GT(checkSteps(*read), 3);
    ASSERT_TRUE(read->Succeeded());
    const auto once = XMLmodule::ReadFileElements(target, Variant());
    ASSERT_EQ(read->Elements().size(), once.size());
    const TablePtr stepped = largeOf(read->Elements()[0].second);
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->thisTable.at(7, 1).toString(), QStringLiteral("line 7\nnext \u00e9\u00f1"));
    EXPECT_TRUE(stepped->Equals_TableClass(*largeOf(once[0].second)));
    EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
}

TEST_F(TablePieces, SteppedReadChecksOtherMarkupAndFaultsInStepsToo)
{
    // A large file the quick reader does not take (an attribute it leaves to
    // the full reader, an end tag misspelt halfway, a file cut off at a
    // third) is checked by the full reader a part at a time, with the values
    // or the report of a one-step read.
    const FolderItemPtr source = file(QStringLiteral("source.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile(fileValues(20000), source));
    const QByteArray xml = bytes(source);
    const qsizetype half = xml.indexOf("</Value>", xml.size() / 2);
    ASSERT_GT(half, 0);
    const struct {
        const char *name;
        QByteArray xml;
        bool read;
        size_t repairsOffered; // for a control character late in the file
    } cases[] = {
        {"other.xml", QByteArray(xml).replace("<Root>", "<Root xml:lang=\"en\">"), true, 0},
        {"misspelt.xml", QByteArray(xml).replace(half, 8, "</Valu>"), false, 0},
        {"cut.xml", xml.left(xml.size() / 3), false, 0},
        {"control.xml", QByteArray(xml).insert(xml.indexOf("caf", xml.size() * 3 / 4), '\x01'), false, 1},
    };
    const auto prompts = ScriptedPromptBackend::install();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr target = fileOf(QString::fromLatin1(c.name), c.xml);
        prompts->alerts.clear();
        prompts->alertAnswers.assign(c.repairsOffered, PromptBackend::Button::Cancel);
        const Reading once = readOnce(target);
        EXPECT_EQ(prompts->alerts.size(), c.repairsOffered);
        prompts->alerts.clear();
        prompts->alertAnswers.assign(c.repairsOffered, PromptBackend::Button::Cancel);
        clearReports();
        auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
        ASSERT_TRUE(read);
        EXPECT_GT(checkSteps(*read), 10);
        EXPECT_EQ(prompts->alerts.size(), c.repairsOffered);
        EXPECT_EQ(read->Succeeded(), c.read);
        EXPECT_EQ(reports(), once.reports);
        EXPECT_EQ(reports().isEmpty(), c.read);
        const QString values = XMLmodule::ValuesDocumentText(read->Elements());
        EXPECT_TRUE(sameText(values, once.values));
        if (c.read)
            EXPECT_EQ(read->Elements().size(), 3u);
    }
}

TEST_F(TablePieces, SteppedReadProgressMovesWithTheWorkOfEachPart)
{
    // The values take most of the time of a read: the progress is far from
    // full when they begin, and moves with every step of theirs to its end.
    const FolderItemPtr plain = file(QStringLiteral("plain.xml"));
    auto table = TableClass::New(20000, 5);
    for (int r = 0; r < 20000; ++r)
        for (int c = 0; c < 5; ++c)
            table->thisTable.set(r, c, Variant(QStringLiteral("r%1.c%2").arg(r).arg(c)));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile({{QStringLiteral("Object"), Variant(table)}}, plain));
    const FolderItemPtr accented = file(QStringLiteral("accented.xml"));
    ASSERT_TRUE(XMLmodule::WriteValuesToFile(fileValues(20000), accented));
    for (const FolderItemPtr &target : {plain, accented}) {
        SCOPED_TRACE(target->Name().toStdString());
        auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
        ASSERT_TRUE(read);
        double atValues = -1;
        int valueSteps = 0;
        qint64 before = read->Done();
        for (bool more = true; more;) {
            const bool wasChecking = read->Checking();
            more = read->Step();
            EXPECT_GE(read->Done(), before);
            if (wasChecking && !read->Checking())
                atValues = double(read->Done()) / double(read->Total());
            else if (atValues >= 0) {
                EXPECT_GT(read->Done(), before);
                ++valueSteps;
            }
            before = read->Done();
        }
        ASSERT_TRUE(read->Succeeded());
        EXPECT_GE(atValues, 0.0);
        EXPECT_LT(atValues, 0.5);
        EXPECT_GT(valueSteps, 10);
        EXPECT_EQ(read->Done(), read->Total());
    }
}

TEST_F(TablePieces, SteppedReadRefusesWhatTheOneStepReadRefuses)
{
    struct Case {
        const char *name;
        QByteArray xml;
        size_t values;
    };
    const Case cases[] = {
        {"not well formed", "<?xml version=\"1.0\"?><Root><Object Type=\"Table\"></Root>", 0},
        {"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"x\">]><Root>&e;</Root>", 0},
        {"an entity, then read in full", "<Root><Object Type=\"String\">a &amp; b</Object></Root>", 1},
        {"too deep", "<Root>" + QByteArray(2000, 'x').replace("x", "<a>") + QByteArray(2000, 'x').replace("x", "</a>")
                         + "</Root>", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr target = file(QStringLiteral("bad.xml"));
        QFile out(target->NativePath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.xml);
        out.close();
        const size_t once = XMLmodule::ReadFileElements(target, Variant()).size();
        auto read = XMLmodule::SteppedFileRead::Open(target, Variant());
        ASSERT_TRUE(read);
        while (read->Step()) {
        }
        EXPECT_EQ(read->Succeeded(), c.values > 0);
        EXPECT_EQ(read->Elements().size(), once);
        EXPECT_EQ(once, c.values);
    }
}

TEST_F(TablePieces, ValuesNestedInACellAreRefusedAtTheSameDepthInStepsAndInOneStep)
{
    // Around the deepest nesting the codec takes, in a table and one level
    // further down, in a multi-table's sub-table.
    for (const bool inMultiTable : {false, true}) {
        for (int depth = 507; depth <= 512; ++depth) {
            SCOPED_TRACE(testing::Message() << (inMultiTable ? "multi-table " : "table ") << depth);
            const FolderItemPtr target = fileOf(QStringLiteral("nested.xml"), nestedCellFile(depth, inMultiTable));
            const Reading once = readOnce(target);
            const Reading stepped = readInSteps(target);
            EXPECT_TRUE(sameText(stepped.values, once.values));
            EXPECT_EQ(stepped.reports, once.reports);
            // The write of the same values: in pieces as in one step.
            const auto values = nestedCellValues(depth, inMultiTable);
            const Writing whole = writeOnce(values);
            const Writing pieces = writeInPieces(values);
            EXPECT_TRUE(sameText(pieces.text, whole.text));
            EXPECT_EQ(pieces.reports, whole.reports);
            // The limit lies inside the range tried.
            if (depth == 507) {
                EXPECT_TRUE(once.reports.isEmpty()) << once.reports.join('\n').toStdString();
                EXPECT_TRUE(whole.reports.isEmpty()) << whole.reports.join('\n').toStdString();
            }
            if (depth == 512) {
                EXPECT_EQ(once.reports.size(), 1);
                EXPECT_EQ(whole.reports.size(), 1);
            }
        }
    }
}

TEST_F(TablePieces, AClassTagNoLibraryKnowsIsReportedOncePerFileAndItsCellsAreKept)
{
    // A table of many cells of a class no library knows, each with content.
    QByteArray xml = "<Root><Object Type=\"Table\"><NumRows Type=\"Integer\">4999</NumRows>";
    for (int i = 0; i < 5000; ++i)
        xml += "<Value Type=\"NoSuchClass\"><x Type=\"Integer\">" + QByteArray::number(i) + "</x></Value>";
    xml += "</Object></Root>";
    const FolderItemPtr given = fileOf(QStringLiteral("unknown.xml"), xml);
    const Reading once = readOnce(given);
    const Reading stepped = readInSteps(given);
    EXPECT_GT(stepped.steps, 2);
    EXPECT_EQ(once.reports, QStringList({QStringLiteral("XMLmodule.ClassObj: NOT FOUND"),
                                         QStringLiteral("obj = nil in FromXML()")}));
    EXPECT_EQ(stepped.reports, once.reports);
    EXPECT_TRUE(sameText(stepped.values, once.values));
    EXPECT_EQ(once.values.count(QStringLiteral("Type=\"NoSuchClass\"")), 5000);
    EXPECT_TRUE(once.values.contains(QStringLiteral("<x Type=\"Integer\">4999</x>")));

    // Written back, in pieces as in one step, the file is as it was.
    const FolderItemPtr kept = fileOf(QStringLiteral("kept.xml"), once.values.toUtf8());
    auto read = XMLmodule::SteppedFileRead::Open(kept, Variant());
    ASSERT_TRUE(read);
    clearReports();
    ASSERT_TRUE(read->Step());
    // Another file read meanwhile is a reading of its own, with its own report.
    const FolderItemPtr other = fileOf(QStringLiteral("other.xml"), "<Root><Object Type=\"NoSuchClass\"/></Root>");
    EXPECT_EQ(XMLmodule::ReadFileElements(other, Variant()).size(), 1u);
    while (read->Step()) {
    }
    ASSERT_TRUE(read->Succeeded());
    EXPECT_EQ(reports().size(), 4) << reports().join('\n').toStdString();
    const FolderItemPtr again = file(QStringLiteral("again.xml"));
    auto write = XMLmodule::SteppedValuesWrite::Open(read->Elements(), again);
    ASSERT_TRUE(write);
    while (write->Step()) {
    }
    ASSERT_TRUE(write->Succeeded());
    EXPECT_EQ(bytes(again), bytes(kept));
}

TEST_F(TablePieces, AFileHeaderInACellIsWrittenInPiecesAsInOneStep)
{
    const auto header = [] {
        auto info = std::make_shared<GeneralinfoClass>();
        info->FileType = QStringLiteral("TableFile");
        return Variant(info);
    };
    const int runRows = int(XMLmodule::DocumentPieces::kRunChildren);
    // A table whose cell at row holds a file header (its licence comment
    // goes first under the document element), alone or after or before a
    // header of the file's own, or as a sub-table.
    struct Case {
        const char *name;
        int rows;
        int row;
        int fileHeader; // -1 none, 0 before the table, 1 after it
        bool inMultiTable;
    };
    const Case cases[] = {
        {"alone", 1, 0, -1, false},
        {"after the file's header", 1, 0, 0, false},
        {"before the file's header", 1, 0, 1, false},
        {"in a later run", 3 * runRows, 2 * runRows + 5, -1, false},
        {"in a later run after the file's header", 3 * runRows, 2 * runRows + 5, 0, false},
        {"in a sub-table", 3 * runRows, runRows + 1, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = TableClass::New(c.rows, 1);
        for (int r = 0; r < c.rows; ++r)
            table->thisTable.set(r, 0, Variant(qint32(r)));
        table->thisTable.set(c.row, 0, header());
        Variant object(table);
        if (c.inMultiTable) {
            auto tables = MultiTableClass::New();
            tables->AddUpdateTable(QStringLiteral("Small"), mixedTable(2));
            tables->AddUpdateTable(QStringLiteral("Headed"), table);
            object = Variant(tables);
        }
        std::vector<std::pair<QString, Variant>> values = {{QStringLiteral("Object"), object}};
        if (c.fileHeader >= 0)
            values.insert(values.begin() + c.fileHeader, {QStringLiteral("Object"), header()});

        const Writing whole = writeOnce(values);
        const Writing pieces = writeInPieces(values);
        EXPECT_TRUE(sameText(pieces.text, whole.text));
        EXPECT_EQ(pieces.reports, whole.reports);
        EXPECT_EQ(whole.text.count(GeneralinfoClass::LicenceComment()), 1);
        if (c.rows > 1) // still in slices
            EXPECT_GT(pieces.pieces, 2);

        const FolderItemPtr once = file(QStringLiteral("once.xml"));
        ASSERT_TRUE(XMLmodule::WriteValuesToFile(values, once));
        const FolderItemPtr stepped = file(QStringLiteral("stepped.xml"));
        auto write = XMLmodule::SteppedValuesWrite::Open(values, stepped);
        ASSERT_TRUE(write);
        while (write->Step()) {
        }
        ASSERT_TRUE(write->Succeeded());
        EXPECT_TRUE(sameText(QString::fromUtf8(bytes(stepped)), QString::fromUtf8(bytes(once))));
        EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files).size(), 2); // no save file left over
        const Reading back = readInSteps(stepped);
        EXPECT_TRUE(back.reports.isEmpty()) << back.reports.join('\n').toStdString();
        EXPECT_TRUE(sameText(back.values, whole.text));
    }
}

TEST_F(TablePieces, ATableTooDeepToReadIsRefusedAsInOneStepAndPassedOverInSteps)
{
    // Multi-tables nested as deep as the codec reads, the last one holding a
    // large table, one level too deep.
    const int depth = 512;
    const int cells = 10 * XMLmodule::SteppedFileRead::kChildren;
    QByteArray xml = "<Root>";
    for (int i = 0; i < depth; ++i)
        xml += "<m Type=\"MultiTable\">";
    xml += "<subtable Type=\"Table\"><NumRows Type=\"Integer\">" + QByteArray::number(cells - 1) + "</NumRows>";
    for (int i = 0; i < cells; ++i)
        xml += "<Value Type=\"Integer\">" + QByteArray::number(i) + "</Value>";
    xml += "</subtable>";
    for (int i = 0; i < depth; ++i)
        xml += "</m>";
    xml += "</Root>";
    const FolderItemPtr target = fileOf(QStringLiteral("deep.xml"), xml);
    const Reading once = readOnce(target);
    const Reading stepped = readInSteps(target);
    EXPECT_TRUE(once.reports.contains(QStringLiteral("Values nested too deeply in XMLmodule.FromXML(): subtable")));
    EXPECT_EQ(stepped.reports, once.reports);
    EXPECT_TRUE(sameText(stepped.values, once.values));
    // No step passes over the whole table.
    EXPECT_GE(stepped.steps, cells / XMLmodule::SteppedFileRead::kChildren);
}

} // namespace
