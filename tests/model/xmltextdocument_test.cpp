// Whole documents written straight as text must be the very characters that
// the DOM writer prints for the same values, whatever the objects inside do
// with the element they are handed.
#include "consolecheck.h"
#include "mixedvalues.h"
#include "xmltestsupport.h"

#include "model/base64stringobj.h"
#include "model/classtags.h"
#include "model/dictionaryclass.h"
#include "model/generalinfoclass.h"
#include "model/pointdbl.h"

#include "platform/styledtext.h"

using namespace xmltest;

namespace {

// Adds to its bag's elements some written through the DOM after them, an
// attribute on its own element and a comment as its last child.
class DecoratedRecord : public BaseXMLObj
{
public:
    explicit DecoratedRecord(const Variant &parent = Variant()) : BaseXMLObj(parent) {}
    // The same name is given to RegisterClassTag below and is expected as the Type attribute in
    // the written text.
    QString className() const override { return QStringLiteral("DecoratedRecord"); }
    // The base goes first, so the bag's elements precede Extra, and the comment ends up last, just
    // before the end tag.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override
    {
        BaseXMLObj::ToXML(node, doc, indentLevel);
        XMLmodule::ToXML(Variant(QStringLiteral("after <bag>")), node, doc, QStringLiteral("Extra"), indentLevel, false);
        // The attribute is set when the element already has its children, so a start tag can't be
        // final until this method returns. The quote in the value must come out as &quot;.
        node.toElement().setAttribute(QStringLiteral("Mark"), QStringLiteral("a\"b"));
        node.appendChild(doc.createComment(QStringLiteral("end")));
    }
};

// Writes through the DOM first and then lets the base add the bag.
class PrefacedRecord : public BaseXMLObj
{
public:
    explicit PrefacedRecord(const Variant &parent = Variant()) : BaseXMLObj(parent) {}
    QString className() const override { return QStringLiteral("PrefacedRecord"); }
    // The reverse order of DecoratedRecord: the element already has a DOM child when the base is
    // called, and the bag must follow it.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override
    {
        QDomElement note = doc.createElement(QStringLiteral("Preface"));
        // Characters that need care in XML text: the ampersand must be escaped, ]]> may not stand
        // there literally, and a parser turns a bare carriage return into a line feed.
        note.appendChild(doc.createTextNode(QStringLiteral("]]> & \r")));
        node.appendChild(note);
        XMLmodule::IndentNode(note, indentLevel, false);
        BaseXMLObj::ToXML(node, doc, indentLevel);
    }
};

// Writes nothing at all into its element.
class SilentRecord : public BaseXMLObj
{
public:
    SilentRecord() : BaseXMLObj(Variant()) {}
    QString className() const override { return QStringLiteral("SilentRecord"); }
    // The element keeps only what its caller gives it, which shows how an object with no content
    // is closed.
    void ToXML(QDomNode &, QDomDocument &, int) override {}
};

// Called before the records are written. The names match className(), and each record has its own
// number.
void registerTestRecords()
{
    // A static local is initialised once, so further calls register nothing again.
    static const bool done = [] {
        XMLmodule::RegisterClassTag<DecoratedRecord>(QStringLiteral("DecoratedRecord"), 96,
                                                     [](const Variant &p) { return std::make_shared<DecoratedRecord>(p); });
        XMLmodule::RegisterClassTag<PrefacedRecord>(QStringLiteral("PrefacedRecord"), 97,
                                                    [](const Variant &p) { return std::make_shared<PrefacedRecord>(p); });
        XMLmodule::RegisterClassTag<SilentRecord>(QStringLiteral("SilentRecord"), 98,
                                                  [](const Variant &) { return std::make_shared<SilentRecord>(); });
        return true;
    }();
    Q_UNUSED(done);
}

std::shared_ptr<GeneralinfoClass> header(bool openContent)
{
    auto info = std::make_shared<GeneralinfoClass>();
    info->Name = QStringLiteral("Header.xml");
    info->OpenContent = openContent;
    return info;
}

} // namespace

TEST(XmlTextDocument, LargeMixedObjectIsTheTextTheDomPrints)
{
    ConsoleCheck console;
    const Variant object(mixedObject(3000));
    // The same object is written twice, straight as text and by way of a DOM tree, and the two
    // strings must agree in every character.
    EXPECT_EQ(XMLmodule::ObjectDocumentText(object), XMLmodule::DocumentText(XMLmodule::ObjectDocument(object)));
    EXPECT_TRUE(console.empty()) << console.all().join(u'|').toStdString();
}

TEST(XmlTextDocument, ObjectsThatWriteThroughTheDomKeepTheirOrderAndAttributes)
{
    registerTestRecords();
    // This one object is used twice below, as Inner of the prefaced record and directly in the
    // outer dictionary, so writing it once must not change how it is written the next time.
    auto decorated = std::make_shared<DecoratedRecord>();
    decorated->SetValue(QStringLiteral("Level"), qint32(4));
    auto prefaced = std::make_shared<PrefacedRecord>();
    prefaced->SetValue(QStringLiteral("Inner"), Variant(decorated));
    // The record in the list has an empty bag, unlike the one with Level, so its additions are
    // also tried with no bag element before them.
    prefaced->SetValue(QStringLiteral("List"), Variant(std::make_shared<VariantListClass>(
                                                   QList<Variant>{Variant(std::make_shared<DecoratedRecord>())})));
    auto outer = std::make_shared<DictionaryClass>(Variant());
    outer->SetValue(QStringLiteral("Prefaced"), Variant(prefaced));
    outer->SetValue(QStringLiteral("Silent"), Variant(std::make_shared<SilentRecord>()));
    outer->SetValue(QStringLiteral("Decorated"), Variant(decorated));

    // The second value puts a decorated record directly under the root, with no dictionary around
    // it.
    const NamedValues values = {{QStringLiteral("Object"), Variant(outer)},
                                {QStringLiteral("Alone"), Variant(std::make_shared<DecoratedRecord>())}};
    const QString text = XMLmodule::ValuesDocumentText(values);
    EXPECT_EQ(text, domDocumentText(values));
    // The decoration is really there, after the bag and inside the element.
    EXPECT_TRUE(text.contains(QStringLiteral("<Inner Type=\"DecoratedRecord\" Mark=\"a&quot;b\">")) ||
                text.contains(QStringLiteral("<Inner Mark=\"a&quot;b\" Type=\"DecoratedRecord\">")))
        << text.toStdString();
    // Object is at level 1 and Silent at level 2, so the end tag stands after 2 * 5 = 10 spaces,
    // on its own line although nothing is inside.
    EXPECT_TRUE(text.contains(QStringLiteral("<Silent Type=\"SilentRecord\">\n          </Silent>")));
}

TEST(XmlTextDocument, LicenceCommentGoesFirstUnderTheRootOnce)
{
    auto body = std::make_shared<DictionaryClass>(Variant());
    body->SetValue(QStringLiteral("Header"), Variant(header(true)));
    body->SetValue(QStringLiteral("Second"), Variant(header(true)));
    // The headers stand alone, twice inside one dictionary, behind a header whose OpenContent is
    // false, and twice at the top level. The third case also uses the name Object for two values.
    // Each document must still hold the comment exactly once.
    const std::vector<NamedValues> cases = {
        {{QStringLiteral("Object"), Variant(header(true))}},
        {{QStringLiteral("Object"), Variant(body)}},
        {{QStringLiteral("Object"), Variant(header(false))}, {QStringLiteral("Object"), Variant(body)}},
        {{QStringLiteral("First"), Variant(header(true))}, {QStringLiteral("Then"), Variant(header(true))}},
    };
    for (const NamedValues &values : cases) {
        SCOPED_TRACE(values.size());
        const QString text = XMLmodule::ValuesDocumentText(values);
        EXPECT_EQ(text, domDocumentText(values));
        EXPECT_EQ(text.count(GeneralinfoClass::LicenceComment()), 1);
        // The comment starts right after the root's line break, without indentation and ahead of
        // the first element.
        EXPECT_TRUE(text.contains(QStringLiteral("<Root>\n<!--")));
    }
}

TEST(XmlTextDocument, EmptyAndNilObjectsAsTheDomPrintsThem)
{
    // Four ways of having nothing to write: no value at all, a dictionary, a list and a styled
    // text without content. The trace shows the number of the Variant's type to tell them apart.
    for (const Variant &value : {Variant(), Variant(std::make_shared<DictionaryClass>(Variant())),
                                 Variant(std::make_shared<VariantListClass>()), Variant(StyledText::create())}) {
        SCOPED_TRACE(int(value.type()));
        EXPECT_EQ(XMLmodule::ObjectDocumentText(value), XMLmodule::DocumentText(XMLmodule::ObjectDocument(value)));
    }
}

TEST(XmlTextDocument, WrittenFileReadsBackWhole)
{
    TempFolder folder;
    const auto object = mixedObject(200);
    const FolderItemPtr file = folder.file(QStringLiteral("mixed.xml"));
    ASSERT_TRUE(XMLmodule::WriteToFile(object, file));
    // The bytes on disk, decoded as UTF-8, are compared with the DOM text. A file that can't be
    // opened reads as empty and so fails here too.
    EXPECT_EQ(QString::fromUtf8(folder.read(QStringLiteral("mixed.xml"))),
              XMLmodule::DocumentText(XMLmodule::ObjectDocument(Variant(object))));
    auto back = std::make_shared<DictionaryClass>(Variant());
    // Reading fills a fresh dictionary, so what is checked below comes from the file and not from
    // the object written.
    back->ReadFromFile(file, Variant());
    const auto list = back->Value(QStringLiteral("Items")).as<VariantListClass>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 200);
    // A sample from inside the list: item 16 must come back as 16 * 7919 = 126704, which shows
    // that order and value are kept.
    EXPECT_EQ(list->ListData.at(16).toInteger(), 16 * 7919);
}

TEST(XmlTextDocument, SelfHoldingListReportsErrorNotCrash)
{
    ConsoleCheck console;
    auto list = std::make_shared<VariantListClass>();
    // The list now holds a shared pointer to itself, so its use count can't fall to zero until it
    // is cleared at the end.
    list->Append(Variant(list));
    const Variant value(list);
    const QString text = XMLmodule::ObjectDocumentText(value);
    // Taken before the DOM writer runs on the next line, so that errors it reports for the same
    // list aren't counted with those of the text writer.
    const QStringList textErrors = console.errors();
    EXPECT_EQ(text, XMLmodule::DocumentText(XMLmodule::ObjectDocument(value)));
    // However deep the writer goes before it stops, it must report just once. Only the start of
    // the message is compared, which leaves the rest of it open.
    ASSERT_EQ(textErrors.size(), 1);
    EXPECT_TRUE(textErrors.first().startsWith(QStringLiteral("Values nested too deeply in XMLmodule.ToXML()")));
    list->Clear(); // let the list go
}
