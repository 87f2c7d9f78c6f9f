// The standard text field: undo steps as the user makes them, the modified
// mark, the contextual menu, the number filter and the reply route.
#include "model/consolecheck.h"
#include "mouse.h"
#include "model/datanotifierroutes.h"
#include "model/variantlistclass.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/piecestextfield.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/styledtextbuttons.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/shell/modifierkeys.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A document window holding one field, and what the user does to it.
struct FieldSession {
    // Declared before field, because members are built in this order and field's initializer
    // passes the window's address as its parent.
    ModifiedDotWindowClass window;
    SelectAllEditField *field = new SelectAllEditField(&window);

    void type(const QString &keys) { QTest::keyClicks(field, keys); }
    void key(Qt::Key k) { QTest::keyClick(field, k); }
    // With no anchor the caret is only moved. With one, the text between anchor and at is selected
    // and the caret ends at at: caret(2, 1) on "abc" selects "b".
    void caret(int at, int anchor = -1)
    {
        QTextCursor c = field->textCursor();
        c.setPosition(anchor < 0 ? at : anchor);
        if (anchor >= 0)
            c.setPosition(at, QTextCursor::KeepAnchor);
        field->setTextCursor(c);
    }
    // Text set by program code while the window is being filled: no step.
    void fill(const QString &text)
    {
        // The field takes this text as its starting point, so undoing later edits comes back to it
        // and not to an empty field.
        window.StartUpdating();
        field->setPlainText(text);
        window.EndUpdating();
    }
    // Goes through the window's Edit action and not through QTextEdit's own undo(), so the steps
    // tested are those the window holds.
    void undo() { window._EditUndo_Action(); }
    void redo() { window._EditRedo_Action(); }
    QString text() const { return field->toPlainText(); }
};

// Inheriting the session lets a test body call type() or undo() directly. The framework builds a
// new fixture for each test, so no undo step carries over.
class FieldTest : public ::testing::Test, public FieldSession
{
};

TEST_F(FieldTest, KeystrokeSequencesGiveTheirUndoSteps)
{
    struct Case {
        const char *name;
        std::function<void(FieldSession &)> edit;
        QStringList afterEachUndo; // the field after Undo, Undo, ...
    };
    // A list may hold more entries than there are steps: the repeated last text then checks that
    // one more Undo leaves the field as it was.
    const std::vector<Case> cases = {
        {"typing is one step", [](FieldSession &t) { t.type("abc"); }, {"", ""}},
        {"typing elsewhere is a new step",
         [](FieldSession &t) {
             t.type("abc");
             // Moving the caret ends the running step, so the "x" put in front can be undone on
             // its own and leaves "abc".
             t.caret(0);
             t.type("x");
         },
         {"abc", ""}},
        {"three backspaces are one step",
         [](FieldSession &t) {
             t.fill("abcdef");
             t.caret(6);
             for (int i = 0; i < 3; ++i)
                 t.key(Qt::Key_Backspace);
         },
         {"abcdef", "abcdef"}},
        {"three forward deletes are one step",
         [](FieldSession &t) {
             t.fill("abcdef");
             t.caret(1);
             for (int i = 0; i < 3; ++i)
                 t.key(Qt::Key_Delete);
         },
         {"abcdef"}},
        {"backspace then delete elsewhere are two steps",
         [](FieldSession &t) {
             t.fill("abcdef");
             t.caret(3);
             // Backspace takes the "c" and leaves "abdef"; Delete at the start then leaves "bdef".
             // The undos walk back through those two texts.
             t.key(Qt::Key_Backspace);
             t.caret(0);
             t.key(Qt::Key_Delete);
         },
         {"abdef", "abcdef"}},
        {"typing then backspace are two steps",
         [](FieldSession &t) {
             t.type("ab");
             t.key(Qt::Key_Backspace);
         },
         {"ab", ""}},
        {"typing over a selection is one step with the typing after it",
         [](FieldSession &t) {
             t.fill("abc");
             // Selects "b". The "x" replaces it and "yz" joins the same step, so a single Undo
             // turns "axyzc" back into "abc".
             t.caret(2, 1);
             t.type("xyz");
         },
         {"abc"}},
        {"a change of letter case only is a step",
         [](FieldSession &t) {
             t.fill("abc");
             // Replaces "a" by "A". Comparing old and new text without regard to case would miss
             // this edit and record nothing.
             t.caret(1, 0);
             t.type("A");
         },
         {"abc"}},
        {"a paste is a step of its own",
         [](FieldSession &t) {
             t.type("ab");
             // Inserting several characters at once plays the paste. It neither joins the typing
             // before it nor takes in the "c" after it, which makes three steps.
             t.field->insertPlainText("XYZ");
             t.type("c");
         },
         {"abXYZ", "ab", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A session for each case, so steps left from one cannot be undone in the next.
        FieldSession t;
        c.edit(t);
        for (const QString &expected : c.afterEachUndo) {
            t.undo();
            EXPECT_EQ(t.text(), expected);
        }
    }
}

TEST_F(FieldTest, PasteOfAMegabyteIsOneStep)
{
    type("ab");
    field->insertPlainText(QString(1024 * 1024, QLatin1Char('x')));
    EXPECT_EQ(text().size(), 2 + 1024 * 1024);
    undo();
    // Only the pasted megabyte goes; the two letters typed before it are a step of their own and
    // stay.
    EXPECT_EQ(text(), "ab");
}

TEST_F(FieldTest, RedoBringsTheTypingBackWithTheCaretAfterIt)
{
    type("abc");
    undo();
    EXPECT_EQ(text(), "");
    redo();
    EXPECT_EQ(text(), "abc");
    // The caret must come back behind the restored text, at 3, so that typing can go on from
    // there.
    EXPECT_EQ(field->textCursor().position(), 3);
    EXPECT_TRUE(window.Modified());
}

TEST_F(FieldTest, BoldInTheMiddleOfTypingIsItsOwnStep)
{
    field->setStyled(true);
    type("ab");
    // Selects both letters, so SetBold changes existing text and not just the format of what is
    // typed next.
    caret(2, 0);
    field->SetBold(true);
    EXPECT_TRUE(field->selBold());
    type("c"); // replaces the selection
    undo();
    EXPECT_EQ(text(), "ab");
    // Without a selection the cursor reports the format of the character before it, so position 1
    // reads the style of "a".
    caret(1);
    EXPECT_TRUE(field->selBold());
    // The second Undo takes away only the bold: the text stays "ab", and the typing itself needs a
    // third.
    undo();
    caret(1);
    EXPECT_EQ(text(), "ab");
    EXPECT_FALSE(field->selBold());
    undo();
    EXPECT_EQ(text(), "");
}

TEST_F(FieldTest, ChangesWhileUpdatingOrWithUndoOffRecordNothingButKeepTheBase)
{
    type("ab");
    window.StartUpdating();
    // These letters enter the field but make no step. The one Undo below goes from "abcd" to the
    // text before "ab" was typed, which is empty.
    type("cd");
    window.EndUpdating();
    undo();
    EXPECT_EQ(text(), "");

    fill("base");
    field->setAllowUndo(false);
    caret(4);
    // With undo off, "XY" is not recorded and the remembered base remains "base". The step for "z"
    // therefore starts from "base", and undoing it removes "XY" as well.
    type("XY");
    field->setAllowUndo(true);
    type("z");
    undo();
    EXPECT_EQ(text(), "base");
}

TEST_F(FieldTest, OwnerContextTravelsWithTheItemAndCanStopIt)
{
    QList<Variant> asked;
    bool refuse = true;
    const auto note = std::make_shared<VariantListClass>();
    // The owner's value is stored with the undo item and handed to Undo_UndoStart when that item
    // is undone; the test recognises it by object identity.
    field->Undo_AddUndoItem = [&] { return Variant(note); };
    // Returning true stops the undo before the text changes. The flag is captured by reference, so
    // clearing it below lets the next Undo pass.
    field->Undo_UndoStart = [&](const Variant &context) {
        asked.append(context);
        return refuse;
    };
    type("abc");
    undo();
    EXPECT_EQ(text(), "abc");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().toObject(), note);
    refuse = false;
    // Moving the caret makes the "x" a step of its own, so the Undo removes just that letter and
    // leaves "abc".
    caret(0);
    type("x");
    undo();
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(FieldTest, UndoWithNoItemIsReported)
{
    ConsoleCheck console;
    // A null item must give back null and a console message, not a crash.
    EXPECT_EQ(field->Undo(nullptr), nullptr);
    EXPECT_EQ(console.errors(), QStringList{"SelectAllEditField.Undo: UndoItem = nil"});
}

TEST_F(FieldTest, TypingMarksTheWindowModifiedUnlessUpdatingOrSwitchedOff)
{
    window.StartUpdating();
    type("a");
    window.EndUpdating();
    EXPECT_FALSE(window.Modified());
    field->AllowModifiedFlagging = false;
    type("b");
    EXPECT_FALSE(window.Modified());
    field->AllowModifiedFlagging = true;
    // The case that does set the mark comes last: nothing in this test takes the mark away again,
    // so an earlier one would spoil the checks for false.
    type("c");
    EXPECT_TRUE(window.Modified());
}

// The menu's rows as texts, separators as "-".
QStringList rows(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(FieldTest, ContextualMenuShowsTheOwnersItemsThenTheEditItems)
{
    QStringList shown;
    QString choose = QStringLiteral("Mine");
    // Takes the place of the popup: it receives the finished menu, notes its rows and returns the
    // action to be chosen, or null for a menu closed without a choice.
    ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &) {
        shown = rows(menu);
        for (QAction *a : menu.actions())
            if (!a->isSeparator() && a->text() == choose)
                return a;
        return static_cast<QAction *>(nullptr);
    });
    QObject::connect(field, &SelectAllEditField::vl_ContextualMenuClick, [](QMenu *menu) {
        menu->addAction(QStringLiteral("Mine"));
        menu->addAction(QStringLiteral("Yours"));
    });
    QStringList actions;
    QObject::connect(field, &SelectAllEditField::vl_ContextualMenuAction, [&](const QString &t) { actions << t; });
    int mouseDowns = 0;
    field->MouseDown = [&](int, int) {
        ++mouseDowns;
        return false;
    };

    TestMouse::press(field->viewport(), {5, 5}, Qt::RightButton);
    // The rows added by the owner's handler come first, directly followed by the edit items with
    // no separator between them.
    EXPECT_EQ(shown, (QStringList{"Mine", "Yours", "Cu&t", "&Copy", "&Paste", "Clear", "-", "Select &All"}));
    // The chosen text is reported once, and "Yours", which was offered but not chosen, is not.
    EXPECT_EQ(actions, QStringList{"Mine"});
    choose.clear(); // dismissed
    TestMouse::press(field->viewport(), {5, 5}, Qt::RightButton);
    EXPECT_EQ(actions.size(), 1);
    // Neither right press reached the MouseDown hook; the left press below does.
    EXPECT_EQ(mouseDowns, 0);
    TestMouse::press(field->viewport(), {5, 5});
    EXPECT_EQ(mouseDowns, 1);
    // The hook holds references to this test's locals, so it must be gone before they are.
    ControlHooks::SetMenuPopup({});
}

TEST_F(FieldTest, GenericFieldOffersTheSameContextualMenu)
{
    SelectAllEditField_Generic generic(&window);
    QStringList shown;
    ControlHooks::SetMenuPopup([&](QMenu &menu, const QPoint &) {
        shown = rows(menu);
        return static_cast<QAction *>(nullptr);
    });
    TestMouse::press(generic.viewport(), {5, 5}, Qt::RightButton);
    // No owner's handler is connected here, so the edit items stand alone, in the same order as in
    // the standard field.
    EXPECT_EQ(shown, (QStringList{"Cu&t", "&Copy", "&Paste", "Clear", "-", "Select &All"}));
    ControlHooks::SetMenuPopup({});
}

TEST_F(FieldTest, LargerAndSmallerTextChangeTheSelectionSizeDownToOne)
{
    field->setStyled(true);
    type("ab");
    caret(2, 0);
    field->setFontPointSize(12);
    field->AdjustSelTextSize(1);
    EXPECT_EQ(field->selTextSize(), 13);
    // 13 - 20 would be -7; the size is held at 1.
    field->AdjustSelTextSize(-20);
    EXPECT_EQ(field->selTextSize(), 1);
}

// A format bar that records what the field shows on it.
class RecordingBar : public StyledTextButtons
{
public:
    QStringList shown;
    void ShowBold(bool on) override { shown << QStringLiteral("bold %1").arg(on); }
    void ShowItalic(bool on) override { shown << QStringLiteral("italic %1").arg(on); }
    void ShowUnderline(bool on) override { shown << QStringLiteral("underline %1").arg(on); }
    // Six hex digits padded with zeros, so black reads "000000".
    void ShowColor(Color c) override { shown << QStringLiteral("colour %1").arg(c.rgb(), 6, 16, QLatin1Char('0')); }
    void SetFontSizeField(int size) override { shown << QStringLiteral("size %1").arg(size); }
};

TEST_F(FieldTest, FormatBarMirrorsTheSelectionAndANilBarIsReported)
{
    field->setStyled(true);
    RecordingBar bar;
    field->SetupStyledTextButtons(&bar);
    // The window is not shown in this test, so the focus event is sent by hand.
    QFocusEvent in(QEvent::FocusIn); // the menu bar reaches the focused field
    QCoreApplication::sendEvent(field, &in);
    type("ab");
    caret(2, 0);
    field->setFontPointSize(12);
    // Drops what typing and selecting have put on the bar, leaving only the answer to the command.
    bar.shown.clear();
    field->MenuAction(QStringLiteral("TextBold"));
    EXPECT_TRUE(field->selBold());
    // One command refreshes all five displays, in this order, and not just the bold one.
    EXPECT_EQ(bar.shown, (QStringList{"bold 1", "italic 0", "underline 0", "colour 000000", "size 12"}));
    bar.shown.clear();
    field->AdjustSelTextSize(1);
    // value(0) gives an empty string for an empty list, so a missing report fails the check
    // without reading out of range.
    EXPECT_EQ(bar.shown.value(0), QStringLiteral("size 13"));

    ConsoleCheck console;
    field->SetupStyledTextButtons(nullptr);
    EXPECT_EQ(console.errors(), QStringList{"SelectAllEditField.SetupStyledTextButtons: styledtextbuttons = nil"});
    bar.shown.clear();
    // A null bar is reported and also lets go of the old one, which must hear nothing of this
    // change.
    field->SetItalic(true);
    EXPECT_TRUE(bar.shown.isEmpty());
}

TEST_F(FieldTest, OnlyStyledFieldsTakeTheFontMenuAndTheTextCommands)
{
    SelectAllEditField styled(&window);
    styled.setStyled(true);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&styled, &in);
    EXPECT_EQ(MenuModule::FontTargetField(), &styled);
    QCoreApplication::sendEvent(&styled, &out);
    EXPECT_EQ(MenuModule::FontTargetField(), nullptr);

    // The same event object can be sent again, because sendEvent does not take ownership of it.
    QCoreApplication::sendEvent(field, &in); // a plain field
    EXPECT_TRUE(field->HasFocus);
    // The plain field does have the focus, yet it does not become the target of the font menu.
    EXPECT_EQ(MenuModule::FontTargetField(), nullptr);
    field->MenuEnable();
    for (QAction *item : {MenuBarItems::TextBold(), MenuBarItems::TextItalic(), MenuBarItems::TextUnderline(),
                          MenuBarItems::TextColorMenu(), MenuBarItems::TextLargerText(),
                          MenuBarItems::TextSmallerText()}) {
        // Stops the test here on a missing item, since the next line dereferences it.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
    QCoreApplication::sendEvent(field, &out);
}

TEST_F(FieldTest, GetFocusNowTurnsToTheFieldsHiddenPage)
{
    QStackedWidget pages(&window);
    for (int i = 0; i < 2; ++i)
        pages.addWidget(new QWidget);
    auto *onThird = new SelectAllEditField;
    // The stack takes over the page. It is the third one added, index 2, while the first is the
    // page in front.
    pages.addWidget(onThird);
    window.show();
    onThird->GetFocusNow();
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_TRUE(onThird->HasFocus);
}

TEST_F(FieldTest, RepliesReachTheFieldThroughTheRouteTable)
{
    ControlRoutes::Install();
    QStringList received;
    QObject::connect(field, &SelectAllEditField::DataAvailable,
                     [&](const DataNotifierPtr &t) { received << t->myMessageCaller; });
    // The token names the field as its sender; Return_To_Sender has to find the field again from
    // that reference through the installed routes.
    auto token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(field), Variant(QStringLiteral("x")),
                                                   QStringLiteral("Edit"), 0, 0);
    token->Return_To_Sender(nullptr);
    EXPECT_EQ(received, QStringList{"Edit"});
    // The route table is not part of the fixture, so it is emptied for the tests that follow.
    DataNotifierRoutes::Clear();
}

TEST(TextFieldKeys, CommandKeysActAsTypedWhateverTheKeyboardHoldsWhenTheyAreRead)
{
    // A busy program reads Ctrl+A and Ctrl+V after Control was let go: they
    // still select and paste, and type no letter over the text.
    ModifierKeys::SetSource([] { return Qt::KeyboardModifiers(); });
    // Puts the normal key source back however the test is left; otherwise later tests would read
    // no modifiers at all.
    const auto restore = qScopeGuard([] { ModifierKeys::SetSource({}); });
    struct Case {
        const char *name;
        // Returns the common Qt base, so that one loop can drive the different kinds of field.
        std::function<QTextEdit *(QWidget *)> make;
    };
    const Case cases[] = {
        {"the standard field", [](QWidget *w) { return new SelectAllEditField(w); }},
        {"a number field", [](QWidget *w) { return new SA_NumEditField(w); }},
        {"an expanding field", [](QWidget *w) { return new ExpandingEditField(w); }},
        {"a toolkit field", [](QWidget *w) { return new SelectAllEditField_Generic(w); }},
        {"a field of pieces", [](QWidget *w) { return new PiecesTextField(w); }},
    };
    // Digits, because the number field filters what it is given.
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModifiedDotWindowClass window;
        QTextEdit *field = c.make(&window);
        field->setPlainText(QStringLiteral("345"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // Equality covers both keys: without the select-all some of "345" would remain, and a key
        // taken as a plain letter would leave that letter or lose the paste.
        EXPECT_EQ(field->toPlainText(), QStringLiteral("12"));
    }
}

TEST(SA_NumEditField, LetsOnlyTheKeysOfANumberThrough)
{
    struct Case {
        bool dice;
        const char *typed;
        const char *expected;
    };
    // Without dice rolls the "d" is dropped and the digits join to "36". Signs pass, the space and
    // the "x" do not, and a capital "D" counts as a dice letter too.
    const std::vector<Case> cases = {
        {false, "3d6", "36"}, {true, "3d6", "3d6"}, {false, "-1+2 x", "-1+2"}, {true, "2D8", "2D8"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SA_NumEditField numbers;
        numbers.AllowDiceRolls = c.dice;
        QTest::keyClicks(&numbers, QString::fromLatin1(c.typed));
        EXPECT_EQ(numbers.toPlainText(), QString::fromLatin1(c.expected));
    }
    SA_NumEditField owned;
    QStringList offered;
    // The owner is asked after the filter: "x" is not offered to it at all. Returning true for "5"
    // swallows that key, so only "4" reaches the text.
    owned.KeyDown = [&](const QString &k) {
        offered << k;
        return k == QStringLiteral("5");
    };
    QTest::keyClicks(&owned, QStringLiteral("45x"));
    EXPECT_EQ(offered, (QStringList{"4", "5"}));
    EXPECT_EQ(owned.toPlainText(), QStringLiteral("4"));
}

} // namespace
