// Whole documents: the parser's rules for input from outside, loading files
// with the repair offer, writing files, and the file form of data objects.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "core/scriptedpromptbackend.h"

#include "model/dictionaryclass.h"
#include "model/xmldocuments.h"

using namespace xmltest;

namespace {

// The tests hand small XML texts and files to the loading, cleaning and writing functions and
// check the result, the notices and the prompts. Those that touch files take theirs from a
// TempFolder and read what was reported from a ConsoleCheck. Where a load may ask for a repair, a
// scripted backend holds the answers, queued before the load, and records what was asked. This
// text serves twice: as the result a repair must give, and as the body, after the declaration,
// that WriteToFile must produce for a dictionary with N = 1.
const QByteArray kGoodFile = "<Root>\n     <Object Type=\"DictionaryClass\">\n          <N Type=\"Integer\">1</N>\n"
                             "     </Object>\n</Root>";

// The same file with a control character in a text.
QByteArray damagedFile() { return QByteArray(kGoodFile).replace("<N Type", "<N\x01 Type"); }

class XmlDocuments : public ::testing::Test
{
protected:
    // The prompt backend is shared by the whole process, so a scripted one left installed would
    // answer for the next test. TearDown also runs when an ASSERT ended the test early.
    void TearDown() override { Prompts::setBackend(nullptr); }
    TempFolder folder;
    ConsoleCheck console;
};

} // namespace

TEST(XmlParse, RefusesDocumentsThatCouldExpandEntities)
{
    // In the first case, expanding b would give five times the ten letters of a, 50 characters;
    // deeper chains of this kind grow exponentially. The rows without a DTD check that ordinary
    // faults and empty input come back through the same error path.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"internal entities", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><r>&b;</r>"},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"},
        {"external DTD", "<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\"><r/>"},
        {"undeclared entity", "<r>&nothing;</r>"},
        {"not well formed", "<r><a></r>"},
        {"empty", ""},
    };
    for (const auto &[name, xml] : cases) {
        SCOPED_TRACE(name);
        QDomDocument doc;
        XMLmodule::XmlParseError error;
        EXPECT_FALSE(XMLmodule::ParseXml(doc, xml, &error));
        EXPECT_FALSE(error.message.isEmpty());
        // A refused document must leave no root element behind, so a caller that goes on to use
        // doc finds nothing half read.
        EXPECT_TRUE(doc.documentElement().isNull());
    }
}

TEST(XmlParse, ReportsWhereItStopped)
{
    QDomDocument doc;
    XMLmodule::XmlParseError error;
    EXPECT_FALSE(XMLmodule::ParseXml(doc, QByteArray("<r>\n<a>\n</r>"), &error));
    // Lines count from 1: the end tag that does not match the open a stands on the third line.
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.number, 0);
}

TEST(XmlParse, RefusesNestingBeyondItsLimit)
{
    QByteArray xml;
    // The loop runs to the limit inclusive, so it opens one element more than is allowed. Nothing
    // is closed, which is a fault of its own; only the message checked below shows that the depth
    // was what stopped the parse.
    for (int i = 0; i <= XMLmodule::kMaxElementDepth; ++i)
        xml += "<a>";
    QDomDocument doc;
    XMLmodule::XmlParseError error;
    EXPECT_FALSE(XMLmodule::ParseXml(doc, xml, &error));
    EXPECT_EQ(error.message, QStringLiteral("Elements are nested too deeply"));
}

TEST(XmlParse, DropsLayoutButKeepsValues)
{
    QDomDocument doc;
    // White space alone in an element is dropped as layout if it holds a line break, as in B, and
    // kept as a value if it does not, as the tab in A. Blanks around other text, as in C, stay.
    ASSERT_TRUE(XMLmodule::ParseXml(doc, QByteArray("<?xml version=\"1.0\"?>\n<Root>\n     <A>\t</A>\n     <B>\n     "
                                                    "</B>\n     <C> x </C><?pi data?>\n</Root>")));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.childNodes().count(), 3); // no layout text, no instruction
    EXPECT_EQ(root.firstChildElement(QStringLiteral("A")).text(), QStringLiteral("\t"));
    EXPECT_FALSE(root.firstChildElement(QStringLiteral("B")).hasChildNodes());
    EXPECT_EQ(root.firstChildElement(QStringLiteral("C")).text(), QStringLiteral(" x "));
}

TEST_F(XmlDocuments, MalformedMessageIsReportedWithTheWholeText)
{
    QDomDocument doc;
    EXPECT_FALSE(XMLmodule::vl_LoadXML(doc, QStringLiteral("<Root><Open></Root>")));
    // An ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(console.notices().size(), 1);
    EXPECT_TRUE(console.notices().first().startsWith(
        QStringLiteral("There was an Fatal Error parcing this string: <Root><Open></Root>\n\nXML Exception Error: ")));
}

TEST_F(XmlDocuments, DamagedFileIsReportedAndRepairedInPlace)
{
    auto backend = ScriptedPromptBackend::install();
    // Answers must be queued before the load that asks for them. Action is the button captioned
    // Repair.
    backend->alertAnswers = {PromptBackend::Button::Action};
    const FolderItemPtr file = folder.write(QStringLiteral("damaged.xml"), damagedFile());
    QDomDocument doc;
    // The load fails even though the repair succeeds: it mends the file but does not parse it
    // again. A caller has to load a second time, as the end of this test does.
    EXPECT_FALSE(XMLmodule::vl_LoadXML(doc, file));
    ASSERT_EQ(backend->alerts.size(), 1u);
    const PromptBackend::Alert &alert = backend->alerts.front();
    EXPECT_EQ(alert.message, QStringLiteral("Would you like to repair this file?"));
    EXPECT_EQ(alert.actionCaption, QStringLiteral("Repair"));
    EXPECT_EQ(alert.alternateCaption, QStringLiteral("Repair and Save as a copy..."));
    EXPECT_EQ(alert.cancelCaption, QStringLiteral("Do Not Repair"));
    const QStringList notices = console.notices();
    // The parse error is reported before the outcome of the repair, so the order of the two
    // notices matters here.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices.at(0).startsWith(QStringLiteral("There was an Fatal Error parcing this XML File: damaged.xml\n\n"
                                                         "XML Exception Error: ")));
    EXPECT_EQ(notices.at(1), QStringLiteral("The File has been repaired.\n\nAll invalid text was removed from the file."));
    // The control character stands between the tag name and the blank after it. Taking out that
    // one byte and nothing else gives the good file back byte for byte.
    EXPECT_EQ(folder.read(QStringLiteral("damaged.xml")), kGoodFile);
    EXPECT_TRUE(XMLmodule::vl_LoadXML(doc, file));
}

TEST_F(XmlDocuments, RepairAsACopyLeavesTheDamagedFileAlone)
{
    auto backend = ScriptedPromptBackend::install();
    // One answer for each of the two loads below. Both choose the copy; in the file answers the
    // first dialog gets a file and the second gets nullptr, which stands for a cancelled dialog.
    backend->alertAnswers = {PromptBackend::Button::Alternate, PromptBackend::Button::Alternate};
    backend->fileAnswers = {folder.file(QStringLiteral("fixed.xml")), nullptr};
    const FolderItemPtr file = folder.write(QStringLiteral("damaged.xml"), damagedFile());
    QDomDocument doc;
    EXPECT_FALSE(XMLmodule::vl_LoadXML(doc, file));
    ASSERT_EQ(backend->fileDialogs.size(), 1u);
    // The suffix goes after the whole file name, extension included.
    EXPECT_EQ(backend->fileDialogs.front().suggestedName, QStringLiteral("damaged.xml copy"));
    EXPECT_EQ(backend->fileDialogs.front().title, QStringLiteral("Save the Repaired File as..."));
    EXPECT_EQ(backend->fileDialogs.front().initialFolder->AbsolutePath(), folder.path());
    EXPECT_EQ(folder.read(QStringLiteral("fixed.xml")), kGoodFile);
    EXPECT_EQ(folder.read(QStringLiteral("damaged.xml")), damagedFile());
    // Cancelling the save dialog writes nothing.
    EXPECT_FALSE(XMLmodule::vl_LoadXML(doc, file));
    EXPECT_EQ(folder.read(QStringLiteral("damaged.xml")), damagedFile());
}

TEST_F(XmlDocuments, ParseErrorWithoutRemovableCharactersOffersNoRepair)
{
    auto backend = ScriptedPromptBackend::install();
    // The tab and line feed at the end are control characters too, but cleaning leaves them alone.
    // With nothing to remove, a repair could not cure the mismatched tag, so only the parse error
    // is reported and no question is asked.
    const FolderItemPtr file = folder.write(QStringLiteral("broken.xml"), "<Root><A></Root>\t\n");
    QDomDocument doc;
    EXPECT_FALSE(XMLmodule::vl_LoadXML(doc, file));
    EXPECT_TRUE(backend->alerts.empty());
    EXPECT_EQ(console.notices().size(), 1);
}

TEST(XmlDocumentsClean, RemovesOnlyControlCharactersOtherThanLineBreaksAndTabs)
{
    QString text = QStringLiteral("\t\n\r");
    // The result tells whether anything was removed; false means the text is untouched.
    EXPECT_FALSE(XMLmodule::CleanXMLText(text));
    EXPECT_EQ(text, QStringLiteral("\t\n\r"));
    // The literals are split because b and c are hexadecimal digits: written in one piece, the
    // escape would swallow the letter after it.
    text = QStringLiteral("a\x01" "b\x1F" "c") + QChar(0) + QStringLiteral("d");
    EXPECT_TRUE(XMLmodule::CleanXMLText(text));
    // The characters 0x01 and 0x1F are gone, but the null character stays: cleaning does not count
    // it among those it removes.
    EXPECT_EQ(text, QStringLiteral("abc") + QChar(0) + QStringLiteral("d"));
}

TEST_F(XmlDocuments, WritingToAFolderOrNowhereIsRefused)
{
    QDomDocument doc;
    EXPECT_FALSE(XMLmodule::vl_WriteXML(doc, FolderItem::fromPath(folder.path())));
    EXPECT_FALSE(XMLmodule::vl_WriteXML(doc, FolderItem::fromPath(folder.path() + QStringLiteral("/no/such/x.xml"))));
    EXPECT_FALSE(XMLmodule::vl_WriteXML(doc, nullptr));
    // One notice for each refused write, in the order of the calls. A null file has a message of
    // its own; the folder and the path through missing folders share one.
    const QStringList notices = console.notices();
    ASSERT_EQ(notices.size(), 3);
    EXPECT_TRUE(notices.at(0).startsWith(QStringLiteral("Error! The File could not be written!")));
    EXPECT_TRUE(notices.at(0).contains(folder.path()));
    EXPECT_TRUE(notices.at(1).startsWith(QStringLiteral("Error! The File could not be written!")));
    EXPECT_TRUE(notices.at(2).startsWith(QStringLiteral("Error! The File was NIL!")));
}

TEST_F(XmlDocuments, DataObjectFileReadsBackAsOneEqualValue)
{
    auto obj = std::make_shared<DictionaryClass>(Variant());
    obj->SetValue(QStringLiteral("N"), qint32(1));
    const FolderItemPtr file = folder.file(QStringLiteral("obj.xml"));
    EXPECT_TRUE(XMLmodule::WriteToFile(obj, file));
    // The element starts on a line of its own after the declaration, with five blanks of indent
    // for each level.
    EXPECT_EQ(folder.read(QStringLiteral("obj.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kGoodFile);
    const auto owner = std::make_shared<DictionaryClass>(Variant());
    // The third argument becomes the parent of the values read, which the check of mParent below
    // confirms. Passing false leaves out nils for nodes that hold no value.
    const VariantListPtr values = XMLmodule::ReadFile(file, false, Variant(owner));
    ASSERT_EQ(values->Count(), 1);
    const auto back = values->First().as<DictionaryClass>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals_BaseXMLObj(obj));
    EXPECT_EQ(back->mParent().toObject(), owner);
    EXPECT_TRUE(console.empty());
}

TEST_F(XmlDocuments, CommentsAtTheTopAreKeptOnlyAsNilsWhenAskedFor)
{
    const FolderItemPtr file = folder.write(QStringLiteral("c.xml"), "<Root><!-- note --><A Type=\"Integer\">1</A></Root>");
    // The comment is skipped and only A counts. With true, the next call gives two entries, and
    // the nil stands first because the comment does.
    EXPECT_EQ(XMLmodule::ReadFile(file, false, Variant())->Count(), 1);
    const VariantListPtr all = XMLmodule::ReadFile(file, true, Variant());
    ASSERT_EQ(all->Count(), 2);
    EXPECT_TRUE(all->First().isNil());
    EXPECT_TRUE(console.empty());
}

TEST_F(XmlDocuments, ReadingAMissingFileGivesAnEmptyList)
{
    const VariantListPtr values = XMLmodule::ReadFile(folder.file(QStringLiteral("none.xml")), false, Variant());
    // A failed read still gives a list, never null, so callers can ask for its count without a
    // check. A null file gives an empty list as well.
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->IsEmpty());
    ASSERT_EQ(console.notices().size(), 1);
    EXPECT_TRUE(console.notices().first().startsWith(QStringLiteral("Error! The File does not exist!")));
    EXPECT_TRUE(XMLmodule::ReadFile(nullptr, false, Variant())->IsEmpty());
}

TEST_F(XmlDocuments, RewritingAFileReplacesItWhole)
{
    // The old content is far longer than the new, 5000 bytes against 45, so any of it left behind
    // after the write would show in the comparison.
    const FolderItemPtr file = folder.write(QStringLiteral("old.xml"), QByteArray(5000, 'x'));
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("Root")));
    EXPECT_TRUE(XMLmodule::vl_WriteXML(doc, file));
    // Unlike WriteToFile, this writes the document without line breaks or indent, even after the
    // declaration.
    EXPECT_EQ(folder.read(QStringLiteral("old.xml")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root/>"));
}
