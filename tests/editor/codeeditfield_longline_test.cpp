// The control on long lines and bad input: a click in a million-letter word,
// typing in a long coloured line, Replace All of thousands of hits on one
// line as one undoable step, and a text of mixed line ends, tabs, NULs and
// astral characters that opens, takes keys, finds, replaces and undoes.
#include "codeedittestsupport.h"

#include "editor/widgets/findwindow.h"
#include "support/waitfor.h"
#include "ui/shell/clipboardfetch.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>

using namespace CodeEditTest;

namespace {

class LongLineFieldTest : public FindFieldTest
{
protected:
    // A click as the user makes it, at the character's left edge.
    void clickAt(int offset)
    {
        ticks += 100;
        QTest::mouseClick(field, Qt::LeftButton, {}, pointOf(offset) + QPoint(1, 0));
    }
};

TEST_F(LongLineFieldTest, AClickInAMillionLetterWordAfterCmdRightPutsTheCaretThere)
{
    field->setText(QString(1000000, u'w'));
    withModifiers(Qt::ControlModifier, [&] { key(29); });
    ASSERT_EQ(field->CaretPos(), 1000000);
    ASSERT_GT(field->ScrollPositionX(), 0);
    for (const int offset : {999990, 999970, 1000000}) {
        SCOPED_TRACE(offset);
        clickAt(offset);
        EXPECT_EQ(field->CaretPos(), offset);
        EXPECT_EQ(field->SelLength(), 0);
    }
    // The caret is drawn where the click was: a key types there.
    clickAt(999990);
    type(s("x"));
    EXPECT_EQ(field->GetLine(0).mid(999988, 4), s("wwxw"));
}

TEST_F(LongLineFieldTest, ALongLinePastedIntoAnUncolouredFieldStaysUncutAndTakesKeys)
{
    // Cut into its words at the paste, a megabyte on one line took hundreds
    // of megabytes of segments and held the window for a second.
    QString line;
    while (line.size() < (1 << 20))
        line += s("words pasted on one line ");
    field->setText(s("ab"));
    field->setSelStart(1);
    field->setSelText(line); // as a paste does
    EXPECT_EQ(field->TextLength(), line.size() + 2);
    EXPECT_TRUE(field->lines()->getLine(0)->unparsedLongLine());
    // It is measured from its characters: a key types where the caret is
    // and leaves it uncut.
    field->setSelStart(40);
    type(s("x"));
    EXPECT_EQ(field->GetLine(0).mid(38, 4), line.mid(37, 2) + s("x") + line.mid(39, 1));
    EXPECT_TRUE(field->lines()->getLine(0)->unparsedLongLine());
    int x = 0;
    int y = 0;
    field->XYAtCharPos(41, x, y);
    EXPECT_GT(x, 0);
    field->Undo();
    field->Undo();
    EXPECT_EQ(field->Text(), s("ab"));
}

// A paste of megabytes holding a character beyond the first plane, put in
// whole with the short text around it, is copied into a block of the
// field's own in idle turns, as any such paste is: counted in characters
// against its units, it was not, and the key typed next copied all of it.
TEST_F(LongLineFieldTest, ALongPasteWithACharacterBeyondTheFirstPlaneIsCopiedToTheFieldsOwnBlockWhileIdle)
{
    QString line = s("<\U0001F600>");
    while (line.size() < (9 << 19))
        line += s(" words pasted on one line \u00E9");
    field->setText(s("ab"));
    field->setSelStart(1);
    field->setSelText(line); // as a paste does
    const char16_t *loaded = field->TextStorage()->unitsRun(0, 1);
    ASSERT_NE(loaded, nullptr);
    VL_TRY_VERIFY(field->TextStorage()->unitsRun(0, 1) != loaded) << ": still the pasted text's block";
    field->setSelStart(field->TextLength());
    type(s("x"));
    EXPECT_TRUE(field->Text() == s("a") + line + s("bx"));
}

// Keys typed into a text of megabytes just loaded, before its copy into the
// field's own block is done, leave the rest of the copy to idle turns (the
// first key copied all that was left at once): keys, a Backspace and an
// undo at either end read back as typed, while the copy goes on and after,
// and the text loaded is never written to.
TEST_F(LongLineFieldTest, KeysTypedBeforeALoadedTextsCopyIsDoneLeaveTheRestToIdleTurns)
{
    QString loaded;
    while (loaded.size() < (9 << 19))
        loaded += s("words on one line é 😀 ");
    const QString asLoaded(loaded.constData(), loaded.size()); // a copy of its own
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "at the end" : "at the start");
        field->setText(loaded);
        field->TextStorage()->takeOwnBlock(1 << 20); // a slice done, as idle turns do
        const int at = atEnd ? field->TextLength() : 0;
        field->setSelStart(at);
        type(s("xy"));
        EXPECT_TRUE(field->TextStorage()->copyUnderWay());
        key(8); // Backspace
        type(s("z"));
        const QString typed = atEnd ? loaded + s("xz") : s("xz") + loaded;
        EXPECT_TRUE(field->Text() == typed);
        EXPECT_EQ(field->GetLine(0).size(), typed.size());
        VL_TRY_VERIFY(!field->TextStorage()->copyUnderWay());
        EXPECT_TRUE(field->Text() == typed);
        field->Undo();
        EXPECT_TRUE(field->Text() == (atEnd ? loaded + s("x") : s("x") + loaded));
    }
    EXPECT_TRUE(loaded == asLoaded);
}

// All of a text of megabytes copied, cut or typed over right after a key,
// before its copy into the field's own block is done, waits for that copy
// in idle turns (made at once, it held the window 120 ms and more for
// 50 MB), and a key typed meanwhile waits with it: the clipboard gets the
// text as typed, then the key types over all of it (or into the emptied
// field), and one undo gives the text back.
TEST_F(LongLineFieldTest, AllOfALongTextCopiedCutOrTypedOverBeforeItsCopyIsDoneWaitsForItWithTheKeysAfter)
{
    QString loaded;
    while (loaded.size() < (9 << 19))
        loaded += s("words on one line é 😀 ");
    const QString typed = loaded + s("k");
    // Sent as the window's event loop gives it (a test's key click runs the
    // loop itself).
    const auto keyX = [this] {
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, s("x"));
        QApplication::sendEvent(field, &x);
    };
    for (const char *command : {"EditCopy", "EditCut", ""}) {
        SCOPED_TRACE(*command ? command : "typed over");
        const bool cut = QLatin1String(command) == QLatin1String("EditCut");
        QGuiApplication::clipboard()->setText(s("before"));
        field->setText(loaded);
        field->TextStorage()->takeOwnBlock(1 << 20); // a slice done, as idle turns do
        field->setSelStart(field->TextLength());
        type(s("k"));
        ASSERT_TRUE(field->TextStorage()->copyUnderWay());
        field->SelectAll();
        if (*command)
            field->MenuAction(QString::fromLatin1(command));
        keyX();
        EXPECT_TRUE(field->Text() == typed) << "changed before the copy was done";
        VL_TRY_VERIFY(field->Text() == s("x"));
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == (*command ? typed : s("before")));
        EXPECT_FALSE(ClipboardFetch::IsKeeping());
        field->Undo();
        EXPECT_TRUE(field->Text() == (cut ? QString() : typed));
    }
}

TEST_F(LongLineFieldTest, ManyShortLinesLoadedOrPastedIntoAnUncolouredFieldAreCutOnlyWhereDrawn)
{
    // Cut into their words at once, 200,000 short lines held the window for
    // seconds and took a segment for every word.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += s("a short line of words no. %1\n").arg(i);
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "loaded");
        if (pasted) {
            field->setText(s("ab"));
            field->setSelStart(1);
            field->setSelText(text); // as a paste does
        } else {
            field->setText(text);
        }
        field->setScrollPosition(0);
        field->grab();
        EXPECT_EQ(field->lines()->Count(), 200001);
        EXPECT_FALSE(field->lines()->getLine(1)->words().empty());
        EXPECT_TRUE(field->lines()->getLine(50000)->words().empty());
        // A line far down is cut when it is reached, and takes keys.
        field->setSelStart(field->CharPosAtLineNum(150000) + 2);
        type(s("x"));
        EXPECT_EQ(field->GetLine(150000), s("a xshort line of words no. %1\n").arg(150000));
        field->Undo();
        EXPECT_EQ(field->GetLine(150000), s("a short line of words no. %1\n").arg(150000));
    }
}

TEST_F(LongLineFieldTest, TypingInALongColouredLineKeepsItsTextAndColours)
{
    field->setSyntaxDefinition(testDefinition());
    QString line;
    while (line.size() < 20000)
        line += s("Dim n As Integer = 1 : ");
    field->setText(line + s("\rSub Far()\rEnd Sub"));
    settle(200);
    const int middle = 10000 - 10000 % 23;
    field->setSelStart(middle);
    type(s("Dim "));
    settle(200);
    EXPECT_EQ(field->GetLine(0).mid(middle - 4, 12), s("1 : Dim Dim "));
    // Every "Dim" of the line, the typed one too, is coloured as a keyword.
    const TextLinePtr first = field->lines()->getLine(0);
    const Color keyword = [&] {
        for (const TextSegment &seg : first->words())
            if (seg.offset == 0)
                return seg.textColor;
        return Color();
    }();
    int dims = 0;
    int next = 0;
    for (const TextSegment &seg : first->words()) {
        EXPECT_EQ(seg.offset, next);
        next = seg.EndOffset();
        if (field->TextStorage()->getText(first->offset + seg.offset, seg.length()) == s("Dim")) {
            EXPECT_EQ(seg.textColor, keyword) << seg.offset;
            ++dims;
        }
    }
    EXPECT_EQ(dims, line.size() / 23 + 1);
    EXPECT_EQ(next, first->length());
    EXPECT_EQ(field->SymbolCount(), 1);
}

TEST_F(LongLineFieldTest, ReplaceAllOnOneLineIsOneUndoStep)
{
    struct Case {
        QString text;
        QString find;
        QString replacement;
        bool ignoreCase;
        QString expected;
        int count;
    };
    QString many;
    QString manyReplaced;
    for (int i = 0; i < 5000; ++i) {
        many += s("xa");
        manyReplaced += s("xbb");
    }
    const Case cases[] = {
        {many, s("a"), s("bb"), false, manyReplaced, 5000},
        {s("aAa\rAb\ra"), s("a"), s("-"), true, s("---\r-b\r-"), 5},
        {s("aAa\rAb\ra"), s("a"), s("-"), false, s("-A-\rAb\r-"), 3},
        // A term across a line end; the text behind a hit is not searched again.
        {s("ab\rab\rab"), s("b\ra"), s("B\rA"), false, s("aB\rAB\rAb"), 2},
        {s("aaaa"), s("aa"), s("a"), false, s("aa"), 2},
        {s("one ") + QString::fromUcs4(U"\U0001F600", 1) + s(" two ") + QString::fromUcs4(U"\U0001F600", 1),
         QString::fromUcs4(U"\U0001F600", 1), s("x"), false, s("one x two x"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        field->setText(c.text);
        FindWindow::useTextForFind(c.find);
        FindWindow::shared().lastReplaceTerm = c.replacement;
        FindWindow::shared().lastIgnoreCaseValue = c.ignoreCase;
        EXPECT_EQ(FindWindow::replaceAll(), c.count);
        EXPECT_EQ(field->Text(), c.expected);
        // The caret stands behind the last replacement.
        EXPECT_EQ(field->Text().left(field->CaretPos()).endsWith(c.replacement), true);
        field->Undo();
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_FALSE(field->CanUndo());
    }
}

TEST_F(LongLineFieldTest, MixedLineEndsTabsNulsAndAstralCharactersTakeEveryEdit)
{
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    const QString text = s("one\rtwo\nthree\r\n\tfour") + QChar(0) + s("five ") + smile + s(" six\r\r\n")
        + QString(20000, u'z') + smile + s("\nend");
    field->setText(text);
    EXPECT_EQ(field->Text(), text);
    EXPECT_EQ(field->LineCount(), 7);
    EXPECT_EQ(field->GetLine(3), s("\tfour") + QChar(0) + s("five ") + smile + s(" six\r"));
    // The page scrolls, and back.
    field->PageDown();
    field->PageUp();
    EXPECT_EQ(field->ScrollPosition(), 0);
    // A click behind the astral character, then a key, in code points.
    const int afterSmile = field->CharPosAtLineNum(3) + 12;
    clickAt(afterSmile);
    EXPECT_EQ(field->CaretPos(), afterSmile);
    type(s("!"));
    EXPECT_EQ(field->GetLine(3), s("\tfour") + QChar(0) + s("five ") + smile + s("! six\r"));
    // Find the character on the long line, replace them all, undo both.
    EXPECT_GE(field->Find(smile, false, false, false, afterSmile), 0);
    EXPECT_EQ(field->SelText(), smile);
    EXPECT_EQ(field->LineNumAtCharPos(field->SelStart()), 5);
    FindWindow::useTextForFind(smile);
    FindWindow::shared().lastReplaceTerm = s("ab");
    EXPECT_EQ(FindWindow::replaceAll(), 2);
    EXPECT_FALSE(field->Text().contains(smile));
    field->Undo();
    field->Undo();
    EXPECT_EQ(field->Text(), text);
}

TEST_F(LongLineFieldTest, AOneLineScriptOpensUncutAndScrollsToItsEndBeforeAndAfterItsColouring)
{
    // Long enough to be measured in pieces after the open. In the
    // proportional font the coloured keywords, drawn bold, are wider than
    // the plain characters the open measured.
    QString line;
    while (line.size() < 300000)
        line += s("Dim n As Integer = 12345 : Print \"hi there\" : n = n + 1 ");
    for (const QString &font : {s("DejaVu Sans Mono"), s("DejaVu Sans")}) {
        SCOPED_TRACE(font.toStdString());
        TestHost window;
        window.show();
        CodeEditField *shown = window.field;
        shown->setSyntaxDefinition(testDefinition());
        shown->setTextFont(font);
        shown->setText(line);
        shown->grab();
        // The open cut the line into no segments: it is drawn from its characters.
        EXPECT_TRUE(shown->lines()->getLine(0)->words().empty());
        EXPECT_GT(window.horizontal->maximum(), 0);
        // The bar's far right shows the end of the line, Cmd+Right shows the
        // caret at its end, and a click there finds the end.
        const auto endShownAtFarRight = [&] {
            window.horizontal->setValue(window.horizontal->maximum());
            int x = 0;
            int y = 0;
            shown->XYAtCharPos(shown->TextLength(), x, y);
            EXPECT_GT(x, shown->width() - shown->RightScrollMargin - 20);
            EXPECT_LT(x, shown->width());
            window.horizontal->setValue(0);
            shown->setFocus();
            withModifiers(Qt::ControlModifier, [&] { shown->HandleKeyDown(QString(QChar(29))); });
            EXPECT_EQ(shown->CaretPos(), shown->TextLength());
            shown->XYAtCharPos(shown->TextLength(), x, y);
            EXPECT_GT(x, shown->GutterWidth());
            EXPECT_LT(x, shown->width());
            ticks += 100;
            shown->XYAtCharPos(shown->TextLength() - 1, x, y);
            QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(x + 1, y - shown->TextHeight() / 2));
            EXPECT_EQ(shown->CaretPos(), shown->TextLength() - 1);
            shown->setSelStart(0);
        };
        {
            SCOPED_TRACE("measured from its characters");
            shown->highlighter()->Kill();
            settle(20);
            endShownAtFarRight();
        }
        {
            SCOPED_TRACE("coloured");
            shown->ReHighlight();
            const std::shared_ptr<LineHighlighter> h = shown->highlighter();
            while (h->isRunning())
                h->runSlice();
            settle(5);
            EXPECT_FALSE(shown->lines()->getLine(0)->words().empty());
            endShownAtFarRight();
        }
    }
}

} // namespace
