// The help pages that ship in Main_Data/Documentation: what the Help menu
// lists, that every link and picture of a page is a local file that exists,
// that a page shows in the help viewer, and that every roll the dice-language
// page gives as an example rolls as the page says.
#include "appfixture.h"

#include "../ui/shell/menutestsupport.h"
#include "../ui/shell/screenshots.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "ui/shell/datafilemenuitems.h"
#include "ui/shell/menubar.h"
#include "ui/shell/pagelauncher.h"
#include "ui/windows/htmlviewerw.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace {

// The pieces are joined at compile time, so VL_SHIPPED_DATA_DIR must be defined as a string
// literal.
const QString kShippedDocs = QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/Documentation");

// A file that cannot be opened reads as an empty string, just like an empty file, so a caller that
// depends on the text has to test for that.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList shippedPages()
{
    QStringList pages;
    QDirIterator it(kShippedDocs, {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(it.next());
    // QDirIterator promises no order; sorting makes the tests go through the pages in the same
    // order on every machine.
    pages.sort();
    return pages;
}

// The text of an HTML attribute value or element body as the browser reads it.
QString unescapeHtml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // The ampersand comes last: "&amp;lt;" has to end as the text "&lt;", and replacing it first
    // would turn it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// Returns void because ASSERT_TRUE leaves a function with a plain return. A failure ends the
// copying here and is recorded, but the caller goes on. Folders holding no files are not created,
// as only files are walked.
void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below the source folder is kept, so "Dice Roller/Getting Started.html" lands in
        // a "Dice Roller" folder under the target.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // QFile::copy creates no folders, so the parents must exist first; mkpath also succeeds
        // when they already do.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        // QFile::copy refuses to overwrite, so a file already at the target fails the test.
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
    }
}

class HelpPages : public AppTest::AppFixture
{
protected:
    // Call this before app->Open(), so that the pages are in the test's data folder when the
    // program starts.
    void useShippedDocumentation() { copyFolder(kShippedDocs, dataPath(QStringLiteral("Main_Data/Documentation"))); }
};

TEST_F(HelpPages, HelpMenuListsTheShippedPagesInCaptionOrderWithoutImages)
{
    useShippedDocumentation();
    app->Open();
    QMenu *help = Menu1::instance()->Menu(QStringLiteral("HelpMenu"));
    ASSERT_TRUE(help);
    // The whole list is compared, in order, so a page added, renamed or removed needs a change
    // here. Lines indented by two spaces belong to the folder line above them.
    EXPECT_EQ(ShellTest::menuLines(help),
              QStringList({"VERoze Website...", "VERoze Messageboards...", "-", "Dice Roller \u0192",
                           "  Dice Expressions", "  Dice Sets and Buttons", "  Getting Started", "Game Aids \u0192",
                           "  Notes", "  Random Tables", "  Scripts", "Network Play", "ScriptsFAQ",
                           "Welcome to Vellomar Vado", "ZaziziRudideduFAQ"}));
    for (const char *caption :
         {"Getting Started", "Notes", "Network Play", "ScriptsFAQ", "Welcome to Vellomar Vado", "ZaziziRudideduFAQ"}) {
        SCOPED_TRACE(caption);
        // The search goes by caption alone; the cast gives null for an item of another class,
        // which the next check catches.
        auto *item = dynamic_cast<DataFileMenuItemClass *>(ShellTest::findItem(help, QString::fromUtf8(caption)));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->myFileType, QStringLiteral("HTMLfile"));
        ASSERT_TRUE(item->myFile);
        EXPECT_TRUE(item->myFile->Exists());
        EXPECT_TRUE(item->isEnabled());
    }
    // popup returns at once, where exec would block the test until the menu closed.
    help->popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    ShellTest::saveScreenshot(help, QStringLiteral("help_menu"));
    help->hide();
}

TEST(HelpPageFiles, EveryLinkAndPictureIsALocalFileThatExists)
{
    const QStringList pages = shippedPages();
    // Without a lower bound, a wrong folder would leave the loop nothing to check and the test
    // would pass.
    ASSERT_GE(pages.size(), 8);
    // Group 1 is the attribute and group 2 its value. Only lower-case names with double-quoted
    // values match, so pages must be written that way to be checked.
    const QRegularExpression target(QStringLiteral("\\b(href|src)\\s*=\\s*\"([^\"]*)\""));
    int links = 0;
    int pictures = 0;
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString html = readText(page);
        ASSERT_FALSE(html.isEmpty());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << "a window title for the viewer";
        for (auto m = target.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            const QUrl url(unescapeHtml(match.captured(2)));
            SCOPED_TRACE(match.captured(2).toStdString());
            // Relative means without a scheme, so "https:" and "file:" addresses both fail.
            EXPECT_TRUE(url.isRelative()) << "help pages link to shipped files only";
            // Resolved against the page's own address, as a browser does:
            // "../Images/DiceRoller.png" in "Dice Roller/Getting Started.html" becomes
            // "Images/DiceRoller.png" under the documentation folder. A link holding only a
            // fragment resolves to the page itself.
            const QString file = QUrl::fromLocalFile(page).resolved(url).toLocalFile();
            EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
            (match.captured(1) == QLatin1String("src") ? pictures : links) += 1;
        }
    }
    // These floors fail the test if the pattern stops matching, when the loop above would pass
    // without checking a link.
    EXPECT_GE(links, 20);
    EXPECT_GE(pictures, 1);
}

TEST_F(HelpPages, PageWithItsPictureShowsInTheHelpViewer)
{
    const QString page = kShippedDocs + QStringLiteral("/Dice Roller/Getting Started.html");
    HtmlViewerW viewer;
    viewer.resize(560, 620);
    viewer.LoadPage(FolderItem::fromPath(page));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // Qt keeps the "[*]" placeholder for the modified mark in windowTitle(), so it is taken out
    // before comparing.
    EXPECT_EQ(viewer.windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Getting Started.html"));
    const QTextDocument *document = viewer.HTMLViewer1->document();
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("The dice roller opens when the program starts.")));
    const QUrl picture = QUrl::fromLocalFile(page).resolved(QUrl(QStringLiteral("../Images/DiceRoller.png")));
    const QVariant image = document->resource(QTextDocument::ImageResource, picture);
    // A valid variant can still hold a null image, so both are tested.
    EXPECT_TRUE(image.isValid() && !image.value<QImage>().isNull()) << "the picture is loaded";
    ShellTest::saveScreenshot(&viewer, QStringLiteral("help_getting_started"));
}

// A desktop without a browser: the launcher refuses every page, as the
// desktop's own call does when it finds no program.
class NoBrowser
{
public:
    NoBrowser()
    {
        // The launcher captures this object, so it must not stay set after the object is gone; the
        // destructor replaces it.
        PageLauncher::SetLauncher([this](const QUrl &url) {
            asked.append(url.toString());
            return false;
        });
    }
    ~NoBrowser() { PageLauncher::SetLauncher({}); }
    QStringList asked;
};

TEST_F(HelpPages, WelcomePageOpensInTheProgramsOwnViewerWithoutABrowser)
{
    useShippedDocumentation();
    NoBrowser desktop;
    app->Open();
    QMenu *help = Menu1::instance()->Menu(QStringLiteral("HelpMenu"));
    ASSERT_TRUE(help);
    auto *item = dynamic_cast<DataFileMenuItemClass *>(ShellTest::findItem(help, QStringLiteral("Welcome to Vellomar Vado")));
    ASSERT_TRUE(item);
    item->trigger();
    HtmlViewerW *viewer = HtmlViewerW::ShowingFile(item->myFile);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Welcome to Vellomar Vado.html"));
    EXPECT_FALSE(viewer->HTMLViewer1->document()->toPlainText().trimmed().isEmpty());
    // Nothing asked of the desktop shows that the page went straight to the program's viewer, not
    // there after a refusal.
    EXPECT_TRUE(desktop.asked.isEmpty()) << desktop.asked.join(u'|').toStdString();
    EXPECT_TRUE(Prompts::ConsoleMessages().isEmpty()) << Prompts::ConsoleMessages().join(u'|').toStdString();
    // Chosen again, the same viewer comes forward.
    item->trigger();
    EXPECT_EQ(HtmlViewerW::ShowingFile(item->myFile), viewer);
    int viewers = 0;
    // ShowingFile returns one viewer, so it cannot reveal a second window on the same page;
    // counting the visible ones does.
    for (QWidget *w : QApplication::topLevelWidgets())
        viewers += qobject_cast<HtmlViewerW *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(viewers, 1);
    viewer->close();
}

TEST_F(HelpPages, WebLinkWithoutABrowserTellsItsAddressInTheConsole)
{
    NoBrowser desktop;
    app->Open();
    // Help > VERoze Website... and a page's link to the web.
    app->_HelpVERozeWebsite_Action();
    ASSERT_EQ(desktop.asked.size(), 1);
    ASSERT_EQ(Prompts::ConsoleMessages().size(), 1);
    EXPECT_TRUE(Prompts::ConsoleMessages().first().startsWith(QStringLiteral("The page could not be opened")));
    EXPECT_TRUE(Prompts::ConsoleMessages().first().endsWith(desktop.asked.first()))
        << Prompts::ConsoleMessages().first().toStdString();

    HtmlViewerW viewer;
    viewer.LoadPage(FolderItem::fromPath(kShippedDocs + QStringLiteral("/Dice Roller/Getting Started.html")));
    // The signal is emitted directly, so the page needs no web link of its own.
    emit viewer.HTMLViewer1->anchorClicked(QUrl(QStringLiteral("https://example.org/dice")));
    ASSERT_EQ(Prompts::ConsoleMessages().size(), 2);
    // The newest message stands first in the list: there are two now, and the first carries the
    // address just clicked.
    EXPECT_TRUE(Prompts::ConsoleMessages().first().endsWith(QStringLiteral("https://example.org/dice")));

    // A local page the desktop cannot open is named by its path.
    Prompts::ConsoleMessages().clear();
    PageLauncher::Open(QUrl::fromLocalFile(kShippedDocs + QStringLiteral("/ScriptsFAQ.html")));
    ASSERT_EQ(Prompts::ConsoleMessages().size(), 1);
    EXPECT_TRUE(Prompts::ConsoleMessages().first().endsWith(
        QDir::toNativeSeparators(kShippedDocs + QStringLiteral("/ScriptsFAQ.html"))));
}

// Every roll shown as an example on the dice-language page, with the dice the
// random source hands out and the total the page promises.
TEST_F(HelpPages, DiceLanguageExamplesRollAsThePageSays)
{
    // The last example draws from this table, so it is put in place before the program opens.
    makeDataFile(QStringLiteral("Main_Data/TableData/The_Wise_VL.xml"),
                 readText(QStringLiteral(VL_SHIPPED_DATA_DIR "/Main_Data/TableData/The_Wise_VL.xml")).toUtf8());
    app->Open();
    struct Case {
        const char *text;
        QList<int> draws;
        double total;
    };
    // Draws are handed out in order. "4d6~1" drops the lowest die: 3+5+6 = 14. "3d6>8" gets 1+2+3
    // = 6, misses, and draws again for 12. In "3m6" the 6 brings an extra die, 6+2+3+4 = 15; in
    // "2n6" the 1 does, 1+5+2 = 8. Order matters: "1d20+$str$" makes 13 only because the case
    // before it set $str$ to 3.
    const Case cases[] = {
        {"d20", {13}, 13},
        {"3d6", {2, 5, 6}, 13},
        {"2d6+3", {4, 2}, 9},
        {"(1d8+2)*2", {5}, 14},
        {"1d20+5; 2d6+3", {14, 4, 2}, 19}, // the roll's total is the first expression's
        {"4d6~1", {3, 1, 5, 6}, 14},
        {"3d6>8", {1, 2, 3, 4, 4, 4}, 12},
        {"3d6<10", {6, 6, 6, 1, 2, 3}, 6},
        {"3m6", {6, 2, 3, 4}, 15},
        {"2n6", {1, 5, 2}, 8},
        {"3[2d6]", {1, 2, 3, 4, 5, 6}, 21},
        {"2[d20]~1", {7, 15}, 15},
        {"1d20 if >= 15 then +5 else -2 end", {16}, 21},
        {"\"Attack\" 1d20+5", {10}, 15},
        {"$str$ = 3", {}, 3},
        {"1d20+$str$", {10}, 13},
        {"|\"The_Wise_VL\"|", {}, 0},
    };
    const QString page = readText(kShippedDocs + QStringLiteral("/Dice Roller/Dice Expressions.html"));
    QStringList onPage;
    const QRegularExpression example(QStringLiteral("<code class=\"roll\">([^<]*)</code>"));
    for (auto m = example.globalMatch(page); m.hasNext();)
        onPage.append(unescapeHtml(m.next().captured(1)));
    QStringList checked;
    for (const Case &c : cases)
        checked.append(QString::fromUtf8(c.text));
    // Both lists must agree in order and number, so an example added to the page needs a case at
    // the same place. An unreadable page gives an empty list and fails here too.
    EXPECT_EQ(onPage, checked) << "every example on the page is rolled here";

    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Draws one case left unused would otherwise feed the next and shift its dice.
        DICE::GetRandomizer().ClearFedDraws();
        DICE::GetRandomizer().FeedDraws(c.draws);
        const RollPtr roll = DICE::Roll(QString::fromUtf8(c.text), DICE::RollTargetPtr(), false);
        ASSERT_TRUE(roll);
        EXPECT_EQ(roll->GetValue(), c.total);
    }
    // Leaves no fed draws behind, so the table roll below picks its row freely.
    DICE::GetRandomizer().ClearFedDraws();

    const RollPtr saying = DICE::Roll(QStringLiteral("|\"The_Wise_VL\"|"), DICE::RollTargetPtr(), false);
    const QString said = saying->RollStrings()->Implode(QStringLiteral(" "));
    // Needed before the next check, since every text contains the empty string. The total of 0
    // above says nothing about the words.
    EXPECT_FALSE(said.trimmed().isEmpty());
    EXPECT_TRUE(readText(dataPath(QStringLiteral("Main_Data/TableData/The_Wise_VL.xml"))).contains(said.trimmed()))
        << said.toStdString();
    // The examples must also roll without any report in the console, which a matching total alone
    // would not show.
    EXPECT_TRUE(ShellTest::console().isEmpty()) << ShellTest::console().join(u'|').toStdString();
}

} // namespace
