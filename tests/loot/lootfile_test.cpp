// Loot files: the golden file, damaged and hostile files, and the Add Loot
// reply.
#include "lootfixture.h"

#include "loot/lootfiles.h"

#include "model/editinghooks.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"
#include "support/tempdatafolder.h"


namespace {

QString goldenPath() { return QStringLiteral(VL_TEST_DATA_DIR "/loot/Dragon Hoard.xml"); }

// Runs each loot file test in a temporary data folder and replaces the document window by a list.
// What the module would open lands in opened, so a test can tell an opened document from a refused
// one without any window.
class LootFileTest : public LootFixture, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        LootFixture::SetUp();
        // A fatal assertion only leaves the function it stands in. The macro makes SetUp stop as
        // well, so the hooks are not set over a half-made folder.
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        LootModule::WindowHooks hooks;
        hooks.editInDocumentWindow = [this](const BaseXMLObjPtr &record, const FolderItemPtr &file) {
            // A record of another class is stored as a null loot, since the cast fails without an
            // error.
            opened.append({std::dynamic_pointer_cast<LootClass>(record), file});
            return nullptr;
        };
        LootModule::SetWindowHooks(hooks);
    }
    void TearDown() override
    {
        // The hook holds this fixture's address, and GoogleTest destroys the fixture after each
        // test. The hooks must be emptied here, or a later call would write into a dead list.
        LootModule::SetWindowHooks({});
        EditingHooks::SetIsEditingData(nullptr);
        TearDownDataFolder();
        LootFixture::TearDown();
    }

    FolderItemPtr tempFile(const QString &name) const { return FolderItem::fromPath(path(name)); }
    FolderItemPtr writeTemp(const QString &name, const QByteArray &text) const
    {
        writeFileAt(path(name), text);
        return tempFile(name);
    }
    static QByteArray lootDocument(const QByteArray &inside)
    {
        // The text given becomes the content of the one Object element, so a test names just the
        // keys it cares about and leaves the rest out.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Object Type=\"Loot\">" + inside + "</Object></Root>\n";
    }
    static QByteArray item(const QByteArray &inside) { return "<ListData Type=\"LootItem\">" + inside + "</ListData>"; }

    // The document the golden file holds.
    LootPtr goldenLoot()
    {
        // The order of the steps shapes the file: Ruby and Gold are there when the split is
        // applied and leave the open list, while Scroll comes after it and stays open.
        auto loot = LootClass::New();
        loot->setMName(QStringLiteral("Dragon Hoard"));
        loot->setMNotes(QStringLiteral("Found in the lair"));
        // The names are chosen for their use as keys in the XML: one starts with a digit, which an
        // element name may not, and the other holds the three underscores that stand for the blank
        // in Party___Fund.
        addMember(*loot, QStringLiteral("3 Orcs"));
        addMember(*loot, QStringLiteral("a___b"), false);
        addItem(*loot, QStringLiteral("Ruby"), QStringLiteral("12.50"), 2, QStringLiteral("3 Orcs"));
        addItem(*loot, QStringLiteral("Gold"), QStringLiteral("100"), 1);
        // At the default 20% Ruby sells for 5.00 and Gold for 20.00, together 25.00. The party's
        // 5% takes 1.25, and the remaining 23.75 goes to 3 Orcs alone, as a___b gets no share.
        split(*loot)->Apply(*loot);
        addItem(*loot, QStringLiteral("Scroll"), QStringLiteral("7.5"), 3)->setMDescription(QStringLiteral("Unread"));
        return loot;
    }

    struct Opened {
        LootPtr loot;
        FolderItemPtr file;
    };
    QList<Opened> opened;
};

// Checks both directions against the same bytes: a document built in code must write the golden
// file, and the golden file, once read, must write itself again. A change of the format therefore
// shows even if reader and writer change together.
TEST_F(LootFileTest, GoldenFileIsWrittenReadAndWrittenBackByteForByte)
{
    const QByteArray golden = readFileAt(goldenPath());
    ASSERT_FALSE(golden.isEmpty());
    const FolderItemPtr written = tempFile(QStringLiteral("written.xml"));
    ASSERT_TRUE(goldenLoot()->WriteToFile(written));
    EXPECT_EQ(readFileAt(written->AbsolutePath()), golden);

    const LootPtr read = LootModule::ReadLootFile(FolderItem::fromPath(goldenPath()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(TestConsole::All().isEmpty()) << TestConsole::All().join("|").toStdString();
    EXPECT_EQ(read->mName(), "Dragon Hoard");
    // The order of the keys counts too, and both the blank and the three underscores must come
    // back as they were.
    EXPECT_EQ(read->mPlayerLists()->keys(), (QStringList{"Party Fund", "3 Orcs", "a___b"}));
    // The share of 23.75 less the Ruby already taken, which counts at its sell worth of 5.00.
    EXPECT_EQ(read->Member(QStringLiteral("3 Orcs"))->mMoney()->ToString(), "18.75");
    // Just Scroll, which was added after the split was applied.
    EXPECT_EQ(read->Items().size(), 1);
    ASSERT_EQ(read->Splits().size(), 1);
    EXPECT_EQ(read->Splits().first()->mPerPlayer()->ToString(), "23.75");
    const FolderItemPtr again = tempFile(QStringLiteral("again.xml"));
    ASSERT_TRUE(read->WriteToFile(again));
    EXPECT_EQ(readFileAt(again->AbsolutePath()), golden);
    EXPECT_TRUE(golden.contains("<Party___Fund Type=\"LootPlayer\">"));
}

// Writing a loot also updates the loot itself: its data set and its file follow the last place
// written to. A path outside the data folders empties the data set, so the earlier name does not
// linger.
TEST_F(LootFileTest, WhereSavedNamesTheDataSetOfTheFile)
{
    const auto loot = LootClass::New();
    const FolderItemPtr folder = FileNames_PathsModule::LootFolder(QStringLiteral("Main_Data"));
    ASSERT_TRUE(folder);
    ASSERT_TRUE(loot->WriteToFile(folder->Child(QStringLiteral("x.xml"))));
    EXPECT_EQ(loot->mGeneralInfo()->WhereSaved, "Main_Data");
    ASSERT_TRUE(loot->WriteToFile(tempFile(QStringLiteral("outside.xml"))));
    EXPECT_EQ(loot->mGeneralInfo()->WhereSaved, "");
    EXPECT_EQ(loot->mFile()->AbsolutePath(), tempFile(QStringLiteral("outside.xml"))->AbsolutePath());
}

// A key absent from the file is no error: the object keeps what its construction gave it, and
// nothing is reported. An empty member table that is present does replace the constructed one,
// party fund included.
TEST_F(LootFileTest, MissingKeysKeepTheirValuesOfConstruction)
{
    const auto file = writeTemp(QStringLiteral("sparse.xml"),
                                lootDocument("<Name Type=\"String\">Sparse</Name>"
                                             "<LootList Type=\"VariantList\">"
                                             + item("<Name Type=\"String\">Axe</Name>")
                                             + "</LootList><PlayerLists Type=\"Dictionary\"/>"));
    const LootPtr loot = LootModule::ReadLootFile(file);
    ASSERT_TRUE(loot);
    EXPECT_TRUE(TestConsole::All().isEmpty());
    EXPECT_EQ(loot->mGlobals()->mSalePercent(), "20%");
    EXPECT_TRUE(loot->Splits().isEmpty());
    EXPECT_EQ(loot->Items().first()->mQuantity(), 1);
    // The file's member table has no party fund until the first split.
    EXPECT_FALSE(loot->Member(QStringLiteral("Party Fund")));
    // Called for its effect on the loot, as the record it returns is not needed here.
    split(*loot);
    EXPECT_TRUE(loot->Member(QStringLiteral("Party Fund")));
}

// A value of the wrong type falls back to its default and the rest of its item is still read.
// However many faults the file has, the console gets one message for it, not one for each.
TEST_F(LootFileTest, WrongKindsAreResetStrangersSkippedAndBothReportedOnce)
{
    const auto file = writeTemp(
        QStringLiteral("damaged.xml"),
        lootDocument("<LootList Type=\"VariantList\">"
                     + item("<Quantity Type=\"String\">many</Quantity><Price Type=\"String\">12</Price>")
                     + "<ListData Type=\"String\">not an item</ListData>"
                     + item("<Quantity Type=\"Integer\">4</Quantity><FullSell Type=\"Integer\">1</FullSell>")
                     + "</LootList><Globals Type=\"String\">odd</Globals>"));
    const LootPtr loot = LootModule::ReadLootFile(file);
    ASSERT_TRUE(loot);
    EXPECT_EQ(TestConsole::All().size(), 1);
    const auto items = loot->Items();
    // Three entries are in the list, but Items leaves out the one that is a plain string.
    ASSERT_EQ(items.size(), 2);
    // Quantity and Price came as strings, so both hold their defaults, although the price text
    // would have been a readable number.
    EXPECT_EQ(items.at(0)->mQuantity(), 1);
    EXPECT_EQ(items.at(0)->mPrice()->ToString(), "0");
    EXPECT_EQ(items.at(1)->mQuantity(), 4);
    // The integer 1 is not taken for True.
    EXPECT_FALSE(items.at(1)->mFullSell());
    EXPECT_EQ(loot->mGlobals()->mMonetaryUnit(), "gp");
    // The split passes over the stranger as well and counts the two real items.
    EXPECT_EQ(split(*loot)->mItemsSold()->Count(), 2);
    // The stranger stays in the file.
    EXPECT_TRUE(loot->ToXMLString().contains("<ListData Type=\"String\">not an item</ListData>"));
}

// Each text must be refused with a message and without opening a window. Where the XML reader
// itself fails, its cause is shown too, so two messages are expected; well-formed XML without a
// loot gives the summary alone.
TEST_F(LootFileTest, HostileFilesOpenNothingAndSayWhy)
{
    struct Case {
        const char *name;
        QByteArray text;
        QString message;
        // The reader says what is wrong with the text.
        bool detail;
    };
    const std::vector<Case> cases = {
        {"not XML", "this is { not xml", "holds no loot", true},
        {"not XML, a tag", "this is not xml <<<", "holds no loot", true},
        {"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"x\">]><Root><Object Type=\"Loot\"/></Root>",
         "holds no loot", true},
        {"another object", "<Root><Object Type=\"VariantList\"></Object></Root>", "holds no loot", false},
        {"no object", "<Root></Root>", "holds no loot", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are counted for each case, so those of the case before must go first.
        TestConsole::Clear();
        const auto file = writeTemp(QStringLiteral("hostile.xml"), c.text);
        LootModule::OpenLootFile(file);
        EXPECT_TRUE(opened.isEmpty());
        // As the console shows them, newest first: the cause, then the summary.
        const QStringList shown = Prompts::ConsoleMessages();
        ASSERT_EQ(shown.size(), c.detail ? 2 : 1) << shown.join("|").toStdString();
        EXPECT_TRUE(shown.last().contains(c.message)) << shown.join("|").toStdString();
        // With a single message the first is also the last and does hold the summary, so the order
        // is checked just where there is a cause.
        EXPECT_FALSE(shown.first().contains(c.message) && c.detail) << "the summary comes before its cause";
    }
    TestConsole::Clear();
    // A file that does not exist has its own message, unlike one that was read and held no loot.
    LootModule::OpenLootFile(tempFile(QStringLiteral("missing.xml")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(TestConsole::All(), QStringList{"The loot file \"missing.xml\" could not be found."});
}

TEST_F(LootFileTest, ExtremeNumbersInAFileNeitherHangNorWrap)
{
    // Five at the 100000th decimal place. Cut to two places this is 0.00, and the answer must not
    // take work that grows out of hand with the number of places.
    const QByteArray price = "<Price Type=\"PreciseDouble\"><DecimalPlaces Type=\"Integer\">100000</DecimalPlaces>"
                             "<Value Type=\"Long\">5</Value></Price>";
    // The largest signed 64-bit value as a whole number. It fits as it stands, but bringing it to
    // two places would multiply it by 100 and overflow. FullSell keeps the sales percentage from
    // making it smaller.
    const QByteArray bound = "<Price Type=\"PreciseDouble\"><DecimalPlaces Type=\"Integer\">0</DecimalPlaces>"
                             "<Value Type=\"Long\">9223372036854775807</Value></Price><FullSell Type=\"Boolean\">True"
                             "</FullSell>";
    const auto file = writeTemp(QStringLiteral("extreme.xml"), lootDocument("<LootList Type=\"VariantList\">"
                                                                            + item(price) + item(bound) + "</LootList>"));
    const LootPtr loot = LootModule::ReadLootFile(file);
    ASSERT_TRUE(loot);
    EXPECT_EQ(loot->Items().at(0)->FullPrice(*loot->mGlobals())->ToString(), "0.00");
    // Reading keeps the value exactly; the limit is met when amounts are calculated.
    EXPECT_EQ(loot->Items().at(1)->mPrice()->mValue(), std::numeric_limits<qint64>::max());
    addMember(*loot, QStringLiteral("Ann"));
    // The split must report the overflow as an error of its record instead of going on with a
    // wrapped amount.
    EXPECT_TRUE(split(*loot)->Errors().contains("Loot amounts are too large to split."));
}

// Guards the reader against dropping entries or failing on a long list. No time limit is checked,
// so a slow reader shows just as a slow test.
TEST_F(LootFileTest, HundredThousandItemsAreRead)
{
    QByteArray list = "<LootList Type=\"VariantList\">";
    for (int i = 0; i < 100000; ++i)
        list += item("<Name Type=\"String\">Coin</Name>");
    const auto file = writeTemp(QStringLiteral("many.xml"), lootDocument(list + "</LootList>"));
    const LootPtr loot = LootModule::ReadLootFile(file);
    ASSERT_TRUE(loot);
    EXPECT_EQ(loot->Items().size(), 100000);
}

// Plays the reply of the name prompt for many typed names. The loot keeps the name as typed, while
// the file name is cleaned and must stay in the loot folder of User_Data.
TEST_F(LootFileTest, AddLootBindsANewLootToItsFileInUserData)
{
    const FolderItemPtr folder = FileNames_PathsModule::LootFolder(QStringLiteral("User_Data"));
    ASSERT_TRUE(folder);
    // Takes the name that the last case types. The content does not matter, as the file's
    // existence is enough for a refusal.
    makeFile(QStringLiteral("VellomarData/User_Data/Loot/Taken.xml"), "<Root/>");
    struct Case {
        const char *name;
        QString typed;
        QString fileName; // empty: refused
        QString message;
    };
    const std::vector<Case> cases = {
        {"plain", "Dragon Hoard", "Dragon Hoard.xml", ""},
        {"blank", "", "", "Loot's name can not be blank"},
        {"blanks only", "   ", "", "Loot's name can not be blank"},
        {"colon alone", ":", "", "Loot's name can not be used as a file name."},
        {"dots alone", "...", "", "Loot's name can not be used as a file name."},
        {"parent folder", "../x", "x.xml", ""},
        {"hidden", ".hidden", "hidden.xml", ""},
        {"leading blanks and dots", "  . Dragon", "Dragon.xml", ""},
        {"separator", "a/b", "ab.xml", ""},
        {"very long", QString(10000, u'n'), "", "Loot's name is too long to be a file name."},
        {"existing file", "Taken", "", "A loot file named \"Taken.xml\" already exists."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        TestConsole::Clear();
        // The reply is built as the module receives it: the answers are a list with the typed name
        // as its one entry, and the method to run travels in the dictionary of callerData.
        auto answers = std::make_shared<VariantListClass>();
        answers->Append(c.typed);
        auto token = std::make_shared<vl_DataNotifier>(Variant(QStringLiteral("NewLoot")), Variant(answers),
                                                       QString(), 0, 0);
        auto data = std::make_shared<Dictionary>();
        data->setValue(QStringLiteral("method"), QStringLiteral("Add Loot"));
        token->callerData = Variant(data);
        LootModule::Call_DataAvailable(token);
        if (c.fileName.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(TestConsole::All().size(), 1);
            // Compares the start only, so a message may go on after the expected words.
            EXPECT_TRUE(TestConsole::All().first().startsWith(c.message));
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        // The raw text, such as a/b, even where the file is called ab.xml.
        EXPECT_EQ(opened.first().loot->mName(), c.typed);
        EXPECT_EQ(opened.first().file->Name(), c.fileName);
        EXPECT_EQ(opened.first().file->Parent()->AbsolutePath(), folder->AbsolutePath());
        // The new loot is bound to its path but nothing is written yet.
        EXPECT_FALSE(opened.first().file->Exists());
    }
}

TEST_F(LootFileTest, AddLootWithAnotherMethodIsReported)
{
    auto token = std::make_shared<vl_DataNotifier>(Variant(QStringLiteral("NewLoot")), Variant(), QString(), 0, 0);
    auto data = std::make_shared<Dictionary>();
    // Written with a capital here and in lower case in the test above. Both are found, as the
    // lookup of a key ignores case.
    data->setValue(QStringLiteral("Method"), QStringLiteral("Remove Loot"));
    token->callerData = Variant(data);
    LootModule::Call_DataAvailable(token);
    EXPECT_EQ(TestConsole::Errors(), QStringList{"Unknown method type - Remove Loot"});
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
