// Whole documents (files, texts of data objects) are read without a DOM;
// every document must give the same values and the same reports as reading
// its DOM, odd and hostile documents included.
#include "consolecheck.h"
#include "mixedvalues.h"
#include "xmltestsupport.h"

#include "model/basexmlobj.h"
#include "model/bagreadable.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmlchildren.h"
#include "model/xmldocuments.h"
#include "model/xmlstream_p.h"
#include "model/xmlwholefile.h"

#include <functional>
#include <typeindex>
#include <utility>

using namespace xmltest;

namespace {

// What one way of reading gave. The tests compare two of these entry by entry, so the order of
// values and of reports counts as well as their content.
struct Reading {
    QStringList values;   // the element text of each value, "nil" for nil
    QStringList messages; // what went to the console meanwhile
};

// Everything a value holds, nil properties and their keys included.
QString describe(const Variant &value)
{
    // Nil is told apart first, so that it cannot be taken for an empty string, which ends below as
    // its type number and a colon with nothing after it.
    if (value.isNil())
        return QStringLiteral("nil");
    // Keys stay in the order the bag holds them and are not sorted, so a reader that sets the same
    // properties in another order does not compare equal. The values go back through describe,
    // whatever their depth: an integer 1 under A comes out as A=2:1;
    auto entries = [](const Dictionary &bag) {
        QString text;
        for (int i = 0; i < bag.count(); ++i)
            text += bag.key(i) + u'=' + describe(bag.valueAt(i)) + u';';
        return text;
    };
    // The class name stands before the properties, so two objects with equal bags but of different
    // classes differ in their text.
    if (const auto object = value.as<BaseXMLObj>())
        return object->className() + u'{' + entries(*object->properties) + u'}';
    if (const auto dictionary = value.as<Dictionary>())
        return u'(' + entries(*dictionary) + u')';
    // The brackets and the semicolon after each item keep the bounds of nested lists visible: a
    // list of the integers 1 and 2 gives [2:1;2:2;] and an empty list [].
    if (const auto list = value.as<VariantListClass>()) {
        QString text = QStringLiteral("[");
        for (const Variant &item : list->ListData)
            text += describe(item) + u';';
        return text + u']';
    }
    // Any other object has no bag or list to walk here and is compared by the text the codec
    // writes for it. ChildCounter comes this way, so its count shows up in the result.
    if (value.isObject())
        return XMLmodule::ValueXMLText(value);
    // The type number keeps values of equal text apart: an integer 1 gives 2:1, a string 1 gives
    // 8:1.
    return QString::number(int(value.type())) + u':' + value.toString();
}

// Each value under the root read from the document's DOM.
Reading readThroughDom(const QByteArray &xml)
{
    Reading r;
    QStringList messages;
    {
        // The console is watched from before the parse, so reports of the parse and of the
        // conversion both land in messages. They are copied out while the check still exists.
        ConsoleCheck console;
        QDomDocument doc;
        EXPECT_TRUE(XMLmodule::ParseXml(doc, xml));
        // Every child node of the root is converted, not only its elements, so stray text and
        // comments at the top take part in the comparison too.
        for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
            r.values << describe(XMLmodule::FromXML(n, Variant()));
        r.messages = console.all();
    }
    return r;
}

// The document written to a file and read by read, which describes the
// values it read; the console's reports meanwhile.
Reading readFileWith(const QByteArray &xml, const std::function<QStringList(const FolderItemPtr &)> &read)
{
    Reading r;
    TempFolder folder;
    const FolderItemPtr file = folder.write(QStringLiteral("doc.xml"), xml);
    // Made only after the file is written, so the messages belong to the reading alone. The
    // reports have to be copied before this local goes out of scope.
    ConsoleCheck console;
    r.values = read(file);
    r.messages = console.all();
    // Reading a file names it in the reports; the rest of each report is the DOM reader's.
    r.messages.replaceInStrings(QStringLiteral(": ") + file->NativePath(), QString());
    return r;
}

// The same through the file reader, which reads the document as a whole.
Reading readAsFile(const QByteArray &xml)
{
    return readFileWith(xml, [](const FolderItemPtr &file) {
        QStringList values;
        // The list is held in a local for the whole loop. Looping straight over the ListData of
        // the returned pointer could let the list go before its first item is reached.
        const VariantListPtr read = XMLmodule::ReadFile(file, true, Variant());
        for (const Variant &value : read->ListData)
            values << describe(value);
        return values;
    });
}

// The same through the reader of files read whole at once, with the names.
Reading readWholeFile(const QByteArray &xml)
{
    return readFileWith(xml, [](const FolderItemPtr &file) {
        QStringList values;
        // Each entry is written as name, equals sign and value, such as V=2:1, the form
        // namedThroughDom builds from the DOM, so the two lists can be compared directly.
        for (const auto &[name, value] : XMLmodule::ReadWholeFileElements(file, Variant()))
            values << name + u'=' + describe(value);
        return values;
    });
}

// Each non-nil value under the root of the document's DOM, with its name.
QStringList namedThroughDom(const QByteArray &xml)
{
    // Nil values are left out here, whereas readThroughDom lists them as nil, so the two lists for
    // one document may differ in length. This one is the measure for readWholeFile only.
    QStringList values;
    QDomDocument doc;
    EXPECT_TRUE(XMLmodule::ParseXml(doc, xml));
    for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
        if (const Variant value = XMLmodule::FromXML(n, Variant()); !value.isNil())
            values << n.nodeName() + u'=' + describe(value);
    return values;
}

// Puts inner right behind the root's start tag on the second line and a line end before its end
// tag, so every document built here has some layout under its root. Since inner is a
// zero-terminated text, it cannot carry a zero byte.
QByteArray rooted(const char *inner)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<Root>") + inner + QByteArray("\n</Root>");
}

// The document behind a comment of 70,000 characters outside its root: a
// file that large is read as it is parsed, a small one from a tree of the
// whole; both give what the DOM gives.
QByteArray padded(const QByteArray &xml)
{
    // An XML declaration is allowed only at the very start of a document, so the comment has to go
    // behind it. For a text from rooted, the closing mark is found at 19 and the comment goes in
    // at 21; without a declaration it goes in at 0.
    const qsizetype declarationEnd = xml.startsWith("<?xml") ? xml.indexOf("?>") + 2 : 0;
    return xml.left(declarationEnd) + "<!--" + QByteArray(70000, 'x') + "-->" + xml.mid(declarationEnd);
}

// Nests depth dictionaries around a single integer. A depth of 600 puts the root at level 1, the
// dictionaries at levels 2 to 601 and the integer at level 602.
QByteArray deepDictionaries(int depth)
{
    QByteArray xml;
    for (int i = 0; i < depth; ++i)
        xml += "<D Type=\"Dictionary\">";
    xml += "<V Type=\"Integer\">1</V>";
    for (int i = 0; i < depth; ++i)
        xml += "</D>";
    return rooted(xml.constData());
}


// Classes enough to outnumber what a reader keeps of the classes it met:
// numbered data objects, the even ones read by the bag reader straight from
// the tree, the odd ones from a DOM copy of their element; each marks its
// reading in its FromXML_Post.
template<int N>
class NumberedRecord : public BaseXMLObj
{
public:
    explicit NumberedRecord(const Variant &parent = Variant()) : BaseXMLObj(parent) {}
    // The same name that registerNumbered registers and that the documents write in Type. Through
    // describe it also heads the expected texts, such as Numbered19{...}.
    QString className() const override { return QStringLiteral("Numbered%1").arg(N); }

protected:
    // Posted is set after the properties that were read and so comes last in the bag. A reader
    // that left this step out would show at once, as Numbered0{...} would lack its Posted=2:0;
    void FromXML_Post() override { properties->setValue(QStringLiteral("Posted"), Variant(qint32(N))); }
};

// A data object that reads its element child by child: it keeps the names.
class ChildNamesRecord : public BaseXMLObj, public XMLmodule::ChildrenReadable
{
public:
    explicit ChildNamesRecord(const Variant &parent = Variant()) : BaseXMLObj(parent) {}
    QString className() const override { return QStringLiteral("ChildNames"); }
    // Only wraps the node in a cursor over its children and hands it on, so the reading from a DOM
    // and the reading without one share a single body and can differ only in the cursor they
    // bring.
    void FromXML(const QDomNode &node) override
    {
        XMLmodule::DomChildren children(node);
        FromXMLChildren(children);
    }
    void FromXMLChildren(XMLmodule::XmlChildren &children) override
    {
        QStringList names;
        // next has to be called before the first child can be looked at, and its false ends the
        // loop. Text is passed over but comments are not: from the children A, a comment, B and
        // the text t the names become A,#comment,B.
        while (children.next())
            if (!children.isText())
                names << children.name();
        properties->setValue(QStringLiteral("Names"), Variant(names.join(u',')));
    }
};

// An object of the codec that is no data object: it counts its children.
class ChildCounter : public Object, public Save_Read_XML
{
public:
    // Counts every child node, text included, so the children A, B and the text x give 3. The
    // class takes nothing but a DOM node, so a reader without a DOM has to make one for this
    // element with its text still in it.
    void FromXML(const QDomNode &node) override { mCount = int(node.childNodes().count()); }
    // Writes the count as the element's text; this is how describe gets to see it.
    void ToXML(QDomNode &node, QDomDocument &doc, int) override
    {
        node.appendChild(doc.createTextNode(QString::number(mCount)));
    }
    // Stays -1 until FromXML runs, so an object that was made but never read differs from one read
    // from an empty element, which gives 0.
    int mCount = -1;
};

// Both folds over the comma run once for each N, in rising order. The first registers every class
// under the number 200 + N; the second marks those with an even N as readable by the bag reader
// and does nothing for the odd ones, so the two ways of reading alternate.
template<int... N>
void registerNumbered(std::integer_sequence<int, N...>)
{
    (XMLmodule::RegisterClassTag<NumberedRecord<N>>(QStringLiteral("Numbered%1").arg(N), 200 + N,
                                                     [](const Variant &p) {
                                                         return std::make_shared<NumberedRecord<N>>(p);
                                                     }),
     ...);
    ((N % 2 == 0 ? XMLmodule::RegisterBagReadableClass(typeid(NumberedRecord<N>)) : void()), ...);
}

// The classes take the numbers 200 to 219. With more than 30 of them, 200 + N would run into 230,
// which ChildNames takes below. The last expected text in the test of many classes names
// Numbered19 and depends on this count too.
constexpr int kNumberedClasses = 20;

void registerManyClasses()
{
    // The initializer of a local static runs once in a process, so the classes are registered a
    // single time however often this is called. The value itself serves no other purpose.
    static const bool done = [] {
        registerNumbered(std::make_integer_sequence<int, kNumberedClasses>());
        XMLmodule::RegisterClassTag<ChildNamesRecord>(QStringLiteral("ChildNames"), 230, [](const Variant &p) {
            return std::make_shared<ChildNamesRecord>(p);
        });
        XMLmodule::RegisterClassTag<ChildCounter>(QStringLiteral("ChildCounter"), 231,
                                                  [](const Variant &) { return std::make_shared<ChildCounter>(); });
        return true;
    }();
    Q_UNUSED(done);
}
} // namespace

TEST(XmlTreeReading, EveryDocumentReadsAsItsDomReads)
{
    struct Case {
        const char *name;
        QByteArray xml;
    };
    // These are places where a reader that meets the document piece by piece could drift from a
    // tree: a text cut in two by a comment, contents of blanks only, children that do not belong
    // in a list or dictionary, kinds in other letter case, numbers their type cannot hold, and 600
    // nested dictionaries.
    const std::vector<Case> cases = {
        {"comment before a text", rooted("<V Type=\"String\">ab<!--c-->de</V><W Type=\"Integer\"><!--7-->8</W>")},
        {"comment before True", rooted("<V Type=\"Boolean\"><!--x-->true</V><W Type=\"Boolean\">False</W>")},
        {"blank contents", rooted("<V Type=\"String\">\t\t</V><W Type=\"String\">  \n </W><X Type=\"String\"/>")},
        {"stray text and comments at the top", rooted("stray<V Type=\"Integer\">1</V><!--top-->")},
        {"unknown kinds", rooted("<V Type=\"Nope\">1</V><W>no type</W><X Type=\"Object\"/><Y type=\"Integer\">2</Y>")},
        {"list with strangers",
         rooted("<V Type=\"VariantList\"><ListData Type=\"Integer\">1</ListData><Other Type=\"Integer\">2</Other>"
                "text<!--c--><ListData Type=\"object\"/><listdata Type=\"String\">x</listdata></V>")},
        {"object with text and comments",
         rooted("<V Type=\"DictionaryClass\">text<!--c--><A Type=\"Integer\">1</A><_-31 Type=\"String\">x</_-31>"
                "<B/></V>")},
        {"dictionary with comment", rooted("<V Type=\"Dictionary\"><!--c--><A___B Type=\"Integer\">1</A___B></V>")},
        {"styled text with strangers",
         rooted("<V Type=\"StyledText\"><Run Attributes=\"TFF_1_2_3_12_F_o\">x<Text Type=\"String\">hi</Text>"
                "<Bad/></Run><Nope/><Run Attributes=\"\"><Text Type=\"String\">b</Text></Run></V>")},
        {"classes that read their own DOM",
         rooted("<V Type=\"GeneralInfo\"><Name Type=\"String\">n</Name><Bogus Type=\"String\">b</Bogus></V>"
                "<W Type=\"Base64String\">\n<Base64String Type=\"Base64String\">AAEC\n</Base64String></W>"
                "<X Type=\"Base64String\"/>")},
        {"points and letter case of kinds",
         rooted("<V Type=\"PointDbl\"><X Type=\"Double\">1.5</X></V><W Type=\"FolderItem\"/>"
                "<X Type=\"FolderItem\">/a/b</X><Y Type=\"dictionaryclass\"><a Type=\"integer\">3</a></Y>")},
        {"numbers out of range",
         rooted("<V Type=\"Integer\">1e30</V><W Type=\"Long\">-12x4</W><X Type=\"Double\">INF</X>"
                "<Y Type=\"Color\">300,-5,x</Y><Z Type=\"Date\">abc</Z>")},
        {"nesting beyond the cap", deepDictionaries(600)},
        {"mixed object", XMLmodule::ObjectDocumentText(Variant(mixedObject(400))).toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected values are not written down anywhere: whatever the DOM gives is right, its
        // reports on odd input included.
        const Reading dom = readThroughDom(c.xml);
        const Reading tree = readAsFile(c.xml);
        EXPECT_EQ(tree.values, dom.values);
        EXPECT_EQ(tree.messages, dom.messages);
        // Without this the comparisons would also hold if both ways read nothing at all.
        EXPECT_FALSE(dom.values.isEmpty());
        // The added comment stands outside the root and may bring neither a value nor a report, so
        // the result is held against the DOM reading of the document without it.
        const Reading large = readAsFile(padded(c.xml));
        EXPECT_EQ(large.values, dom.values);
        EXPECT_EQ(large.messages, dom.messages);
    }
}

// A file of objects of many classes in turn, each class met again after
// the others: every object reads as its DOM reads, through its own kind of
// reading, and an element named in other letter case sets the key first read.
TEST(XmlTreeReading, ObjectsOfManyClassesInTurnReadAsTheirDomReads)
{
    // Has to come before the first reading, because the Type names in this document are known only
    // once their classes are registered.
    registerManyClasses();
    QByteArray inner;
    // Each round runs through all 20 classes, so a class comes back only after the 19 others have
    // been met. That puts to the test whatever a reader remembers of a class.
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < kNumberedClasses; ++n) {
            // The first arg fills all four places of %1 with n, the next two fill the two amounts.
            // In round 0 Amount is 0 and amount 100; as both names mean one key, 100 replaces 0
            // under the spelling read first.
            inner += QStringLiteral("<V%1 Type=\"Numbered%1\"><Amount Type=\"Integer\">%2</Amount>"
                                    "<amount Type=\"Integer\">%3</amount><Name Type=\"String\">r%1</Name></V%1>")
                         .arg(n)
                         .arg(round)
                         .arg(round + 100)
                         .toUtf8();
            // True for n of 0, 7 and 14, so each round gains three pairs of a ChildNames and a
            // ChildCounter element among the numbered ones.
            if (n % 7 == 0)
                inner += "<C Type=\"ChildNames\"><A Type=\"Integer\">1</A><!--c--><B/>t</C>"
                         "<K Type=\"ChildCounter\"><A/><B/>x</K>";
        }
    }
    const QByteArray xml = rooted(inner.constData());
    const Reading dom = readThroughDom(xml);
    const Reading tree = readAsFile(xml);
    EXPECT_EQ(tree.values, dom.values);
    EXPECT_EQ(tree.messages, dom.messages);
    EXPECT_EQ(readWholeFile(xml).values, namedThroughDom(xml));
    // Three rounds of 20 numbered objects and three pairs make 3 * 26 = 78 values. An assertion
    // that ends the test, since the lines below reach into the list by position.
    ASSERT_EQ(dom.values.size(), 3 * (kNumberedClasses + 2 * 3));
    // A few results are written out in full, so that the readers cannot pass by agreeing on a
    // wrong value. Here 2:100 is the later amount under the key Amount.
    EXPECT_EQ(dom.values.at(0), "Numbered0{Amount=2:100;Name=8:r0;Posted=2:0;}");
    EXPECT_EQ(dom.values.at(1), "ChildNames{Names=8:A,#comment,B;}");
    // The counter's children are A, B and the text x; a copy of the element without its text would
    // give 2.
    EXPECT_TRUE(dom.values.at(2).contains(u'3')) << dom.values.at(2).toStdString();
    // In the last round n = 19 is no multiple of 7, so no pair follows and the numbered object
    // closes the list, with 2 + 100 as its amount.
    EXPECT_EQ(dom.values.last(), "Numbered19{Amount=2:102;Name=8:r19;Posted=2:19;}");
}

TEST(XmlTreeReading, FixturesReadAsTheirDomReads)
{
    for (const char *name : {"everykind.xml", "tablefile.xml", "notefile.xml"}) {
        SCOPED_TRACE(name);
        QFile file(fixturePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        const Reading dom = readThroughDom(xml);
        const Reading tree = readAsFile(xml);
        EXPECT_EQ(tree.values, dom.values);
        // The fixtures must read without a single report; if there is one, it is printed with the
        // failure.
        EXPECT_TRUE(tree.messages.isEmpty()) << tree.messages.join(u'|').toStdString();
    }
}

TEST(XmlTreeReading, DataObjectTextReadsBackWhole)
{
    ConsoleCheck console;
    auto source = mixedObject(160);
    auto copy = std::make_shared<DictionaryClass>(Variant());
    // A round trip: the text written from the source is read into a fresh object, and the two are
    // then compared by the text each of them writes.
    ASSERT_TRUE(copy->FromXMLString(source->ToXMLString()));
    EXPECT_EQ(XMLmodule::ValueXMLText(Variant(copy)), XMLmodule::ValueXMLText(Variant(source)));
    const auto list = copy->Value(QStringLiteral("Items")).as<VariantListClass>();
    ASSERT_TRUE(list);
    // Counted separately, because equal texts alone do not tell how many items were there to
    // compare.
    EXPECT_EQ(list->Count(), 160);
    EXPECT_TRUE(console.empty()) << console.all().join(u'|').toStdString();
}

TEST(XmlTreeReading, HostileDocumentsAreRefusedWithTheDomParsersErrorAndNothingIsRead)
{
    QByteArray tooDeep;
    // Runs once more than the limit allows, so the last start tag is the first one too deep. None
    // of the tags is ever closed.
    for (int i = 0; i <= XMLmodule::kMaxElementDepth; ++i)
        tooDeep += "<a>";
    // Every entry must be refused as a whole. In the case broken after good values, a complete V
    // stands before the fault, and nothing may come of it, neither a value nor a report of its
    // own.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"internal entities", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><r>&b;</r>"},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"},
        {"external DTD", "<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\"><r/>"},
        {"undeclared entity", "<r>&nothing;</r>"},
        {"nested too deeply", tooDeep},
        {"broken after good values", rooted("<V Type=\"Nope\">1</V><W Type=\"DictionaryClass\"><Open></W>")},
        {"empty", ""},
        // Faults in otherwise plain documents, which the quick parser leaves
        // to QXmlStreamReader.
        {"mismatched end tag", rooted("<V Type=\"Integer\">1</W>")},
        {"unclosed root", "<?xml version=\"1.0\"?><Root><V Type=\"Integer\">1</V>"},
        {"duplicate attribute", rooted("<V Type=\"Integer\" Type=\"String\">1</V>")},
        {"less-than in an attribute", rooted("<V Type=\"a<b\">1</V>")},
        {"double dash in a comment", rooted("<!-- a -- b --><V Type=\"Integer\">1</V>")},
        {"two roots", "<Root/><Root/>"},
        {"CDATA end in text", rooted("<V Type=\"String\">a]]>b</V>")},
        {"attributes without space", rooted("<V Type=\"String\"A=\"1\">x</V>")},
    };
    const QString eol = QStringLiteral("\n");
    for (const auto &[name, xml] : cases) {
        SCOPED_TRACE(name);
        QDomDocument doc;
        XMLmodule::XmlParseError e;
        // The DOM parser's error is the measure for all readers below. The test ends here if a
        // document parses after all, since e would then hold no error to compare with.
        ASSERT_FALSE(XMLmodule::ParseXml(doc, xml, &e));
        const QString details = QStringLiteral("XML Exception Error: ") + QString::number(e.number) + eol
                                + QString::number(e.line) + eol + e.message;
        // A list of exactly one report, so the comparisons below also fail on any further message.
        // The error's number, line and text each stand on a line of their own in it.
        const QStringList fileReport(QStringLiteral("There was an Fatal Error parcing this XML File: doc.xml") + eol + eol
                                     + details);
        {
            // The block ends this console check before the later readings begin, so that each is
            // judged by its own reports.
            TempFolder folder;
            const FolderItemPtr file = folder.write(QStringLiteral("doc.xml"), xml);
            ConsoleCheck console;
            // A refused file still gives a list, an empty one, and not a null pointer.
            EXPECT_TRUE(XMLmodule::ReadFile(file, true, Variant())->IsEmpty());
            EXPECT_EQ(console.all(), fileReport);
        }
        const Reading whole = readWholeFile(xml);
        EXPECT_TRUE(whole.values.isEmpty());
        EXPECT_EQ(whole.messages, fileReport);
        ConsoleCheck console;
        DictionaryClass object{Variant()};
        EXPECT_FALSE(object.FromXMLString(QString::fromUtf8(xml)));
        // Reading from a string words its report differently, so only its start and the parser's
        // message at its end are compared. The count is asserted first because first() needs an
        // entry.
        ASSERT_EQ(console.all().size(), 1);
        EXPECT_TRUE(console.all().first().startsWith(QStringLiteral("There was an Fatal Error parcing this string: ")));
        EXPECT_TRUE(console.all().first().endsWith(e.message));
        // A refused text must leave no property behind, not even one that stood before the fault.
        EXPECT_EQ(object.Keys()->Count(), 0);
    }
}

// Files leave their layout out before they are parsed: no value, report or
// error place may change for it.
TEST(XmlTreeReading, LayoutLeftOutOfAFileChangesNothingRead)
{
    struct Case {
        const char *name;
        QByteArray xml;
    };
    // Most of these hold blanks that look like layout but are not, or a > that ends no tag: in a
    // comment, an attribute, a processing instruction, at the end of a text or before a CDATA
    // section. Taking something out at such a place could alter a value.
    const std::vector<Case> cases = {
        {"indented list", rooted("\n     <V Type=\"VariantList\">\n          <ListData Type=\"Integer\">1</ListData>\r\n"
                                 "          <ListData Type=\"String\">  </ListData>\n     </V>")},
        {"line end before a CDATA section", rooted("<V Type=\"String\">\n  <![CDATA[x]]></V>")},
        {"text ending in > before a tag", rooted("<V Type=\"String\">x>\n  <!--c--></V>")},
        {"comment holding > and <", rooted("<V Type=\"DictionaryClass\"><!--a>\n  <b--><A Type=\"Integer\">1</A></V>")},
        {"attribute holding > and a line end",
         rooted("<V Type=\"StyledText\">\n <Run Attributes=\"TF>F_1_2\n_3_12_\">\n  <Text Type=\"String\">hi</Text>\n"
                " </Run>\n</V>")},
        {"processing instruction", rooted("<?pi a>\n <b?>\n<V Type=\"Integer\">2</V>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reading dom = readThroughDom(c.xml);
        const Reading file = readAsFile(c.xml);
        EXPECT_EQ(file.values, dom.values);
        EXPECT_EQ(file.messages, dom.messages);
    }
    // A broken file is reported at its own line and column.
    const QByteArray broken = rooted("\n     <V Type=\"Integer\">1</V>\n\n     <W Type=\"Integer\">2</X>");
    QDomDocument doc;
    XMLmodule::XmlParseError expected;
    ASSERT_FALSE(XMLmodule::ParseXml(doc, broken, &expected));
    // Opened directly, because the report of a file gives the line of an error but not its column.
    XMLmodule::detail::DocumentStream stream;
    XMLmodule::XmlParseError found;
    ASSERT_FALSE(stream.open(broken, &found));
    EXPECT_EQ(found.line, expected.line);
    EXPECT_EQ(found.column, expected.column);
    EXPECT_EQ(found.message, expected.message);
}

// Plain documents are parsed by a quick reader, anything else by
// QXmlStreamReader; both must give the DOM's document.
TEST(XmlTreeReading, QuickAndFullParsersGiveTheSameDocument)
{
    // The test does not ask which parser took a document, only that the result is the DOM's. So a
    // construct may move from one parser to the other without a change here.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"entities and quotes",
         rooted("<V Type=\"String\">a &lt;b&gt; &amp; &apos;c&quot; ]]&gt;</V><W Type='String'>q\"</W>")},
        {"attribute with markup characters", rooted("<V Type=\"Str&amp;ing\" X=\"a>b\">1</V><W Type=\"Integer\" >2</W>")},
        {"non-ASCII texts and comments", rooted("<V Type=\"String\">caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2</V><!--\xc3\xa9-->")},
        {"tabs kept, layout dropped", rooted("<V Type=\"String\">\t \t</V>\n   <W Type=\"String\">\n\t</W>")},
        {"character references", rooted("<V Type=\"String\">a&#xd;b&#65;</V><W Type=\"String\" A=\"&#x9;\">c</W>")},
        {"CDATA", rooted("<V Type=\"String\"><![CDATA[<x> & y]]></V>")},
        {"carriage returns", "<?xml version=\"1.0\"?>\r\n<Root>\r\n<V Type=\"String\">a\r\nb</V>\r\n</Root>"},
        {"processing instruction", rooted("<?pi x?><V Type=\"Integer\">3</V>")},
        {"byte-order mark", "\xef\xbb\xbf<Root><V Type=\"Integer\">3</V></Root>"},
        {"declaration with standalone", "<?xml version=\"1.0\" standalone=\"yes\"?><Root><V Type=\"Integer\">4</V></Root>"},
        {"no declaration, text after the root", "<Root><V Type=\"Integer\">5</V></Root>\n \n<!--end-->"},
        {"namespace attribute", "<Root xmlns:a=\"urn:x\"><V Type=\"Integer\" a:b=\"1\">6</V></Root>"},
        {"empty elements and odd spacing", rooted("<V Type=\"String\"/><W\n Type = \"String\" />")},
        {"comment holding a dash", rooted("<!-- a - b --><V Type=\"Integer\">7</V>")},
    };
    for (const auto &[name, xml] : cases) {
        SCOPED_TRACE(name);
        const Reading dom = readThroughDom(xml);
        EXPECT_EQ(readAsFile(xml).values, dom.values);
        EXPECT_EQ(readAsFile(xml).messages, dom.messages);
        const Reading whole = readWholeFile(xml);
        EXPECT_EQ(whole.values, namedThroughDom(xml));
        // The list of names leaves nil values out, but whatever the DOM reading reported about
        // them must be reported here as well.
        EXPECT_EQ(whole.messages, dom.messages);
    }
}

TEST(XmlTreeReading, BadUtf8InAFileIsRefusedByEitherReader)
{
    // The byte c3 opens a UTF-8 sequence of two bytes, which 28, an opening parenthesis, cannot
    // complete.
    const QByteArray xml = rooted("<V Type=\"String\">\xc3\x28</V>");
    const Reading stream = readAsFile(xml);
    const Reading whole = readWholeFile(xml);
    EXPECT_TRUE(stream.values.isEmpty());
    EXPECT_TRUE(whole.values.isEmpty());
    ASSERT_EQ(stream.messages.size(), 1);
    EXPECT_TRUE(stream.messages.first().startsWith(QStringLiteral("There was an Fatal Error parcing this XML File")));
    // The DOM is not asked here; the start of the report is fixed above, and the two readers must
    // agree on all the rest of it.
    EXPECT_EQ(whole.messages, stream.messages);
}
