// The generic XML object format: one value to one element and back.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/dictionaryclass.h"
#include "model/objecttypewrapper.h"
#include "model/xmlmodule.h"
#include "model/xmlreaders_p.h"

#include "platform/folderitem.h"
#include "platform/numbers.h"

#include <cmath>
#include <limits>

using namespace xmltest;

namespace {

struct ScalarCase {
    const char *name;
    Variant value;
};

} // namespace

TEST(XmlCodec, ScalarsSurviveWritingAndReading)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a Long that
    // passed through a double would come back as 9007199254740992. The sums, thirds and extreme
    // doubles show whether enough digits are written to get the same value back.
    const std::vector<ScalarCase> cases = {
        {"integer", Variant(qint32(42))},
        {"negative integer", Variant(qint32(-7))},
        {"integer extremes", Variant(std::numeric_limits<qint32>::min())},
        {"long", Variant(qint64(-123))},
        {"long beyond 2^53", Variant(qint64(9007199254740993LL))},
        {"long maximum", Variant(std::numeric_limits<qint64>::max())},
        {"long minimum", Variant(std::numeric_limits<qint64>::min())},
        {"double whole", Variant(3.0)},
        {"double tiny", Variant(1e-17)},
        {"double huge", Variant(1e300)},
        {"double sum", Variant(0.1 + 0.2)},
        {"double thirds", Variant(4.0 / 3.0)},
        {"double negative fraction", Variant(-0.5)},
        {"double smallest", Variant(std::numeric_limits<double>::denorm_min())},
        {"double largest", Variant(std::numeric_limits<double>::max())},
        {"date", Variant(Date(3786825600.25))},
        {"string", Variant("Hello, <world> & \"friends\"")},
        {"string of spaces", Variant("   ")},
        {"string of one line end", Variant("\n")},
        {"string of tabs", Variant("\t\t")},
        {"string with token", Variant("a[00100000]b")},
        {"unicode string", Variant("Größe 大きさ 🎲")},
        {"boolean true", Variant(true)},
        {"boolean false", Variant(false)},
        {"colour", Variant(Color(255, 128, 0))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCheck console;
        const Variant back = roundTrip(c.value);
        // The type is checked on its own, so that Double 3.0 cannot pass by coming back as Integer
        // 3.
        EXPECT_EQ(back.type(), c.value.type());
        // This is the one row that changes on the way: a token already present in the text cannot
        // be told from an escaped space.
        if (QLatin1String(c.name) == QLatin1String("string with token"))
            EXPECT_EQ(back.toString(), QStringLiteral("a b")); // the token reads as a space
        else
            EXPECT_TRUE(back.isSameAs(c.value)) << back.toString().toStdString();
        EXPECT_TRUE(console.empty());
    }
}

TEST(XmlCodec, WritesTheTextsOfTheFormat)
{
    // A whole Double keeps a decimal part (3.0), and 1e-17 is spelled out while 1e300 uses an
    // exponent. A text of spaces alone becomes tokens, but the space in "a b" stays as it is. A
    // lone line feed becomes a token too, whereas inside other text a CR LF pair or a single CR is
    // written as a plain line feed.
    const std::vector<std::pair<Variant, QString>> cases = {
        {Variant(qint32(42)), QStringLiteral("<V Type=\"Integer\">42</V>")},
        {Variant(qint32(-7)), QStringLiteral("<V Type=\"Integer\">-7</V>")},
        {Variant(qint64(-123)), QStringLiteral("<V Type=\"Long\">-123</V>")},
        {Variant(3.0), QStringLiteral("<V Type=\"Double\">3.0</V>")},
        {Variant(2.5), QStringLiteral("<V Type=\"Double\">2.5</V>")},
        {Variant(1e-17), QStringLiteral("<V Type=\"Double\">0.00000000000000001</V>")},
        {Variant(1e300), QStringLiteral("<V Type=\"Double\">1e+300</V>")},
        {Variant(std::numeric_limits<double>::infinity()), QStringLiteral("<V Type=\"Double\">INF</V>")},
        {Variant(true), QStringLiteral("<V Type=\"Boolean\">True</V>")},
        {Variant(Color(255, 128, 0)), QStringLiteral("<V Type=\"Color\">255,128,0</V>")},
        {Variant("   "), QStringLiteral("<V Type=\"String\">[00100000][00100000][00100000]</V>")},
        {Variant("\n"), QStringLiteral("<V Type=\"String\">[65.6F.6C]</V>")},
        {Variant("\t"), QStringLiteral("<V Type=\"String\">\t</V>")},
        {Variant("a b"), QStringLiteral("<V Type=\"String\">a b</V>")},
        {Variant("a\r\nb\rc"), QStringLiteral("<V Type=\"String\">a\nb\nc</V>")},
        {Variant(""), QStringLiteral("<V Type=\"String\"/>")},
        {Variant(Date(1.5)), QStringLiteral("<V Type=\"Date\">1.5</V>")},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        // A line feed comes before the element even without indentation; the table leaves it out.
        EXPECT_EQ(written(value), QStringLiteral("\n") + expected);
    }
}

TEST(XmlCodec, ReadsOddTextsAsTheirNeutralOrLeadingValue)
{
    // Numbers are read as far as they make sense: 12abc gives 12 and abc gives 0. Integers drop
    // the fraction toward zero, so -2.9 gives -2, and 99999999999 stops at 2147483647. For a
    // Boolean, 1 and yes read as False. Colour parts are limited to 0 to 255 and a missing or
    // unreadable part is 0, so 999,-5,x gives 255, 0, 0.
    const std::vector<std::pair<QString, Variant>> cases = {
        {QStringLiteral("<V Type=\"Integer\">12abc</V>"), Variant(qint32(12))},
        {QStringLiteral("<V Type=\"Integer\">abc</V>"), Variant(qint32(0))},
        {QStringLiteral("<V Type=\"Integer\">2.9</V>"), Variant(qint32(2))},
        {QStringLiteral("<V Type=\"Integer\">-2.9</V>"), Variant(qint32(-2))},
        {QStringLiteral("<V Type=\"Integer\">99999999999</V>"), Variant(std::numeric_limits<qint32>::max())},
        {QStringLiteral("<V Type=\"Integer\"/>"), Variant(qint32(0))},
        {QStringLiteral("<V Type=\"integer\">5</V>"), Variant(qint32(5))},
        {QStringLiteral("<V Type=\"Double\"/>"), Variant(0.0)},
        {QStringLiteral("<V Type=\"Double\">1.5e3</V>"), Variant(1500.0)},
        {QStringLiteral("<V Type=\"Long\"/>"), Variant(qint64(0))},
        {QStringLiteral("<V Type=\"Boolean\">true</V>"), Variant(true)},
        {QStringLiteral("<V Type=\"Boolean\">yes</V>"), Variant(false)},
        {QStringLiteral("<V Type=\"Boolean\">1</V>"), Variant(false)},
        {QStringLiteral("<V Type=\"Boolean\"/>"), Variant(false)},
        {QStringLiteral("<V Type=\"Color\">255</V>"), Variant(Color(255, 0, 0))},
        {QStringLiteral("<V Type=\"Color\">10,20,30</V>"), Variant(Color(10, 20, 30))},
        {QStringLiteral("<V Type=\"Color\">999,-5,x</V>"), Variant(Color(255, 0, 0))},
        {QStringLiteral("<V Type=\"Date\"/>"), Variant(Date(0))},
        {QStringLiteral("<V Type=\"String\">a[00100000]B[65.6f.6c]</V>"), Variant("a B\n")},
        // Carriage returns by reference, before a line feed or alone, at
        // either end and one after another, read as line feeds.
        {QStringLiteral("<V Type=\"String\">&#xd;a&#xd;&#xa;b&#xd;c&#xd;&#xd;&#xa;d&#xa;&#xd;</V>"),
         Variant("\na\nb\nc\n\nd\n\n")},
        {QStringLiteral("<V Type=\"String\"/>"), Variant(QString())},
    };
    for (const auto &[xml, expected] : cases) {
        SCOPED_TRACE(xml.toStdString());
        ConsoleCheck console;
        const Parsed p = parse(xml);
        const Variant value = XMLmodule::FromXML(p.element, Variant());
        EXPECT_EQ(value.type(), expected.type());
        EXPECT_TRUE(value.isSameAs(expected)) << value.toString().toStdString();
        // Lenient reading is silent: none of these texts may produce a message.
        EXPECT_TRUE(console.empty());
    }
}

TEST(XmlCodec, NilWritesNoElement)
{
    EXPECT_EQ(written(Variant()), QString());
    RootDocument d;
    // The dictionary writer is called directly here and must accept a null pointer, just as the
    // general writer accepts nil.
    XMLmodule::Dictionary_ToXML(nullptr, d.root, d.doc, QStringLiteral("D"), 0, false);
    EXPECT_FALSE(d.root.hasChildNodes());
}

TEST(XmlCodec, ValueOfNoWritableKindIsReportedAndWritesNothing)
{
    ConsoleCheck console;
    // A Single and a bare Object have no written form. The number in the message tells them apart:
    // 4 for the first, 9 for the second.
    EXPECT_EQ(written(Variant(1.5f)), QString());
    EXPECT_EQ(written(Variant(std::make_shared<Object>())), QString());
    EXPECT_EQ(console.errors(), QStringList({QStringLiteral("Unknown ToXML Type (4)"), QStringLiteral("Unknown ToXML Type (9)")}));
}

TEST(XmlCodec, DataObjectIsLaidOutOneLevelDeeperWithItsClosingTagOnItsOwnLine)
{
    auto record = std::make_shared<DictionaryClass>(Variant());
    record->SetValue(QStringLiteral("S"), QStringLiteral("abc"));
    // Level 1 indents the element by five spaces and its entries by ten, and the closing tag
    // returns to five.
    EXPECT_EQ(written(Variant(record), QStringLiteral("Obj"), 1, false),
              QStringLiteral("\n     <Obj Type=\"DictionaryClass\">\n          <S Type=\"String\">abc</S>\n     </Obj>"));
}

TEST(XmlCodec, DictionaryClosingTagFollowsItsLastEntry)
{
    auto d = std::make_shared<Dictionary>();
    d->setValue(QStringLiteral("a"), qint32(1));
    // Unlike a data object, a dictionary has no line feed or indentation before its closing tag.
    EXPECT_EQ(written(Variant(d), QStringLiteral("D"), 0, true),
              QStringLiteral("\n<D Type=\"Dictionary\">\n     <a Type=\"Integer\">1</a></D>"));
}

TEST(XmlCodec, DictionaryKeysOfEveryShapeReadBackUnchanged)
{
    // Several of these cannot serve as an XML element name as they stand: the empty key, a leading
    // digit, spaces, markup characters. "a___b" is a valid name, but three underscores are also
    // how a space is written, so it has to be told apart from "a b" on reading.
    const QStringList keys = {QStringLiteral("plain"), QStringLiteral("two words"), QStringLiteral("a___b"),
                              QStringLiteral("a_ b"),  QStringLiteral("1st"),       QStringLiteral("x:y"),
                              QString(),               QStringLiteral("_-odd"),     QStringLiteral("Größe"),
                              QStringLiteral("#"),     QStringLiteral("<&>"),       QStringLiteral(" lead")};
    auto d = std::make_shared<Dictionary>();
    // Each key holds its own index, so keys that were swapped or merged would show up as a wrong
    // number.
    for (int i = 0; i < keys.size(); ++i)
        d->setValue(keys.at(i), qint32(i));
    ConsoleCheck console;
    const auto back = roundTrip(Variant(d)).as<Dictionary>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys(), keys);
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(back->value(keys.at(i)).toInteger(), i) << keys.at(i).toStdString();
    EXPECT_TRUE(console.empty());
}

TEST(XmlCodec, DictionaryKeysThatAreValidNamesKeepTheirPlainForm)
{
    EXPECT_EQ(XMLmodule::DictionaryKeyToElementName(QStringLiteral("two words")), QStringLiteral("two___words"));
    EXPECT_EQ(XMLmodule::DictionaryKeyToElementName(QStringLiteral("Name")), QStringLiteral("Name"));
    EXPECT_EQ(XMLmodule::ElementNameToDictionaryKey(QStringLiteral("two___words")), QStringLiteral("two words"));
    EXPECT_EQ(XMLmodule::KeyToElementName(QStringLiteral("Name")), QStringLiteral("Name"));
    // The plain helpers stay simple replacements for the table rows that use them.
    EXPECT_EQ(XMLmodule::Dictionary_PrepKey(QStringLiteral("1st level")), QStringLiteral("1st___level"));
    // This pair of helpers is not reversible: a key that really is "a___b" comes back with a
    // space, which the round trip of whole dictionaries above does not allow.
    EXPECT_EQ(XMLmodule::Dictionary_DePrepKey(QStringLiteral("a___b")), QStringLiteral("a b"));
}

TEST(XmlCodec, CommentInsideDictionaryBecomesNilEntry)
{
    ConsoleCheck console;
    // The comment stands first, so the test also shows that it takes its place in document order
    // and does not keep the next entry from being read.
    const Parsed p = parse(QStringLiteral("<D Type=\"Dictionary\"><!-- note --><a Type=\"Integer\">1</a></D>"));
    const auto d = XMLmodule::FromXML(p.element, Variant()).as<Dictionary>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->keys(), QStringList({QStringLiteral("#comment"), QStringLiteral("a")}));
    EXPECT_TRUE(d->value(QStringLiteral("#comment")).isNil());
    EXPECT_TRUE(console.empty());
}

TEST(XmlCodec, UnreadableElementsGiveNilWithTheirMessages)
{
    struct Case {
        const char *name;
        QString xml;
        QStringList errors;
    };
    // The first row has no Type to go by. An empty Type fails in the class lookup and so gives two
    // messages, while Object gives only the second one, for the missing result.
    const std::vector<Case> cases = {
        {"no attributes", QStringLiteral("<V>5</V>"), {QStringLiteral("don't know what type it is in XMLmodule.FromXML()")}},
        {"empty type", QStringLiteral("<V Type=\"\"/>"),
         {QStringLiteral("XMLmodule.ClassObj: NOT FOUND"), QStringLiteral("obj = nil in FromXML()")}},
        {"type Object", QStringLiteral("<V Type=\"Object\"/>"), {QStringLiteral("obj = nil in FromXML()")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCheck console;
        const Parsed p = parse(c.xml);
        EXPECT_TRUE(XMLmodule::FromXML(p.element, Variant()).isNil());
        EXPECT_EQ(console.errors(), c.errors);
    }
}

TEST(XmlCodec, CommentAndTextNodesReadAsNil)
{
    ConsoleCheck console;
    QDomDocument doc;
    EXPECT_TRUE(XMLmodule::FromXML(doc.createComment(QStringLiteral("c")), Variant()).isNil());
    // Checked before the text node is read, because only the comment is meant to be silent.
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(XMLmodule::FromXML(doc.createTextNode(QStringLiteral("t")), Variant()).isNil());
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("don't know what type it is in XMLmodule.FromXML()")));
}

TEST(XmlCodec, FolderItemKeepsItsPath)
{
    const auto item = FolderItem::fromPath(QStringLiteral("/tmp/some folder/file.xml"));
    const auto back = roundTrip(Variant(item)).as<FolderItem>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AbsolutePath(), item->AbsolutePath());
    // A null pointer of a known kind writes nothing, like a plain nil.
    EXPECT_EQ(written(Variant(FolderItemPtr())), QString());
    EXPECT_TRUE(roundTrip(Variant()).isNil());
}

TEST(XmlCodec, TextsXmlCannotCarryAreDroppedSoTheDocumentStaysReadable)
{
    // The literals are split because a hexadecimal escape takes every hex digit that follows:
    // "\x01b" would be the single character 0x1B. XML 1.0 does not allow 0x01 or 0x1F, and either
    // one would make a strict parser refuse the whole document.
    const Variant back = roundTrip(Variant(QStringLiteral("a\x01" "b\x1F" "c")));
    EXPECT_EQ(back.toString(), QStringLiteral("abc"));
}

TEST(XmlCodec, CommentGoesFirstUnderTheDocumentElement)
{
    RootDocument d;
    XMLmodule::ToXML(Variant(qint32(1)), d.root, d.doc, QStringLiteral("A"), 1, false);
    // Written after the element, yet it must come out above it.
    XMLmodule::Comment_ToXML(QStringLiteral("hello"), d.root, d.doc, 0, false);
    EXPECT_EQ(d.content(), QStringLiteral("\n<!--hello-->\n     <A Type=\"Integer\">1</A>"));
}

TEST(XmlCodec, SelfHoldingListReportsErrorNotCrash)
{
    auto list = std::make_shared<VariantListClass>();
    // The list now holds a shared pointer to itself, so writing it would never end without a depth
    // limit, and it keeps itself alive until it is emptied.
    list->Push(Variant(list));
    ConsoleCheck console;
    RootDocument d;
    XMLmodule::ToXML(Variant(list), d.root, d.doc, QStringLiteral("L"), 0, false);
    // Stops the test here if nothing was reported, since first() must not be called on an empty
    // list.
    ASSERT_FALSE(console.errors().isEmpty());
    EXPECT_TRUE(console.errors().first().startsWith(QStringLiteral("Values nested too deeply in XMLmodule.ToXML()")));
    list->Clear(); // break the cycle
}

TEST(XmlCodec, DeepNestingReportsErrorNotCrash)
{
    QString xml;
    const int depth = 800; // within the parser's limit, beyond the codec's
    for (int i = 0; i < depth; ++i)
        xml += QStringLiteral("<D Type=\"Dictionary\">");
    for (int i = 0; i < depth; ++i)
        xml += QStringLiteral("</D>");
    ConsoleCheck console;
    const Parsed p = parse(xml);
    const Variant value = XMLmodule::FromXML(p.element, Variant());
    // The outermost dictionary is still returned when the limit is hit. The single message shows
    // that the reader does not report again for the levels below.
    EXPECT_TRUE(value.as<Dictionary>());
    ASSERT_EQ(console.errors().size(), 1);
    EXPECT_TRUE(console.errors().first().startsWith(QStringLiteral("Values nested too deeply in XMLmodule.FromXML()")));
}

TEST(XmlCodec, DataObjectWithoutClassTagIsWrittenWithAnEmptyTypeAndReadsAsNil)
{
    ConsoleCheck console;
    auto wrapper = std::make_shared<ObjectTypeWrapper>(Variant(qint32(3)), QStringLiteral("Sound"), Variant());
    const QString text = written(Variant(wrapper), QStringLiteral("W"));
    // The missing class name is reported, but the element and its entries are still written, so
    // the content is in the text even though it cannot be read back.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n<W Type=\"\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<DataType Type=\"String\">Sound</DataType>")));
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("XMLmodule.ClassName : BaseXMLObj found in ClassName()")));
    // Comes last because it writes the wrapper again, which would repeat the message checked
    // above. The empty Type then reads as nil, as in the table of unreadable elements.
    EXPECT_TRUE(roundTrip(Variant(wrapper)).isNil());
}

TEST(XmlCodec, NumberTextsReadAsTheGeneralNumberReaderReadsThem)
{
    // The codec reads the plain number texts it writes itself on a quicker
    // path; every text must still give what Numbers::val gives.
    const QString texts[] = {
        QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("12"), QStringLiteral("007"),
        QStringLiteral("1.5"), QStringLiteral("1."), QStringLiteral(".5"), QStringLiteral("-.5"),
        QStringLiteral("1e5"), QStringLiteral("1E-5"), QStringLiteral("1e+300"), QStringLiteral("1e400"),
        QStringLiteral("-1e400"), QStringLiteral("1e-400"), QStringLiteral("4.9e-324"),
        QStringLiteral("2.2250738585072014e-308"), QStringLiteral("123456789012345678901234567890"),
        QStringLiteral("0.30000000000000004"), QStringLiteral("33333.333333333336"), QStringLiteral(" 7"),
        QStringLiteral("7 "), QStringLiteral("+7"), QStringLiteral("&hFF"), QStringLiteral("1,5"), QStringLiteral("1e"),
        QStringLiteral("-"), QString(), QStringLiteral("1.2.3"), QStringLiteral("9007199254740993"),
        QStringLiteral("2147483648"), QStringLiteral("-2147483649"), QStringLiteral("2147483647.9"),
        QString::fromUtf8("\u0661\u0662"), QStringLiteral("0000000000000000000000000000000000000000000000000000000000001"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QDomDocument doc;
        QDomElement element = doc.createElement(QStringLiteral("D"));
        // An empty text is tested as an element without children, the form that an empty tag has
        // after parsing.
        if (!text.isEmpty())
            element.appendChild(doc.createTextNode(text));
        const double expected = Numbers::val(text);
        const double read = XMLmodule::Double_FromXML(element);
        // 0 and -0 are equal under ==, so the sign is compared separately; otherwise "-0" could
        // lose it unnoticed.
        EXPECT_EQ(std::signbit(read), std::signbit(expected));
        EXPECT_TRUE(read == expected || (std::isnan(read) && std::isnan(expected))) << read << " " << expected;
        const double whole = std::trunc(expected);
        const qint32 integer = XMLmodule::Integer_FromXML(element);
        // The whole part is limited to the 32-bit range before the cast, which is undefined beyond
        // it: 2147483648 gives 2147483647 and -2147483649 gives -2147483648. The lowest value is
        // written as a subtraction because 2147483648 does not fit an int.
        EXPECT_EQ(integer, whole >= 2147483647.0 ? 2147483647 : whole <= -2147483648.0 ? -2147483647 - 1 : qint32(whole));
        // A text with its own comma would split into extra colour parts: "1,5" doubled becomes
        // "1,5,1,5".
        if (text.contains(u','))
            continue;
        // Only two parts are given, so blue has to come out as 0.
        const Color color = XMLmodule::detail::ColorFromText(text + QStringLiteral(",") + text);
        // Limits the value to -1 and 256, just outside the colour range, so that even 1e400 can be
        // cast to int while Color still receives it as out of range.
        const auto component = [](double v) { return int(qBound(-1.0, std::trunc(v), 256.0)); };
        const Color want(component(expected), component(expected), 0);
        EXPECT_EQ(color.red(), want.red());
        EXPECT_EQ(color.green(), want.green());
        EXPECT_EQ(color.blue(), want.blue());
    }
}
