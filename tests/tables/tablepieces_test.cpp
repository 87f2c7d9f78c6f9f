// Table files written a piece at a time and read a step at a time give what
// the one-step writer and reader give: the same characters, the same tables.
#include "reportcapture.h"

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

    // Reads a file to its end; gives the steps that checked it.
    static int checkSteps(XMLmodule::SteppedFileRead &read)
    {
        int steps = 0;
        for (bool checking = read.Checking(); read.Step(); checking = read.Checking())
            steps += checking ? 1 : 0;
        return steps;
    }

    QTemporaryDir mDir;
};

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
    values[1].second.as<MultiTableClass>()->GetTableNamed(QStringLiteral("Large"))->thisTable.set(0, 0, Variant(7));
    while (write->Step()) {
    }
    EXPECT_FALSE(write->Succeeded());
    EXPECT_TRUE(reports().join(' ').contains("was not saved")) << reports().join('\n').toStdString();
    EXPECT_EQ(bytes(target), before);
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
    EXPECT_TRUE(tables->GetTableNamed(QStringLiteral("Large"))
                    ->Equals_TableClass(*once[1].second.as<MultiTableClass>()->GetTableNamed(QStringLiteral("Large"))));
    EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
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
    EXPECT_TRUE(tables->GetTableNamed(QStringLiteral("Large"))
                    ->Equals_TableClass(*once[1].second.as<MultiTableClass>()->GetTableNamed(QStringLiteral("Large"))));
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
    const TablePtr stepped = read->Elements()[0].second.as<MultiTableClass>()->GetTableNamed(QStringLiteral("Large"));
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->thisTable.at(7, 1).toString(), QStringLiteral("line 7\nnext \u00e9\u00f1"));
    EXPECT_TRUE(stepped->Equals_TableClass(*once[0].second.as<MultiTableClass>()->GetTableNamed(QStringLiteral("Large"))));
    EXPECT_TRUE(reports().isEmpty()) << reports().join('\n').toStdString();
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

} // namespace
