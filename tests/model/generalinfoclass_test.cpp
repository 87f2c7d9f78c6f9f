// The data-file header: its XML form with the licence comment, its
// dictionary form, copies, equality, editing and its data set.
#include "consolecheck.h"
#include "xmltestsupport.h"

#include "model/classtags.h"
#include "model/editinghooks.h"
#include "model/generalinfoclass.h"
#include "model/vl_datanotifier.h"

#include <QDir>

using namespace xmltest;

namespace {

// A window placement record as the window layer registers it.
class PlacementRecord : public Object, public Save_Read_XML
{
public:
    qint32 PosX = 0;
    qint32 Width = 0;
    void ToXML(QDomNode &node, QDomDocument &doc, int level) override
    {
        // The child names written here are the ones FromXML looks up, so both methods must be
        // changed together. Reading goes by name, so the order of the children does not matter.
        XMLmodule::ToXML(PosX, node, doc, QStringLiteral("PosX"), level, false);
        XMLmodule::ToXML(Width, node, doc, QStringLiteral("Width"), level, false);
    }
    void FromXML(const QDomNode &node) override
    {
        PosX = XMLmodule::FromXML(node.firstChildElement(QStringLiteral("PosX")), Variant()).toInteger();
        Width = XMLmodule::FromXML(node.firstChildElement(QStringLiteral("Width")), Variant()).toInteger();
    }
};

// Makes a record with the given numbers and sees to it that its class is registered. Headers
// holding such a record need the tag both for writing and for reading back, so tests should get
// their records from here.
std::shared_ptr<PlacementRecord> placement(qint32 x, qint32 width)
{
    // A static local is initialised once, so the tag is registered on the first call and not again
    // on later ones.
    static const bool registered = [] {
        XMLmodule::RegisterClassTag<PlacementRecord>(QStringLiteral("WindowInfo"), 6,
                                                     [](const Variant &) { return std::make_shared<PlacementRecord>(); });
        return true;
    }();
    Q_UNUSED(registered);
    auto record = std::make_shared<PlacementRecord>();
    record->PosX = x;
    record->Width = width;
    return record;
}

// Lists the element children in document order and leaves out comments and text.
QStringList childNames(const QDomNode &node)
{
    QStringList names;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement())
            names << n.nodeName();
    return names;
}

// Reads the first child of the root whose Type is GeneralInfo, or gives null if there is none. The
// licence comment is not an element and is passed over. The parse result is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value.
GeneralinfoPtr readHeader(const QString &text)
{
    QDomDocument doc;
    EXPECT_TRUE(XMLmodule::ParseXml(doc, text));
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute(QStringLiteral("Type")) == QStringLiteral("GeneralInfo"))
            return XMLmodule::FromXML(e, Variant()).as<GeneralinfoClass>();
    return nullptr;
}

QString headerDocument(const GeneralinfoPtr &header)
{
    return XMLmodule::DocumentText(XMLmodule::ObjectDocument(Variant(header)));
}

} // namespace

TEST(GeneralinfoClass, NewHeaderWritesItsFixedChildrenAndTheLicenceComment)
{
    const auto header = std::make_shared<GeneralinfoClass>();
    const QString text = headerDocument(header);
    // The whole text is compared, so the order of the children, the indents and the writing of
    // empty strings as empty elements are all fixed here. OpenContent is True in a new header,
    // which is why the comment is there.
    EXPECT_EQ(text, QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n<!--This file is Open Gaming Content and is distributed "
        "under the Open Gaming License 1.0a-->\n     <Object Type=\"GeneralInfo\">\n          <FileType Type=\"String\"/>"
        "\n          <InstallMessage Type=\"String\"/>\n          <Name Type=\"String\"/>\n          <OpenContent "
        "Type=\"Boolean\">True</OpenContent>\n          <Version Type=\"Integer\">0</Version>\n          "
        "<VersionChanges Type=\"String\"/>\n          <WhereSaved Type=\"String\"/>\n          <RequiredVersion "
        "Type=\"String\"/>\n     </Object>\n</Root>"));
    ConsoleCheck console;
    const GeneralinfoPtr back = readHeader(text);
    ASSERT_TRUE(back);
    // The text above has no CacheType element for a new header, and reading must then leave the
    // field at -1.
    EXPECT_EQ(back->cacheType, -1);
    EXPECT_TRUE(back->Equals_GeneralInfoClass(header));
    EXPECT_TRUE(console.empty());
}

TEST(GeneralinfoClass, EveryFieldSurvivesXml)
{
    auto header = std::make_shared<GeneralinfoClass>();
    header->Name = QStringLiteral("Treasure.xml");
    header->ShortName = QStringLiteral("Tr");
    header->Type = QStringLiteral("Loot");
    header->WhereSaved = QStringLiteral("User_Data");
    // Switches off the licence comment, which the check for the comment mark below relies on.
    header->OpenContent = false;
    header->Version = 7;
    header->Source = QStringLiteral("SRD");
    header->FileType = QStringLiteral("TableFile");
    header->WindowInfo = placement(10, 300);
    header->cacheType = 2;
    // The line break here and the field of nothing but blanks below are easily lost in XML, as
    // parsers may normalise or drop white space. Both have to come back unchanged.
    header->InstallMessage = QStringLiteral("Line one\nLine two");
    header->VersionChanges = QStringLiteral("  ");
    header->RequiredVersion = QStringLiteral("1.1.40");
    const QString text = headerDocument(header);
    EXPECT_FALSE(text.contains(QStringLiteral("<!--")));
    QDomDocument doc;
    ASSERT_TRUE(XMLmodule::ParseXml(doc, text));
    // Once it is set, the cache type is written, and ahead of the other children.
    EXPECT_EQ(childNames(doc.documentElement().firstChildElement()).first(), QStringLiteral("CacheType"));
    const GeneralinfoPtr back = readHeader(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals_GeneralInfoClass(header));
    // Reading makes a placement record of its own; the equality check above therefore has to
    // compare contents and not pointers.
    EXPECT_NE(back->WindowInfo, header->WindowInfo);
}

TEST(GeneralinfoClass, LicenceCommentIsNotRepeatedWithinTheFirstSixChildren)
{
    // The number of elements placed before an existing licence comment. With 5 the comment is the
    // sixth child and is found, so it stays the only one. With 6 it is the seventh, beyond the
    // part searched, and a second comment is written.
    for (const int before : {0, 5, 6}) {
        SCOPED_TRACE(before);
        RootDocument d;
        for (int i = 0; i < before; ++i)
            d.root.appendChild(d.doc.createElement(QStringLiteral("X")));
        // Put in upper case to show that the existing comment is recognised in any letter case.
        d.root.appendChild(d.doc.createComment(GeneralinfoClass::LicenceComment().toUpper()));
        const auto header = std::make_shared<GeneralinfoClass>();
        XMLmodule::ToXML(Variant(header), d.root, d.doc, QStringLiteral("Object"), 1, true);
        int comments = 0;
        // Each comment node adds 1, since the bool converts to an integer.
        for (QDomNode n = d.root.firstChild(); !n.isNull(); n = n.nextSibling())
            comments += n.isComment();
        EXPECT_EQ(comments, before < 6 ? 1 : 2);
    }
}

TEST(GeneralinfoClass, UnknownChildIsReportedAndTheRestIsRead)
{
    ConsoleCheck console;
    // Locked is no field of the header and is reported, but reading goes on after it. The name
    // version is accepted in lower case, and of the two Name elements the later one wins.
    const Parsed p = parse(QStringLiteral("<H Type=\"GeneralInfo\"><Name Type=\"String\">a</Name><Locked Type=\"String\">"
                                          "x</Locked><version Type=\"Integer\">3</version><Name Type=\"String\">b</Name></H>"));
    const auto header = XMLmodule::FromXML(p.element, Variant()).as<GeneralinfoClass>();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Name, QStringLiteral("b"));
    EXPECT_EQ(header->Version, 3);
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral("Unknown xml filed in GeneralinfoClass.FromXML()")));
}

TEST(GeneralinfoClass, DictionaryFormRoundTrips)
{
    GeneralinfoClass header;
    header.Name = QStringLiteral("Dice");
    header.cacheType = 2;
    header.OpenContent = false;
    header.Version = 4;
    EXPECT_EQ(header.ToDict(false)->count(), 12);
    const DictionaryPtr withLocked = header.ToDict(true);
    // Passing true adds one entry, Locked, which holds key names separated by semicolons.
    EXPECT_EQ(withLocked->count(), 13);
    EXPECT_EQ(withLocked->value(QStringLiteral("Locked")).toString(), QStringLiteral("WhereSaved;FileType;CacheType"));
    ConsoleCheck console;
    // The form with the Locked entry has to be taken back as well, without being reported as an
    // unknown property.
    for (const DictionaryPtr &d : {header.ToDict(false), withLocked}) {
        GeneralinfoClass copy;
        copy.FromDict(d);
        EXPECT_TRUE(copy.Equals_GeneralInfoClass(header));
    }
    EXPECT_TRUE(console.empty());

    auto foreign = std::make_shared<Dictionary>();
    // A WindowInfo entry is reported as unknown in the dictionary form. The name entry, in lower
    // case, is applied all the same, so one unknown key does not stop the rest.
    foreign->setValue(QStringLiteral("WindowInfo"), qint32(1));
    foreign->setValue(QStringLiteral("name"), QStringLiteral("renamed"));
    header.FromDict(foreign);
    EXPECT_EQ(header.Name, QStringLiteral("renamed"));
    EXPECT_EQ(console.errors(), QStringList(QStringLiteral(
        "GeneralinfoClass.FromDict: Unknown property in dictionary when converting to a GeneralinfoClass")));
}

TEST(GeneralinfoClass, EqualityCountsLetterCaseAndPlacementRecords)
{
    GeneralinfoClass a;
    GeneralinfoClass b;
    EXPECT_TRUE(a.Equals_GeneralInfoClass(b));
    a.Name = QStringLiteral("Table");
    b.Name = QStringLiteral("table");
    EXPECT_FALSE(a.Equals_GeneralInfoClass(b));
    b.Name = a.Name;
    // A record on one side only makes the headers unequal. Two separate records with the same
    // numbers make them equal again.
    a.WindowInfo = placement(1, 2);
    EXPECT_FALSE(a.Equals_GeneralInfoClass(b));
    b.WindowInfo = placement(1, 2);
    EXPECT_TRUE(a.Equals_GeneralInfoClass(b));
    const GeneralinfoPtr copy = a.Duplicate();
    EXPECT_TRUE(copy->Equals_GeneralInfoClass(a));
    // Duplicate must copy the placement record too; with a shared one, moving a window for the
    // copy would change the original.
    EXPECT_NE(copy->WindowInfo, a.WindowInfo);
    // A null header is an allowed argument and is not equal to any header.
    EXPECT_FALSE(a.Equals_GeneralInfoClass(GeneralinfoPtr()));
}

TEST(GeneralinfoClass, ModalEditAppliesOnlyAConfirmedResult)
{
    GeneralinfoClass header;
    header.Name = QStringLiteral("Old");
    QString shownTitle;
    bool confirm = true;
    // Stands in for the dialog. It changes the dictionary it was given and fills the result even
    // when it returns false, so the unconfirmed case shows two things: Edit goes by the return
    // value, and the dictionary handed out is not tied to the header's fields.
    EditingHooks::SetModalDictionaryEditor([&](const DictionaryPtr &d, const QString &title, DictionaryPtr &result) {
        shownTitle = title;
        result = std::make_shared<Dictionary>();
        auto edited = d->value(QStringLiteral("GeneralInfo")).as<Dictionary>();
        edited->setValue(QStringLiteral("Name"), QStringLiteral("New"));
        result->setValue(QStringLiteral("GeneralInfo"), Variant(edited));
        return confirm;
    });
    // The editor captures this by reference, so setting it here decides what the next Edit gets as
    // its answer.
    confirm = false;
    EXPECT_FALSE(header.Edit(QStringLiteral("Table Editor")));
    EXPECT_EQ(header.Name, QStringLiteral("Old"));
    confirm = true;
    EXPECT_TRUE(header.Edit(QStringLiteral("Table Editor")));
    EXPECT_EQ(header.Name, QStringLiteral("New"));
    // The caller's title is put in front of a fixed ending.
    EXPECT_EQ(shownTitle, QStringLiteral("Table Editor : Edit / View General Info"));
    EditingHooks::SetModalDictionaryEditor(nullptr);
    // With no editor installed, Edit returns false, the same answer as for a cancelled dialog.
    EXPECT_FALSE(header.Edit(QStringLiteral("Table Editor")));
}

TEST(GeneralinfoClass, ReplyEditSendsTheDictionaryFormOut)
{
    GeneralinfoClass header;
    header.Name = QStringLiteral("Mine");
    DataNotifierPtr seen;
    EditingHooks::SetReplyDictionaryEditor([&](const DataNotifierPtr &token, const QString &) { seen = token; });
    // The data of 5 is a placeholder that Edit has to replace with the dictionary form.
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(qint32(5)), QStringLiteral("Edit General Info"), 0, 0);
    header.Edit(token, QStringLiteral("T"));
    EditingHooks::SetReplyDictionaryEditor(nullptr);
    // The editor must be given the caller's own token and not a copy, as the reply finds its way
    // back through it.
    ASSERT_EQ(seen, token);
    // The header's entries are nested under the key GeneralInfo, the same shape the modal editor
    // is given.
    const auto entry = token->myData.as<Dictionary>()->value(QStringLiteral("GeneralInfo")).as<Dictionary>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value(QStringLiteral("Name")).toString(), QStringLiteral("Mine"));
}

TEST(GeneralinfoClass, DataSetIsTheFolderBelowTheDataFolder)
{
    TempFolder temp;
    // Creates the folders but not the files named in the cases, so the data set has to be worked
    // out from the path.
    QDir(temp.path()).mkpath(QStringLiteral("vellomardata/User_Data/Tables"));
    const QString base = temp.path() + QStringLiteral("/vellomardata");
    // The first folder below the data folder counts, however deep the file lies: User_Data, not
    // Tables. A file directly in the data folder gives its own name, and one outside gives an
    // empty string.
    const std::vector<std::pair<QString, QString>> cases = {
        {base + QStringLiteral("/User_Data/Tables/a.xml"), QStringLiteral("User_Data")},
        {base + QStringLiteral("/loose.xml"), QStringLiteral("loose.xml")},
        {temp.path() + QStringLiteral("/outside.xml"), QString()},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        GeneralinfoClass header;
        // Set beforehand so that the outside case proves the field is emptied and not just left as
        // it was.
        header.WhereSaved = QStringLiteral("before");
        header.GetMyDataSet(FolderItem::fromPath(path));
        EXPECT_EQ(header.WhereSaved, expected);
    }
}
