// Elements whose class tag no library has registered: kept as they were read
// and written back the same, through whole documents and through the DOM.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/unknownclassobj.h"
#include "model/variantlistclass.h"
#include "model/variantsconvert.h"
#include "model/variantsequality.h"

using namespace xmltest;

namespace {

// An unregistered tag gives these two messages as a pair, in this order, whether the element is
// then kept or refused.
const QString kNotFound = QStringLiteral("XMLmodule.ClassObj: NOT FOUND");
const QString kObjNil = QStringLiteral("obj = nil in FromXML()");

// A data object holding an unknown "PanelLayout" with a
// dictionary (whose end tag follows its last entry) with escaped text and a
// styled text, a blank string, and an unknown "Note" inside it, laid out as
// the codec writes.
const QString kDocument = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n"
    "     <Object Type=\"DictionaryClass\">\n"
    "          <Name Type=\"String\">Bag</Name>\n"
    "          <Window Type=\"PanelLayout\">\n"
    "               <Left Type=\"Integer\">10</Left>\n"
    "               <Notes Type=\"Dictionary\">\n"
    "                    <a___b Type=\"String\">3 &lt; 4 &amp;&amp; 5 > 2</a___b>\n"
    "                    <Styled Type=\"StyledText\">\n"
    "                         <Run Attributes=\"TFF_0_0_0_12_Drifter\">\n"
    "                              <Text Type=\"String\">Hi</Text>\n"
    "                         </Run>\n"
    "                    </Styled></Notes>\n"
    "               <Empty Type=\"String\"/>\n"
    "               <Inner Type=\"Note\">\n"
    "                    <Title Type=\"String\">[00100000][00100000]</Title>\n"
    "               </Inner>\n"
    "          </Window>\n"
    "     </Object>\n"
    "</Root>");

// Writes the text as UTF-8 to bag.xml in the folder and reads that file back, so the whole way
// through a file is tried. Gives null unless the file holds exactly one top-level value and that
// value is a BaseXMLObj, which lets callers stop at one ASSERT_TRUE.
BaseXMLObjPtr readWholeDocument(const QString &text, const TempFolder &folder)
{
    const FolderItemPtr file = folder.write(QStringLiteral("bag.xml"), text.toUtf8());
    const VariantListPtr values = XMLmodule::ReadFile(file, false, Variant());
    return values->Count() == 1 ? values->First().as<BaseXMLObj>() : nullptr;
}

} // namespace

TEST(UnknownClassTags, ElementsOfUnknownTagsWriteBackByteForByte)
{
    TempFolder folder;
    ConsoleCheck console;
    const BaseXMLObjPtr bag = readWholeDocument(kDocument, folder);
    ASSERT_TRUE(bag);
    // The unknown element is found under its element name, "Window", while its Type attribute
    // survives as the tag. ClassName gives that tag too, so code asking for the class sees
    // "PanelLayout" and not the class that holds it.
    const auto window = bag->Value(QStringLiteral("Window")).as<UnknownClassObj>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->tag(), QStringLiteral("PanelLayout"));
    EXPECT_EQ(XMLmodule::ClassName(bag->Value(QStringLiteral("Window"))), QStringLiteral("PanelLayout"));

    // Written as a whole document (text writer) and through the DOM.
    EXPECT_EQ(XMLmodule::ObjectDocumentText(Variant(bag)).toStdString(), kDocument.toStdString());
    EXPECT_EQ(domDocumentText({{QStringLiteral("Object"), Variant(bag)}}).toStdString(), kDocument.toStdString());

    // Read through the DOM (as tables read their cells), the same again.
    QDomDocument doc;
    ASSERT_TRUE(XMLmodule::ParseXml(doc, kDocument));
    // The document element is Root, so its first child is the Object element that holds the bag.
    const Variant viaDom = XMLmodule::FromXML(doc.documentElement().firstChildElement(), Variant());
    EXPECT_EQ(XMLmodule::ObjectDocumentText(viaDom).toStdString(), kDocument.toStdString());

    // Attributes besides "Type" are kept too (the DOM may print them in
    // another order).
    QString withAttribute = kDocument;
    withAttribute.replace(QStringLiteral("<Window Type=\"PanelLayout\">"),
                          QStringLiteral("<Window Type=\"PanelLayout\" Kind=\"main\" Id=\"7\">"));
    const BaseXMLObjPtr attributed = readWholeDocument(withAttribute, folder);
    ASSERT_TRUE(attributed);
    EXPECT_EQ(XMLmodule::ObjectDocumentText(Variant(attributed)).toStdString(), withAttribute.toStdString());

    // A changed property of the owner changes that line only.
    bag->SetValue(QStringLiteral("Name"), QStringLiteral("Sack"));
    // The angle brackets tie the replacement to an element's whole text, so just the Name line
    // differs between the two documents.
    QString expected = kDocument;
    expected.replace(QStringLiteral(">Bag<"), QStringLiteral(">Sack<"));
    EXPECT_EQ(XMLmodule::ObjectDocumentText(Variant(bag)).toStdString(), expected.toStdString());
}

TEST(UnknownClassTags, EachUnknownTagIsReportedOncePerReading)
{
    const QString text = QStringLiteral("<L Type=\"VariantList\">"
                                        "<ListData Type=\"Note\"/><ListData Type=\"Spaceship\"/>"
                                        "<ListData Type=\"note\"/><ListData Type=\"Spaceship\"/></L>");
    const Parsed p = parse(text);
    // The same element is read twice: the memory of tags already reported must not outlast one
    // reading, or the second pass would find no errors. ConsoleCheck is made inside the loop so
    // that each pass compares its own messages.
    for (int reading = 0; reading < 2; ++reading) {
        ConsoleCheck console;
        const auto list = XMLmodule::FromXML(p.element, Variant()).as<VariantListClass>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->Count(), 4);
        for (const Variant &item : list->ListData)
            EXPECT_TRUE(item.as<UnknownClassObj>());
        // Four items give two pairs of messages, one for Note and one for Spaceship: "note" counts
        // as the same tag as "Note", and the second Spaceship is a repeat.
        EXPECT_EQ(console.errors(), QStringList({kNotFound, kObjNil, kNotFound, kObjNil}));
    }
}

TEST(UnknownClassTags, KeptElementsCopyAndCompareAsValuesAndShowAsNothing)
{
    const Parsed a = parse(QStringLiteral("<V Type=\"Note\"><T Type=\"String\">x</T></V>"));
    const Parsed b = parse(QStringLiteral("<V Type=\"Note\"><T Type=\"String\">y</T></V>"));
    ConsoleCheck console;
    const Variant first = XMLmodule::FromXML(a.element, Variant());
    const Variant other = XMLmodule::FromXML(b.element, Variant());
    const Variant copy = Variants::VariantDuplicate(first);

    ASSERT_TRUE(copy.as<UnknownClassObj>());
    // This compares pointers: the copy is another object, though it equals the first by value and
    // writes the same XML. Equality goes by content, since first and other share the tag Note and
    // differ just in "x" and "y".
    EXPECT_NE(copy.toObject(), first.toObject());
    EXPECT_TRUE(Variants::VariantEquals(copy, first));
    EXPECT_FALSE(Variants::VariantEquals(first, other));
    EXPECT_EQ(written(copy), written(first));
    EXPECT_EQ(Variants::VariantToString(first), QString());
}

TEST(UnknownClassTags, AReaderThatListsItsTagsStillRefusesTheOthers)
{
    const Parsed p = parse(QStringLiteral("<V Type=\"Spaceship\"/>"));
    ConsoleCheck console;
    // The list is not passed to FromXML; it applies while this object exists, so it must be made
    // before the read and still be alive during it. Spaceship is not in it, so the result is nil
    // instead of a kept element.
    const XMLmodule::AcceptedClassTags peer({QStringLiteral("PointDbl")});
    EXPECT_TRUE(XMLmodule::FromXML(p.element, Variant()).isNil());
    EXPECT_EQ(console.errors(), QStringList({kNotFound, kObjNil}));
}

TEST(UnknownClassTags, ATagRegisteredLaterReadsTheSameElementAsItsClass)
{
    const Parsed p = parse(QStringLiteral("<V Type=\"LaterClass\"><Size Type=\"Integer\">4</Size></V>"));
    ConsoleCheck console;
    EXPECT_TRUE(XMLmodule::FromXML(p.element, Variant()).as<UnknownClassObj>());

    class LaterClass : public BaseXMLObj
    {
    public:
        using BaseXMLObj::BaseXMLObj;
    };
    // Tags are looked up at each read, not fixed when the XML was parsed: the element that was
    // just read as unknown now goes through this factory, and its Size child becomes a property
    // holding 4.
    XMLmodule::RegisterClassTag<LaterClass>(QStringLiteral("LaterClass"), 90, [](const Variant &parent) -> ObjectPtr {
        return std::make_shared<LaterClass>(parent);
    });
    const auto later = XMLmodule::FromXML(p.element, Variant()).as<BaseXMLObj>();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Value(QStringLiteral("Size")).toInteger(), 4);
    // The registry is shared by the whole test program, so the entry is overwritten with empty
    // functions and the factory above does not stay in use for tests that run afterwards.
    XMLmodule::RegisterClassTag(QStringLiteral("LaterClass"), 90, {}, {});
}
