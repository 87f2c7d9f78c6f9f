// The Edit items of every text field, the program's own and the toolkit's
// bare ones: they follow the field's selection, the clipboard and the
// field's own history at every change and again when a menu opens, and each
// one, chosen from the menu, acts on the field.
#include "textfieldkinds.h"

#include "ui/controls/controlhooks.h"

#include <QMenu>

using namespace TextFieldTest;

namespace {

class EditItems : public FieldFixture
{
protected:
    // Cut, Copy, Paste, Clear and Select All as they show, "-" for off.
    static QString states()
    {
        QString out;
        for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                              MenuBarItems::EditClear(), MenuBarItems::EditSelectAll()})
            out += Enabled(item) ? QLatin1Char(item->objectName().at(4).toLatin1()) : QLatin1Char('-');
        return out;
    }
    // The states at once, and again when the Edit menu opens.
    void expectStates(const QString &expected, const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(states(), expected) << "as the field changed";
        MenuDispatch::Refresh(window.get());
        EXPECT_EQ(states(), expected) << "when the menu opens";
    }
};

TEST_F(EditItems, FollowTheFieldsSelectionAndTheClipboard)
{
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        QGuiApplication::clipboard()->clear();
        open(kind);
        // C(ut) C(opy) P(aste) C(lear) S(elect All).
        expectStates("-----", "an empty field, nothing on the clipboard");
        type("3d6+2");
        expectStates("----S", "typed, nothing selected");
        selectAll();
        expectStates("CC-CS", "all selected");
        QGuiApplication::clipboard()->setText("1d20");
        expectStates("CCPCS", "text on the clipboard");
        key(Qt::Key_End);
        expectStates("--P-S", "the caret at the end");
    }
}

TEST_F(EditItems, AReadOnlyFieldOffersOnlyCopyAndSelectAll)
{
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        open(kind);
        Put(field, "a transcript line");
        SetReadOnly(field, true);
        QGuiApplication::clipboard()->setText("something");
        field->setFocus();
        selectAll();
        expectStates("-C--S", "all selected");
    }
}

TEST_F(EditItems, EachActsWhenChosenFromTheMenu)
{
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        open(kind);
        type("3d6+2");
        selectAll();
        choose(MenuBarItems::EditCut());
        EXPECT_EQ(TextOf(field), "");
        EXPECT_EQ(ClipboardText(), "3d6+2");
        choose(MenuBarItems::EditPaste());
        choose(MenuBarItems::EditPaste());
        EXPECT_EQ(TextOf(field), "3d6+23d6+2");
        choose(MenuBarItems::EditSelectAll());
        QGuiApplication::clipboard()->clear();
        choose(MenuBarItems::EditCopy());
        EXPECT_EQ(ClipboardText(), "3d6+23d6+2");
        choose(MenuBarItems::EditClear());
        EXPECT_EQ(TextOf(field), "");
        EXPECT_EQ(ClipboardText(), "3d6+23d6+2");
    }
}

TEST_F(EditItems, UndoAndRedoWalkAFieldsOwnHistory)
{
    // Fields that keep no steps on the window's history (the program's
    // standard field does) undo typing of their own.
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        if (qobject_cast<SelectAllEditField *>(open(kind)))
            continue;
        type("Notes");
        EXPECT_TRUE(Enabled(MenuBarItems::EditUndo()));
        MenuDispatch::Refresh(window.get());
        choose(MenuBarItems::EditUndo());
        EXPECT_EQ(TextOf(field), "");
        EXPECT_FALSE(Enabled(MenuBarItems::EditUndo()));
        choose(MenuBarItems::EditRedo());
        EXPECT_EQ(TextOf(field), "Notes");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(TextOf(field), "") << "the undo key";
    }
}

TEST_F(EditItems, AFieldShownReadOnlyKeepsNoHistoryOfTheProgramsText)
{
    // As the console shows messages, or a window fills a field before the
    // user may edit it: no history is kept of the program's text.
    for (const Kind &kind : MultiLineKinds()) {
        SCOPED_TRACE(kind.name);
        QWidget *made = kind.make();
        if (qobject_cast<SelectAllEditField *>(made)) {
            delete made;
            continue;
        }
        delete field;
        field = made;
        SetReadOnly(field, true);
        window->layout()->addWidget(field);
        field->show();
        field->setFocus();
        QApplication::processEvents();
        QTextDocument *document = qobject_cast<QTextEdit *>(field) ? static_cast<QTextEdit *>(field)->document()
                                                                   : static_cast<QPlainTextEdit *>(field)->document();
        for (int i = 0; i < 3; ++i) {
            QTextCursor end(document);
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("line %1\n").arg(i));
        }
        EXPECT_FALSE(document->isUndoAvailable());
        // Open to the user now: what the user types is undone, and no more.
        SetReadOnly(field, false);
        window->setFocus();
        field->setFocus();
        key(Qt::Key_End, Qt::ControlModifier);
        type("mine");
        choose(MenuBarItems::EditUndo());
        EXPECT_EQ(TextOf(field), "line 0\nline 1\nline 2\n");
        EXPECT_FALSE(Enabled(MenuBarItems::EditUndo()));
    }
}

TEST_F(EditItems, TheStandardFieldLeavesUndoToItsWindowsHistory)
{
    open(KindNamed("SelectAllEditField"));
    type("abc");
    MenuDispatch::Refresh(window.get());
    EXPECT_EQ(window->UndoManager()->UndoCount(), 1);
    choose(MenuBarItems::EditUndo());
    EXPECT_EQ(TextOf(field), "");
    EXPECT_EQ(window->UndoManager()->RedoCount(), 1);
}

TEST_F(EditItems, AReadOnlyFieldsContextualMenuShowsCopyAndSelectAllAndCopies)
{
    for (const char *name : {"SelectAllEditField_Generic", "ChatTextField"}) {
        const Kind &kind = KindNamed(name);
        SCOPED_TRACE(kind.name);
        open(kind);
        Put(field, "Ann: hello there");
        SetReadOnly(field, true);
        QGuiApplication::clipboard()->setText("earlier");
        auto *text = static_cast<QTextEdit *>(field);
        QTextCursor word = text->textCursor();
        word.setPosition(5);
        word.setPosition(10, QTextCursor::KeepAnchor);
        text->setTextCursor(word);
        // Something else left every item on since.
        for (QAction *item : {MenuBarItems::EditCut(), MenuBarItems::EditCopy(), MenuBarItems::EditPaste(),
                              MenuBarItems::EditClear(), MenuBarItems::EditSelectAll()})
            item->setEnabled(true);
        QStringList shown;
        ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &) {
            QAction *copy = nullptr;
            for (QAction *item : menu.actions()) {
                shown << (item->isSeparator() ? QStringLiteral("-") : item->text()) + (item->isEnabled() ? "" : " (off)");
                if (item == MenuBarItems::EditCopy())
                    copy = item;
            }
            return copy;
        });
        QTest::mouseClick(text->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        ControlHooks::SetMenuPopup({});
        EXPECT_EQ(shown, QStringList({"Cu&t (off)", "&Copy", "&Paste (off)", "Clear (off)", "-", "Select &All"}));
        EXPECT_EQ(ClipboardText(), "hello");
    }
}

} // namespace
