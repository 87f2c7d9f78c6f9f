// Edits through Replace, Insert and Remove: their events, undo records and
// grouping, line endings, the dirty state and saving.
#include "codeedittestsupport.h"

#include "editor/gapbuffer.h"
#include "editor/undomanager.h"
#include "platform/folderitem.h"

#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>

using namespace CodeEditTest;

namespace {

using EditTest = FieldTest;

TEST_F(EditTest, ReplaceRaisesItsEventsAfterTheEditAndPlacesTheCaret)
{
    field->setText(s("abcdef"));
    recordEvents();
    field->Replace(0, 3, s("xyz"), -1);
    EXPECT_EQ(field->Text(), s("xyzdef"));
    EXPECT_EQ(field->CaretPos(), 3);
    // The caret event comes first, then the general change, then the insertion with its offset and
    // text. One Undo afterwards takes back both the removal of "abc" and the insertion.
    const std::vector<QString> want{s("SelChanged(1,3,0)"), s("TextChanged"), s("TextInserted(0,xyz)")};
    EXPECT_EQ(events, want);
    field->Undo();
    EXPECT_EQ(field->Text(), s("abcdef"));
}

TEST_F(EditTest, RemoveTellsTheRemovedTextBeforeItsOtherEvents)
{
    field->setText(s("0123456789"));
    // The caret stands at the end of the removed span 5 to 8, so it has to move to 5, which is the
    // position in the SelChanged event.
    field->setSelStart(8);
    recordEvents();
    field->Remove(5, 3, true);
    EXPECT_EQ(field->Text(), s("0123489"));
    const std::vector<QString> want{s("TextRemoved(5,567)"), s("SelChanged(1,5,0)"), s("TextChanged")};
    EXPECT_EQ(events, want);
    events.clear();
    // A length of 0 and a negative offset are both ignored without raising a single event.
    field->Remove(4, 0, true);
    field->Remove(-1, 2, true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(field->Text(), s("0123489"));
}

TEST_F(EditTest, ReturnBecomesTheDocumentsLineEnding)
{
    field->setText(s("ab\r\ncd"));
    // A lone return is turned into the CR LF this text uses, so the caret moves by two, from 2 to
    // 4.
    field->Insert(2, s("\r"));
    EXPECT_EQ(field->Text(), s("ab\r\n\r\ncd"));
    EXPECT_EQ(field->CaretPos(), 4);
    // Character 3, the code of the Enter key, is treated like a return and also becomes CR LF.
    field->Insert(0, QString(QChar(3)));
    EXPECT_EQ(field->Text().left(2), s("\r\n"));
    // Only a return inserted by itself is converted. Within longer text the CR stays as it was
    // given.
    field->Insert(0, s("x\r"));
    EXPECT_EQ(field->Text().left(2), s("x\r"));
}

TEST_F(EditTest, DeletingACrLfTakesBothCharactersAndUndoPutsBackExactly)
{
    field->setText(s("ab\r\ncd"));
    // Offset 4 is just after the LF. Backspace from there, and forward delete (127) from offset 2,
    // each remove the pair as one, since half of it would leave a different line ending.
    field->setSelStart(4);
    key(8);
    EXPECT_EQ(field->Text(), s("abcd"));
    field->Undo();
    EXPECT_EQ(field->Text(), s("ab\r\ncd"));
    field->setSelStart(2);
    key(127);
    EXPECT_EQ(field->Text(), s("abcd"));

    // A lone CR removed from a CR LF text comes back alone.
    field->setText(s("a\r\nb\rc"));
    // Offset 4 is the CR between "b" and "c". Undo has to put it back as stored: sent through the
    // conversion that a typed return gets, it would come back as CR LF.
    field->Remove(4, 1, false);
    field->Undo();
    EXPECT_EQ(field->Text(), s("a\r\nb\rc"));
}

TEST_F(EditTest, ReplaceOutsideTheTextChangesAndRecordsNothing)
{
    field->setText(s("abc"));
    recordEvents();
    // The text ends at 3, so 7 lies past it and -2 before it. A start outside the text refuses the
    // whole edit, so no empty step is left for Undo.
    field->Replace(7, 1, s("x"), -1);
    field->Replace(-2, 1, s("x"), -1);
    EXPECT_EQ(field->Text(), s("abc"));
    EXPECT_FALSE(field->CanUndo());
    EXPECT_TRUE(events.empty());
}

TEST_F(EditTest, RemovePastTheEndIsCutAtTheEndAndUndoesWhole)
{
    field->setText(s("abcdef"));
    // The start is valid, so only the length is cut, from 50 to the 2 characters left. The undo
    // record must hold just those two for "ef" to come back.
    field->Remove(4, 50, false);
    EXPECT_EQ(field->Text(), s("abcd"));
    EXPECT_EQ(field->lines()->Count(), 1);
    field->Undo();
    EXPECT_EQ(field->Text(), s("abcdef"));
}

TEST_F(EditTest, KeysOfOneTickStillMakeTheirOwnUndoSteps)
{
    field->setText(QString());
    // The test leaves ticks alone between the three keys, so time cannot separate them. The change
    // from typing to deleting and back has to start new steps: Undo first removes "b", then brings
    // back the deleted "a".
    field->HandleKeyDown(s("a"));
    field->HandleKeyDown(QString(QChar(8)));
    field->HandleKeyDown(s("b"));
    field->Undo();
    EXPECT_EQ(field->Text(), QString());
    field->Undo();
    EXPECT_EQ(field->Text(), s("a"));
}

TEST_F(EditTest, TypingGroupsIntoUndoStepsByKindAndTime)
{
    field->setText(QString());
    type(s("abc"));
    key(8);
    type(s("d"));
    // Three groups exist here: "abc" typed, one Backspace, and "d" typed. The three Undos below
    // give "ab", "abc" and the empty text.
    EXPECT_EQ(field->Text(), s("abd"));
    field->Undo();
    EXPECT_EQ(field->Text(), s("ab"));
    field->Undo();
    EXPECT_EQ(field->Text(), s("abc"));
    field->Undo();
    EXPECT_EQ(field->Text(), QString());

    // Steady typing for 400 ticks makes at least three steps.
    for (int i = 0; i < 40; ++i) {
        type(s("x"));
        ticks += 9;
    }
    int steps = 0;
    // Counts the steps by undoing until none is left. All the keys are of one kind, so more than
    // one step can only come from the time that passes between them.
    while (field->CanUndo()) {
        field->Undo();
        ++steps;
    }
    EXPECT_GE(steps, 3);
}

TEST_F(EditTest, AnArrowKeyEndsTheTypingGroupAndHomeDoesNot)
{
    field->setText(QString());
    type(s("a"));
    // Code 1 is Home. The "a" and "b" around it still form one group, so a single Undo removes
    // both.
    key(1);
    type(s("b"));
    field->Undo();
    EXPECT_EQ(field->Text(), QString());
    type(s("a"));
    // The left arrow closes the group, so Undo takes back only the "b" and leaves the "a".
    key(28);
    type(s("b"));
    field->Undo();
    EXPECT_EQ(field->Text(), s("a"));
}

TEST_F(EditTest, UndoOfTypingRaisesTextChangedOnceAndNoInsertion)
{
    field->setText(QString());
    type(s("word"));
    recordEvents();
    field->Undo();
    // Four keys make up the step, yet the owner hears of one change. Undo also raises no
    // TextInserted, so an owner cannot mistake it for typing.
    EXPECT_EQ(std::count(events.begin(), events.end(), s("TextChanged")), 1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const QString &e) { return e.startsWith("TextInserted"); }),
              0);
}

// An owner keeping a copy of the text (a table cell of megabytes) takes the
// whole text on each TextChanged: a step of many keys tells it once.
TEST_F(EditTest, UndoAndRedoOfAStepOfKeysRaiseTextChangedOnce)
{
    const struct {
        const char *name;
        int backspaces; // after "words" typed, as a step of their own
        const char *before; // the text the last step undoes to
    } cases[] = {{"typing", 0, ""}, {"Backspaces", 3, "words"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(QString());
        type(s("words"));
        // With three Backspaces "words" becomes "wo". They form a step apart from the typing, so
        // Undo returns to "words" and not to the empty text.
        for (int i = 0; i < c.backspaces; ++i)
            key(8);
        const QString after = field->Text();
        recordEvents();
        events.clear();
        field->Undo();
        EXPECT_EQ(field->Text(), s(c.before));
        EXPECT_EQ(std::count(events.begin(), events.end(), s("TextChanged")), 1);
        events.clear();
        field->Redo();
        EXPECT_EQ(field->Text(), after);
        EXPECT_EQ(std::count(events.begin(), events.end(), s("TextChanged")), 1);
        events.clear();
    }
}

// An owner keeping its own copy of the text follows an Undo and a Redo by
// the one change each tells, however many edits the step held.
TEST_F(EditTest, UndoAndRedoTellTheirChangeAsOneEdit)
{
    struct Edit {
        int offset;
        int length;
        const char *text;
    };
    const struct {
        const char *name;
        const char *text;
        std::vector<Edit> edits; // one undo step
    } cases[] = {
        {"typed in the middle", "abcdefgh", {{3, 0, "x"}, {4, 0, "y"}, {5, 0, "z"}}},
        {"apart", "abcdefgh", {{1, 0, "x"}, {7, 1, "yy"}}},
        {"removed past the typed", "abcdefgh", {{4, 0, "xy"}, {2, 4, ""}}},
        {"after an astral character", "a\U0001D11Ebcdef", {{3, 1, "x"}, {5, 0, "\U0001D11E"}}},
        {"one paste of lines", "abcdefgh", {{2, 0, "pasted\rlines\r"}}},
        {"one replacement among astral characters", "a\U0001D11Ebc\U0001D11E", {{1, 2, "\U0001D11Exy"}}},
        {"one removal", "abcdefgh", {{2, 3, ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(s(c.text));
        // All edits carry the same undo id, 42, which joins them into one step even where they lie
        // apart. Offsets of later edits refer to the text as the earlier ones left it.
        for (const Edit &e : c.edits)
            field->Replace(e.offset, e.length, s(e.text), 42);
        std::vector<QString> told;
        QString copy = field->Text();
        field->TextEdited = [&](int offset, int removed, const QString &inserted) {
            told.push_back(inserted);
            // The offset told counts whole characters, while a QString counts UTF-16 units, so it
            // is converted. In "a\U0001D11Ebc" character 2 is at unit 3. The text before the
            // offset is the same before and after the edit, so measuring it in the changed storage
            // is right. The removed length is used as units directly.
            copy.replace(field->TextStorage()->utf16Length(offset), removed, inserted);
        };
        field->Undo();
        EXPECT_EQ(told.size(), 1u);
        EXPECT_EQ(copy, s(c.text));
        field->Redo();
        EXPECT_EQ(told.size(), 2u);
        EXPECT_EQ(copy, field->Text());
        // Makes sure that Redo really changed the text, as the comparison above would also hold if
        // it did nothing.
        EXPECT_NE(copy, s(c.text));
        // The handler refers to told and copy, which end with this pass of the loop. It must be
        // gone before the next setText can raise an event.
        field->TextEdited = nullptr;
    }
}

// A step with edits far apart in a long text tells its owner each place
// alone, with only what changed there: told as one change, the characters
// between the places (megabytes in a long cell) were copied out and handed
// over with every Undo and Redo.
TEST_F(EditTest, UndoAndRedoOfEditsFarApartTellEachPlaceAlone)
{
    struct Edit {
        int offset;
        int length;
        QString text;
    };
    std::vector<Edit> spread;
    // Twelve places, at 0, 20,000 and so on up to 220,000. Each swaps one character for one, so
    // the offsets stay right as the edits are made in turn.
    for (int k = 0; k < 12; ++k)
        spread.push_back({k * 20000, 1, s("x")});
    const struct {
        const char *name;
        std::vector<Edit> edits; // one undo step in a text of 240,000 characters
        std::vector<QString> undoTold;
        std::vector<QString> redoTold; // empty: not checked but for the copy
    } cases[] = {
        {"both ends", {{5, 0, s("x")}, {239990, 1, s("yz")}}, {s(""), s("a")}, {s("x"), s("yz")}},
        {"typed at the start, removed at the end", {{0, 0, s("u")}, {1, 0, s("v")}, {200000, 40000, s("")}},
         {s(""), QString(40000, u'a')}, {s("uv"), s("")}},
        {"more places than are told alone", spread, {}, {}},
    };
    const QString text(240000, u'a');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(text);
        for (const Edit &e : c.edits)
            field->Replace(e.offset, e.length, e.text, 42);
        std::vector<QString> told;
        QString copy = field->Text();
        field->TextEdited = [&](int offset, int removed, const QString &inserted) {
            told.push_back(inserted);
            // The text holds only characters of one unit, so the offset needs no conversion here.
            // The places are told one after another, and each is applied to the copy as the one
            // before left it.
            copy.replace(offset, removed, inserted);
        };
        field->Undo();
        EXPECT_EQ(copy, text);
        if (!c.undoTold.empty())
            EXPECT_EQ(told, c.undoTold);
        told.clear();
        field->Redo();
        EXPECT_EQ(copy, field->Text());
        if (!c.redoTold.empty())
            EXPECT_EQ(told, c.redoTold);
        // Holds for the case of twelve places too: some of them may be told together, but not as
        // one change from first to last, which would hand over about 220,000 characters.
        for (const QString &inserted : told)
            EXPECT_LT(inserted.size(), text.size() / 2);
        field->TextEdited = nullptr;
    }
}

TEST_F(EditTest, UndoBackToTheSavedStateClearsTheDirtyMarks)
{
    QTemporaryDir dir;
    field->setText(s("one"));
    type(s("x"));
    auto file = std::make_shared<FolderItem>(QDir(dir.path()).filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(field->Save(file));
    // Saving clears the dirty state but keeps the undo history, so the saved text can lie in the
    // middle of it.
    EXPECT_FALSE(field->IsDirty());
    EXPECT_TRUE(field->CanUndo());
    // The later tick and the arrow key close the typing group. Otherwise "x" and "y" would be one
    // step, and Undo would jump past the saved text.
    ++ticks;
    key(28);
    type(s("y"));
    EXPECT_TRUE(field->IsDirty());
    EXPECT_TRUE(field->lines()->getLine(0)->isDirty);
    field->Undo();
    EXPECT_FALSE(field->IsDirty());
    EXPECT_FALSE(field->lines()->getLine(0)->isDirty);
    field->Undo();
    // One step before the save the "x" is missing again, so the text differs from the file and is
    // dirty in this direction too.
    EXPECT_TRUE(field->IsDirty());
}

TEST_F(EditTest, SaveWritesTheTextAsStoredAndAFailedSaveKeepsTheDirtyState)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("s.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new text, so bytes left over from it would show up in the
    // comparison below.
    old.write(QByteArray(100, 'z'));
    old.close();
    field->setText(s("a\r\nb"));
    type(s("c"));
    ASSERT_TRUE(field->Save(std::make_shared<FolderItem>(path)));
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The CR LF is written as it is stored, without conversion to the platform's line ending.
    EXPECT_EQ(back.readAll(), QByteArray("ca\r\nb"));

    type(s("d"));
    // The folders in this path do not exist, so the file cannot be created. The field and its line
    // must both stay dirty, or the unsaved "d" would pass for saved.
    const auto bad = std::make_shared<FolderItem>(QDir(dir.path()).filePath(QStringLiteral("missing/dir/s.txt")));
    EXPECT_FALSE(field->Save(bad));
    EXPECT_TRUE(field->IsDirty());
    EXPECT_TRUE(field->lines()->getLine(0)->isDirty);
    EXPECT_FALSE(field->Save(nullptr));
}

TEST_F(EditTest, GetLineGivesTheLineWithItsEnding)
{
    field->setText(s("first\rsecond"));
    EXPECT_EQ(field->GetLine(0), s("first\r"));
    EXPECT_EQ(field->GetLine(1), s("second"));
    // A line number past the end or below 0 gives an empty string.
    EXPECT_EQ(field->GetLine(5), QString());
    EXPECT_EQ(field->GetLine(-1), QString());
}

TEST_F(EditTest, PasteOverASelectionIsOneUndoStep)
{
    field->setText(s("hello world"));
    field->setSelStart(6);
    field->setSelLength(5);
    // The clipboard is shared by the whole process, so the text is put there immediately before
    // the Paste.
    QApplication::clipboard()->setText(s("there"));
    field->Paste();
    EXPECT_EQ(field->Text(), s("hello there"));
    // Paste removes the selected "world" and inserts "there". One Undo has to reverse both,
    // without stopping at "hello " in between.
    field->Undo();
    EXPECT_EQ(field->Text(), s("hello world"));
    field->SelectAll();
    field->MenuAction(QStringLiteral("EditCut"));
    EXPECT_EQ(field->Text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), s("hello world"));
    field->Undo();
    EXPECT_EQ(field->Text(), s("hello world"));
}

} // namespace

namespace {

using SymbolTest = FieldTest;

QStringList symbolNames(CodeEditField *field)
{
    QStringList names;
    // Gives each symbol as name@offset, in the order in which the field lists them. This order
    // does not follow the offsets, and the expected lists below depend on it.
    for (const auto &[name, symbol] : field->DocumentSymbols())
        names << name + QLatin1Char('@') + QString::number(symbol->Offset);
    return names;
}

TEST_F(SymbolTest, EditingOneOfTwoDeclaringLinesKeepsTheName)
{
    field->setSyntaxDefinition(testDefinition());
    field->setText(s("Sub Dup()\rEnd Sub\rSub Dup()\rEnd Sub"));
    settle();
    // Two lines declare "Dup", but the field keeps one entry per name. After the first is renamed,
    // the entry has to survive through the second line.
    ASSERT_EQ(field->SymbolCount(), 1);
    field->Replace(4, 3, s("Top"), -1);
    settle();
    const QStringList names = symbolNames(field);
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names.at(0).startsWith(s("Dup@")));
    EXPECT_EQ(names.at(1), s("Top@4"));

    // Removing the last declaring line drops the name.
    field->Remove(field->CharPosAtLineNum(1), field->TextLength() - field->CharPosAtLineNum(1), false);
    settle();
    EXPECT_EQ(symbolNames(field), QStringList{s("Top@4")});
}

TEST_F(SymbolTest, ARecolouredLineDropsTheNamesItNoLongerDeclares)
{
    field->setSyntaxDefinition(testDefinition());
    field->setText(s("Sub Alpha()\rEnd Sub\rSub Beta()\rEnd Sub"));
    settle();
    ASSERT_EQ(symbolNames(field), (QStringList{s("Alpha@4"), s("Beta@24")}));
    // One typed character keeps the line's old names until it is coloured again.
    field->Insert(1, s("x"));
    // The "x" turns the first line into "Sxub Alpha()", which declares nothing. "Alpha" goes once
    // the line has been coloured again, and "Beta" moves from 24 to 25.
    settle();
    EXPECT_EQ(symbolNames(field), QStringList{s("Beta@25")});
    EXPECT_EQ(field->SymbolCount(), 1);
    field->Undo();
    settle();
    EXPECT_EQ(symbolNames(field), (QStringList{s("Alpha@4"), s("Beta@24")}));
}

TEST_F(SymbolTest, SymbolsFollowTheirLinesWhenLinesAreInsertedAbove)
{
    field->setSyntaxDefinition(testDefinition());
    field->setText(s("x = 1\rSub Alpha()\rEnd Sub"));
    settle();
    field->Insert(0, s("y = 2\rz = 3\r"));
    settle();
    // "Alpha" began at 6 + 4 = 10, and the two inserted lines have 12 characters, which makes 22.
    EXPECT_EQ(symbolNames(field), QStringList{s("Alpha@22")});
}

TEST_F(SymbolTest, LinesBelongToTheSymbolOfTheirBlock)
{
    field->setSyntaxDefinition(testDefinition());
    field->setText(s("x = 0\rSub Outer()\r\ty = 1\r\tIf y Then\r\t\tz = 2\r\tEnd If\rEnd Sub\rw = 3"));
    settle();
    struct Case {
        int line;
        const char *name;
    };
    for (const Case &c : std::vector<Case>{{0, ""}, {1, "Outer"}, {2, "Outer"}, {4, "Outer"}, {6, "Outer"}, {7, ""}, {99, ""}}) {
        SCOPED_TRACE(c.line);
        const DocumentSymbolPtr symbol = field->SymbolAtLine(c.line);
        // A null symbol is read as an empty name, so the table can use "" for lines without one.
        EXPECT_EQ(symbol ? symbol->Name : QString(), s(c.name));
    }
    field->setSelStart(field->CharPosAtLineNum(4));
    ASSERT_TRUE(field->CaretSymbol());
    EXPECT_EQ(field->CaretSymbol()->Offset, 10);
}

TEST_F(SymbolTest, HighlightedRangesRefuseNegativeStartsAndLengths)
{
    field->setText(s("abcdef"));
    field->HighlightCharacterRange(-2, 3, Color::fromRgb(0xFF0000), false);
    field->HighlightCharacterRange(1, -3, Color::fromRgb(0xFF0000), false);
    // The start 6 equals the length of the text, so there is no character left to mark and the
    // range is refused.
    field->HighlightCharacterRange(6, 1, Color::fromRgb(0xFF0000), false);
    EXPECT_EQ(field->HighlightedRanges().SelectionCount(), 0);
    field->HighlightCharacterRange(4, 10, Color::fromRgb(0xFF0000), false);
    ASSERT_EQ(field->HighlightedRanges().SelectionCount(), 1);
    // A valid start with too great a length is cut at the end of the text: 6 - 4 = 2.
    EXPECT_EQ(field->HighlightedRanges().SelectionsForLine(0).at(0)->length(), 2);
}

} // namespace

// Keys typed into a paragraph of thousands of characters, undone and redone
// as one step: the line, cut into words again once afterwards, places each
// character and reads each point as the same text loaded afresh does.
TEST_F(EditTest, AParagraphUndoneAndRedoneMeasuresAsTheSameTextLoadedAfresh)
{
    QString paragraph;
    while (paragraph.size() < 3000)
        paragraph += s("a line of w\u00f6rds\twith a tab ");
    field->setText(paragraph);
    field->setSelStart(1500);
    type(s("new  words\tand more "));
    // A second field gets each resulting text through setText, so its places come from a fresh
    // load and serve as the measure for the edited one.
    TestHost fresh;
    fresh.show();
    // Places from the line's start, whatever the field's scroll (which
    // rounds them a pixel either way), and the characters at them.
    const auto places = [](CodeEditField *f) {
        std::vector<std::pair<int, int>> out;
        int x0 = 0;
        int y = 0;
        f->XYAtCharPos(0, x0, y);
        // The places lie just before the edit, at its start, within the typed words, at its end
        // 1520, far behind it and at the end of the text.
        for (const int pos : {1499, 1500, 1505, 1512, 1520, 2400, f->TextLength()}) {
            int x = 0;
            f->XYAtCharPos(pos, x, y);
            // One pixel is added so that the point looked up lies just past the boundary and not
            // on it.
            out.emplace_back(x - x0, f->CharPosAtXY(x + 1, y));
        }
        return out;
    };
    for (const bool undo : {true, false, true}) {
        SCOPED_TRACE(undo ? "undone" : "redone");
        undo ? field->Undo() : field->Redo();
        // The typed text has 20 characters, counting its double space and its tab.
        EXPECT_EQ(field->Text().size(), undo ? paragraph.size() : paragraph.size() + 20);
        fresh.field->setText(field->Text());
        const auto edited = places(field);
        const auto loaded = places(fresh.field);
        for (size_t i = 0; i < edited.size(); ++i) {
            EXPECT_NEAR(edited[i].first, loaded[i].first, 1) << i;
            EXPECT_EQ(edited[i].second, loaded[i].second) << i;
        }
    }
}
