// The format bar linked to a note's text: toggles follow the selection, the
// size steps and the size field's keys, sizes kept within 1 to 1,000 points.
#include "notes/widgets/notewindowsupport.h"

#include "notes/widgets/styledtextbuttonscontainer.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectcolorbutton.h"

#include <QToolButton>

using namespace notewindowtest;

namespace {

class FormatBar : public NoteWindowFixture
{
protected:
    void SetUp() override
    {
        NoteWindowFixture::SetUp();
        newWindow();
        add(QStringLiteral("Styled"));
        typeText(QStringLiteral("some words here"));
        pane().NoteEF->selectAll();
    }
    StyledTextButtonsContainer &bar() { return *pane().StyledTextButtonsCT; }
    int size() { return pane().NoteEF->selTextSize(); }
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
    const int undos = window->UndoManager()->UndoCount();
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(bar().NotesSizePlusB, Qt::LeftButton);
    EXPECT_EQ(size(), 22);
    EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("22"));
    EXPECT_EQ(window->UndoManager()->UndoCount(), undos + 10);
}

TEST_F(FormatBar, BoldToggleFollowsAndSetsTheSelection)
{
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
        bar().NotesTextSizeEF->setText(c.typed);
        key(bar().NotesTextSizeEF, c.key);
        pane().NoteEF->selectAll();
        EXPECT_EQ(size(), c.size);
        EXPECT_EQ(pane().NoteEF->hasFocus(), c.editorFocused);
    }
    // Letters, the point and the minus sign are not typed; digits are.
    bar().NotesTextSizeEF->setFocus();
    bar().NotesTextSizeEF->clear();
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
    QApplication::processEvents();
    for (QWidget *w : bar().findChildren<QWidget *>())
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
}

TEST_F(FormatBar, ColourSwatchLooksDisabledWhileTheBarIs)
{
    SelectColorButton *swatch = bar().NotesColorB;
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
    EXPECT_EQ(outline(), QColor(120, 120, 120));
    window->setEnabled(true);
}

TEST_F(FormatBar, SizeFieldSelectsOnFocusAndAppliesOnLeaving)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    setSize(12);
    pane().NoteEF->selectAll();
    bar().NotesTextSizeEF->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(bar().NotesTextSizeEF->textCursor().selectedText(), QStringLiteral("12"));
    QTest::keyClicks(bar().NotesTextSizeEF, QStringLiteral("18"));
    EXPECT_EQ(bar().NotesTextSizeEF->toPlainText(), QStringLiteral("18"));
    pane().NoteEF->setFocus();
    QApplication::processEvents();
    pane().NoteEF->selectAll();
    EXPECT_EQ(size(), 18);
}
