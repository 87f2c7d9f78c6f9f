// Golden files of the XML format: each fixture is what the program writes for
// a known set of objects, and reading a fixture and writing it back gives the
// same bytes. To regenerate the fixtures after a deliberate change of the
// format, run the tests with VL_REGENERATE_XML_FIXTURES=1 and review the diff.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/base64stringobj.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/pointdbl.h"

#include "platform/styledtext.h"

#include <QFile>

using namespace xmltest;

namespace {

// Three builders make fixed sets of objects, and a table pairs each with its fixture file. The
// tests walk that table: they write the built objects and compare with the fixture, read the
// fixture and write it back, and do both again through ValuesDocumentText, which must give the
// same text as domDocumentText. Any change to a builder or a writer therefore shows as a
// difference from the stored file. With the environment variable set, the first test rewrites the
// fixtures before comparing.
StyledTextPtr styledText()
{
    auto text = StyledText::create();
    StyleRun bold(QStringLiteral("Critical "));
    bold.SetBold(true);
    bold.SetFont(QStringLiteral("Times_New"));
    bold.SetSize(14);
    bold.SetTextColor(Color(200, 0, 0));
    text->AppendStyleRun(bold);
    StyleRun plain(QStringLiteral("hit!\n"));
    plain.SetFont(QStringLiteral("Geneva"));
    plain.SetSize(12);
    text->AppendStyleRun(plain);
    return text;
}

// Holds values that are easily lost or changed on the way through text, beside plain ones.
// Changing a value or a key here means the fixture has to change with it.
NamedValues everyKind()
{
    auto obj = std::make_shared<DictionaryClass>(Variant());
    obj->SetValue(QStringLiteral("Count"), qint32(42));
    // This is 2^53 + 1, which no double can hold: passed through one, it would come out as
    // 9007199254740992.
    obj->SetValue(QStringLiteral("Big"), qint64(9007199254740993LL));
    // The sum is 0.30000000000000004 as a double, not 0.3, so it takes 17 significant digits to
    // write it without loss.
    obj->SetValue(QStringLiteral("Ratio"), 0.1 + 0.2);
    obj->SetValue(QStringLiteral("Tiny"), 1e-17);
    obj->SetValue(QStringLiteral("Huge"), 1e300);
    obj->SetValue(QStringLiteral("Made"), Date(3786825600.5));
    obj->SetValue(QStringLiteral("Title"), QStringLiteral("Orc & <Goblin> \"chief\""));
    // Blanks without a line break are a value, not layout, so the parser keeps them; the tab below
    // is the same case.
    obj->SetValue(QStringLiteral("Blank"), QStringLiteral("  "));
    // An XML parser turns a carriage return and line feed into a single line feed. The carriage
    // return survives only if it is written as a character reference.
    obj->SetValue(QStringLiteral("Lines"), QStringLiteral("one\r\ntwo"));
    obj->SetValue(QStringLiteral("Tabs"), QStringLiteral("\t"));
    obj->SetValue(QStringLiteral("Done"), true);
    obj->SetValue(QStringLiteral("Ink"), Color(255, 128, 0));
    obj->SetValue(QStringLiteral("Where"),
                  Variant(FolderItem::fromPath(QStringLiteral("/data/VellomarData/User_Data/Tables/Loot.xml"))));
    auto stats = std::make_shared<Dictionary>();
    // An XML name can neither contain a blank nor begin with a digit, so the first two keys cannot
    // serve as names as they stand; the third can.
    stats->setValue(QStringLiteral("Hit Points"), qint32(12));
    stats->setValue(QStringLiteral("1st level"), QStringLiteral("yes"));
    stats->setValue(QStringLiteral("a___b"), 1.5);
    obj->SetValue(QStringLiteral("Stats"), Variant(stats));
    obj->SetValue(QStringLiteral("Items"), Variant(std::make_shared<VariantListClass>(
                                               QList<Variant>{qint32(1), Variant("two"), Variant(), Variant(3.5)})));
    obj->SetValue(QStringLiteral("Text"), Variant(styledText()));
    QByteArray bytes;
    // Gives 0x00, 0x11, 0x22 and so on up to 15 * 17 = 0xFF, so the payload includes a null byte
    // and bytes beyond ASCII.
    for (int i = 0; i < 16; ++i)
        bytes.append(char(i * 17));
    obj->SetValue(QStringLiteral("Payload"), Variant(std::make_shared<Base64StringObj>(bytes)));
    obj->SetValue(QStringLiteral("Spot"), Variant(std::make_shared<PointDbl>(2.5, -1.0, Variant())));
    auto inner = std::make_shared<DictionaryClass>(Variant());
    inner->SetValue(QStringLiteral("Name"), QStringLiteral("nested"));
    obj->SetValue(QStringLiteral("Inner"), Variant(inner));
    obj->SetValue(QStringLiteral("1st Place"), QStringLiteral("gold"));
    return {{QStringLiteral("Object"), Variant(obj)}};
}

// Both values stand under the name Object, so the names in a NamedValues need not be unique, and
// their order is the order in the document.
NamedValues tableFile()
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = QStringLiteral("Dice.xml");
    header->FileType = QStringLiteral("MultiTableFile");
    header->cacheType = 2;
    header->Version = 3;
    header->Source = QStringLiteral("SRD 5.1");
    header->VersionChanges = QStringLiteral("Added\nmore dice");
    header->RequiredVersion = QStringLiteral("1.1.40");
    auto body = std::make_shared<DictionaryClass>(Variant());
    body->SetValue(QStringLiteral("Name"), QStringLiteral("Dice"));
    return {{QStringLiteral("Object"), Variant(header)}, {QStringLiteral("Object"), Variant(body)}};
}

// The same header class as in the table file, but under an element name of its own: the name comes
// from the pair, not from the object.
NamedValues noteFile()
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = QStringLiteral("Session 1.xml");
    header->FileType = QStringLiteral("NoteFile");
    header->OpenContent = false;
    header->WhereSaved = QStringLiteral("User_Data");
    return {{QStringLiteral("GeneralInfo"), Variant(header)}};
}

// Reads every top-level value of a document with the name it stood under.
NamedValues read(const QByteArray &bytes)
{
    QDomDocument doc;
    EXPECT_TRUE(XMLmodule::ParseXml(doc, bytes));
    NamedValues values;
    for (QDomNode child = doc.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        const Variant value = XMLmodule::FromXML(child, Variant());
        // A node that gives no value comes back nil and is left out. A nil value at the top level
        // would be dropped the same way, so the builders put none there.
        if (!value.isNil())
            values.emplace_back(child.nodeName(), value);
    }
    return values;
}

// A function rather than finished objects: each call builds a new set, so no test sees objects
// another has used.
struct Golden {
    const char *file;
    NamedValues (*build)();
};

// A new entry is picked up by all three tests, and needs its fixture file to exist or be generated
// first.
const Golden kGoldenFiles[] = {
    {"everykind.xml", everyKind},
    {"tablefile.xml", tableFile},
    {"notefile.xml", noteFile},
};

QByteArray fixture(const char *name)
{
    QFile file(fixturePath(QLatin1String(name)));
    // EXPECT, because ASSERT works only in functions that return void. If the file cannot be
    // opened, the empty result also fails the comparison that follows.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

TEST(XmlGoldenFiles, ObjectsAreWrittenAsTheFixturesShow)
{
    // Any value that is not empty switches this on, even 0.
    const bool regenerate = !qEnvironmentVariableIsEmpty("VL_REGENERATE_XML_FIXTURES");
    for (const Golden &g : kGoldenFiles) {
        SCOPED_TRACE(g.file);
        const QByteArray text = domDocumentText(g.build()).toUtf8();
        if (regenerate) {
            // The file object lives only inside this block, so it is closed and its data written
            // out before fixture() reads the same path below.
            QFile out(fixturePath(QLatin1String(g.file)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        EXPECT_EQ(QString::fromUtf8(text), QString::fromUtf8(fixture(g.file)));
    }
}

TEST(XmlGoldenFiles, FixturesReadAndWriteBackUnchanged)
{
    for (const Golden &g : kGoldenFiles) {
        SCOPED_TRACE(g.file);
        // Made anew for each file, so a notice is counted against the fixture that caused it.
        ConsoleCheck console;
        const QByteArray original = fixture(g.file);
        EXPECT_EQ(domDocumentText(read(original)), QString::fromUtf8(original));
        EXPECT_TRUE(console.empty()) << console.all().join(u'|').toStdString();
    }
}

TEST(XmlGoldenFiles, DocumentsWrittenAsTextMatchTheFixtures)
{
    for (const Golden &g : kGoldenFiles) {
        SCOPED_TRACE(g.file);
        ConsoleCheck console;
        EXPECT_EQ(XMLmodule::ValuesDocumentText(g.build()), QString::fromUtf8(fixture(g.file)));
        // Writes from objects that were read, where the line before writes from objects just
        // built; a detail lost in reading would show only here.
        EXPECT_EQ(XMLmodule::ValuesDocumentText(read(fixture(g.file))), QString::fromUtf8(fixture(g.file)));
        EXPECT_TRUE(console.empty()) << console.all().join(u'|').toStdString();
    }
}
