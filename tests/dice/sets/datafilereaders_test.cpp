// Every reader of data files takes a dice-set file that the document parser
// takes and refuses one it refuses, with the parser's message: the read in
// one step, the read in steps, the header read (from a large file's start
// or in steps) and the dice-set read, for a small file and one over 1 MB.
#include "dicesetsfixture.h"

#include "dice/sets/cache_dicesets.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlsteppedread.h"

#include <QDomDocument>

#include <functional>

namespace {

class DataFileReaders : public DiceSetsTest
{
protected:
    // What a reader made of a file: whether it read it, and its messages.
    struct Outcome {
        bool read = false;
        QStringList reports;
    };
    static Outcome outcome(const std::function<bool()> &read)
    {
        clearConsole();
        Outcome made;
        made.read = read();
        made.reports = console();
        clearConsole();
        return made;
    }
    static bool holdsHeader(const Variant &value)
    {
        const auto header = value.as<GeneralinfoClass>();
        return header && header->Name == QStringLiteral("Default Set");
    }
    static bool readInSteps(XMLmodule::SteppedFileRead *read)
    {
        if (!read)
            return false;
        while (read->Step()) {
        }
        return read->Succeeded();
    }
};

TEST_F(DataFileReaders, NamesWithAPrefixAreTakenOrRefusedByEveryReaderAsByTheDocumentParser)
{
    // The names are left as they are written: a prefix needs no declaration,
    // and two prefixes of one namespace make two names. The header carries
    // them, so the header read meets them first.
    struct Case {
        const char *name;
        QByteArray root;
        QByteArray headerStart;
        QByteArray headerEnd;
        bool read;
    };
    const QByteArray header = "GeneralInfo Type=\"GeneralInfo\"";
    const Case cases[] = {
        {"a prefix never declared", "<Root>", "<v:" + header + ">", "</v:GeneralInfo>", true},
        {"a prefix declared empty", "<Root xmlns:v=\"\">", "<" + header + ">", "</GeneralInfo>", true},
        {"two prefixes of one namespace", "<Root xmlns:a=\"u\" xmlns:b=\"u\">",
         "<" + header + " a:k=\"1\" b:k=\"2\">", "</GeneralInfo>", true},
        {"an end tag of another prefix", "<Root>", "<v:" + header + ">", "</w:GeneralInfo>", false},
        {"one attribute twice", "<Root>", "<" + header + " k=\"1\" k=\"2\">", "</GeneralInfo>", false},
    };
    const QByteArray castle = fixture(QStringLiteral("castle.xml"));
    const QByteArray emptyCell = "<Value Type=\"String\"/>";
    ASSERT_TRUE(castle.contains("<Root>") && castle.contains("<" + header + ">") && castle.contains(emptyCell));
    // A cell long enough that the file is read as a large one.
    const QByteArray longCell = "<Value Type=\"String\">" + QByteArray(1100 * 1000, 'f') + "</Value>";
    for (const Case &c : cases) {
        for (const bool large : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (large ? ", large" : ", small"));
            QByteArray xml = castle;
            xml.replace("<Root>", c.root).replace("<" + header + ">", c.headerStart).replace("</GeneralInfo>", c.headerEnd);
            if (large)
                xml.replace(xml.indexOf(emptyCell), emptyCell.size(), longCell);
            const QString fileName = QStringLiteral("Prefixed.xml");
            writeFile(diceSetsPath(fileName), xml);
            const FolderItemPtr file = diceSetFile(fileName);
            ASSERT_EQ(XMLmodule::LargeXmlFile(file), large);

            QDomDocument doc;
            XMLmodule::XmlParseError parseError;
            ASSERT_EQ(XMLmodule::ParseXml(doc, xml, &parseError), c.read) << parseError.message.toStdString();
            // The document loader's message for a file the parser refuses.
            const Outcome loaded = outcome([&] { return XMLmodule::vl_LoadXML(doc, file); });
            ASSERT_EQ(loaded.read, c.read);
            ASSERT_EQ(loaded.reports.isEmpty(), c.read);
            if (!c.read)
                ASSERT_TRUE(loaded.reports.join('\n').contains(parseError.message));

            const std::pair<const char *, std::function<bool()>> readers[] = {
                {"one step", [&] { return !XMLmodule::ReadFileElements(file, Variant()).empty(); }},
                {"in steps", [&] { return readInSteps(XMLmodule::SteppedFileRead::Open(file, Variant()).get()); }},
                {"the header",
                 [&] {
                     const std::optional<Variant> header =
                         XMLmodule::ReadFirstValueOfType(file, QStringLiteral("GeneralInfo"), Variant());
                     return header && holdsHeader(*header);
                 }},
                {"the header in steps",
                 [&] {
                     const auto read = XMLmodule::SteppedFileRead::OpenFirstOfType(file, QStringLiteral("GeneralInfo"),
                                                                                     Variant());
                     return readInSteps(read.get()) && read->Elements().size() == 1
                            && holdsHeader(read->Elements().front().second);
                 }},
                {"the dice set",
                 [&] {
                     const DiceSetPtr set = Cache_DiceSets::DiceSets_ReadSingleDiceSetFile(file);
                     return set && set->DiceSetName() == QStringLiteral("Prefixed")
                            && set->Table_Buttons()->thisTable.at(0, 0).toString() == QStringLiteral("Gate");
                 }},
            };
            for (const auto &[reader, read] : readers) {
                SCOPED_TRACE(reader);
                const Outcome got = outcome(read);
                EXPECT_EQ(got.read, c.read);
                EXPECT_EQ(got.reports, loaded.reports);
            }
        }
    }
}

} // namespace
