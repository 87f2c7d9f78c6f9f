// A menu the user reaches from another menu of the bar (moving from File to
// Edit with the arrow keys or by sliding the mouse) takes the keys from the
// focused field to the menu bar meanwhile; its enabling still serves the
// field that had the focus, as for a menu opened with a direct click.
#include "textfieldkinds.h"

#include "ui/shell/menufonttarget.h"

using namespace TextFieldTest;

namespace {

class MenuWalk : public FieldFixture
{
protected:
    // What Qt does as the user walks the bar: the bar holds the keys.
    void walkTheBar()
    {
        QMenuBar *bar = window->WindowMenuBar();
        ASSERT_TRUE(bar);
        bar->setFocus(Qt::MenuBarFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        MenuDispatch::Refresh(window.get());
    }
};

TEST_F(MenuWalk, TheTextItemsServeTheStyledFieldThatHadTheFocus)
{
    auto *note = static_cast<SelectAllEditField *>(open(KindNamed("styled SelectAllEditField")));
    type("Bold words");
    selectAll();
    walkTheBar();
    for (QAction *item : {MenuBarItems::TextBold(), MenuBarItems::TextItalic(), MenuBarItems::TextUnderline(),
                          MenuBarItems::TextLargerText(), MenuBarItems::TextSmallerText(),
                          MenuBarItems::TextColorMenu(), MenuBarItems::EditCopy(), MenuBarItems::EditCut()})
        EXPECT_TRUE(Enabled(item)) << item->objectName().toStdString();
    EXPECT_FALSE(Enabled(MenuBarItems::EditPaste()));
    // The field keeps the focus as the user sees it, and the Font menu its target.
    EXPECT_TRUE(note->HasFocus);
    EXPECT_EQ(MenuModule::FontTargetField(), note);
}

TEST_F(MenuWalk, TheEditItemsServeAnyFieldThatHadTheFocus)
{
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        open(kind);
        walkTheBar();
        for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                              MenuBarItems::EditClear(), MenuBarItems::EditSelectAll()})
            EXPECT_FALSE(Enabled(item)) << "empty field: " << item->objectName().toStdString();
        // A single line lets its selection go when the bar takes the keys.
        if (!kind.multiLine)
            continue;
        field->setFocus(Qt::MenuBarFocusReason);
        type("3d6+2");
        selectAll();
        walkTheBar();
        for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditClear()})
            EXPECT_TRUE(Enabled(item)) << "all selected: " << item->objectName().toStdString();
    }
}

TEST_F(MenuWalk, AFieldThatLentTheBarItsKeysLosesTheFocusWhenTheyGoElsewhere)
{
    for (const bool styledNext : {false, true}) {
        SCOPED_TRACE(styledNext ? "into a styled field" : "into a line");
        auto *note = static_cast<SelectAllEditField *>(open(KindNamed("styled SelectAllEditField")));
        int lost = 0;
        QObject::connect(note, &SelectAllEditField::LostFocus, [&lost] { ++lost; });
        walkTheBar();
        EXPECT_EQ(lost, 0) << "the menus act on the note meanwhile";
        // Alt pressed and released, then a click into another field: the bar
        // hands the keys on to it.
        SelectAllEditField *styled = nullptr;
        QWidget *next = nullptr;
        if (styledNext) {
            styled = new SelectAllEditField;
            styled->setStyled(true);
            next = styled;
        } else {
            next = new QLineEdit;
        }
        window->layout()->addWidget(next);
        next->show();
        next->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(lost, 1);
        EXPECT_FALSE(note->HasFocus);
        EXPECT_EQ(MenuModule::FontTargetField(), styled);
        MenuDispatch::Refresh(window.get());
        EXPECT_EQ(Enabled(MenuBarItems::TextBold()), styledNext);
        delete next;
    }
}

} // namespace
