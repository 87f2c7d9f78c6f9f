// The data-object base: the property bag and its hooks, owner and file,
// writing and reading itself, copies, equality and order.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/basexmlobj.h"
#include "model/classtags.h"
#include "model/dictionaryclass.h"
#include "model/objecttypewrapper.h"

using namespace xmltest;

namespace {

// A data object that records the hooks it is given.
class HookedRecord : public BaseXMLObj
{
public:
    // Level is the default that the reading test expects to survive. Setting it already runs this
    // class's own hooks, so the log is cleared and each test starts with an empty one.
    explicit HookedRecord(const Variant &parent = Variant()) : BaseXMLObj(parent)
    {
        SetValue(QStringLiteral("Level"), qint32(1));
        calls.clear();
    }
    QString className() const override { return QStringLiteral("HookedRecord"); }

    // The hooks in the order they ran, with the key or result after a colon.
    QStringList calls;
    // Handed out by OptionalWrite. While null, it holds no property back from writing.
    DictionaryPtr mask;
    // Handed out by DefaultSortOrder. While null, Compare goes by the objects' own keys.
    VariantListPtr sortOrder;

protected:
    void SetValue_Pre(const Variant &key) override { calls << QStringLiteral("pre:") + key.toString(); }
    void SetValue_Post(const Variant &key) override { calls << QStringLiteral("post:") + key.toString(); }
    void ToXML_Pre() override { calls << QStringLiteral("toxml-pre"); }
    void ToXML_Post() override { calls << QStringLiteral("toxml-post"); }
    void FromXML_Pre() override { calls << QStringLiteral("fromxml-pre"); }
    void FromXML_Post() override { calls << QStringLiteral("fromxml-post"); }
    void Copy_Pre_Override(const BaseXMLObjPtr &) override { calls << QStringLiteral("copy-pre"); }
    void Copy_Post_Override(const BaseXMLObjPtr &) override { calls << QStringLiteral("copy-post"); }
    void WriteToFile_Pre(const FolderItemPtr &) override { calls << QStringLiteral("write-pre"); }
    // The flag tells whether the file was written, and is logged as 1 or 0.
    void WriteToFile_Post(const FolderItemPtr &, bool written) override
    {
        calls << QStringLiteral("write-post:") + (written ? QStringLiteral("1") : QStringLiteral("0"));
    }
    DictionaryPtr OptionalWrite() override { return mask; }
    VariantListPtr DefaultSortOrder() override { return sortOrder; }
};

// Call this first in each test that reads or duplicates a HookedRecord, since both need the tag to
// find the class. The static is initialised once, so repeated calls from many tests register the
// tag a single time.
void registerHookedRecord()
{
    static const bool done = [] {
        // The tag must equal what className returns. The factory gets the parent, so an object
        // made from XML or by Duplicate has its owner from the start.
        XMLmodule::RegisterClassTag<HookedRecord>(QStringLiteral("HookedRecord"), 95,
                                                  [](const Variant &p) { return std::make_shared<HookedRecord>(p); });
        return true;
    }();
    Q_UNUSED(done);
}

class Untagged : public BaseXMLObj
{
public:
    Untagged() : BaseXMLObj(Variant()) {}
};

} // namespace

TEST(BaseXMLObj, ValueOfAMissingKeyIsReportedAStoredNilIsNot)
{
    ConsoleCheck console;
    DictionaryClass obj{Variant()};
    // Both lookups return nil, so only the console tells a stored nil from a missing key.
    obj.SetValue(QStringLiteral("Empty"), Variant());
    EXPECT_TRUE(obj.Value(QStringLiteral("Empty")).isNil());
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(obj.Value(QStringLiteral("Gone")).isNil());
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("BaseXMLObj.Value : Key (Gone) not valid for BaseXMLObj's properties")));
    EXPECT_TRUE(obj.HasKey(QStringLiteral("empty"))); // keys ignore letter case
}

TEST(BaseXMLObj, SettingAndRemovingRaiseTheValueHooks)
{
    ConsoleCheck console;
    HookedRecord obj;
    obj.SetValue(QStringLiteral("Name"), QStringLiteral("orc"));
    // Removing raises only the post hook, with an empty key, which gives the bare "post:" in the
    // log. Changed also raises just the post hook, with the key it is given.
    obj.RemoveProperty(QStringLiteral("Name"));
    obj.Changed(QStringLiteral("X"));
    EXPECT_EQ(obj.calls, QStringList({QStringLiteral("pre:Name"), QStringLiteral("post:Name"), QStringLiteral("post:"),
                                      QStringLiteral("post:X")}));
    EXPECT_FALSE(obj.HasKey(QStringLiteral("Name")));
    // The key is already gone, so this second removal is the one that reports an error.
    obj.RemoveProperty(QStringLiteral("Name"));
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("Key does not exist - BaseXMLObj.RemoveProperty")));
}

TEST(BaseXMLObj, WritesOneElementPerPropertyAndTheMaskLeavesSomeOut)
{
    registerHookedRecord();
    HookedRecord obj;
    obj.SetValue(QStringLiteral("Blank"), QStringLiteral("   "));
    obj.SetValue(QStringLiteral("Empty"), QString());
    obj.SetValue(QStringLiteral("Nothing"), Variant());
    // The pointer shares ownership with nothing: it points at the local obj and will not delete
    // it, so it must not outlive obj. Blank's three spaces are written as their bit pattern,
    // 00100000 being 32, because bare whitespace is easily lost in XML. The empty string becomes a
    // self-closing element, and the nil gets no element.
    EXPECT_EQ(written(Variant(BaseXMLObjPtr(BaseXMLObjPtr(), &obj)), QStringLiteral("O"), 0, false),
              QStringLiteral("\n<O Type=\"HookedRecord\">\n     <Level Type=\"Integer\">1</Level>\n     <Blank "
                             "Type=\"String\">[00100000][00100000][00100000]</Blank>\n     <Empty "
                             "Type=\"String\"/>\n</O>"));
    // With the default mask Blank and Empty are left out as well, so a text of spaces counts as
    // empty here.
    obj.mask = obj.OptionWriteDefaults();
    RootDocument d;
    QDomNode element = d.root.appendChild(d.doc.createElement(QStringLiteral("O")));
    obj.ToXML(element, d.doc, 1);
    QStringList names;
    // Walks elements only; the text nodes that hold the indents are passed over.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    EXPECT_EQ(names, QStringList(QStringLiteral("Level")));
}

TEST(BaseXMLObj, ReadingKeepsDefaultsAndTakesEveryChild)
{
    registerHookedRecord();
    ConsoleCheck console;
    // Level is absent, so the constructor's 1 must stay. Extra comes twice and the later y wins.
    // The comment is a child node as well and is stored under its DOM name, #comment.
    const Parsed p = parse(QStringLiteral("<O Type=\"HookedRecord\"><Extra Type=\"String\">x</Extra>"
                                          "<Extra Type=\"String\">y</Extra><!-- c --></O>"));
    const auto obj = XMLmodule::FromXML(p.element, Variant()).as<HookedRecord>();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->Value(QStringLiteral("Level")).toInteger(), 1);
    EXPECT_EQ(obj->Value(QStringLiteral("Extra")).toString(), QStringLiteral("y"));
    EXPECT_TRUE(obj->HasKey(QStringLiteral("#comment")));
    // No pre: or post: entries: reading fills the properties without raising the value hooks. Code
    // that must react to loaded values belongs in FromXML_Post.
    EXPECT_EQ(obj->calls, QStringList({QStringLiteral("fromxml-pre"), QStringLiteral("fromxml-post")}));
    EXPECT_TRUE(console.empty());
}

TEST(BaseXMLObj, PropertyKeysThatAreNoXmlNamesSurvive)
{
    auto obj = std::make_shared<DictionaryClass>(Variant());
    // The first key begins with a digit and the second holds a space, so neither can be an element
    // name as it is. a___b and _-x are legal names, but must not be mistaken for encoded ones.
    // Plain needs no care.
    const QStringList keys = {QStringLiteral("1st"), QStringLiteral("two words"), QStringLiteral("a___b"),
                              QStringLiteral("_-x"), QStringLiteral("Plain")};
    for (const QString &key : keys)
        obj->SetValue(key, key);
    ConsoleCheck console;
    const auto back = roundTrip(Variant(obj)).as<DictionaryClass>();
    ASSERT_TRUE(back);
    // Compares order as well as spelling: the keys come back in the order they were set.
    EXPECT_EQ(back->properties->keys(), keys);
    EXPECT_TRUE(back->Equals_BaseXMLObj(obj));
    EXPECT_TRUE(console.empty());
}

TEST(BaseXMLObj, DocumentTextHoldsOneObjectAndRaisesTheWriteHooksTwice)
{
    registerHookedRecord();
    auto obj = std::make_shared<HookedRecord>();
    // Without properties, the object is written as an opening and a closing tag on two lines. The
    // removal itself logs a post hook, so the log is cleared next.
    obj->RemoveProperty(QStringLiteral("Level"));
    obj->calls.clear();
    EXPECT_EQ(obj->ToXMLString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n     <Object "
                                                 "Type=\"HookedRecord\">\n     </Object>\n</Root>"));
    // The pairs are nested: ToXMLString raises its own pair around the one that ToXML raises. A
    // pre or post override must therefore stand being run twice for one document.
    EXPECT_EQ(obj->calls, QStringList({QStringLiteral("toxml-pre"), QStringLiteral("toxml-pre"),
                                       QStringLiteral("toxml-post"), QStringLiteral("toxml-post")}));
}

TEST(BaseXMLObj, DocumentTextReadsBackIntoAnotherObject)
{
    registerHookedRecord();
    auto source = std::make_shared<HookedRecord>();
    source->SetValue(QStringLiteral("Name"), QStringLiteral("orc"));
    // Another class than the source, which is no obstacle: the properties are taken over whatever
    // Type the element names.
    DictionaryClass target{Variant()};
    EXPECT_TRUE(target.FromXMLString(source->ToXMLString()));
    EXPECT_TRUE(target.Equals_BaseXMLObj(source));
}

TEST(BaseXMLObj, DocumentTextThatIsNotOneObjectIsRefused)
{
    DictionaryClass target{Variant()};
    target.SetValue(QStringLiteral("Keep"), true);
    ConsoleCheck console;
    // Two well-formed objects under one root are refused without a word; only the false return
    // tells.
    const QString two = QStringLiteral("<Root><A Type=\"DictionaryClass\"/><B Type=\"DictionaryClass\"/></Root>");
    EXPECT_FALSE(target.FromXMLString(two));
    EXPECT_TRUE(console.empty());
    // A single element, but its value is an integer and not an object.
    EXPECT_FALSE(target.FromXMLString(QStringLiteral("<Root><A Type=\"Integer\">1</A></Root>")));
    // Broken XML is the one case of the three that gives a notice. The count is asserted first,
    // because first() on an empty list is not allowed.
    EXPECT_FALSE(target.FromXMLString(QStringLiteral("<Root><A>")));
    ASSERT_EQ(console.notices().size(), 1);
    EXPECT_TRUE(console.notices().first().startsWith(QStringLiteral("There was an Fatal Error parcing this string: <Root><A>")));
    // After three refusals the old property is still there, so a failed read does not clear the
    // target.
    EXPECT_TRUE(target.Value(QStringLiteral("Keep")).toBoolean());
}

TEST(BaseXMLObj, DuplicateMakesTheSameClassWithTheSameOwner)
{
    registerHookedRecord();
    auto owner = std::make_shared<DictionaryClass>(Variant());
    auto obj = std::make_shared<HookedRecord>(Variant(owner));
    // The child names obj as its parent and is also stored in it, so the copy has a nested object
    // to duplicate.
    auto child = std::make_shared<DictionaryClass>(Variant(obj));
    obj->SetValue(QStringLiteral("Child"), Variant(child));
    const auto copy = std::dynamic_pointer_cast<HookedRecord>(obj->Duplicate());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, obj);
    // The owner is shared, not copied: the same object must come back.
    EXPECT_EQ(copy->mParent().toObject(), owner);
    EXPECT_TRUE(copy->Equals_BaseXMLObj(obj));
    EXPECT_NE(copy->Value(QStringLiteral("Child")).toObject(), child); // a deep copy
    // The copy hooks run on the new object, not on the source. As with reading, no value hooks are
    // raised for the copied properties.
    EXPECT_EQ(copy->calls, QStringList({QStringLiteral("copy-pre"), QStringLiteral("copy-post")}));
}

TEST(BaseXMLObj, DuplicateOfAClassWithoutTagGivesNil)
{
    ConsoleCheck console;
    // ObjectTypeWrapper has no class tag, so Duplicate cannot look up how to make another one. It
    // gives null and two errors, the second ending in an empty class name.
    auto wrapper = std::make_shared<ObjectTypeWrapper>(Variant(2.0), QStringLiteral("RollResultValue"), Variant());
    EXPECT_EQ(wrapper->GetType(), QStringLiteral("RollResultValue"));
    EXPECT_EQ(wrapper->GetData().toDouble(), 2.0);
    EXPECT_FALSE(wrapper->Duplicate());
    EXPECT_EQ(console.errors(), QStringList({QStringLiteral("XMLmodule.ClassName : BaseXMLObj found in ClassName()"),
                                             QStringLiteral("BaseXMLObj.Duplicate : baseObj is not a BaseXMLObj for classname ")}));
    // The way to copy without a tag: the result is a plain BaseXMLObj that has the same properties
    // but has lost the wrapper's class.
    const BaseXMLObjPtr plain = wrapper->Duplicate_BaseXMLObj();
    EXPECT_EQ(plain->className(), QStringLiteral("BaseXMLObj"));
    EXPECT_TRUE(plain->Equals_BaseXMLObj(wrapper));
}

TEST(BaseXMLObj, EqualityComparesPropertiesOnly)
{
    DictionaryClass a{Variant()};
    HookedRecord b;
    a.SetValue(QStringLiteral("Level"), qint32(1));
    // Different classes, yet equal: b has Level 1 from its constructor, and the class is not
    // compared.
    EXPECT_TRUE(a.Equals_BaseXMLObj(b));
    // The same number as a double is not equal to the integer 1, so the value's type counts.
    b.SetValue(QStringLiteral("Level"), 1.0);
    EXPECT_FALSE(a.Equals_BaseXMLObj(b));
    // A null pointer is a permitted argument and simply unequal.
    EXPECT_FALSE(a.Equals_BaseXMLObj(BaseXMLObjPtr()));
}

TEST(BaseXMLObj, CompareWalksTheKeysAndSkipsMissingOnes)
{
    HookedRecord a;
    HookedRecord b;
    a.SetValue(QStringLiteral("Name"), QStringLiteral("b"));
    b.SetValue(QStringLiteral("Name"), QStringLiteral("a"));
    a.SetValue(QStringLiteral("OnlyHere"), qint32(1));
    ConsoleCheck console;
    // Level is 1 in both, so Name decides: "b" after "a" gives 1, and -1 with the sides swapped.
    EXPECT_EQ(a.Compare(b), 1);
    EXPECT_EQ(b.Compare(a), -1);
    // A passed order limits the comparison to its keys. Level ties, and the differing names are
    // not looked at.
    const auto levelOnly = std::make_shared<VariantListClass>(QList<Variant>{Variant("Level")});
    EXPECT_EQ(a.Compare(b, levelOnly), 0);
    // Used when the caller passes no order. OnlyHere is missing in b, so it is reported and
    // skipped, then Level ties and the result is 0. Name is not in the order and no longer
    // matters.
    a.sortOrder = std::make_shared<VariantListClass>(QList<Variant>{Variant("OnlyHere"), Variant("Level")});
    EXPECT_EQ(a.Compare(b), 0);
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("BaseXMLObj.Compare : key not found in self nor compareObj - OnlyHere")));
}

TEST(BaseXMLObj, TheRootOfATreeHoldsTheFile)
{
    auto root = std::make_shared<DictionaryClass>(Variant());
    auto child = std::make_shared<DictionaryClass>(Variant(root));
    auto list = std::make_shared<VariantListClass>();
    // Has no parent, and being put in a list does not give it one.
    auto inList = std::make_shared<DictionaryClass>(Variant());
    list->Append(Variant(inList));
    const auto file = FolderItem::fromPath(QStringLiteral("/tmp/x.xml"));
    // Set on the child but kept at the root, so both give back the same file. To find it, mFile
    // follows the parents; inList has none and stays without a file.
    child->setMFile(file);
    EXPECT_EQ(root->mFile(), file);
    EXPECT_EQ(child->mFile(), file);
    EXPECT_FALSE(inList->mFile());
}

TEST(BaseXMLObj, FilesRoundTripAndAMissingFileKeepsTheObject)
{
    registerHookedRecord();
    TempFolder folder;
    auto obj = std::make_shared<HookedRecord>();
    obj->SetValue(QStringLiteral("Name"), QStringLiteral("orc"));
    obj->calls.clear();
    EXPECT_TRUE(obj->WriteToFile(folder.file(QStringLiteral("orc.xml"))));
    // One pair of XML hooks here, against two in ToXMLString, and it lies between the write hooks.
    // The 1 means that the file was written.
    EXPECT_EQ(obj->calls, QStringList({QStringLiteral("write-pre"), QStringLiteral("toxml-pre"),
                                       QStringLiteral("toxml-post"), QStringLiteral("write-post:1")}));

    DictionaryClass back{Variant()};
    back.ReadFromFile(folder.file(QStringLiteral("orc.xml")), Variant());
    EXPECT_TRUE(back.Equals_BaseXMLObj(obj));
    // Reading also makes the file the object's own. The paths are compared, since folder.file is
    // called anew for each item.
    EXPECT_EQ(back.mFile()->AbsolutePath(), folder.file(QStringLiteral("orc.xml"))->AbsolutePath());

    // Created only now, so that it covers just the failed read.
    ConsoleCheck console;
    // The read fails before anything is replaced: both the properties and the file of the earlier
    // read stay.
    back.ReadFromFile(folder.file(QStringLiteral("missing.xml")), Variant());
    EXPECT_EQ(back.Value(QStringLiteral("Name")).toString(), QStringLiteral("orc"));
    EXPECT_EQ(back.mFile()->Name(), QStringLiteral("orc.xml"));
    // One notice for the missing file and one error for the empty result. The assert guards the
    // first() below.
    ASSERT_EQ(console.all().size(), 2);
    EXPECT_TRUE(console.notices().first().startsWith(QStringLiteral("Error! The File does not exist!")));
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("BaseXMLObj.ReadFromFile : Read objectlist is null or has 0 items")));
}
