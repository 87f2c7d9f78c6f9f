// Picture buttons through the button's menu: the pictures it lists, choosing
// one, picking a file of one's own, and what a missing or broken picture or
// a name with a path does.
#include "buttonmenutestsupport.h"

#include "core/scriptedpromptbackend.h"
#include "platform/color.h"
#include "storage/datafolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The tests call the window's menu handlers directly and compare what a choice leaves behind: the
// Buttons cell in memory, the dice-set file read again from disk, and pixels grabbed from the
// painted button. The fixture adds a scripted prompt backend, so a file dialog takes its answer
// from a queue, and the picture folder into which tests put small one-colour images. A test that
// sets cells itself must call UpdateButtonCaptions before it looks at a button; a choice made
// through the menu needs no such call.
class ButtonPicturesTest : public ButtonMenuTest
{
protected:
    void SetUp() override
    {
        ButtonMenuTest::SetUp();
        prompts = ScriptedPromptBackend::install();
        folder = DiceRollerW::PictureFolder();
        // A fatal failure here skips the test body, which matters because inFolder uses the folder
        // without a check.
        ASSERT_TRUE(folder);
    }
    void TearDown() override
    {
        // Later tests must not draw answers from this test's queue.
        Prompts::setBackend(nullptr);
        ButtonMenuTest::TearDown();
    }

    // One flat colour lets a single pixel tell which picture is shown, and PNG keeps the colour
    // exact. The assertion only leaves this helper, so after a failed save the calling test still
    // runs on.
    static void savePicture(const QString &path, Qt::GlobalColor color)
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path));
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        // The file is closed when f goes out of scope, so the bytes are on disk once the helper
        // returns.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString inFolder(const QString &name) const { return folder->Child(name)->NativePath(); }
    // The colour the button shows in its middle.
    QColor shows(int index) const
    {
        Button_vl *b = w->CustomDiceB[size_t(index)];
        // grab() paints the button on the spot, so the pixel shows the current state without a
        // turn of the event loop.
        return b->grab().toImage().pixelColor(b->width() / 2, b->height() / 2);
    }
    static QString pictureStyle(const QString &name)
    {
        // The style cell holds look and file name in one string, split by the separator.
        return QStringLiteral("Picture Button") + ButtonLogic::kPictureSeparator + name;
    }

    std::shared_ptr<ScriptedPromptBackend> prompts;
    FolderItemPtr folder;
};

TEST_F(ButtonPicturesTest, MenuListsThePictureFolderAndTicksAPictureButton)
{
    // Red is saved before blue, yet the menu is expected to list blue first: the order goes by
    // name, not by creation.
    savePicture(inFolder(QStringLiteral("red.png")), Qt::red);
    savePicture(inFolder(QStringLiteral("blue.png")), Qt::blue);
    setCell(0, QStringLiteral("Button Style"), Variant(pictureStyle(QStringLiteral("red.png"))));
    w->UpdateButtonCaptions();
    Button_vl *b = w->CustomDiceB[0];
    // Four blanks mean two levels down in menuOf's output: the size line sits in the picture
    // submenu, which itself sits in the style submenu. It is disabled because it only informs.
    const QString size = QStringLiteral("    %1 Wide X %2 Tall (off)").arg(b->width()).arg(b->height());
    const QStringList items = menuOf(0);
    const qsizetype at = items.indexOf(QStringLiteral("  Custom Picture [x]"));
    ASSERT_GE(at, 0) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(items.mid(at + 1, 4), (QStringList{size, QStringLiteral("    Choose Picture..."),
                                                  QStringLiteral("    blue.png"), QStringLiteral("    red.png")}));
    // No other style is ticked.
    EXPECT_EQ(items.filter(QStringLiteral("[x]")).size(), 1);
    // The menu inside menuOf is gone by now, so another is filled for the screenshots. Positions
    // in actions() count separators too, which menuOf leaves out.
    QMenu menu;
    w->CustomDiceB_vl_ContextualMenuClick(*b, menu);
    QMenu *styles = menu.actions()[2]->menu();
    ASSERT_TRUE(styles);
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    menu.grab().save(QStringLiteral(VL_SCREENS_DIR "/roller_button_menu.png"));
    styles->actions()[4]->menu()->grab().save(QStringLiteral(VL_SCREENS_DIR "/roller_button_menu_pictures.png"));

    // A button of another style has the submenu unticked.
    EXPECT_TRUE(menuOf(1).contains(QStringLiteral("  Custom Picture")));
}

TEST_F(ButtonPicturesTest, ChoosingAPictureShowsItAndWritesTheStyleToTheFile)
{
    savePicture(inFolder(QStringLiteral("red.png")), Qt::red);
    savePicture(inFolder(QStringLiteral("blue.png")), Qt::blue);
    // Nothing refreshes the button between this choice and the pixel check, so the menu action has
    // to do it.
    choose(1, QStringLiteral("red.png"));
    EXPECT_EQ(cell(1, "Button Style"), pictureStyle(QStringLiteral("red.png")));
    EXPECT_EQ(fileCell(1, "Button Style"), pictureStyle(QStringLiteral("red.png")));
    EXPECT_EQ(shows(1), QColor(Qt::red));

    // A second picture replaces the one the button held.
    choose(1, QStringLiteral("blue.png"));
    EXPECT_EQ(fileCell(1, "Button Style"), pictureStyle(QStringLiteral("blue.png")));
    EXPECT_EQ(shows(1), QColor(Qt::blue));
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    w->grab(QRect(0, 0, w->width(), w->CustomDiceB[1]->geometry().bottom() + 40))
        .save(QStringLiteral(VL_SCREENS_DIR "/roller_picture_button.png"));

    // A file name that names a path into other folders is refused.
    choose(1, QStringLiteral("../red.png"));
    choose(1, QStringLiteral("sub/red.png"));
    EXPECT_EQ(fileCell(1, "Button Style"), pictureStyle(QStringLiteral("blue.png")));
    EXPECT_EQ(w->CustomDiceB[1]->Style(), pictureStyle(QStringLiteral("blue.png")));
    // One error for each refused name; the total of two also shows that the valid choices reported
    // none.
    EXPECT_EQ(console.errors().size(), 2);
}

TEST_F(ButtonPicturesTest, AMissingOrBrokenPicturePaintsAsStyle2)
{
    // The file exists and starts like a PNG but cannot be decoded, which is a different failure
    // from gone.png, which does not exist, and from button 3, whose style names no picture at all.
    writeBytes(inFolder(QStringLiteral("broken.png")), QByteArray("\x89PNG\r\n\x1a\n not a picture"));
    setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 2")));
    setCell(1, QStringLiteral("Button Style"), Variant(pictureStyle(QStringLiteral("broken.png"))));
    setCell(2, QStringLiteral("Button Style"), Variant(pictureStyle(QStringLiteral("gone.png"))));
    setCell(3, QStringLiteral("Button Style"), Variant(QStringLiteral("Picture Button")));
    w->UpdateButtonCaptions();
    // Button 0 is a real Style 2 button and serves as the reference. Comparing whole images works
    // only while these four buttons share size and caption.
    const QImage plain = w->CustomDiceB[0]->grab().toImage();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(w->CustomDiceB[size_t(i)]->GetStyle(), QStringLiteral("Style 2")) << i;
        EXPECT_EQ(w->CustomDiceB[size_t(i)]->grab().toImage(), plain) << i;
    }
    // The picture appears once the file is there.
    savePicture(inFolder(QStringLiteral("gone.png")), Qt::green);
    // No caption update comes between saving the file and this grab, so a picture that failed
    // before must be looked for again when the button paints.
    EXPECT_EQ(shows(2), QColor(Qt::green));
}

// A roll that is only a sound puts the speaker at the left end of the
// button in every look with a plain face or a picture.
TEST_F(ButtonPicturesTest, ASoundRollShowsTheSpeakerInEveryLookButCounterAndDisplay)
{
    savePicture(inFolder(QStringLiteral("sea.png")), Qt::cyan);
    struct Case {
        const char *style; // empty: the picture
        bool speaker;
    };
    const Case cases[] = {{"Style 1", true},  {"Style 2", true}, {"Style 3", true},        {"Style 4", true},
                          {"", true},         {"Counter", false}, {"Display Button", false}};
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i) {
        // An empty style stands for the picture case, as the picture's style string has to be
        // built at run time.
        const QString style = *cases[i].style ? QString::fromUtf8(cases[i].style) : pictureStyle(QStringLiteral("sea.png"));
        setCell(i, QStringLiteral("Button Style"), Variant(style));
        setCell(i, QStringLiteral("Dice Roll Name"), Variant(QStringLiteral("Bell")));
        setCell(i, QStringLiteral("Dice Roll"), Variant(QStringLiteral("#Bell.wav#")));
        // Dark: the captions that start at the left edge are white, not the speaker's black.
        setCell(i, QStringLiteral("Button Color"), Variant(Color::fromRgb(0x203080)));
    }
    // A roll with dice shows no speaker.
    setCell(n, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 4")));
    // Style 4 does show the speaker for a sound alone, as button 3 proves, so its absence here is
    // due to the dice. With seven cases this is button 7, the eighth.
    setCell(n, QStringLiteral("Dice Roll"), Variant(QStringLiteral("#Bell.wav# 1d6")));
    w->UpdateButtonCaptions();
    const QImage speaker = w->SoundIcon;
    for (int i = 0; i <= n; ++i) {
        SCOPED_TRACE(i < n ? cases[i].style : "dice and a sound");
        Button_vl *b = w->CustomDiceB[size_t(i)];
        const QImage face = b->grab().toImage();
        const int top = (b->height() - speaker.height()) / 2;
        // The speaker's box and cone, drawn 3 pixels from the left edge.
        int black = 0;
        for (int y = 0; y < speaker.height(); ++y) {
            for (int x = 0; x < speaker.width(); ++x) {
                // Only pixels black in both the icon and the face count, so the icon's other
                // colours and the button's background play no part.
                if (speaker.pixelColor(x, y) == QColor(Qt::black) && face.pixelColor(3 + x, top + y) == QColor(Qt::black))
                    ++black;
            }
        }
        // The test of i comes first because the last button has no entry in cases.
        const bool shows = i < n && cases[i].speaker;
        if (shows)
            EXPECT_GE(black, 20);
        else
            EXPECT_EQ(black, 0);
    }
    w->grab().save(QStringLiteral(VL_SCREENS_DIR "/roller_sound_buttons.png"));
}

TEST_F(ButtonPicturesTest, ChoosePictureCopiesThePickedFileIntoThePictureFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString picked = elsewhere.filePath(QStringLiteral("dragon.png"));
    savePicture(picked, Qt::magenta);
    savePicture(inFolder(QStringLiteral("dragon.png")), Qt::red); // an older picture of that name
    setCell(6, QStringLiteral("Button Style"), Variant(pictureStyle(QStringLiteral("dragon.png"))));
    w->UpdateButtonCaptions();
    // Painting button 6 now makes it load the old red picture, so the magenta check further down
    // fails if a stale image is kept.
    EXPECT_EQ(shows(6), QColor(Qt::red));
    // The answer must be queued before the choice, since the dialog is answered while choose runs.
    prompts->fileAnswers.push_back(FolderItem::fromPath(picked));
    choose(4, QStringLiteral("Choose Picture..."));
    ASSERT_EQ(prompts->fileDialogs.size(), 1u);
    EXPECT_EQ(prompts->fileDialogs[0].title, QStringLiteral("Choose a Picture File:"));
    EXPECT_EQ(prompts->fileDialogs[0].promptText,
              QStringLiteral("Please choose a picture file for your custom picture button."));
    EXPECT_EQ(fileCell(4, "Button Style"), pictureStyle(QStringLiteral("dragon.png")));
    EXPECT_EQ(QImage(inFolder(QStringLiteral("dragon.png"))).pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(shows(4), QColor(Qt::magenta));
    EXPECT_EQ(shows(6), QColor(Qt::magenta)); // the other button of that picture follows
    // The picked file is copied, not moved.
    EXPECT_TRUE(QFile::exists(picked));

    // Choosing a file of the picture folder itself keeps it as it is.
    prompts->fileAnswers.push_back(FolderItem::fromPath(inFolder(QStringLiteral("dragon.png"))));
    // Source and target are the same file here; a copy that cleared its target first would destroy
    // the picture.
    choose(5, QStringLiteral("Choose Picture..."));
    EXPECT_EQ(cell(5, "Button Style"), pictureStyle(QStringLiteral("dragon.png")));
    EXPECT_EQ(QImage(inFolder(QStringLiteral("dragon.png"))).pixelColor(0, 0), QColor(Qt::magenta));
}

TEST_F(ButtonPicturesTest, ChoosePictureCancelledOrNotAPictureChangesNothing)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString notes = elsewhere.filePath(QStringLiteral("notes.png"));
    // The name ends in .png but the content is text, so the extension alone must not be enough.
    writeBytes(notes, QByteArray("just some text"));
    setCell(2, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 3")));
    // Answers are used in order: null cancels the first dialog, the second returns the text file.
    prompts->fileAnswers.push_back(nullptr);
    prompts->fileAnswers.push_back(FolderItem::fromPath(notes));
    choose(2, QStringLiteral("Choose Picture..."));
    choose(2, QStringLiteral("Choose Picture..."));
    // Both choices did reach the dialog, so the unchanged cell is not the result of an action that
    // never ran.
    EXPECT_EQ(prompts->fileDialogs.size(), 2u);
    EXPECT_EQ(cell(2, "Button Style"), QStringLiteral("Style 3"));
    EXPECT_FALSE(QFile::exists(inFolder(QStringLiteral("notes.png"))));
}

} // namespace

#include "tables/multitableclass.h"

namespace {

TEST_F(ButtonPicturesTest, WithoutAButtonsTableMenuActionsReportAndChangeNothing)
{
    savePicture(inFolder(QStringLiteral("red.png")), Qt::red);
    setCell(0, QStringLiteral("Button Style"), Variant(QStringLiteral("Style 3")));
    w->UpdateButtonCaptions();
    // The table is removed only after the button has taken on Style 3. From here on cell() cannot
    // be used, as it would go through a null table, so the button's own Style() is checked.
    Cache_DiceSets::DiceSets_CurDiceSet()->tables->RemoveTable(QStringLiteral("Buttons"));
    ASSERT_FALSE(Cache_DiceSets::DiceSets_CurButtons());
    // The items cover a picture, a plain style, the counter and an event script, which all write
    // to the missing table.
    for (const char *item : {"red.png", "Button Style 1", "Counter", "Pre Roll..."})
        choose(0, QString::fromUtf8(item));
    EXPECT_EQ(w->CustomDiceB[0]->Style(), QStringLiteral("Style 3"));
    EXPECT_FALSE(console.errors().isEmpty());
    EXPECT_TRUE(prompts->fileDialogs.empty());
}

} // namespace
