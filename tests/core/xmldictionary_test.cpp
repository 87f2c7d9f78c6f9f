/*
 * Checks how Dictionaries are written as XML and read back, in the xmldict dialect and as a
 * property list, together with the XML parser underneath. Small helpers build a dictionary, wrap a
 * body in a root element, and send data through export and load, so most tests are one document
 * and the values expected from it. Loading adds to the dictionary it is given, which is why the
 * helpers start from a new one. File tests work in the application folder and read the reported
 * errors from queue(), newest first. XmlReadTree takes text or bytes, and the last tests require
 * both ways to agree.
 */
#include "coretestsupport.h"

#include "core/collection.h"
#include "core/memoryblock.h"
#include "core/xmldictionary.h"
#include "core/xmlreadtree.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "platform/folderitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These two strings are the expected head of an xmldict export, line ends included; the tests on
// files also use them as input.
const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
const QString kDoctype = QStringLiteral("<!DOCTYPE xmldict PUBLIC \"-//Tildesoft//DTD XMLDICT 1.1//EN\" "
                                        "\"http://www.tildesoft.com/DTD/XMLDICT.dtd\">\n");

// Entries are set one after the other in the order given, which is also the order the exact-text
// tests expect in the output.
DictionaryPtr dict(std::initializer_list<std::pair<QString, Variant>> entries)
{
    auto d = std::make_shared<Dictionary>();
    for (const auto &e : entries)
        d->setValue(e.first, e.second);
    return d;
}

// Writes in the dialect, reads the text back into a new Dictionary.
DictionaryPtr roundTrip(const DictionaryPtr &source, bool plist)
{
    // Starts from a new Dictionary, so whatever it holds afterwards must have come through the
    // text.
    auto result = std::make_shared<Dictionary>();
    // EXPECT is needed here: GoogleTest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(XMLDictionary::LoadXML(result, XMLDictionary::ExportXMLString(source, plist)));
    return result;
}

DictionaryPtr read(const QString &xml, bool expectOk = true)
{
    // Also serves documents that must be refused: expectOk then is false, and the caller still
    // gets the dictionary to look at.
    auto result = std::make_shared<Dictionary>();
    EXPECT_EQ(XMLDictionary::LoadXML(result, xml), expectOk) << xml.toStdString();
    return result;
}

// Uses version 1.1, the one the writer puts out, so tests about the content are not decided by the
// version check.
QString xmldict(const QString &body)
{
    return QStringLiteral("<xmldict version=\"1.1\">") + body + QStringLiteral("</xmldict>");
}

class XmlDictionaryTest : public CoreTest::QueueFixture
{
protected:
    FolderItemPtr fileInAppFolder(const QString &name)
    {
        const QString path = QDir(AppPaths::applicationFolder()).filePath(name);
        // A file left by an earlier test or run would spoil tests that count on it being absent,
        // so the path is cleared before the item is handed out.
        QFile::remove(path);
        return FolderItem::fromPath(path);
    }
};

// An empty dictionary still gets a start and an end tag on separate lines, not one self-closing
// tag.
TEST_F(XmlDictionaryTest, EmptyDictionaryGivesRootOnTwoLines)
{
    EXPECT_EQ(XMLDictionary::ExportXMLString(std::make_shared<Dictionary>(), false),
              kDecl + kDoctype + QStringLiteral("<xmldict version=\"1.1\">\n</xmldict>\n"));
}

TEST_F(XmlDictionaryTest, EntriesAreIndentedFiveSpacesPerLevel)
{
    // One nested dictionary is enough to show the steps: the outer entries stand at 5 spaces, the
    // inner ones at 10, and the root tags at 0.
    const auto d = dict({{QStringLiteral("n"), Variant(qint32(3))},
                         {QStringLiteral("sub"), Variant(dict({{QStringLiteral("m"), Variant(qint32(4))}}))}});
    EXPECT_EQ(XMLDictionary::ExportXMLString(d, false),
              kDecl + kDoctype
                  + QStringLiteral("<xmldict version=\"1.1\">\n"
                                   "     <key>n</key>\n"
                                   "     <integer>3</integer>\n"
                                   "     <key>sub</key>\n"
                                   "     <dict>\n"
                                   "          <key>m</key>\n"
                                   "          <integer>4</integer>\n"
                                   "     </dict>\n"
                                   "</xmldict>\n"));
}

// The extra dict element stands at the margin like the plist element around it, and the entries
// are still indented by five spaces, just as in the other dialect.
TEST_F(XmlDictionaryTest, PropertyListWrapsEntriesInADict)
{
    const auto d = dict({{QStringLiteral("on"), Variant(true)}});
    EXPECT_EQ(XMLDictionary::ExportXMLString(d, true),
              kDecl
                  + QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                   "<plist version=\"1.0\">\n"
                                   "<dict>\n"
                                   "     <key>on</key>\n"
                                   "     <true/>\n"
                                   "</dict>\n"
                                   "</plist>\n"));
}

// Fixes the text form of each plain type, since files written earlier have to stay readable and a
// changed form would show up in each saved file.
TEST_F(XmlDictionaryTest, PlainValuesAreWrittenAsTheirTexts)
{
    struct Case {
        const char *name;
        Variant value;
        QString element;
    };
    // Reals keep at least one decimal, so -2 becomes -2.0 and cannot be mistaken for an integer,
    // and a third is cut at 15 digits. Colours are one hexadecimal number without leading zeros:
    // blue is 0000FF and is written as FF, black as 0. A 64-bit integer and a single have no
    // element in this dialect and are written as null.
    const std::vector<Case> cases = {
        {"half", Variant(0.5), QStringLiteral("<real>0.5</real>")},
        {"minus two", Variant(-2.0), QStringLiteral("<real>-2.0</real>")},
        {"third", Variant(1.0 / 3.0), QStringLiteral("<real>0.333333333333333</real>")},
        {"zero", Variant(0.0), QStringLiteral("<real>0.0</real>")},
        {"integer", Variant(qint32(-7)), QStringLiteral("<integer>-7</integer>")},
        {"blue", Variant(Color(0, 0, 255)), QStringLiteral("<color>#FF</color>")},
        {"black", Variant(Color(0, 0, 0)), QStringLiteral("<color>#0</color>")},
        {"date", Variant(Date(2023, 12, 31, 23, 59, 58)), QStringLiteral("<date>2023-12-31 23:59:58</date>")},
        {"escaped text", Variant(QStringLiteral("a<b & c")), QStringLiteral("<string>a&lt;b &amp; c</string>")},
        {"64-bit integer", Variant(qint64(5)), QStringLiteral("<null/>")},
        {"single", Variant(1.5f), QStringLiteral("<null/>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = XMLDictionary::ExportXMLString(dict({{QStringLiteral("k"), c.value}}), false);
        // The line feed and five spaces in front and the line feed behind pin the element to a
        // line of its own, at the right depth.
        EXPECT_TRUE(text.contains(QStringLiteral("\n     ") + c.element + u'\n')) << text.toStdString();
    }
}

// Sends one value of each supported kind through text and back, with contents picked to break a
// careless writer or reader.
TEST_F(XmlDictionaryTest, EveryKindSurvivesARoundTrip)
{
    const auto nested = dict({{QStringLiteral("deep"), Variant(dict({{QStringLiteral("x"), Variant(1.25)}}))}});
    auto list = std::make_shared<Collection>();
    list->Add(Variant(qint32(1)));
    list->Add(Variant(QStringLiteral("two")));
    list->Add(Variant(dict({{QStringLiteral("three"), Variant(true)}})));
    // Holds each byte value once, zero included, so a step that treated the data as text would
    // damage it.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The path has a blank and a letter outside ASCII, so it also tests how paths are encoded.
    const auto file = FolderItem::fromPath(QStringLiteral("/tmp/some folder/ä file.txt"));
    // The lowest 32-bit integer is spelled as a subtraction because 2147483648 does not fit an int
    // literal. The text holds a carriage return, which XML parsers turn into a line feed unless it
    // is written as a character reference, and "blanks" would vanish if text made of spaces were
    // taken for indentation.
    const auto source = dict({
        {QStringLiteral("nil"), Variant()},
        {QStringLiteral("int"), Variant(qint32(-2147483647 - 1))},
        {QStringLiteral("real"), Variant(-1234.5678)},
        {QStringLiteral("date"), Variant(Date(1999, 1, 2, 3, 4, 5))},
        {QStringLiteral("text"), Variant(QStringLiteral("line one\nline two \u00e9\u4e2d & <tag> \"q\" \r end"))},
        {QStringLiteral("blanks"), Variant(QStringLiteral("   "))},
        {QStringLiteral("empty"), Variant(QString())},
        {QStringLiteral("yes"), Variant(true)},
        {QStringLiteral("no"), Variant(false)},
        {QStringLiteral("colour"), Variant(Color(18, 52, 86))},
        {QStringLiteral("nested"), Variant(nested)},
        {QStringLiteral("list"), Variant(list)},
        {QStringLiteral("bytes"), Variant(std::make_shared<MemoryBlock>(bytes))},
        {QStringLiteral("file"), Variant(file)},
        {QStringLiteral("key with <markup> & blanks"), Variant(qint32(9))},
    });

    const DictionaryPtr back = roundTrip(source, false);

    // Compares the lists as they are, so the order of the keys has to survive as well.
    EXPECT_EQ(back->keys(), source->keys());
    EXPECT_TRUE(back->value(QStringLiteral("nil")).isNil());
    // Shows that the key itself was read back with nil as its value, and was not dropped.
    EXPECT_TRUE(back->hasKey(QStringLiteral("nil")));
    // The type is checked along with the value, since an integer read back as a real or a string
    // could still convert to the same number.
    EXPECT_EQ(back->value(QStringLiteral("int")).type(), Variant::TypeInteger);
    EXPECT_EQ(back->value(QStringLiteral("int")).toInteger(), -2147483647 - 1);
    EXPECT_EQ(back->value(QStringLiteral("real")).type(), Variant::TypeDouble);
    EXPECT_DOUBLE_EQ(back->value(QStringLiteral("real")).toDouble(), -1234.5678);
    EXPECT_EQ(back->value(QStringLiteral("date")).type(), Variant::TypeDate);
    EXPECT_EQ(back->value(QStringLiteral("date")).toDate(), Date(1999, 1, 2, 3, 4, 5));
    EXPECT_TRUE(back->value(QStringLiteral("text")).isSameAs(source->value(QStringLiteral("text"))));
    EXPECT_TRUE(back->value(QStringLiteral("blanks")).isSameAs(Variant(QStringLiteral("   "))));
    EXPECT_TRUE(back->value(QStringLiteral("empty")).isSameAs(Variant(QString())));
    EXPECT_TRUE(back->value(QStringLiteral("yes")).isSameAs(Variant(true)));
    EXPECT_TRUE(back->value(QStringLiteral("no")).isSameAs(Variant(false)));
    EXPECT_TRUE(back->value(QStringLiteral("colour")).isSameAs(Variant(Color(18, 52, 86))));
    EXPECT_EQ(back->value(QStringLiteral("key with <markup> & blanks")).toInteger(), 9);

    const auto deep = back->value(QStringLiteral("nested")).as<Dictionary>();
    ASSERT_NE(deep, nullptr);
    const auto inner = deep->value(QStringLiteral("deep")).as<Dictionary>();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->value(QStringLiteral("x")).isSameAs(Variant(1.25)));

    const auto backList = back->value(QStringLiteral("list")).as<Collection>();
    ASSERT_NE(backList, nullptr);
    // The count is asserted before the items are fetched. Items are numbered from 1, so the three
    // are 1, 2 and 3.
    ASSERT_EQ(backList->Count(), 3);
    EXPECT_TRUE(backList->Item(1).isSameAs(Variant(qint32(1))));
    EXPECT_TRUE(backList->Item(2).isSameAs(Variant(QStringLiteral("two"))));
    ASSERT_NE(backList->Item(3).as<Dictionary>(), nullptr);
    EXPECT_TRUE(backList->Item(3).as<Dictionary>()->value(QStringLiteral("three")).toBoolean());

    const auto backBytes = back->value(QStringLiteral("bytes")).as<MemoryBlock>();
    ASSERT_NE(backBytes, nullptr);
    EXPECT_EQ(backBytes->bytes(), bytes);

    const auto backFile = back->value(QStringLiteral("file")).as<FolderItem>();
    ASSERT_NE(backFile, nullptr);
    // Reading makes a new FolderItem, so the paths are compared and not the pointers.
    EXPECT_EQ(backFile->AbsolutePath(), file->AbsolutePath());
}

// The property list dialect has no element for nil, colours or files. They come back as false,
// which means that a round trip in this dialect loses them, while the real beside them is kept.
TEST_F(XmlDictionaryTest, PropertyListTurnsUnsupportedValuesIntoFalse)
{
    const auto source = dict({{QStringLiteral("nil"), Variant()},
                              {QStringLiteral("colour"), Variant(Color(1, 2, 3))},
                              {QStringLiteral("file"), Variant(FolderItem::fromPath(QStringLiteral("/tmp")))},
                              {QStringLiteral("real"), Variant(2.5)}});
    const DictionaryPtr back = roundTrip(source, true);
    for (const char *key : {"nil", "colour", "file"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(back->value(QString::fromLatin1(key)).isSameAs(Variant(false)));
    }
    EXPECT_TRUE(back->value(QStringLiteral("real")).isSameAs(Variant(2.5)));
    // In xmldict a 64-bit integer has no element and comes back as nil.
    const DictionaryPtr wide = roundTrip(dict({{QStringLiteral("wide"), Variant(qint64(1) << 40)}}), false);
    // The key is kept although its value is lost. The number, 1 shifted by 40 bits, would not have
    // fitted a 32-bit integer either.
    EXPECT_TRUE(wide->hasKey(QStringLiteral("wide")));
    EXPECT_TRUE(wide->value(QStringLiteral("wide")).isNil());
}

TEST_F(XmlDictionaryTest, DataIsWrittenInBase64LinesAtTheElementsIndentation)
{
    // In base64, 100 bytes make 34 groups of 4 characters, 136 in all. At 45 characters a line
    // that gives three full lines, 135 characters, and a fourth line with the one left over.
    const QByteArray bytes(100, 'x');
    const QString text = XMLDictionary::ExportXMLString(
        dict({{QStringLiteral("d"), Variant(std::make_shared<MemoryBlock>(bytes))}}), false);
    // The 6 is the length of the opening tag, so the slice begins right behind it.
    const qsizetype start = text.indexOf(QStringLiteral("<data>")) + 6;
    const qsizetype end = text.indexOf(QStringLiteral("</data>"));
    const QStringList lines = text.mid(start, end - start).split(u'\n');
    ASSERT_EQ(lines.size(), 6); // empty first part, four lines, the closing indentation
    int total = 0;
    for (int i = 1; i <= 4; ++i) {
        // Starts with five spaces but not with six, so the indentation is exactly five.
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("     ")) && !lines[i].startsWith(QStringLiteral("      ")));
        total += int(lines[i].trimmed().size());
    }
    EXPECT_EQ(lines[1].trimmed().size(), 45);
    EXPECT_EQ(lines[4].trimmed().size(), 1);
    EXPECT_EQ(total, 136);
    EXPECT_EQ(lines[5], QStringLiteral("     "));
    // A line of 45 characters ends in the middle of a group of four, so the reader has to join the
    // lines before or while decoding them.
    EXPECT_EQ(roundTrip(dict({{QStringLiteral("d"), Variant(std::make_shared<MemoryBlock>(bytes))}}), false)
                  ->value(QStringLiteral("d")).as<MemoryBlock>()->bytes(),
              bytes);
}

// Tells sharing from recursion. A dictionary reached by two keys side by side is written out in
// full each time; only one that contains itself is cut short.
TEST_F(XmlDictionaryTest, DictionaryUnderTwoKeysIsWrittenBothTimesAndOnlyCyclesEnd)
{
    const auto shared = dict({{QStringLiteral("x"), Variant(qint32(1))}});
    const DictionaryPtr back = roundTrip(dict({{QStringLiteral("a"), Variant(shared)}, {QStringLiteral("b"), Variant(shared)}}), false);
    const auto a = back->value(QStringLiteral("a")).as<Dictionary>();
    const auto b = back->value(QStringLiteral("b")).as<Dictionary>();
    ASSERT_TRUE(a && b);
    // Sharing is not recorded in the text: what was one object becomes two equal ones after
    // reading.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->value(QStringLiteral("x")).toInteger(), 1);
    EXPECT_EQ(b->value(QStringLiteral("x")).toInteger(), 1);

    const auto cyclic = dict({{QStringLiteral("n"), Variant(qint32(5))}});
    cyclic->setValue(QStringLiteral("self"), Variant(cyclic));
    const DictionaryPtr cycleBack = roundTrip(cyclic, false);
    EXPECT_EQ(cycleBack->value(QStringLiteral("n")).toInteger(), 5);
    ASSERT_NE(cycleBack->value(QStringLiteral("self")).as<Dictionary>(), nullptr);
    // The inner occurrence of a dictionary that is still being written comes out as an empty dict
    // element, so the writer ends and the key "self" is kept.
    EXPECT_EQ(cycleBack->value(QStringLiteral("self")).as<Dictionary>()->count(), 0);
    cyclic->remove(QStringLiteral("self")); // break the cycle so the test does not leak
}

// A key waits for the value element that follows it. These rows show what happens when keys and
// values do not alternate as they should.
TEST_F(XmlDictionaryTest, ReaderFollowsTheKeyRules)
{
    struct Case {
        const char *name;
        QString body;
        QString expected; // key=value pairs as the reader left them
    };
    // Two keys in a row spoil each other, so the integer after them is stored under neither. An
    // unknown element uses up the waiting key, whereas comments and stray text leave it waiting.
    // Numbers are read as far as their digits go: 12abc gives 12, and an empty element gives 0.
    // Inside a string element, markup is kept as it is written.
    const std::vector<Case> cases = {
        {"key, key, integer stores nothing",
         QStringLiteral("<key>a</key><key>b</key><integer>1</integer>"), QString()},
        {"value without key is dropped", QStringLiteral("<integer>1</integer><key>k</key><integer>2</integer>"),
         QStringLiteral("k=2")},
        {"second scalar wins", QStringLiteral("<key>k</key><integer>1</integer><key>k</key><string>s</string>"),
         QStringLiteral("k=s")},
        {"unknown element clears the key", QStringLiteral("<key>k</key><frob/><integer>3</integer>"), QString()},
        {"names in any letter case", QStringLiteral("<KEY>k</KEY><Integer>12abc</Integer><Key>e</Key><INTEGER/>"),
         QStringLiteral("k=12;e=0")},
        {"comments and text between elements are passed over",
         QStringLiteral("<key>k</key><!-- note -->stray<integer>4</integer>"), QStringLiteral("k=4")},
        {"string keeps CDATA and nested markup",
         QStringLiteral("<key>k</key><string>a<![CDATA[<x>]]><b>c</b></string>"),
         QStringLiteral("k=a<![CDATA[<x>]]><b>c</b>")},
        {"date that is no date reads as nil", QStringLiteral("<key>k</key><date>soon</date>"), QStringLiteral("k=")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DictionaryPtr d = read(xmldict(c.body));
        // Flattens the dictionary into one text such as "k=12;e=0", so that missing, extra and
        // reordered entries fail the same comparison. Nil shows as nothing after the equals sign.
        QStringList pairs;
        for (int i = 0; i < d->count(); ++i)
            pairs << d->key(i) + u'=' + d->valueAt(i).toString();
        EXPECT_EQ(pairs.join(u';'), c.expected);
    }
}

// A second dict under the same key adds its entries to the first, so both a and b are there. A
// second array takes the place of the first, so the list holds 2 and 3 but not the earlier 1.
TEST_F(XmlDictionaryTest, DictionariesMergeAndArraysReplace)
{
    const DictionaryPtr d = read(xmldict(QStringLiteral(
        "<key>d</key><dict><key>a</key><integer>1</integer></dict>"
        "<key>d</key><dict><key>b</key><integer>2</integer></dict>"
        "<key>l</key><array><integer>1</integer></array>"
        "<key>l</key><array><integer>2</integer><key>ignored</key><integer>3</integer></array>")));
    const auto merged = d->value(QStringLiteral("d")).as<Dictionary>();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->keys(), QStringList({"a", "b"}));
    const auto list = d->value(QStringLiteral("l")).as<Collection>();
    ASSERT_NE(list, nullptr);
    // A key element inside an array is skipped and does not take the following value with it: the
    // 3 is still added, as the second item.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1).toInteger(), 2);
    EXPECT_EQ(list->Item(2).toInteger(), 3);
}

// Loading into a filled Dictionary overwrites only the keys the document names. CHANGED finds the
// entry "changed", as keys are matched without regard to letter case, and "kept" stays at 1.
TEST_F(XmlDictionaryTest, LoadingKeepsEntriesTheFileDoesNotMention)
{
    const auto d = dict({{QStringLiteral("kept"), Variant(qint32(1))}, {QStringLiteral("changed"), Variant(qint32(1))}});
    ASSERT_TRUE(XMLDictionary::LoadXML(d, xmldict(QStringLiteral("<key>CHANGED</key><integer>2</integer>"))));
    EXPECT_EQ(d->value(QStringLiteral("kept")).toInteger(), 1);
    EXPECT_EQ(d->value(QStringLiteral("changed")).toInteger(), 2);
}

// The root element's name picks the rules and its version can rule the document out.
TEST_F(XmlDictionaryTest, RootAndVersionDecideWhatIsRead)
{
    struct Case {
        const char *name;
        QString xml;
        bool ok;
    };
    // An xmldict of version 1.2 and a plist of version 1.1 are refused, but a missing version is
    // accepted for both. A plist must have a dict as its first element, so an array in front of
    // one is refused, and plain text is not enough. A root of another name is read as if it were
    // an xmldict. Text that is not well-formed is refused whatever its root.
    const std::vector<Case> cases = {
        {"xmldict 1.2", QStringLiteral("<xmldict version=\"1.2\"><key>k</key><true/></xmldict>"), false},
        {"xmldict without version", QStringLiteral("<xmldict><key>k</key><true/></xmldict>"), true},
        {"plist 1.0", QStringLiteral("<plist version=\"1.0\"><dict><key>k</key><true/></dict></plist>"), true},
        {"plist 1.1", QStringLiteral("<plist version=\"1.1\"><dict><key>k</key><true/></dict></plist>"), false},
        {"PLIST in capitals", QStringLiteral("<PLIST>\n <Dict><key>k</key><true/></Dict></PLIST>"), true},
        {"plist without element", QStringLiteral("<plist version=\"1.0\">text</plist>"), false},
        {"plist starting with array", QStringLiteral("<plist><array/><dict/></plist>"), false},
        {"any other root", QStringLiteral("<settings><key>k</key><true/></settings>"), true},
        {"not XML", QStringLiteral("<xmldict><key>k</key>"), false},
        {"empty text", QString(), false},
        {"junk after the root", QStringLiteral("<xmldict/><oops"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DictionaryPtr d = read(c.xml, c.ok);
        // Each readable row holds k set to true; the refused ones are checked only for the result
        // of the load.
        if (c.ok)
            EXPECT_TRUE(d->value(QStringLiteral("k")).toBoolean());
    }
}

// A reader that calls itself for each level could run out of stack at 100,000 levels and take the
// process down. Here it has to answer false.
TEST_F(XmlDictionaryTest, DeepNestingReportsNotReadableNotCrash)
{
    QString xml = QStringLiteral("<xmldict><key>k</key>");
    for (int i = 0; i < 100000; ++i)
        xml += QStringLiteral("<dict><key>k</key>");
    // This document also leaves its dict elements open, so it is malformed as well as deep.
    read(xml + QStringLiteral("</xmldict>"), false);
    QString deep;
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("<dict>");
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("</dict>");
    // Each dict is closed this time, so the depth is the only reason left for refusing the
    // document.
    read(xmldict(QStringLiteral("<key>k</key>") + deep), false);
}

TEST_F(XmlDictionaryTest, ExternalEntitiesAreNeverLoaded)
{
    const auto secret = fileInAppFolder(QStringLiteral("secret.txt"));
    // If the file were not there, the check at the end would pass without having tested anything.
    ASSERT_TRUE(secret->WriteAllText(QStringLiteral("TOP SECRET")));
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE xmldict [<!ENTITY s SYSTEM \"file://")
                        + secret->AbsolutePath() + QStringLiteral("\">]>\n<xmldict><key>k</key><string>&s;</string></xmldict>");
    auto d = std::make_shared<Dictionary>();
    // The result is left unchecked on purpose: the document may be refused, or read without the
    // entity. What counts is that the file's content does not get into the value.
    XMLDictionary::LoadXML(d, xml);
    EXPECT_FALSE(d->value(QStringLiteral("k")).toString().contains(QStringLiteral("TOP SECRET")));
}

// XML 1.0 does not allow characters such as U+0001 and U+0002, not even as references, so writing
// them would give a file that cannot be loaded again. They are dropped from the key and the value;
// the tab is allowed and stays.
TEST_F(XmlDictionaryTest, ControlCharactersAreLeftOutSoTheFileStaysReadable)
{
    // The literal is in two pieces because a hexadecimal escape takes in each hex digit that
    // follows, and the letter b is one.
    const DictionaryPtr back = roundTrip(dict({{QStringLiteral("k\x01"), Variant(QStringLiteral("a\x02" "b\tc"))}}), false);
    EXPECT_EQ(back->value(QStringLiteral("k")).toString(), QStringLiteral("ab\tc"));
}

// The second save has to replace the first file and not add to it, so only "b" may be found on
// loading.
TEST_F(XmlDictionaryTest, SaveWritesTheFileAndLoadReadsItBack)
{
    const auto file = fileInAppFolder(QStringLiteral("dict.xml"));
    ASSERT_TRUE(XMLDictionary::SaveXML(dict({{QStringLiteral("a"), Variant(qint32(1))}}), file, false));
    ASSERT_TRUE(XMLDictionary::SaveXML(dict({{QStringLiteral("b"), Variant(qint32(2))}}), file, false));
    auto d = std::make_shared<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXML(d, file));
    EXPECT_EQ(d->keys(), QStringList({"b"}));
    EXPECT_TRUE(queue().isEmpty());
}

// Three targets that cannot work: no file at all, an existing folder, and a file in a folder that
// does not exist. Each gives false and exactly one report.
TEST_F(XmlDictionaryTest, SaveRefusesNilAndFolders)
{
    EXPECT_FALSE(XMLDictionary::SaveXML(std::make_shared<Dictionary>(), nullptr, false));
    const auto folder = FolderItem::fromPath(AppPaths::applicationFolder());
    EXPECT_FALSE(XMLDictionary::SaveXML(std::make_shared<Dictionary>(), folder, false));
    // The refused save must not have replaced or removed the folder.
    EXPECT_TRUE(folder->Directory());
    const auto noFolder = FolderItem::fromPath(AppPaths::applicationFolder() + QStringLiteral("/missing/x.xml"));
    EXPECT_FALSE(XMLDictionary::SaveXML(std::make_shared<Dictionary>(), noFolder, false));
    ASSERT_EQ(queue().size(), 3);
    // Index 2 is the report of the first call, because newer reports are put in front of older
    // ones.
    EXPECT_TRUE(queue().at(2).startsWith(QStringLiteral("Error! The File was NIL!")));
    EXPECT_EQ(queue().at(1), QStringLiteral("Error! The File could not be written!\n\nWhen attempting to access the file "
                                            "below, it could not be written!\n\n") + folder->NativePath());
    EXPECT_TRUE(queue().at(0).startsWith(QStringLiteral("Error! The File could not be written!")));
}

TEST_F(XmlDictionaryTest, FileThatCannotBeCreatedTimesOut)
{
    // /proc takes no new files, though its permissions pass for root.
    const auto file = FolderItem::fromPath(QStringLiteral("/proc/vl_prefs_test.xml"));
    // The test needs a folder that passes the check for being writable and still refuses the file,
    // or SaveXML would not get as far as its waiting loop. Where /proc is not like that, the test
    // is skipped.
    if (!QFileInfo(QStringLiteral("/proc")).isWritable())
        GTEST_SKIP() << "needs a folder that looks writeable but takes no files";
    qint64 ticks = 0;
    // Each reading of the clock moves it on by 100 ticks, so the time limit is reached after a
    // number of readings and not after a real wait.
    Clock::setTicksSource([&] { return ticks += 100; });
    EXPECT_FALSE(XMLDictionary::SaveXML(std::make_shared<Dictionary>(), file, false));
    // Taken out before the next ASSERT, which may leave the function at once: the source refers to
    // a local variable that would then be gone.
    Clock::setTicksSource({});
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(queue().at(0), QStringLiteral("Timeout Error!\n\nThe application timed out while attempting to perform a "
                                            "task!\nError Location: XMLDictionary.SaveXML : When attempting to write: "
                                            "vl_prefs_test.xml"));
}

// Covers a document cut off before its end, a file that does not exist, a null item, and a file
// over the size limit.
TEST_F(XmlDictionaryTest, BrokenOrOversizedFilesAreNotRead)
{
    const auto broken = fileInAppFolder(QStringLiteral("broken.xml"));
    ASSERT_TRUE(broken->WriteAllText(QStringLiteral("<xmldict><key>k</key><integer>1</integer>")));
    // The same dictionary goes through each of the four loads. The broken file does contain k with
    // a value of 1, so the count of 0 at the end also shows that a refused document leaves nothing
    // behind.
    auto d = std::make_shared<Dictionary>();
    EXPECT_FALSE(XMLDictionary::LoadXML(d, broken));
    EXPECT_FALSE(XMLDictionary::LoadXML(d, fileInAppFolder(QStringLiteral("absent.xml"))));
    EXPECT_FALSE(XMLDictionary::LoadXML(d, FolderItemPtr()));

    const auto big = fileInAppFolder(QStringLiteral("big.xml"));
    QFile out(big->AbsolutePath());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<xmldict>");
    // Stretches the file to one byte over the limit without having to write that much data.
    out.resize(XMLDictionary::kMaxFileBytes + 1);
    out.close();
    EXPECT_FALSE(XMLDictionary::LoadXML(d, big));
    EXPECT_EQ(d->count(), 0);
}

} // namespace

// A colour is read as a hexadecimal number, and the text may hold more digits than an integer type
// has room for.
TEST_F(XmlDictionaryTest, ColourTextsOfTooManyHexDigitsAreBoundedNotUndefined)
{
    struct Case {
        const char *text;
        Color expected;
    };
    // FF8000 splits into 255, 128 and 0. The long runs of F stop at white, the greatest colour,
    // instead of overflowing, and a lone "#" has no digits and reads as black.
    const Case cases[] = {
        {"#FF8000", Color(255, 128, 0)},
        {"#FFFFFFFFFFFFFFFFF", Color(255, 255, 255)},
        {"#FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", Color(255, 255, 255)},
        {"#", Color(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = dict({});
        ASSERT_TRUE(XMLDictionary::LoadXML(d, xmldict(QStringLiteral("<key>c</key><color>%1</color>").arg(QLatin1String(c.text)))));
        EXPECT_EQ(d->value(QStringLiteral("c")).toColor(), c.expected);
    }
}

TEST_F(XmlDictionaryTest, AmpersandInTheOutsideDtdsNameIsRefusedByBothReaders)
{
    // The full parser refuses "&" in a DTD's system name; the quick reader of
    // the bytes must not take such a document either (a fuzzing finding).
    struct Case {
        // The first three rows put the ampersand in double quotes, in single quotes and behind a
        // public name. The plain row is the counter-check: with the same body it must be readable,
        // so a refusal can only come from the DTD's name.
        const char *what;
        QString doctype;
        bool readable;
    };
    // The body contains an entity reference of its own, so ampersands in the content are shown to
    // be no reason for refusal.
    const QString body = QStringLiteral("<d>\n <k>\n</k><s>  </s>&apos;$</d>\n");
    for (const Case &c : {Case{"ampersand", QStringLiteral("<!DOCTYPE d SYSTEM \"d&dtd\">\n"), false},
                          Case{"ampersand, single quotes", QStringLiteral("<!DOCTYPE d SYSTEM 'd&dtd'>\n"), false},
                          Case{"after a public name", QStringLiteral("<!DOCTYPE d PUBLIC \"p\" \"&\">\n"), false},
                          Case{"plain name", QStringLiteral("<!DOCTYPE d SYSTEM \"d.dtd\">\n"), true}}) {
        SCOPED_TRACE(c.what);
        const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n") + c.doctype + body;
        // Bytes and text take different ways into the parser, so both are asked about each
        // document.
        EXPECT_EQ(XmlReadTree::parse(text.toUtf8()).has_value(), c.readable);
        EXPECT_EQ(XmlReadTree::parse(text).has_value(), c.readable);
    }
}

TEST_F(XmlDictionaryTest, FileReadsAsTheSameTextReads)
{
    // A file is parsed from its bytes, most by the quick reader of plain
    // documents; read as text, the same document goes through the full
    // parser. Both give the same tree and the same values.
    const QString entries = QStringLiteral("<key>a</key>\n     <string>one &amp; &lt;two&gt;</string>\n"
                                           "     <key>blanks</key><string>   </string>\n"
                                           "     <key>line</key><string>\n</string>\n"
                                           "     <key>tab</key><string>\t</string>\n"
                                           "     <!-- a note -->\n"
                                           "     <key>n</key><integer>7</integer>\n"
                                           "     <key>d</key>\n     <dict>\n          <key>x</key><real>1.5</real>\n     </dict>\n"
                                           "     <key>list</key><array><string>\u00e9\u4e2d</string><true/></array>\n"
                                           "     <key>f</key>\n     <file>\n     L3RtcC9zdS9hcHA=\n     </file>\n");
    // Wraps entries that each try something the two ways could treat differently: escaped text,
    // values of nothing but blanks, a line feed or a tab, a comment, nesting, and letters outside
    // ASCII.
    const QString body = QStringLiteral("<xmldict version=\"1.1\">\n     ") + entries + QStringLiteral("</xmldict>\n");
    const QString system = QStringLiteral("<!DOCTYPE xmldict SYSTEM \"XMLDICT.dtd\">\n");
    const QString subset = QStringLiteral("<!DOCTYPE xmldict [<!ELEMENT xmldict ANY>]>\n");
    // The rows change what surrounds the same body: the kind of DTD, the line ends, and a
    // declaration in the wrong place. The last row leaves its root open, so it cannot be read
    // either way.
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"as the preferences are written", kDecl + kDoctype + body},
        {"an outside DTD named by its file only", kDecl + system + body},
        {"no declaration", body},
        {"carriage returns", QString(kDecl + kDoctype + body).replace(u'\n', QStringLiteral("\r\n"))},
        {"an inside DTD", kDecl + subset + body},
        {"a declaration after the document element", kDecl + body + kDoctype},
        {"an element left open", kDecl + kDoctype + QStringLiteral("<xmldict><key>k</key><string>v</string>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<XmlReadNode> fromText = XmlReadTree::parse(c.text);
        const std::optional<XmlReadNode> fromBytes = XmlReadTree::parse(c.text.toUtf8());
        // Both have to agree on whether the document is readable at all; only then does it make
        // sense to compare the trees.
        ASSERT_EQ(fromBytes.has_value(), fromText.has_value());
        // For a document that both refuse there is no tree or value left to compare.
        if (!fromText)
            continue;
        // Compared as standard strings, which GoogleTest prints readably when they differ.
        EXPECT_EQ(fromBytes->toXml().toStdString(), fromText->toXml().toStdString());

        // The same name serves each row, and the helper deletes the file of the row before.
        const auto file = fileInAppFolder(QStringLiteral("same.xml"));
        ASSERT_TRUE(file->WriteAllText(c.text));
        auto fromFile = std::make_shared<Dictionary>();
        ASSERT_TRUE(XMLDictionary::LoadXML(fromFile, file));
        const DictionaryPtr expected = read(c.text);
        // Exporting both dictionaries compares them in one step, with their nested values, types
        // and key order.
        EXPECT_EQ(XMLDictionary::ExportXMLString(fromFile, false).toStdString(),
                  XMLDictionary::ExportXMLString(expected, false).toStdString());
        // This holds for the row with carriage returns too, as XML has a parser hand on a CR LF
        // pair as a single line feed.
        EXPECT_EQ(fromFile->value(QStringLiteral("line")).toString(), QStringLiteral("\n"));
        // Blanks inside a string element are its value, unlike the blanks between elements, and
        // must not be dropped as indentation.
        EXPECT_EQ(fromFile->value(QStringLiteral("blanks")).toString(), QStringLiteral("   "));
    }
}
