// Drawing on a button face, table files, timers, utilities, parameters of
// script calls, and names from scripts that must stay inside the data sets.
#include "scriptingfixture.h"

#include "core/timers.h"
#include "platform/clock.h"
#include "scripting/scriptsmodule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

// Runs short scripts through the scripting calls and checks what they leave behind: pixels on a
// face, files in the data folder, console texts and global variables. Drawing tests lend a
// QPainter under CurrentButtonName, or let paintFace run the script, and then read single pixels
// of the image. Timer tests replace the clock with a local variable and move it on by hand before
// each Timers::Blip. The console and the globals carry over from one script run to the next within
// a test, so clearConsole() separates the checks.
TEST_F(ScriptingTest, PaintScriptDrawsOnTheLentSurfaceByPixel)
{
    QImage face(40, 20, QImage::Format_ARGB32);
    face.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter painter(&face);
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), &painter);
        // The rectangle covers x from 0 to 9, so (5, 5) turns red while (15, 5) stays white; the
        // blue pixel at (30, 15) is set on its own, far from the rectangle.
        EXPECT_TRUE(runMenu(QStringLiteral("GraphicsForeColor = &cFF0000\n"
                                           "GraphicsFillRect(0, 0, 10, 10)\n"
                                           "GraphicsSetPixel(30, 15) = &c0000FF\n"
                                           "Print Str(GraphicsWidth()) + \"x\" + Str(GraphicsHeight())")));
        // The painter is a local lent by pointer, so it is withdrawn while it still exists; a
        // later drawing call then finds no surface instead of a destroyed one.
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
    }
    // The saved picture takes no part in the test: the checks below read the image in memory.
    face.save(QStringLiteral(VL_SCREENS_DIR "/script_paint_face.png"));
    EXPECT_EQ(face.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(face.pixelColor(15, 5), QColor(Qt::white));
    EXPECT_EQ(face.pixelColor(30, 15), QColor(0, 0, 255));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n40x20")});
}

TEST_F(ScriptingTest, PolygonTakesAnIntegerArray)
{
    QImage face(20, 20, QImage::Format_ARGB32);
    face.fill(Qt::white);
    {
        QPainter painter(&face);
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), &painter);
        // The coordinates start at index 1, as x and y in turn: (0, 0), (19, 0) and (0, 19). The
        // slanted side runs where x + y is 19, so (3, 3) with a sum of 6 is inside and (17, 17)
        // with 34 is outside.
        EXPECT_TRUE(runMenu(QStringLiteral("Dim p(6) As Integer\n"
                                           "p(1) = 0\np(2) = 0\np(3) = 19\np(4) = 0\np(5) = 0\np(6) = 19\n"
                                           "GraphicsForeColor = &c00FF00\n"
                                           "GraphicsFillPolygon(p)")));
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
    }
    EXPECT_EQ(face.pixelColor(3, 3), QColor(0, 255, 0));
    EXPECT_EQ(face.pixelColor(17, 17), QColor(Qt::white));
}

TEST_F(ScriptingTest, DrawingWithoutASurfaceReportsAndGivesZero)
{
    // Withdrawn here as well, so the result does not hang on what ran before.
    ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
    // Neither failing call stops the script: the line is skipped, the width counts as 0 and the
    // Print still runs.
    EXPECT_TRUE(runMenu(QStringLiteral("GraphicsDrawLine(0, 0, 1, 1)\nPrint Str(GraphicsStringWidth(\"abc\"))")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n0")});
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("GraphicsDrawLine() : There is no current button to draw on."),
                                     QStringLiteral("GraphicsStringWidth() : There is no current button to draw on.")}));
}

TEST_F(ScriptingTest, PictureNamesStayInsideTheImagesFolders)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(red.save(dataPath(QStringLiteral("User_Data/Images/red.png"))));
    // A real picture two levels above the Images folder, just where the relative name points.
    // White pixels on the right therefore mean that the name did not lead there, not that the file
    // was missing.
    ASSERT_TRUE(red.save(dataPath(QStringLiteral("outside.png"))));
    QImage face(8, 4, QImage::Format_ARGB32);
    face.fill(Qt::white);
    {
        QPainter painter(&face);
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), &painter);
        // The plain name draws on the left four columns; the relative and the absolute name both
        // aim at the right four, where the first picture can not hide or fake their result.
        EXPECT_TRUE(runMenu(QStringLiteral("GraphicsDrawPicture(\"red.png\", 0, 0, 4, 4, 0, 0, 4, 4)\n"
                                           "GraphicsDrawPicture(\"../../outside.png\", 4, 0, 4, 4, 0, 0, 4, 4)\n"
                                           "GraphicsDrawPicture(\"") + dataPath(QStringLiteral("outside.png"))
                                + QStringLiteral("\", 4, 0, 4, 4, 0, 0, 4, 4)")));
        ScriptsModule::SetGraphics(QStringLiteral("CurrentButtonName"), nullptr);
    }
    EXPECT_EQ(face.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(face.pixelColor(6, 1), QColor(Qt::white));
}

// A size of -1 is the button's (from the globals the paint handler sets),
// a source size of -1 the picture's: a 4 by 2 picture, red on the left half
// and blue on the right, drawn on a 40 by 10 face.
TEST_F(ScriptingTest, PictureSizesOfMinusOneAreTheButtonsAndThePictures)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(picture.save(dataPath(QStringLiteral("User_Data/Images/halves.png"))));
    const QString red = QStringLiteral("#ff0000"), blue = QStringLiteral("#0000ff"), white = QStringLiteral("#ffffff");
    struct Case {
        const char *arguments;
        QStringList at5_35_39; // pixels (5, 5), (35, 5) and (39, 9)
    };
    // The arguments are the target's x, y, width and height, then the same four for the source. In
    // the first row the picture fills the face, red up to x 19 and blue from 20. A width of 20
    // leaves x 35 white, a source width of 2 takes the red half alone, and a height of 6 covers
    // row 5 but not row 9. The last row starts at x 20 with source column 2, so (5, 5) stays white
    // and the rest is blue.
    const QList<Case> cases = {
        {"0, 0, -1, -1, 0, 0, -1, -1", {red, blue, blue}},
        {"0, 0, 20, -1, 0, 0, -1, -1", {red, white, white}},
        {"0, 0, -1, -1, 0, 0, 2, -1", {red, red, red}},
        {"0, 0, -1, 6, 0, 0, -1, -1", {red, blue, white}},
        {"20, 0, -1, -1, 2, 0, -1, -1", {white, blue, blue}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        const QImage face =
            paintFace(40, 10, QStringLiteral("GraphicsDrawPicture(\"halves.png\", %1)").arg(QLatin1String(c.arguments)));
        EXPECT_EQ((QStringList{face.pixelColor(5, 5).name(), face.pixelColor(35, 5).name(), face.pixelColor(39, 9).name()}),
                  c.at5_35_39);
        // An empty console shows that the look-ups of the button's size found their globals; the
        // next test has the message they give otherwise.
        EXPECT_EQ(console(), QStringList());
        clearConsole();
    }
}

// Outside a paint the button's size was never set: the look-up says so, the
// size is 0 and nothing is drawn.
TEST_F(ScriptingTest, PictureOfTheButtonsSizeWithoutAPaintedButtonDrawsNothing)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(red.save(dataPath(QStringLiteral("User_Data/Images/red.png"))));
    // The last argument, false, runs the script without the button's size. The target height is
    // given as 4 and the source sizes come from the picture, so the width is the one size looked
    // up and a single message is expected.
    const QImage face =
        paintFace(8, 4, QStringLiteral("GraphicsDrawPicture(\"red.png\", 0, 0, -1, 4, 0, 0, -1, -1)"), false);
    EXPECT_EQ(face.pixelColor(0, 0), QColor(Qt::white));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).startsWith(
        QStringLiteral("ScriptsModule.GetGlobalVariableString : No global key set for 'CurrentButtonWidth'.")));
}

// Coordinates and sizes at the ends of the integer range draw only what
// lies on the face: nothing folds back onto it, nothing stops the script.
TEST_F(ScriptingTest, DrawingAtTheEndsOfTheIntegerRangeDrawsOnlyWhatLiesOnTheFace)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(red.save(dataPath(QStringLiteral("User_Data/Images/red.png"))));
    struct Case {
        const char *script;
        bool faceFilled; // pixels (0, 0), (20, 5) and (39, 9) red, else all white
    };
    // In 32 bits x + width would wrap: 2147483647 + 10 becomes -2147483639, and -2147483648 - 10
    // becomes 2147483638, which could turn a far-off shape into one that crosses the face. The
    // third row needs no wrapping to stay away, as -2147483648 + 2147483647 is -1, just left of
    // the face. The two filled rows start at (0, 0) and reach far past the edges. Other rows try
    // empty sizes, names without a picture, and polygons with too few points.
    const QList<Case> cases = {
        {"GraphicsFillRect(-2147483648, 0, -10, 10)", false},
        {"GraphicsFillRect(2147483647, 0, 10, 10)", false},
        {"GraphicsFillRect(-2147483648, -2147483648, 2147483647, 2147483647)", false},
        {"GraphicsFillRect(0, 0, 2147483647, 2147483647)", true},
        {"GraphicsFillOval(-2147483648, 0, -2147483648, 10)", false},
        {"GraphicsFillRoundRect(-2147483648, 0, -10, 10, 2147483647, -2147483648)", false},
        {"GraphicsDrawRect(-2147483648, -2147483648, -1, -1)", false},
        {"GraphicsDrawPicture(\"red.png\", -2147483648, 0, -10, -1, 0, 0, -1, -1)", false},
        {"GraphicsDrawPicture(\"red.png\", 0, 0, 2147483647, 2147483647, 0, 0, 1, 1)", true},
        {"GraphicsDrawPicture(\"red.png\", 0, 0, -1, -1, -2147483648, -2147483648, 2147483647, 2147483647)", false},
        {"GraphicsDrawPicture(\"red.png\", 0, 0, 0, 0, 0, 0, 0, 0)", false},
        {"GraphicsDrawPicture(\"\", 0, 0, -1, -1, 0, 0, -1, -1)", false},
        {"GraphicsDrawPicture(\"Images\", 0, 0, -1, -1, 0, 0, -1, -1)", false},
        {"GraphicsTextSize = 2147483647\nGraphicsDrawString(\"x\", -2147483648, -2147483648, 2147483647, True)", false},
        {"GraphicsPenWidth = -2147483648\nGraphicsDrawLine(-2147483648, -2147483648, -2147483648, 2147483647)", false},
        {"GraphicsSetPixel(-1, -1) = &cFF0000\nGraphicsSetPixel(2147483647, 2147483647) = &cFF0000", false},
        {"Dim p(0) As Integer\nGraphicsFillPolygon(p)\nDim q(2) As Integer\nq(1) = 2147483647\nGraphicsFillPolygon(q)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        // The Print after the case proves that the script reached its end. Since the console must
        // hold that one message and nothing else, both a stopped script and a reported error fail
        // the test.
        const QImage face = paintFace(40, 10, QStringLiteral("GraphicsForeColor = &cFF0000\n") + QLatin1String(c.script)
                                                  + QStringLiteral("\nPrint \"done\""));
        const QString expected = c.faceFilled ? QStringLiteral("#ff0000") : QStringLiteral("#ffffff");
        EXPECT_EQ((QStringList{face.pixelColor(0, 0).name(), face.pixelColor(20, 5).name(), face.pixelColor(39, 9).name()}),
                  (QStringList{expected, expected, expected}));
        EXPECT_EQ(console(), QStringList{QStringLiteral("Script Message:\n\ndone")});
        clearConsole();
    }
}

// A picture is read again once its file changed between two paints.
TEST_F(ScriptingTest, APictureFileChangedBetweenPaintsIsDrawnAsItIsNow)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    // All three pictures use the same path, so a picture remembered by its name alone would come
    // out red three times.
    const QString path = dataPath(QStringLiteral("User_Data/Images/face.png"));
    QStringList drawn;
    // Runs 3, 2, 1 through the loop: each picture is dated an hour after the one before it, and
    // all of them lie in the past.
    int hoursAgo = 3;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path));
        // The file system's clock may not tell writes a few milliseconds
        // apart: each picture gets a time of its own.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursAgo--),
                                     QFileDevice::FileModificationTime));
        file.close();
        const QImage face = paintFace(8, 4, QStringLiteral("GraphicsDrawPicture(\"face.png\", 0, 0, 8, 4, 0, 0, -1, -1)"));
        drawn.append(face.pixelColor(6, 2).name());
    }
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("#ff0000"), QStringLiteral("#0000ff"), QStringLiteral("#00ff00")}));
}

// A prompt's own event loop must not run inside a paint: a paint script is
// told so and gets the empty text; outside a paint the prompt shows.
// A long text in the largest size is wider than Qt's fixed-point sum of
// advances holds: the width is the sum of its parts, never a negative number.
TEST_F(ScriptingTest, TheWidthOfAVeryWideTextIsTheSumOfItsParts)
{
    // Emptied first: if the script stops early, the split gives one empty part and the size check
    // fails, rather than an old value being read.
    ScriptsModule::SetGlobalVariableString(QStringLiteral("Widths"), QString());
    // Each pass makes the text ten times as long, so the piece has 1,000 letters and the whole
    // 100,000. Qt's fixed-point numbers keep 6 of 32 bits for fractions and end near 33.5 million,
    // which 100,000 letters pass once they average 336 units in width.
    paintFace(10, 10, QStringLiteral("GraphicsTextSize = 1000\n"
                                     "Dim s As String = \"abcdefghij\"\n"
                                     "For i As Integer = 1 To 2\ns = s + s + s + s + s + s + s + s + s + s\nNext\n"
                                     "Dim piece As Double = GraphicsStringWidth(s)\n"
                                     "Dim whole As String = s\n"
                                     "For i As Integer = 1 To 2\nwhole = whole + whole + whole + whole + whole + whole + whole + whole + whole + whole\nNext\n"
                                     "SetGlobalVariableString(\"Widths\", Str(piece) + \" \" + Str(GraphicsStringWidth(whole)))"));
    const QStringList widths = ScriptsModule::GetGlobalVariableString(QStringLiteral("Widths")).split(u' ');
    ASSERT_EQ(widths.size(), 2);
    const double piece = widths.at(0).toDouble();
    ASSERT_GT(piece, 1000);
    // The tolerance is one piece in a hundred, or 1 percent: room for rounding, far too little for
    // a sum that overflowed.
    EXPECT_NEAR(widths.at(1).toDouble(), 100 * piece, piece);
}

// The same script runs first in a paint and then from a menu, and the counting hook tells which
// run opened a prompt. The refusal does not stop the paint script: it goes on to print the empty
// text between its brackets.
TEST_F(ScriptingTest, APaintScriptCannotShowAPrompt)
{
    int shown = 0;
    installPromptHooks([&shown] { ++shown; });
    const QString script = QStringLiteral("Print \"[\" + ShowPrompt(\"<PrompterClass></PrompterClass>\") + \"]\"");
    paintFace(4, 4, script);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("ShowPrompt() : A paint script can not show a prompt.")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n[]")});
    clearConsole();
    EXPECT_TRUE(runMenu(script));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptingTest, TableCallsWriteAndTrashOnlyTableDataFiles)
{
    // The folders in a table name are dropped and its last part is kept: "../../Escape" and
    // "/etc/Loot" become Escape.xml and Loot.xml in the TableData folder.
    ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"../../Escape\", \"T\", \"k\", \"c\", \"v\"\n"
                                       "SetTableValue \"/etc/Loot\", \"T\", \"k\", \"c\", \"v\"")));
    EXPECT_TRUE(exists(QStringLiteral("User_Data/TableData/Escape.xml")));
    EXPECT_TRUE(exists(QStringLiteral("User_Data/TableData/Loot.xml")));
    EXPECT_FALSE(exists(QStringLiteral("Escape.xml")));
    // Placed exactly where "../../Keep.xml" leads from the TableData folder, so a delete that
    // followed the path would hit it.
    writeFile(QStringLiteral("Keep.xml"), "outside");
    EXPECT_TRUE(runMenu(QStringLiteral("TableDelete \"../../Keep.xml\"\nTableDelete \"Loot\"")));
    EXPECT_TRUE(exists(QStringLiteral("Keep.xml")));
    EXPECT_FALSE(exists(QStringLiteral("User_Data/TableData/Loot.xml")));
    // The one message belongs to Keep.xml, which is looked for among the tables and not found;
    // deleting Loot succeeds without a word.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Could not delete table : it does not exist")});
}

TEST_F(ScriptingTest, TableWriteFromDictionaryReplacesTheFilesTables)
{
    // Gives the file a table that the dictionary does not have; its absence later shows that the
    // write replaces the tables instead of adding to them.
    ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"Shop\", \"Old\", \"k\", \"c\", \"v\"")));
    const QString text = QStringLiteral(
        "<Dictionary><name><String>Shop</String></name><subTables><Dictionary>"
        "<Weapons><Dictionary><rows><ArrayClass>"
        "<Dictionary><Item><String>Sword</String></Item><Cost><Integer>15</Integer></Cost></Dictionary>"
        "<Dictionary><Item><String>Bow</String></Item><Cost><Integer>25</Integer><Extra><String>x</String></Extra></Cost></Dictionary>"
        "</ArrayClass></rows></Dictionary></Weapons>"
        "<Empty><Dictionary><rows><ArrayClass></ArrayClass></rows></Dictionary></Empty>"
        "</Dictionary></subTables></Dictionary>");
    writeFile(QStringLiteral("User_Data/Scripts/text.txt"), text.toUtf8());
    ScriptsModule::SetGlobalVariableString(QStringLiteral("t"), text);
    EXPECT_TRUE(runMenu(QStringLiteral("TableWriteFromDictionary GetGlobalVariableString(\"t\")\n"
                                       "Print TableReadToDictionary(\"Shop\")")));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 2);
    // An empty sub table is reported and left out, but it does not hold up the write: Weapons
    // still reaches the file.
    EXPECT_EQ(shown.at(0), QStringLiteral("TableWriteFromDictionary : Can not add an empty sub table - Empty"));
    EXPECT_FALSE(shown.at(1).contains(QStringLiteral("Old")));
    // Bow's Cost holds two values, and the first, 25, is the one kept while Extra is dropped. It
    // went in as an Integer and comes back as a String.
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("<Item><String>Bow</String></Item><Cost><String>25</String></Cost>")))
        << shown.at(1).toStdString();
}

TEST_F(ScriptingTest, WrongKindInTheWriteDictionaryStopsTheScriptAndWritesNothing)
{
    ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"Shop\", \"Old\", \"k\", \"c\", \"v\"")));
    // The bytes are kept so that the last check can tell an untouched file from one written anew.
    const QByteArray before = readFile(QStringLiteral("User_Data/TableData/Shop.xml"));
    // The name is valid and the file exists; only the table T is wrong, an Integer where a
    // Dictionary belongs. runMenu gives true even for a script stopped by a runtime error, so the
    // message and the missing "not reached" are the real signs.
    EXPECT_TRUE(runMenu(QStringLiteral("TableWriteFromDictionary \"<Dictionary><name><String>Shop</String></name>"
                                       "<subTables><Dictionary><T><Integer>3</Integer></T></Dictionary></subTables></Dictionary>\"\n"
                                       "Print \"not reached\"")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).startsWith(QStringLiteral("Runtime Error!!\n\nTableWriteFromDictionary : ")));
    EXPECT_EQ(readFile(QStringLiteral("User_Data/TableData/Shop.xml")), before);
}

TEST_F(ScriptingTest, ScriptTimersRunOnTheFakeClockAndStop)
{
    double micros = 0;
    // The fake clock is in place before the timers are initialized or started, so no reading of
    // the real clock mixes with it.
    Clock::setMicrosecondsSource([&micros] { return micros; });
    Timers::Initialize();
    writeScriptFile(QStringLiteral("Tick"),
                    QStringLiteral("SetGlobalVariableString \"ticks\", Str(Val(GetGlobalVariableString(\"ticks\")) + 1)"));
    ScriptsModule::SetGlobalVariableString(QStringLiteral("ticks"), QStringLiteral("0"));
    // The first name is trimmed to "Alarm". The second timer is refused because it is endless and
    // has no name to stop it by, the third because its delay is 0; neither refusal stops the
    // script.
    EXPECT_TRUE(runMenu(QStringLiteral("StartTimer \" Alarm \", 1.0, \"Tick\", 3\n"
                                       "StartTimer \"\", 1.0, \"Tick\", -1\n"
                                       "StartTimer \"Zero\", 0, \"Tick\", 2")));
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("StartTimer() : An infinite Timer must have a name so that it can be stopped."),
                                     QStringLiteral("StartTimer() : The timer's delay is too small.  This must be a positive "
                                                    "decimal number representing the number of seconds to wait before firing")}));
    EXPECT_EQ(Timers::TimerNames(), QStringList{QStringLiteral("Alarm")});
    // 20 steps of 250,000 microseconds make 5 seconds, time enough for five runs at one a second.
    // The count of 3 ends the timer earlier, so ticks stays at 3 and the name is gone.
    for (int tick = 0; tick < 20; ++tick) {
        micros += 250000;
        Timers::Blip(Timers::gTimer());
    }
    EXPECT_EQ(ScriptsModule::GetGlobalVariableString(QStringLiteral("ticks")), QStringLiteral("3"));
    EXPECT_TRUE(Timers::TimerNames().isEmpty());

    // A missing script does not keep the timer from starting; it is noticed when the timer fires.
    EXPECT_TRUE(runMenu(QStringLiteral("StartTimer \"Forever\", 1.0, \"Missing\", -1")));
    clearConsole();
    // 8 steps are 2 seconds, enough for an endless timer to fire twice. One error means that the
    // first failure removed it.
    for (int tick = 0; tick < 8; ++tick) {
        micros += 250000;
        Timers::Blip(Timers::gTimer());
    }
    EXPECT_EQ(errors(), QStringList{QStringLiteral("ScriptTimerClass.Execute() : Could not find script with the name "
                                                   "'Missing'.  This timer has been stopped.")});
    EXPECT_TRUE(Timers::TimerNames().isEmpty());
    // The clock source refers to the local micros, so it has to be taken out before the test
    // returns.
    Clock::setMicrosecondsSource({});
}

// A timer whose script is stopped for its run time would freeze the program
// for good, run after run: the timer ends after the first such run.
TEST_F(ScriptingTest, ATimerWhoseScriptIsStoppedForItsRunTimeEnds)
{
    double micros = 0;
    Clock::setMicrosecondsSource([&micros] { return micros; });
    double seconds = 0;
    // Every reading moves this clock on by half a second, so the endless loop passes its 10
    // seconds after some twenty readings, with no real waiting.
    ScriptsModule::SetRunClock([&seconds] { return seconds += 0.5; });
    Timers::Initialize();
    writeScriptFile(QStringLiteral("Spin"), QStringLiteral("While True\nWend"));
    EXPECT_TRUE(runMenu(QStringLiteral("StartTimer \"Spinner\", 1.0, \"Spin\", -1")));
    clearConsole();
    // 12 steps are 3 seconds on the timers' clock, time for three runs of an endless timer. A
    // single stop message therefore shows that it did not start again.
    for (int tick = 0; tick < 12; ++tick) {
        micros += 250000;
        Timers::Blip(Timers::gTimer());
    }
    EXPECT_EQ(console().filter(QStringLiteral("The script ran for more than 10 seconds and was stopped.")).size(), 1);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("ScriptTimerClass.Execute() : The script 'Spin' ran for more than 10 "
                                                   "seconds.  This timer has been stopped.")});
    EXPECT_TRUE(Timers::TimerNames().isEmpty());
    // Both clocks read locals of this test and are put back before those go out of scope.
    ScriptsModule::SetRunClock({});
    Clock::setMicrosecondsSource({});
}

// The timers tick on while a timer's script waits on a prompt: the same
// timer does not run again inside that wait and stack prompt on prompt.
TEST_F(ScriptingTest, ATimerWaitingOnItsPromptIsNotRunAgainMeanwhile)
{
    double micros = 0;
    Clock::setMicrosecondsSource([&micros] { return micros; });
    Timers::Initialize();
    int shown = 0;
    int open = 0;
    int deepest = 0;
    // Stands in for a prompt that stays open while the program goes on: the 8 blips add 2 seconds,
    // in which the one-second timer falls due again.
    installPromptHooks([&] {
        ++shown;
        // open is raised before the comparison and lowered on leaving, so deepest holds the
        // largest number of prompts open at once; 2 would mean that a run began inside another's
        // wait.
        deepest = std::max(deepest, ++open);
        for (int tick = 0; tick < 8; ++tick) {
            micros += 250000;
            Timers::Blip(Timers::gTimer());
        }
        --open;
    });
    writeScriptFile(QStringLiteral("Ask"),
                    QStringLiteral("Dim answer As String = ShowPrompt(\"<PrompterClass></PrompterClass>\")"));
    EXPECT_TRUE(runMenu(QStringLiteral("StartTimer \"Asker\", 1.0, \"Ask\", 3")));
    // 10 seconds here, besides the 2 added inside each prompt, are ample for the three runs.
    for (int tick = 0; tick < 40; ++tick) {
        micros += 250000;
        Timers::Blip(Timers::gTimer());
    }
    EXPECT_EQ(deepest, 1);
    // The blips during the wait do not use up the timer's count: all three runs still show their
    // prompt.
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(Timers::TimerNames().isEmpty());
    Clock::setMicrosecondsSource({});
}

TEST_F(ScriptingTest, CallScriptBuildsItsParameterTable)
{
    writeScriptFile(QStringLiteral("Show"),
                    QStringLiteral("Print GetScriptParameter(\"a\") + \"|\" + GetScriptParameter(\"Param1\") + \"|\" + "
                                   "GetScriptParameter(\"PARAM2\") + \"|\" + GetScriptParameter(\"b\") + \"|\" + "
                                   "GetScriptParameter(\"Param3\") + \"|\" + GetScriptParameter(\"\") + \"|\" + "
                                   "GetScriptParameter(\"Param4\") + \"|\" + GetScriptParameter(\"c\")"));
    // The parameters belong to the called script alone, so the caller's own look-up of "a"
    // afterwards gives the empty text.
    EXPECT_TRUE(runMenu(QStringLiteral("CallScript \"Show\", \" a = 5 \", \"7\", \"b=\", \"=x\", \"c=d=e\"\n"
                                       "Print \"[\" + GetScriptParameter(\"a\") + \"]\"")));
    // An argument is filed under its place, counted after the script's name, and also under the
    // name before its first "=". " a = 5 " gives a and Param1 the trimmed 5, "7" only Param2, "b="
    // an empty value, "=x" gives x to the empty name and to Param4, and "c=d=e" gives c the rest,
    // d=e. The case of a name does not matter, as PARAM2 shows.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Script Message:\n\n5|5|7|||x|x|d=e"), QStringLiteral("Script Message:\n\n[]")}));
}

TEST_F(ScriptingTest, ScriptNamesStayInsideTheScriptsFolders)
{
    // A real file where "../../Evil" leads from User_Data/Scripts, so a name that got out would
    // find something to load.
    writeFile(QStringLiteral("Evil.xml"), "<Root/>");
    for (const QString &name : {QStringLiteral("../../Evil"), QStringLiteral("/etc/passwd"), QStringLiteral("a\\b")}) {
        SCOPED_TRACE(name.toStdString());
        clearConsole();
        // The same name is tried by a direct call and through CallScript, as both take names from
        // outside.
        EXPECT_EQ(ScriptsModule::GetScript_FromFile(name, false, Variant()), nullptr);
        EXPECT_TRUE(runMenu(QStringLiteral("CallScript \"") + name + QStringLiteral("\"")));
        EXPECT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().value(0).startsWith(QStringLiteral("CallScript : The script '")));
    }
}

TEST_F(ScriptingTest, UtilitiesCompareQuoteAndEndLines)
{
    // Case is ignored, so the first result is 0. False sorts before True, giving -1. 2 against 10
    // is also -1, which shows a comparison as numbers: as texts, "2" would come after "10".
    EXPECT_TRUE(runMenu(QStringLiteral("Print Str(VariantCompare(\"apple\", \"APPLE\")) + Str(VariantCompare(False, True)) + "
                                       "Str(VariantCompare(2, 10)) + Quote() + \"x\" + Quote() + EndOfLine() + \"end\"")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n0-1-1\"x\"\nend")});
}

TEST_F(ScriptingTest, HugeTextsPassThroughGlobalsAndButtonNames)
{
    // The text doubles from one letter until it has at least 16,000,000: 2^23 is 8,388,608, still
    // too short, so it ends at 2^24, or 16,777,216. SetButtonName only has to take the long text
    // without stopping the script; what it stored is not checked.
    EXPECT_TRUE(runMenu(QStringLiteral("Dim s As String = \"x\"\n"
                                       "While Len(s) < 16000000\n  s = s + s\nWend\n"
                                       "SetGlobalVariableString \"big\", s\n"
                                       "SetButtonName(0, s)\n"
                                       "Print Str(Len(GetGlobalVariableString(\"big\")))")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n16777216")});
}

TEST_F(ScriptingTest, TableLookupsGiveTheCellOrItsLeadingNumber)
{
    ASSERT_TRUE(runMenu(QStringLiteral("SetTableValue \"Prices\", \"Shop\", \"sword\", \"Cost\", \"15 gold\"\n"
                                       "SetTableValue \"Prices\", \"Shop\", \"sword\", \"Name\", \"Long Sword\"")));
    // Drops whatever the set-up script left on the console, so that the four lines below are all
    // that is compared.
    clearConsole();
    // The number is read from the start of the cell, so "15 gold" gives 15. For a table that does
    // not exist the number is 0 and the text empty, and the script runs on.
    EXPECT_TRUE(runMenu(QStringLiteral(
        "Print Str(LookupFromTable_Double(\"Prices\", \"Shop\", \"sword\", \"Cost\"))\n"
        "Print LookupFromTable_String(\"Prices\", \"Shop\", \"sword\", \"Name\")\n"
        "Print Str(LookupFromTable_Double(\"Missing\", \"Shop\", \"sword\", \"Cost\"))\n"
        "Print \"[\" + LookupFromTable_String(\"../Missing\", \"Shop\", \"sword\", \"Cost\") + \"]\"")));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Script Message:\n\n15"), QStringLiteral("Script Message:\n\nLong Sword"),
                                       QStringLiteral("Script Message:\n\n0"), QStringLiteral("Script Message:\n\n[]")}));
}
