// Keys that edit: deletion, closing brackets, indentation, bracket matching
// and completion.
#include "codeedittestsupport.h"

#include "editor/autocompleteoptions.h"
#include "editor/widgets/suggestionwindow.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

using namespace CodeEditTest;

namespace {

using KeyTest = FieldTest;

TEST_F(KeyTest, OptionDeletesWords)
{
    struct Case {
        const char *name;
        int caret;
        int code;
        const char *after;
    };
    // Code 8 deletes backwards and 127 forwards, by a word because Option is held. From 4 the
    // space and the word before it both go, leaving "bar"; from 3 the forward delete takes the
    // space and "bar". At either end of the text nothing is removed, yet the key still counts as
    // handled.
    const std::vector<Case> cases{
        {"option backspace at end", 7, 8, "foo "},
        {"option backspace after space", 4, 8, "bar"},
        {"option delete from the space", 3, 127, "foo"},
        {"backspace at start", 0, 8, "foo bar"},
        {"delete at end", 7, 127, "foo bar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(s("foo bar"));
        field->setSelStart(c.caret);
        withModifiers(Qt::AltModifier, [&] { EXPECT_TRUE(field->HandleKeyDown(QString(QChar(c.code)))); });
        EXPECT_EQ(field->Text(), s(c.after));
    }
}

TEST_F(KeyTest, TheClassicHandlerGoesByThePhysicalKeysDown)
{
    // A key marked as down outweighs the text passed in, so each one is released again before the
    // next step. One left down would decide the calls that follow.
    field->AutoCloseBrackets = true;
    field->setText(s("abc"));
    field->setSelStart(3);
    // A held Delete key decides, whatever the key's text.
    field->setKeyDown(51, true);
    EXPECT_TRUE(field->HandleKeyDownOriginal(s("x")));
    field->setKeyDown(51, false);
    EXPECT_EQ(field->Text(), s("ab"));
    // The caret goes from 2 to 1 and the "x" is not typed, as the text check further down
    // confirms.
    field->setKeyDown(123, true);
    field->HandleKeyDownOriginal(s("x"));
    field->setKeyDown(123, false);
    EXPECT_EQ(field->CaretPos(), 1);
    ++ticks;
    // Both brackets go in at 1, and the caret ends between them at 2.
    EXPECT_TRUE(field->HandleKeyDownOriginal(s("(")));
    EXPECT_EQ(field->Text(), s("a()b"));
    EXPECT_EQ(field->CaretPos(), 2);
    field->setKeyDown(53, true);
    EXPECT_FALSE(field->HandleKeyDownOriginal(s("y")));
    field->setKeyDown(53, false);
    withModifiers(Qt::ControlModifier, [&] { EXPECT_FALSE(field->HandleKeyDownOriginal(s("y"))); });
    EXPECT_EQ(field->Text(), s("a()b"));
    // Real key presses and releases keep the table.
    QTest::keyPress(field, Qt::Key_Left);
    // Called between press and release: Left is still down, so the caret moves and no "z" appears.
    EXPECT_TRUE(field->HandleKeyDownOriginal(s("z")));
    QTest::keyRelease(field, Qt::Key_Left);
    EXPECT_EQ(field->Text(), s("a()b"));
}

TEST_F(KeyTest, UnhandledKeysChangeNothing)
{
    field->setText(s("abc"));
    field->setSelStart(1);
    // A recognisable id, to show that a refused key leaves the event id alone as well as the text
    // and the repaint state.
    field->CurrentEventID = 77;
    EXPECT_FALSE(field->HandleKeyDown(QString(QChar(27))));
    EXPECT_FALSE(field->HandleKeyDown(QString(QChar(16))));
    withModifiers(Qt::ControlModifier, [&] { EXPECT_FALSE(field->HandleKeyDown(s("s"))); });
    withModifiers(Qt::MetaModifier, [&] { EXPECT_FALSE(field->HandleKeyDown(s("a"))); });
    EXPECT_EQ(field->Text(), s("abc"));
    EXPECT_EQ(field->CurrentEventID, 77);
    EXPECT_FALSE(field->IgnoreRepaint());
}

TEST_F(KeyTest, ACommandKeyReadAfterItsModifierWasLetGoTypesNothingOverTheSelection)
{
    field->setText(s("Print 1"));
    field->SelectAll();
    // The keyboard as the window system has it: Control already let go when
    // a busy program reads a Ctrl+J that nothing is bound to.
    modifiers = Qt::NoModifier;
    // The event still carries Control although the live state reports no modifier. Its text is a
    // line feed, so a field that asked the live state alone would type it over the seven selected
    // characters.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QString(QChar(10)));
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(field->Text(), s("Print 1"));
    EXPECT_EQ(field->SelLength(), 7);
}

TEST_F(KeyTest, OpeningBracketsCloseThemselves)
{
    field->AutoCloseBrackets = true;
    field->setText(QString());
    type(s("["));
    EXPECT_EQ(field->Text(), s("[]"));
    EXPECT_EQ(field->CaretPos(), 1);
    // A typed closing bracket does not step over the one added automatically. It goes in before
    // it, giving "[]]" with the caret at 2.
    type(s("]"));
    EXPECT_EQ(field->Text(), s("[]]"));
    EXPECT_EQ(field->CaretPos(), 2);
    field->setText(s("ab"));
    // With text selected, the bracket replaces the selection and no partner is added.
    field->SelectAll();
    type(s("("));
    EXPECT_EQ(field->Text(), s("("));
}

TEST_F(KeyTest, ReturnCopiesTheIndentAndOpensBlocks)
{
    // Without a syntax definition the new line just copies the two tabs above it, so the caret
    // lands at 3 + 1 + 2 = 6.
    field->setText(s("\t\tx"));
    field->setSelStart(3);
    key(13);
    EXPECT_EQ(field->Text(), s("\t\tx\r\t\t"));
    EXPECT_EQ(field->CaretPos(), 6);

    field->setSyntaxDefinition(testDefinition());
    // With the definition set, "Sub" opens a block, and Return adds one tab to the one it copies.
    field->setText(s("\tSub Go()"));
    field->setSelStart(9);
    key(13);
    EXPECT_EQ(field->Text(), s("\tSub Go()\r\t\t"));
    type(s("End"));
    settle();
    // The block-end line goes back to its block's indent at the next key.
    type(s(" "));
    EXPECT_EQ(field->Text(), s("\tSub Go()\r\tEnd "));
    EXPECT_EQ(field->CaretPos(), field->TextLength());
}

TEST_F(KeyTest, ReindentingTakesEachLinesIndentFromTheLineAbove)
{
    field->setSyntaxDefinition(testDefinition());
    // The first line opens a block, so the second gets one tab, and the lines below take theirs
    // from the corrected line above, whatever mix of spaces and tabs they had. The caret at 3 lies
    // before all the changes and does not move.
    field->setText(s("Sub A()\r      x = 1\r y = 2\r\t\t\tz"));
    settle();
    field->setSelStart(3);
    field->ReindentText();
    EXPECT_EQ(field->Text(), s("Sub A()\r\tx = 1\r\ty = 2\r\tz"));
    EXPECT_EQ(field->CaretPos(), 3);
    EXPECT_EQ(field->ReindentLine(0), 0);
    // One Undo takes the run back when it carries one event id.
    field->CurrentEventID = 4242;
    field->setText(s("a\r  b"));
    field->CurrentEventID = 4242;
    field->ReindentText();
    EXPECT_EQ(field->Text(), s("a\rb"));
    // Goes back to the text as setText left it, not to the one before, although the same id was
    // set ahead of both calls.
    field->Undo();
    EXPECT_EQ(field->Text(), s("a\r  b"));
}

TEST_F(KeyTest, TypedBracketsFindTheirPartners)
{
    std::vector<QString> matched;
    field->BlockCharsMatched = [&](const QString &o, int oo, const QString &c, int co) {
        // Joins the opening bracket, its position, the closing bracket and its position, so "(1)3"
        // means a pair at 1 and 3.
        matched.push_back(QStringLiteral("%1%2%3%4").arg(o).arg(oo).arg(c).arg(co));
    };
    field->setText(s("f(a"));
    field->setSelStart(3);
    type(s(")"));
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(matched[0], s("(1)3"));
    EXPECT_EQ(beeps, 0);
    // This bracket has no partner left: it beeps and reports no match.
    type(s(")"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(matched.size(), 1u);

    struct Case {
        const char *text;
        const char *bracket;
        int at;
        int partner;
    };
    // Nested pairs are skipped: from the last bracket of "(a(b)c)" the search passes the pair at 4
    // and 2 and stops at 0. Brackets of another kind do not count, so in "( [ )" the round pair
    // matches across the "[", while the "[" itself finds nothing and gives -1.
    const std::vector<Case> cases{
        {"((a))", ")", 4, 0}, {"(a(b)c)", ")", 6, 0}, {"(a(b)c)", "(", 2, 4}, {"( [ )", ")", 4, 0}, {"( [ )", "[", 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        field->setText(s(c.text));
        QString partner;
        const QString b = s(c.bracket);
        // A closing bracket looks backwards for its partner, an opening one forwards.
        const int found = QStringLiteral(")]}").contains(b) ? field->PreviousBlockChar(b, c.at, partner)
                                                              : field->NextBlockChar(b, c.at, partner);
        EXPECT_EQ(found, c.partner);
    }
    // One bracket anywhere in the string is enough.
    EXPECT_TRUE(CodeEditField::IsBlockChar(s("a(b")));
    EXPECT_FALSE(CodeEditField::IsBlockChar(s("<")));
    EXPECT_FALSE(CodeEditField::IsBlockChar(QString()));
}

TEST_F(KeyTest, PastedBracketsLookForNoPartner)
{
    int matched = 0;
    field->BlockCharsMatched = [&](const QString &, int, const QString &, int) { ++matched; };
    field->setText(s("x"));
    // Insert does not count as typing, so even a complete pair reports nothing. The later ")" has
    // no partner and would beep if it were typed with highlighting on.
    field->Insert(1, s("()"));
    field->HighlightMatchingBrackets = false;
    field->Insert(3, s(")"));
    EXPECT_EQ(matched, 0);
    EXPECT_EQ(beeps, 0);
}

// Gives the field a small word list to complete from. The provider records each prefix it is asked
// for in "asked", so tests can tell whether a lookup took place and for which word, then offers
// the words that begin with the part after the last dot.
class CompletionTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        field->EnableAutocomplete = true;
        field->AutocompleteOptionsForPrefix = [this](const QString &prefix) -> AutocompleteOptionsPtr {
            asked.push_back(prefix);
            auto o = std::make_shared<AutocompleteOptions>();
            const QString last = prefix.section(QLatin1Char('.'), -1);
            for (const QString &w : words)
                if (w.startsWith(last, Qt::CaseInsensitive))
                    o->Options << w;
            o->LongestCommonPrefix = o->Options.isEmpty() ? QString() : o->Options.first();
            // Starts from the first option and drops letters until each option begins with what is
            // left. "Print" and "PrintLine" share "Print". The loop ends at the latest with an
            // empty string, which begins any word.
            for (const QString &w : o->Options)
                while (!w.startsWith(o->LongestCommonPrefix, Qt::CaseInsensitive))
                    o->LongestCommonPrefix.chop(1);
            return o;
        };
        field->ShouldTriggerAutocomplete = [](const QString &key, bool has) { return key == s("\t") && has; };
    }
    QStringList words{s("System"), s("Print"), s("PrintLine")};
    QStringList asked;
};

TEST_F(CompletionTest, OneOptionCompletesInline)
{
    field->setText(QString());
    type(s("Sys"));
    EXPECT_EQ(field->trailingSuggestion(), s("tem"));
    EXPECT_EQ(field->OptionForTrailingSuggestion(), s("System"));
    type(s("\t"));
    EXPECT_EQ(field->Text(), s("System"));

    // With this off, the typed letters keep their case and just the missing "tem" is added, so
    // "sys" does not turn into "System".
    field->AutocompleteAppliesStandardCase = false;
    field->setText(QString());
    type(s("sys"));
    type(s("\t"));
    EXPECT_EQ(field->Text(), s("system"));
}

TEST_F(CompletionTest, SeveralOptionsShowTheirSharedPartThenOpenThePopup)
{
    field->setText(QString());
    type(s("Pr"));
    // The ellipsis shows that more than one option is left. It is display only: the first Tab
    // inserts "int" and not the mark.
    EXPECT_EQ(field->trailingSuggestion(), s("int") + QChar(0x2026));
    type(s("\t"));
    EXPECT_EQ(field->Text(), s("Print"));
    EXPECT_EQ(field->trailingSuggestion(), QString(QChar(0x2026)));
    // Nothing shared is left to insert, so this Tab opens the list.
    type(s("\t"));
    SuggestionWindow *popup = field->currentSuggestionWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->optionList()->count(), 2);
    {
        // The field with the popup laid over it at its place under the caret.
        QImage shot = field->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QPainter p(&shot);
        p.drawImage(field->mapFromGlobal(popup->pos()), popup->grab().toImage());
        p.end();
        const QString dir = QStringLiteral(VL_SCREENS_DIR);
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QStringLiteral("code_edit_suggestions.png"))));
    }
    // Down moves from "Print" to "PrintLine". The popup pointer must not be used once Return has
    // been handled.
    QTest::keyClick(popup->optionList(), Qt::Key_Down);
    QTest::keyClick(popup->optionList(), Qt::Key_Return);
    settle(3);
    EXPECT_EQ(field->Text(), s("PrintLine"));
    EXPECT_EQ(field->currentSuggestionWindow(), nullptr);
}

TEST_F(CompletionTest, TheWordIsTakenAroundTheCaret)
{
    field->setText(s("x alpha.be y"));
    asked.clear();
    // Position 9 is between the "b" and the "e", and the whole dotted word is asked for, not just
    // the part before the caret.
    field->setSelStart(9);
    field->fetchAutocompleteOptions();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), s("alpha.be"));
    asked.clear();
    // The caret stands right before "alpha", with no part of the word behind it, so the provider
    // is not asked at all. A lone dot is not enough either.
    field->setSelStart(2);
    EXPECT_FALSE(field->fetchAutocompleteOptions());
    EXPECT_TRUE(asked.isEmpty());
    field->setText(s(" . "));
    field->setSelStart(2);
    EXPECT_FALSE(field->fetchAutocompleteOptions());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CompletionTest, AChosenOptionWithNoRecordReplacesNothingTyped)
{
    // The text was set, not typed, and no lookup was made for "ab". The option therefore goes in
    // whole at the caret instead of taking the place of those letters.
    field->setText(s("ab"));
    field->setSelStart(2);
    field->AutocompleteOptionSelected(s("Print"));
    EXPECT_EQ(field->Text(), s("abPrint"));
}

} // namespace
