// The generator window: its options and sub-types, the roll texts it builds,
// the panes it shows and the results it writes.
#include "tableeditorfixture.h"

#include "dice/eval/dicemodule.h"
#include "dice/sets/dicesetsetup.h"
#include "dice/terms/termsetup.h"
#include "tables/tablerolling.h"
#include "ui/controls/vl_listbox.h"
#include "ui/tableeditor/generatorw.h"
#include "ui/shell/screenshots.h"
#include "ui/tableeditor/slicedjob.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QFrame>

namespace {

using namespace TableEditorTest;

// Each test builds a generator, either through treasure() or by hand, opens it with window(),
// drives the widgets or handlers directly and reads the outcome from the window's fields. No test
// depends on a random outcome: where a rolled value matters, the rows that can be picked hold the
// same text.
class Generator : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        DiceSetSetup::Install();
        DiceTerms::Install();
        TableRolling::Initialize();
        DICE::Init_Dice(); // the term nodes, table terms among them
    }
    // A "Variables" sub-table of rows {Name, ShowName, Type, Default}.
    static TablePtr options(const QList<QStringList> &rows)
    {
        auto t = TableClass::New(int(rows.size()), 4);
        const QStringList names{"Name", "ShowName", "Type", "Default"};
        for (int c = 0; c < 4; ++c)
            t->SetColumnName(c, names[c]);
        // value(c) gives an empty string past the end of a row, so a row listed with fewer than
        // four entries leaves its last cells blank.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                t->thisTable.set(r, c, Variant(rows[r].value(c)));
        return t;
    }
    // Only the first of the two rows is filled. The blank second row must not reach the pop-up,
    // which is why the sub-type test expects a menu of "Small" alone.
    static TablePtr subType(const QString &name)
    {
        auto t = TableClass::New(2, 2);
        t->SetColumnName(0, QStringLiteral("Roll"));
        t->SetColumnName(1, QStringLiteral("ShowName"));
        t->thisTable.set(0, 0, Variant(QStringLiteral("1d4")));
        t->thisTable.set(0, 1, Variant(QStringLiteral("Small")));
        t->Name = name;
        return t;
    }
    // A generator file in User_Data's Generators folder whose Master rolls value.
    MultiTablePtr treasure(const QString &value)
    {
        auto generator = MultiTableClass::New();
        generator->CreateDefaultGenerator();
        // Column 1 gets the same value in each row, so whichever row the roll picks, the result is
        // known in advance.
        const TablePtr master = generator->GetTableNamed(QStringLiteral("Master"));
        for (int r = 0; r < master->NumRows(); ++r)
            master->thisTable.set(r, 1, Variant(value));
        const FolderItemPtr folder = FileNames_PathsModule::GeneratorsDataFolder(QStringLiteral("User_Data"));
        // The file holds two objects under Root, the header first and the generator after it. It
        // is written to disk because the roll text refers to the generator by file name,
        // "Treasure", and not by the object in memory.
        auto header = std::make_shared<GeneralinfoClass>();
        header->FileType = QStringLiteral("MultiTableFile");
        QDomDocument doc;
        QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
        XMLmodule::ToXML(Variant(header), root, doc, QStringLiteral("Object"), 1, true);
        XMLmodule::ToXML(Variant(generator), root, doc, QStringLiteral("Object"), 1, true);
        XMLmodule::IndentNode(root, 0, true);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(XMLmodule::vl_WriteXML(doc, folder->Child(QStringLiteral("Treasure.xml"))));
        generator->mFile = folder->Child(QStringLiteral("Treasure.xml"));
        return generator;
    }
    // A generator that offers nothing makes the window close itself, so a caller testing that case
    // must keep the result in a QPointer instead of a plain pointer.
    GeneratorW *window(const MultiTablePtr &generator)
    {
        auto *w = track(new GeneratorW());
        w->Show(generator);
        return w;
    }
};

TEST_F(Generator, LargeCountIsRolledInSlicesWhileTheWindowAnswers)
{
    // One roll writes one "Orc", so counting the word in the results counts the rolls.
    GeneratorW *w = window(treasure(QStringLiteral("Orc")));
    w->NumberTimesEF->setText(QStringLiteral("250"));
    SteppedClock clock(25000); // a slice ends after each roll
    // click() runs the handler before it returns. That the window is still generating afterwards
    // shows that the rest of the work was left to the event loop.
    w->GeneratePB->click();
    ASSERT_TRUE(w->IsGenerating());
    // Nothing can start another roll meanwhile.
    EXPECT_FALSE(w->GeneratePB->isEnabled());
    EXPECT_FALSE(w->SubTypesLB->isEnabled());
    EXPECT_FALSE(w->NumberTimesEF->isEnabled());
    EXPECT_TRUE(w->ResultsEF->isReadOnly());
    bool answered = false;
    // The zero timer fires at the next turn of the event loop and records whether the work is
    // still going on. Had all the rolls been done inside click(), it would fire later and store
    // false.
    QTimer::singleShot(0, w, [&] { answered = w->IsGenerating(); });
    VL_TRY_VERIFY(!w->IsGenerating());
    EXPECT_TRUE(answered); // the event loop had a turn before the work was done
    EXPECT_TRUE(w->GeneratePB->isEnabled());
    EXPECT_TRUE(w->NumberTimesEF->isEnabled());
    EXPECT_FALSE(w->ResultsEF->isReadOnly());
    const QString results = w->ResultsEF->toPlainText();
    EXPECT_EQ(results.count(QStringLiteral("Orc")), 250);
    // The count is split into blocks of at most 100: 250 becomes 100, 100 and 50. The text "250["
    // would match the "50[" pattern too, so it is the two "100[" that prove the split.
    EXPECT_EQ(results.count(QStringLiteral("100[")), 2);
    EXPECT_EQ(results.count(QStringLiteral("50[")), 1);
}

TEST_F(Generator, LongGenerationShowsItsProgressAndStops)
{
    GeneratorW *w = window(treasure(QStringLiteral("Orc")));
    // With Append off and a marker text in the field, the test can tell a replaced result from an
    // appended one.
    w->AppendCB->setChecked(false);
    w->ResultsEF->setPlainText(QStringLiteral("earlier"));
    // This is the highest count the tests see rolled in slices; 100001 is handled within the
    // click, as the next test shows.
    w->NumberTimesEF->setText(QStringLiteral("100000"));
    SteppedClock clock(300000); // each roll takes 0.3 s
    w->GeneratePB->click();
    ASSERT_TRUE(w->IsGenerating());
    SlicedJob *job = w->Generation();
    VL_TRY_VERIFY(job->ProgressFrame->isVisible());
    EXPECT_TRUE(job->StopB->isEnabled());
    EXPECT_TRUE(job->ProgressST->text().startsWith(QStringLiteral("Generating ")));
    EXPECT_TRUE(job->ProgressST->text().endsWith(QStringLiteral(" of 100000")));
    EXPECT_TRUE(QFile::exists(ShellTest::saveScreenshot(w, QStringLiteral("generator_generating"))));
    // The guarded pointer is taken before Stop, because the frame is destroyed together with the
    // job. The plain job pointer is not used after the click below.
    const QPointer<QFrame> progress = job->ProgressFrame;
    job->StopB->click();
    EXPECT_FALSE(w->IsGenerating());
    EXPECT_TRUE(w->GeneratePB->isEnabled());
    const QString results = w->ResultsEF->toPlainText();
    EXPECT_FALSE(results.contains(QStringLiteral("earlier"))); // Append off: the generation replaced it
    // How many rolls finish before Stop depends on how many turns the event loop got, so only the
    // bounds are checked: some were kept, and not all were made.
    EXPECT_GT(results.count(QStringLiteral("Orc")), 0);
    EXPECT_LT(results.count(QStringLiteral("Orc")), 100000);
    // The wait runs the event loop, which gives a leftover slice the chance to add text and lets
    // the finished job be destroyed.
    QTest::qWait(20);
    EXPECT_EQ(w->ResultsEF->toPlainText(), results); // nothing more after Stop
    EXPECT_TRUE(progress.isNull()); // the progress line went with its job
}

TEST_F(Generator, CountsThatAreNoPlainNumberAreRolledAsTheyStand)
{
    GeneratorW *w = window(treasure(QStringLiteral("Orc")));
    // None of these starts a sliced job: the empty count, 3 and 100 are too small, 2d6 is an
    // expression and 100001 is too large. Each is finished when click() returns.
    for (const char *count : {"", "3", "100", "2d6", "100001"}) {
        SCOPED_TRACE(count);
        w->NumberTimesEF->setText(QString::fromLatin1(count));
        w->ResultsEF->clear();
        w->GeneratePB->click();
        EXPECT_FALSE(w->IsGenerating());
    }
    // The field still holds the loop's last entry. PlainCount reports it as it is, so the upper
    // limit for slicing is applied elsewhere.
    EXPECT_EQ(w->PlainCount(), 100001);
    w->NumberTimesEF->setText(QStringLiteral(" 12 "));
    // Surrounding blanks are ignored, but a sign is not accepted, although "+12" would convert to
    // a number. The value -1 means that the text is no plain count.
    EXPECT_EQ(w->PlainCount(), 12);
    w->NumberTimesEF->setText(QStringLiteral("+12"));
    EXPECT_EQ(w->PlainCount(), -1);
}

TEST_F(Generator, RollTextNamesTheFileAndTheSubTable)
{
    GeneratorW *w = window(treasure(QStringLiteral("5")));
    struct Case {
        const char *count;
        const char *text;
    };
    // An empty count leaves the bare table reference. Other text is trimmed and put before square
    // brackets without being checked, so " 3 " becomes 3[...] and "abc" becomes abc[...].
    for (const Case &c : {Case{"", "|\"Treasure\",\"Master\"|"}, Case{" 3 ", "3[|\"Treasure\",\"Master\"|]"},
                          Case{"abc", "abc[|\"Treasure\",\"Master\"|]"}}) {
        SCOPED_TRACE(c.count);
        w->NumberTimesEF->setText(QString::fromLatin1(c.count));
        EXPECT_EQ(w->RollTextFor(QStringLiteral("Master")), c.text);
    }
}

TEST_F(Generator, GenerateRollsTheMasterTableIntoTheResults)
{
    GeneratorW *w = window(treasure(QStringLiteral("17")));
    ASSERT_TRUE(w->GeneratePB->isEnabled());
    w->GeneratePB->click();
    EXPECT_TRUE(w->ResultsEF->toPlainText().contains(QStringLiteral("17")))
        << w->ResultsEF->toPlainText().toStdString() << ShellTest::console().join(u'|').toStdString();
    // The second roll gives the same text as the first, since the Master rows are alike. That
    // allows comparing the whole field: once, two line ends, once again.
    const QString once = w->ResultsEF->toPlainText();
    w->GeneratePB->click(); // Append: after two line ends
    EXPECT_EQ(w->ResultsEF->toPlainText(), once + "\n\n" + once);
    w->AppendCB->setChecked(false);
    w->GeneratePB->click();
    EXPECT_EQ(w->ResultsEF->toPlainText(), once);
}

TEST_F(Generator, OptionsTakeTheirKindFromTheTypeCell)
{
    auto generator = treasure(QStringLiteral("1"));
    // The rows probe how Type is read. "number" in lower case still counts as a number, while "
    // Number" with a leading blank does not and becomes a check box. The last row has neither Name
    // nor ShowName and is dropped, so six rows give five options.
    generator->AddUpdateTable(QStringLiteral("Variables"),
                              options({{"Gold", "", "Number", "12"},
                                       {"Magic", "Magic items", " Number", ""},
                                       {"Cursed", "", "Checkbox", "1"},
                                       {"Owner", "", "String", "Big \"Bob\""},
                                       {"Level", "", "number", ""},
                                       {"", "", "String", "no label"}}));
    GeneratorW *w = window(generator);
    VL_ListBox *list = w->OptionsLB;
    ASSERT_EQ(list->ListCount(), 5);
    struct Case {
        int row;
        const char *label;
        const char *tag;
        int type;
        const char *text;
    };
    // A tag is the kind letter (n, c or s) followed by Name, even where ShowName supplies the
    // label: "Magic items" carries cMagic. A number without a Default starts at 0.
    for (const Case &c : {Case{0, "Gold", "nGold", VL_ListBox::TypeEditable, "12"},
                          Case{1, "Magic items", "cMagic", VL_ListBox::TypeCheckBox, ""},
                          Case{2, "Cursed", "cCursed", VL_ListBox::TypeCheckBox, ""},
                          Case{3, "Owner", "sOwner", VL_ListBox::TypeEditable, "Big \"Bob\""},
                          Case{4, "Level", "nLevel", VL_ListBox::TypeEditable, "0"}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(list->Cell(c.row, 0), c.label);
        EXPECT_EQ(list->CellTag(c.row, 0).toString(), c.tag);
        EXPECT_EQ(list->CellType(c.row, 1), c.type);
        if (c.type == VL_ListBox::TypeEditable)
            EXPECT_EQ(list->Cell(c.row, 1), c.text);
    }
    EXPECT_FALSE(list->CellCheck(2, 1)); // a Default of "1" starts unchecked
    // The kind letter decides which argument counts. A string is put in double quotes and its own
    // double quotes turn into single ones, so that they cannot end it early; a check box uses only
    // the flag; a number passes as typed.
    EXPECT_EQ(GeneratorW::OptionValueText(u's', list->Cell(3, 1), false), "\"Big 'Bob'\"");
    EXPECT_EQ(GeneratorW::OptionValueText(u'c', QString(), true), "1");
    EXPECT_EQ(GeneratorW::OptionValueText(u'n', QStringLiteral("12"), false), "12");
    const DictionaryPtr variables = w->GetVariablesDictionary();
    EXPECT_EQ(variables->count(), 5);
    // The option is named "Gold" but found as "gold", so the lookup ignores case.
    EXPECT_TRUE(variables->value(QStringLiteral("gold")).isObject());
}

TEST_F(Generator, PanesFollowWhatTheGeneratorOffers)
{
    struct Case {
        const char *name;
        bool options, subTypes, master;
        bool closes;
    };
    // The window closes only when there is neither a Master table nor a sub-type. With sub-types
    // alone it stays open, but Generate is disabled because it has no Master to roll.
    for (const Case &c : {Case{"both", true, true, true, false}, Case{"options only", true, false, true, false},
                          Case{"sub-types only", false, true, false, false},
                          Case{"nothing", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        // The messages outlast one pass of the loop, so they are cleared to make sure that the
        // last one belongs to this case.
        Prompts::ConsoleMessages().clear();
        auto generator = MultiTableClass::New();
        if (c.master)
            generator->AddUpdateTable(QStringLiteral("Master"), table(1, "s"));
        if (c.options)
            generator->AddUpdateTable(QStringLiteral("Variables"), options({{"Gold", "", "Number", "1"}}));
        if (c.subTypes)
            generator->AddUpdateTable(QStringLiteral("MENU_Weapons"), subType(QStringLiteral("MENU_Weapons")));
        QPointer<GeneratorW> w = window(generator);
        // Closing may need a turn of the event loop. Afterwards the window can be hidden or
        // already destroyed, and the check below accepts both.
        QCoreApplication::processEvents();
        EXPECT_EQ(!w || !w->isVisible(), c.closes);
        if (c.closes) {
            ASSERT_FALSE(Prompts::ConsoleMessages().isEmpty());
            EXPECT_TRUE(Prompts::ConsoleMessages().last().contains("no subtypes nor a master table"));
            continue;
        }
        EXPECT_EQ(w->GeneratePB->isEnabled(), c.master);
        EXPECT_EQ(!w->OptionsLB->isHidden(), c.options);
        EXPECT_EQ(!w->SubTypesLB->isHidden(), c.subTypes);
        // Unequal flags mean that exactly one pane is shown. Either list must then take the same
        // full-height place, measured from the top of the content.
        if (c.options != c.subTypes) {
            VL_ListBox *alone = c.options ? w->OptionsLB : w->SubTypesLB;
            EXPECT_EQ(alone->height(), 311);
            EXPECT_EQ(alone->y() - w->ContentTop(), 26);
        }
        if (c.subTypes) {
            ASSERT_EQ(w->SubTypesLB->ListCount(), 1);
            // The MENU_ prefix marks a table as a sub-type and is cut from the label. The next
            // test uses it in lower case.
            EXPECT_EQ(w->SubTypesLB->Cell(0, 0), "Weapons");
        }
    }
}

TEST_F(Generator, SubTypeEntryRollsItsOwnTextAndIgnoresTheCount)
{
    auto generator = treasure(QStringLiteral("1"));
    auto weapons = subType(QStringLiteral("menu_Weapons"));
    // A fixed sum replaces 1d4, so the entry always gives 42, which cannot be mistaken for the
    // Master's 1.
    weapons->thisTable.set(0, 0, Variant(QStringLiteral("40+2")));
    generator->AddUpdateTable(QStringLiteral("menu_Weapons"), weapons);
    GeneratorW *w = window(generator);
    // A count of 3 is set on purpose: were it applied to the sub-type, 42 would not appear exactly
    // once.
    w->NumberTimesEF->setText(QStringLiteral("3"));
    // The answer must be set before the handler is called, because the pop-up opens and is
    // answered inside that call.
    menuAnswer = QStringLiteral("Small");
    EXPECT_FALSE(w->SubTypesLB_CellClick(0, 0, 0, 0));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0], QStringList{"Small"});
    // One choice, one roll: with Append checked a second roll would stand after it.
    ASSERT_TRUE(w->AppendCB->isChecked());
    EXPECT_EQ(w->ResultsEF->toPlainText().count(QStringLiteral("42")), 1) << w->ResultsEF->toPlainText().toStdString();
    menuAnswer = QStringLiteral("Small");
    w->SubTypesLB_CellClick(0, 0, 0, 0);
    EXPECT_EQ(w->ResultsEF->toPlainText().count(QStringLiteral("42")), 2) << w->ResultsEF->toPlainText().toStdString();
    // Generate rolls the Master table once as well.
    const QString before = w->ResultsEF->toPlainText();
    // With the count empty, Generate rolls the Master once. Its rows hold 1, so the text grows
    // while the number of 42s stays at two.
    w->NumberTimesEF->clear();
    w->GeneratePB->click();
    EXPECT_EQ(w->ResultsEF->toPlainText().count(QStringLiteral("42")), 2);
    EXPECT_GT(w->ResultsEF->toPlainText().size(), before.size());
}

TEST_F(Generator, GeneratorWithoutColumnsShowsNoRowsAndDoesNotCrash)
{
    auto generator = MultiTableClass::New();
    generator->AddUpdateTable(QStringLiteral("Master"), TableClass::New());
    // These tables have two rows but one column, too few for the columns an option or a sub-type
    // entry is read from. The rows must be passed over and not read out of range.
    generator->AddUpdateTable(QStringLiteral("Variables"), TableClass::New(2, 1));
    generator->AddUpdateTable(QStringLiteral("menu_Empty"), TableClass::New(2, 1));
    GeneratorW *w = window(generator);
    EXPECT_EQ(w->OptionsLB->ListCount(), 0);
    EXPECT_EQ(w->SubTypesLB->ListCount(), 0);
    // Nothing is checked after the click; the test passes if the roll returns without a crash.
    w->GeneratePB->click();
}

} // namespace

namespace {

// The captions at the foot of the options show whole at the default font and
// cover neither the count field nor the results.
TEST_F(Generator, CaptionsShowWholeAtTheDefaultFont)
{
    // The window is shown without a generator, through QWidget's show() and not Show(), since only
    // the layout matters here.
    auto *window = track(new GeneratorW());
    window->show();
    QLabel *count = window->StaticText1;
    // The size hint is the width the text needs in the current font; a narrower label would cut it
    // off.
    EXPECT_GE(count->width(), count->sizeHint().width());
    EXPECT_LE(count->geometry().right(), window->NumberTimesEF->geometry().left());
    EXPECT_GE(window->AppendCB->width(), window->AppendCB->sizeHint().width());
    // right() is the last pixel column a widget covers, x + width - 1, so a strictly smaller value
    // means that the two share no column.
    EXPECT_LT(window->AppendCB->geometry().right(), window->ResultsEF->geometry().left());
    EXPECT_GE(window->NumberTimesEF->width(), 40);
    window->close();
}

} // namespace
