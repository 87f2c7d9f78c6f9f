// The format bar linked to a note's text: toggles follow the selection, the
// size steps and the size field's keys, sizes kept within 1 to 1,000 points.
#include "notes/widgets/notewindowsupport.h"

#include "notes/widgets/styledtextbuttonscontainer.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/shell/menufonttarget.h"

#include <QTextCursor>
#include <QToolButton>

using namespace notewindowtest;

namespace {

// These tests work the format bar through its buttons, its size field and the matching menu
// commands, then read the style back from the editor, the note or the bar itself. SetUp leaves one
// note whose typed text is wholly selected, so a command has something to act on at once.
// Information flows both ways: a command restyles the selection, and a new selection changes what
// the bar shows. The later tests use a text in two styles to check that both directions agree on
// which character's style counts.
class FormatBar : public NoteWindowFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the window has to exist before the note, the note before its text,
        // and the text before it can be selected.
        NoteWindowFixture::SetUp();
        newWindow();
        add(QStringLiteral("Styled"));
        typeText(QStringLiteral("some words here"));
        pane().NoteEF->selectAll();
    }
    StyledTextButtonsContainer &bar() { return *pane().StyledTextButtonsCT; }
    // Read from the editor and not from the size field, so a size that was typed but not applied
    // does not count.
    int size() { return pane().NoteEF->selTextSize(); }
    // Goes through the field and Return as a user would, so the text to be sized must already be
    // selected in the editor.
    void setSize(int points)
    {
        bar().NotesTextSizeEF->setText(QString::number(points));
        key(bar().NotesTextSizeEF, Qt::Key_Return);
    }
};

} // namespace

TEST_F(FormatBar, TenSizeStepsRaiseTwelvePointsToTwentyTwo)
{
    setSize(12);
    ASSERT_EQ(size(), 12);
    pane().NoteEF->selectAll();
    // Counted after the size was set to 12, so that only the clicks add to it.
    const int undos = window->UndoManager()->UndoCount();
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(bar().NotesSizePlusB, Qt::LeftButton);
    EXPECT_EQ(size(), 22);
    EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("22"));
    // Each click is an undo step of its own; ten clicks are not merged into one.
    EXPECT_EQ(window->UndoManager()->UndoCount(), undos + 10);
}

TEST_F(FormatBar, BoldToggleFollowsAndSetsTheSelection)
{
    // The typed text starts out without bold, so the first click sets it and the second takes it
    // off.
    QTest::mouseClick(bar().NotesBoldB, Qt::LeftButton);
    EXPECT_TRUE(pane().NoteEF->selBold());
    EXPECT_TRUE(bar().NotesBoldB->isChecked());
    // The bold text reached its note.
    EXPECT_TRUE(pane().SelectedNote()->sNote->Bold(0, 4));
    QTest::mouseClick(bar().NotesBoldB, Qt::LeftButton);
    EXPECT_FALSE(pane().NoteEF->selBold());
}

TEST_F(FormatBar, SizeFieldKeys)
{
    setSize(12);
    struct Case {
        const char *name;
        QString typed;
        Qt::Key key;
        int size;
        bool editorFocused;
    };
    // The cases build on each other and must stay in this order: Escape expects the 14 points that
    // the Return case left behind. The long number does not fit a signed 64-bit integer, so the
    // field must cope with overflow as well as with the upper limit.
    const std::vector<Case> cases = {
        {"Return applies", "14", Qt::Key_Return, 14, true},
        {"Escape restores", "30", Qt::Key_Escape, 14, true},
        {"no more than 1000", "99999999999999999999", Qt::Key_Return, 1000, true},
        {"emptied means 1", "", Qt::Key_Return, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane().NoteEF->selectAll();
        bar().NotesTextSizeEF->setFocus();
        // setText puts the text in directly, without key presses, so the filter on typed
        // characters plays no part in these cases.
        bar().NotesTextSizeEF->setText(c.typed);
        key(bar().NotesTextSizeEF, c.key);
        // Selects the whole text again so that the size read next is that of the note's text; this
        // does not move the focus, which is checked below.
        pane().NoteEF->selectAll();
        EXPECT_EQ(size(), c.size);
        EXPECT_EQ(pane().NoteEF->hasFocus(), c.editorFocused);
    }
    // Letters, the point and the minus sign are not typed; digits are.
    bar().NotesTextSizeEF->setFocus();
    bar().NotesTextSizeEF->clear();
    // Real key presses this time, because the filter works on typing: of the five keys only "1"
    // and "2" arrive.
    QTest::keyClicks(bar().NotesTextSizeEF, QStringLiteral("a1.-2"));
    EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("12"));
    // Smaller than one point is not applied.
    setSize(1);
    pane().NoteEF->selectAll();
    QTest::mouseClick(bar().NotesSizeMinusB, Qt::LeftButton);
    EXPECT_EQ(size(), 1);
}

TEST_F(FormatBar, DisabledWithoutAShownNote)
{
    list().SetListIndex(-1);
    // Lets pending updates reach the bar before its state is read.
    QApplication::processEvents();
    // findChildren searches all levels, so controls nested inside other widgets are checked as
    // well.
    for (QWidget *w : bar().findChildren<QWidget *>())
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
}

TEST_F(FormatBar, ColourSwatchLooksDisabledWhileTheBarIs)
{
    SelectColorButton *swatch = bar().NotesColorB;
    // Draws the swatch afresh at each call and reads a pixel on its left edge, which belongs to
    // the outline. This checks the colour really painted, not just the enabled flag.
    const auto outline = [swatch] { return swatch->grab().toImage().pixelColor(0, 5); };
    list().SetListIndex(-1);
    QApplication::processEvents();
    ASSERT_FALSE(swatch->isEnabled());
    EXPECT_EQ(outline(), QColor(120, 120, 120));
    list().SetListIndex(0);
    QApplication::processEvents();
    ASSERT_TRUE(swatch->isEnabled());
    EXPECT_EQ(outline(), QColor(0, 0, 0));
    // Disabled with the whole window, too.
    window->setEnabled(false);
    // The swatch itself was not touched: Qt passes the disabled state of a window down to its
    // children.
    EXPECT_EQ(outline(), QColor(120, 120, 120));
    window->setEnabled(true);
}

TEST_F(FormatBar, SizeFieldSelectsOnFocusAndAppliesOnLeaving)
{
    window->show();
    // The test depends on real focus changes, so it waits until the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    setSize(12);
    pane().NoteEF->selectAll();
    bar().NotesTextSizeEF->setFocus();
    QApplication::processEvents();
    // Because the old size is selected on focus, typing replaces it: the field then reads "18" and
    // not "1218" or "1812".
    EXPECT_EQ(bar().NotesTextSizeEF->textCursor().selectedText(), QStringLiteral("12"));
    QTest::keyClicks(bar().NotesTextSizeEF, QStringLiteral("18"));
    EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("18"));
    // No Return is pressed; moving the focus away is what applies the size.
    pane().NoteEF->setFocus();
    QApplication::processEvents();
    pane().NoteEF->selectAll();
    EXPECT_EQ(size(), 18);
}

namespace {

// "Hello " in italic at 10 points and "world" in bold at 12, then "world"
// selected by the keys from its end (backwards) or from its start.
class FormatBarSelection : public FormatBar
{
protected:
    // Positions 0 to 6 hold "Hello " and 6 to 11 hold "world", so position 6 is the border between
    // the two styles. Callers run this before each case, which wipes out whatever the case before
    // did to the text.
    void styleHelloWorld()
    {
        SelectAllEditField &ef = *pane().NoteEF;
        ef.clear();
        typeText(QStringLiteral("Hello world"));
        // Plain first: typing takes the style the caret had.
        selectRange(0, 11);
        ef.SetBold(false);
        ef.SetItalic(false);
        ef.SetUnderline(false);
        // A known black start, so that the colour cases can only pass through a real change.
        ef.SetColor(Color(0, 0, 0));
        selectRange(0, 6);
        ef.SetItalic(true);
        setSize(10);
        selectRange(6, 11);
        ef.SetBold(true);
        setSize(12);
        // The font goes on "world" alone, which lets the Font menu's answer tell the two words
        // apart.
        QTextCharFormat font;
        font.setFontFamilies({QStringLiteral("Courier")});
        ef.mergeCurrentCharFormat(font);
    }
    // The anchor is set at from and the caret at to, so a larger from selects backwards, and equal
    // values only place the caret.
    void selectRange(int from, int to)
    {
        QTextCursor c = pane().NoteEF->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        pane().NoteEF->setTextCursor(c);
    }
    void selectWorld(bool backwards)
    {
        SelectAllEditField &ef = *pane().NoteEF;
        ef.setFocus();
        selectRange(backwards ? 11 : 6, backwards ? 11 : 6);
        // Selecting the word leaves the caret at 6 or at 11. A Qt cursor reports the style of the
        // character before its position, so at 6 it would give the italic blank and not the "w".
        // That is why both directions are tried.
        key(&ef, backwards ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        // A failed ASSERT only leaves this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(ef.textCursor().selectedText(), QStringLiteral("world"));
        ASSERT_EQ(ef.textCursor().position(), backwards ? 6 : 11);
    }
    // The style of the character at index i of the text.
    QTextCharFormat charAt(int i)
    {
        // A separate cursor on the same document leaves the editor's selection alone.
        QTextCursor c(pane().NoteEF->document());
        // One further on, since the style reported is that of the character before the cursor:
        // index 5 is read from position 6 and gives the blank.
        c.setPosition(i + 1);
        return c.charFormat();
    }
};

} // namespace

TEST_F(FormatBarSelection, BarAndCommandsTakeTheStyleOfTheSelectionMadeEitherWay)
{
    // Answers the colour question at once with a fixed red, so no dialog opens. The hook outlives
    // the test object and is taken out again at the end.
    ControlHooks::SetColorPicker([](Color, const QString &, Color &chosen) {
        chosen = Color(200, 0, 0);
        return true;
    });
    SelectAllEditField &ef = *pane().NoteEF;
    const auto menu = [&ef](const char *item) { return [&ef, item] { ef.MenuAction(QString::fromLatin1(item)); }; };
    const auto click = [](QWidget *w) { return [w] { QTest::mouseClick(w, Qt::LeftButton); }; };
    using Format = QTextCharFormat;
    struct Case {
        const char *name;
        std::function<void()> act;
        std::function<bool(const Format &)> word; // holds for each letter of "world" after
    };
    // Doing a step twice shows that the second builds on the first and that the selection survived
    // it: 12 points become 14.
    const auto twice = [](std::function<void()> f) { return [f] { f(); f(); }; };
    // Each bar control is paired with its menu command and must give the same result. The first
    // case does nothing and confirms the starting style.
    const std::vector<Case> cases = {
        {"nothing done", [] {}, [](const Format &f) { return f.fontWeight() == QFont::Bold && !f.fontItalic(); }},
        {"Bd on the bar", click(bar().NotesBoldB), [](const Format &f) { return f.fontWeight() != QFont::Bold; }},
        {"Text > Bold", menu("TextBold"), [](const Format &f) { return f.fontWeight() != QFont::Bold; }},
        {"It on the bar", click(bar().NotesItalicB), [](const Format &f) { return f.fontItalic(); }},
        {"Text > Italic", menu("TextItalic"), [](const Format &f) { return f.fontItalic(); }},
        {"Un on the bar", click(bar().NotesUnderlineB), [](const Format &f) { return f.fontUnderline(); }},
        {"Text > Underline", menu("TextUnderline"), [](const Format &f) { return f.fontUnderline(); }},
        {"S+ twice", twice(click(bar().NotesSizePlusB)), [](const Format &f) { return f.fontPointSize() == 14; }},
        {"Text > Larger twice", twice(menu("TextLargerText")), [](const Format &f) { return f.fontPointSize() == 14; }},
        {"S-", click(bar().NotesSizeMinusB), [](const Format &f) { return f.fontPointSize() == 11; }},
        {"Text > Smaller", menu("TextSmallerText"), [](const Format &f) { return f.fontPointSize() == 11; }},
        {"size 20 typed", [this] { setSize(20); }, [](const Format &f) { return f.fontPointSize() == 20; }},
        {"the swatch", click(bar().NotesColorB),
         [](const Format &f) { return f.foreground().color() == QColor(200, 0, 0); }},
        {"Text > Colour", menu("TextColorMenu"),
         [](const Format &f) { return f.foreground().color() == QColor(200, 0, 0); }},
    };
    for (const bool backwards : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (backwards ? ", selected backwards" : ", selected forwards"));
            styleHelloWorld();
            ASSERT_NO_FATAL_FAILURE(selectWorld(backwards));
            // The bar and the Font menu show the word's style.
            EXPECT_TRUE(bar().NotesBoldB->isChecked());
            EXPECT_FALSE(bar().NotesItalicB->isChecked());
            EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("12"));
            EXPECT_EQ(MenuModule::EF_SelFont(), QStringLiteral("Courier"));
            c.act();
            for (int i = 6; i < 11; ++i)
                EXPECT_TRUE(c.word(charAt(i))) << "letter " << i;
            // The blank before the word keeps its style.
            EXPECT_TRUE(charAt(5).fontItalic());
            // The blank touches the selection, so it would be the first to change if a command
            // reached one character too far.
            EXPECT_EQ(charAt(5).fontPointSize(), 10);
            EXPECT_NE(charAt(5).fontWeight(), QFont::Bold);
            EXPECT_EQ(ef.textCursor().selectedText(), QStringLiteral("world"));
        }
    }
    ControlHooks::SetColorPicker({});
}

// "Hello" and its line end in bold at 12 points, "world" on the next line
// in italic at 10: the line end selected alone, either way, shows its own
// style, and Text > Bold takes the bold off it, not off the next line.
TEST_F(FormatBarSelection, ALineEndSelectedAloneShowsItsOwnStyle)
{
    SelectAllEditField &ef = *pane().NoteEF;
    for (const bool backwards : {true, false}) {
        SCOPED_TRACE(backwards ? "selected backwards" : "selected forwards");
        ef.clear();
        typeText(QStringLiteral("Hello"));
        key(&ef, Qt::Key_Return);
        typeText(QStringLiteral("world"));
        // Clears the bold and italic that typing may have carried over from the round before.
        selectRange(0, 11);
        ef.SetBold(false);
        ef.SetItalic(false);
        // Includes position 5, the line end, which counts as one character; "world" therefore
        // starts at 6.
        selectRange(0, 6);
        ef.SetBold(true);
        setSize(12);
        selectRange(6, 11);
        ef.SetItalic(true);
        setSize(10);
        // Forwards, the caret ends at 6, the start of the next line, where Qt's cursor reports the
        // style of "world". The bar must still show the bold, 12-point line end.
        selectRange(backwards ? 6 : 5, backwards ? 5 : 6);
        EXPECT_TRUE(bar().NotesBoldB->isChecked());
        EXPECT_FALSE(bar().NotesItalicB->isChecked());
        EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("12"));
        ef.MenuAction(QStringLiteral("TextBold"));
        EXPECT_FALSE(bar().NotesBoldB->isChecked());
        selectRange(6, 11);
        EXPECT_TRUE(bar().NotesItalicB->isChecked());
        EXPECT_FALSE(bar().NotesBoldB->isChecked());
        EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("10"));
        // "Hello" keeps its bold, so the command changed nothing but the line end.
        selectRange(0, 5);
        EXPECT_TRUE(bar().NotesBoldB->isChecked());
    }
}

// Select All from inside "Hello": the bar leaves the caret's italic for the
// style of the whole text's last letter.
TEST_F(FormatBarSelection, BarShowsTheStyleOfTheTextSelectedByEditSelectAll)
{
    styleHelloWorld();
    SelectAllEditField &ef = *pane().NoteEF;
    ef.setFocus();
    selectRange(3, 3);
    // Makes sure the bar shows italic first, so that the change after Select All proves something.
    ASSERT_TRUE(bar().NotesItalicB->isChecked());
    ef.MenuAction(QStringLiteral("EditSelectAll"));
    ASSERT_EQ(ef.textCursor().selectedText(), QStringLiteral("Hello world"));
    // "d": bold, upright, 12 points.
    EXPECT_TRUE(bar().NotesBoldB->isChecked());
    EXPECT_FALSE(bar().NotesItalicB->isChecked());
    EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("12"));
}

// A font chosen in Edit > Font is a step of its own: Undo takes back the font
// alone, not the bold set before it, and Redo brings the font back.
TEST_F(FormatBarSelection, EditFontIsUndoneAsAStepOfItsOwn)
{
    SelectAllEditField &ef = *pane().NoteEF;
    ef.clear();
    typeText(QStringLiteral("Hello world"));
    ef.setFocus();
    selectRange(6, 11);
    // Bold goes on "world" and the font on "Hello", so each can be checked without the other:
    // index 8 is the "r" and index 0 the "H".
    ef.SetBold(true);
    selectRange(0, 5);
    // The font item is not told which field to change, so the editor must be the current target
    // before it runs.
    ASSERT_EQ(MenuModule::FontTargetField(), &ef);
    FontMenuItemClass(QStringLiteral("Times")).Action();
    const auto times = [this] { return charAt(0).fontFamilies().toStringList() == QStringList{QStringLiteral("Times")}; };
    ASSERT_TRUE(times());
    window->MenuAction(QStringLiteral("EditUndo"));
    EXPECT_FALSE(times());
    EXPECT_EQ(charAt(8).fontWeight(), QFont::Bold);
    window->MenuAction(QStringLiteral("EditRedo"));
    EXPECT_TRUE(times());
    EXPECT_EQ(charAt(8).fontWeight(), QFont::Bold);
}
