// The class-tag registry: tags of values, new objects for tags, the rows
// later libraries add, and the narrowing for untrusted readers.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/base64stringobj.h"
#include "model/classtags.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/pointdbl.h"
#include "model/rectdbl.h"
#include "model/variantlistclass.h"

#include "platform/text.h"

using namespace xmltest;

namespace {

// Adds nothing to Dictionary, so TagsOfValues can show that a subclass is given its base's tag. It
// also serves as the replacement class when a tag is registered a second time.
class SubDictionary : public Dictionary {};

// A class of a later library, registered the way that library does.
class LaterRecord : public BaseXMLObj
{
public:
    explicit LaterRecord(const Variant &parent) : BaseXMLObj(parent) {}
};

} // namespace

TEST(ClassTags, TagsOfValues)
{
    const auto owner = std::make_shared<DictionaryClass>(Variant());
    // A nil value has a tag as well, Object. The whole table must pass without a console message,
    // which is why one ConsoleCheck spans the loop.
    const std::vector<std::pair<Variant, QString>> cases = {
        {Variant(), QStringLiteral("Object")},
        {Variant(Color(1, 2, 3)), QStringLiteral("Color")},
        {Variant(std::make_shared<Dictionary>()), QStringLiteral("Dictionary")},
        {Variant(std::make_shared<SubDictionary>()), QStringLiteral("Dictionary")},
        {Variant(std::make_shared<GeneralinfoClass>()), QStringLiteral("GeneralInfo")},
        {Variant(std::make_shared<VariantListClass>()), QStringLiteral("VariantList")},
        {Variant(std::make_shared<Base64StringObj>()), QStringLiteral("Base64String")},
        {Variant(std::make_shared<PointDbl>(Variant())), QStringLiteral("PointDbl")},
        {Variant(owner), QStringLiteral("DictionaryClass")},
    };
    ConsoleCheck console;
    for (const auto &[value, tag] : cases)
        EXPECT_EQ(XMLmodule::ClassName(value), tag);
    EXPECT_TRUE(console.empty());
}

TEST(ClassTags, ValuesWithoutTagAreReported)
{
    ConsoleCheck console;
    // RectDbl is a BaseXMLObj without a tag and gets a message of its own, while the integer and
    // the folder item share the general one. The answer is an empty string each time, and the
    // errors are expected in the order of these calls.
    EXPECT_EQ(XMLmodule::ClassName(Variant(RectDbl::Create(Variant()))), QString());
    EXPECT_EQ(XMLmodule::ClassName(Variant(qint32(3))), QString());
    EXPECT_EQ(XMLmodule::ClassName(Variant(FolderItem::fromPath(QStringLiteral("/tmp")))), QString());
    EXPECT_EQ(console.errors(), QStringList({QStringLiteral("XMLmodule.ClassName : BaseXMLObj found in ClassName()"),
                                             QStringLiteral("XMLmodule.ClassName : Unknown class in ClassName()"),
                                             QStringLiteral("XMLmodule.ClassName : Unknown class in ClassName()")}));
}

TEST(ClassTags, FactoryMakesNewEmptyObjectsForEveryTagOfThisLibrary)
{
    const auto parent = std::make_shared<DictionaryClass>(Variant());
    // The last entry repeats PointDbl in lower case: tags are looked up without regard to case.
    // ClassName gives back the registered spelling, so the comparison below has to ignore case
    // too.
    for (const QString &tag : {QStringLiteral("GeneralInfo"), QStringLiteral("VariantList"),
                               QStringLiteral("Base64String"), QStringLiteral("PointDbl"),
                               QStringLiteral("DictionaryClass"), QStringLiteral("pointdbl")}) {
        SCOPED_TRACE(tag.toStdString());
        const ObjectPtr first = XMLmodule::ClassObj(tag, Variant(parent));
        const ObjectPtr second = XMLmodule::ClassObj(tag, Variant(parent));
        ASSERT_TRUE(first && second);
        // Two calls with the same tag must give separate objects; a shared one would let the
        // contents of one element leak into another.
        EXPECT_NE(first, second);
        EXPECT_TRUE(Text::Equals(XMLmodule::ClassName(Variant(first)), tag));
        EXPECT_TRUE(std::dynamic_pointer_cast<Save_Read_XML>(first));
    }
    const auto point = XMLmodule::ClassObj(QStringLiteral("PointDbl"), Variant(parent));
    // The parent handed to ClassObj has to arrive in the new object, and a new point starts at
    // zero.
    EXPECT_EQ(std::dynamic_pointer_cast<PointDbl>(point)->mParent().toObject(), parent);
    EXPECT_EQ(std::dynamic_pointer_cast<PointDbl>(point)->X(), 0.0);
}

TEST(ClassTags, FactoryRefusesWhatItDoesNotBuild)
{
    // Object gives null without a message, since it is the tag of nil. Dictionary has its own
    // message because the reader handles it before the factory. Color is a tag ClassName can
    // return, yet the factory does not build it, so it ends in the same message as an unknown or
    // empty tag.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("Object"), {}},
        {QStringLiteral("Dictionary"),
         {QStringLiteral("Dictionary tag found in XMLModule::ClassObj().  Dictionary should have been caught in "
                         "FromXML's switch statement, and not got to here.")}},
        {QStringLiteral("Color"), {QStringLiteral("XMLmodule.ClassObj: NOT FOUND")}},
        {QStringLiteral("DiceRoll"), {QStringLiteral("XMLmodule.ClassObj: NOT FOUND")}},
        {QString(), {QStringLiteral("XMLmodule.ClassObj: NOT FOUND")}},
    };
    for (const auto &[tag, errors] : cases) {
        SCOPED_TRACE(tag.toStdString());
        // Made anew for each tag, because its constructor empties the queue; otherwise the errors
        // of earlier tags would be compared again.
        ConsoleCheck console;
        EXPECT_FALSE(XMLmodule::ClassObj(tag, Variant()));
        EXPECT_EQ(console.errors(), errors);
    }
}

TEST(ClassTags, LaterLibrariesAddTheirRows)
{
    // Asked before registering, so that the positive answer below is known to come from the new
    // row.
    EXPECT_FALSE(XMLmodule::HasClassTag(QStringLiteral("LaterRecord")));
    // A row consists of the tag, its place in the order of rows and a maker that is given the
    // parent.
    XMLmodule::RegisterClassTag<LaterRecord>(QStringLiteral("LaterRecord"), 40,
                                             [](const Variant &p) { return std::make_shared<LaterRecord>(p); });
    EXPECT_TRUE(XMLmodule::HasClassTag(QStringLiteral("laterrecord")));
    auto record = std::make_shared<LaterRecord>(Variant());
    record->SetValue(QStringLiteral("N"), qint32(4));
    // The cast succeeds only if reading made a LaterRecord, so this shows that the added row works
    // for the reader and not just for HasClassTag.
    const auto back = roundTrip(Variant(record)).as<LaterRecord>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals_BaseXMLObj(record));
}

TEST(ClassTags, ATagRegisteredAgainMakesItsNewClassAtOnce)
{
    // A tag just read many times is looked up from what was found for it
    // last; registering it again must not leave the old class in use.
    const QString tag = QStringLiteral("SwappedRecord");
    XMLmodule::RegisterClassTag<LaterRecord>(tag, 41, [](const Variant &p) { return std::make_shared<LaterRecord>(p); });
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::dynamic_pointer_cast<LaterRecord>(XMLmodule::ClassObj(tag, Variant())));
    // Registered again at another place in the order, so its row moves.
    XMLmodule::RegisterClassTag<SubDictionary>(tag, 2, [](const Variant &) { return std::make_shared<SubDictionary>(); });
    // Lookup ignores case, so a result remembered under one spelling must not survive under
    // another. Each spelling has to give the new class.
    for (const QString &spelling : {tag, tag.toLower(), tag.toUpper()}) {
        const ObjectPtr made = XMLmodule::ClassObj(spelling, Variant());
        EXPECT_TRUE(std::dynamic_pointer_cast<SubDictionary>(made)) << spelling.toStdString();
        EXPECT_FALSE(std::dynamic_pointer_cast<LaterRecord>(made)) << spelling.toStdString();
    }
}

TEST(ClassTags, UntrustedReaderBuildsOnlyTheTagsItAccepts)
{
    // A list with one child the reader will accept and one it will refuse, so a refusal inside an
    // accepted object can be seen.
    const Parsed p = parse(QStringLiteral("<L Type=\"VariantList\"><ListData Type=\"PointDbl\"/>"
                                          "<ListData Type=\"GeneralInfo\"/></L>"));
    ConsoleCheck console;
    VariantListPtr list;
    {
        // The narrowing lasts as long as this object lives, which is why the reading happens
        // inside the braces and the list is declared outside them.
        const XMLmodule::AcceptedClassTags peer({QStringLiteral("VariantList"), QStringLiteral("PointDbl")});
        {
            // An inner scope can only narrow what the outer one allows.
            const XMLmodule::AcceptedClassTags inner({QStringLiteral("PointDbl"), QStringLiteral("GeneralInfo")});
            // GeneralInfo is on the inner list but not on the outer one. A tag must be on both,
            // which leaves PointDbl alone in this scope.
            EXPECT_FALSE(XMLmodule::IsClassTagAccepted(QStringLiteral("GeneralInfo")));
        }
        // Read after the inner scope has ended. Under the inner list the VariantList itself would
        // have been refused, as only the outer list names it.
        list = XMLmodule::FromXML(p.element, Variant()).as<VariantListClass>();
    }
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_TRUE(list->ListData.at(0).as<PointDbl>());
    // The refused child keeps its place as nil, so the count stays 2 and later items would not
    // shift. It causes two messages: the factory reports the tag, then the reader reports that it
    // got no object.
    EXPECT_TRUE(list->ListData.at(1).isNil());
    EXPECT_EQ(console.errors(), QStringList({QStringLiteral("XMLmodule.ClassObj: class tag not accepted here - GeneralInfo"),
                                             QStringLiteral("obj = nil in FromXML()")}));
    // With both scopes gone the tag is accepted again.
    EXPECT_TRUE(XMLmodule::IsClassTagAccepted(QStringLiteral("GeneralInfo")));
}
