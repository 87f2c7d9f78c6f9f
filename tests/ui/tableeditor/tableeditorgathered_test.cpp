// Keys typed into a cell of megabytes are gathered into one edit of its
// stored text; the cell reads as typed before anything else reads it.
#include "tableeditorlongcellfixture.h"

#include "support/waitfor.h"
#include "core/prompts.h"
#include "ui/tableeditor/gatherededit.h"
#include "ui/tableeditor/slicedjob.h"

#include <QRandomGenerator>

namespace {

using namespace TableEditorTest;

// A caret wandering over a text typing, deleting either way and jumping
// about: the edits folded where they touch, applied where they do not, give
// the text of each edit applied in turn.
TEST(GatheredEditFold, EditsThatTouchFoldIntoOneGivingTheTextOfEachInTurn)
{
    QRandomGenerator random(72);
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        QString typed = QStringLiteral("0123456789").repeated(8);
        QString stored = typed;
        std::optional<GatheredEdit::Edit> gathered;
        int caret = int(random.bounded(typed.size() + 1));
        int applied = 0;
        for (int step = 0; step < 60; ++step) {
            GatheredEdit::Edit next;
            switch (random.bounded(6)) {
            case 0: // a jump away
                caret = int(random.bounded(typed.size() + 1));
                continue;
            case 1: // Backspace
                if (caret == 0)
                    continue;
                next = {caret - 1, 1, QString()};
                break;
            case 2: // Delete
                if (caret == typed.size())
                    continue;
                next = {caret, 1, QString()};
                break;
            default: // a key or two
                next = {caret, 0, QString(QChar(u'a' + random.bounded(26))).repeated(1 + random.bounded(2))};
            }
            typed.replace(next.start, next.removed, next.inserted);
            caret = next.start + int(next.inserted.size());
            if (gathered && !GatheredEdit::fold(*gathered, next)) {
                stored.replace(gathered->start, gathered->removed, gathered->inserted);
                gathered.reset();
                ++applied;
            }
            if (!gathered)
                gathered = next;
        }
        if (gathered)
            stored.replace(gathered->start, gathered->removed, gathered->inserted);
        EXPECT_EQ(stored, typed);
        EXPECT_LT(applied, 60);
    }
}

TEST(GatheredEditFold, EditsApartOrPastTheLimitAreNotFolded)
{
    GatheredEdit::Edit edit{10, 2, QStringLiteral("ab")};
    EXPECT_FALSE(GatheredEdit::fold(edit, {13, 0, QStringLiteral("c")})); // past the end of "ab"
    EXPECT_FALSE(GatheredEdit::fold(edit, {8, 1, QString()}));            // before its start
    EXPECT_EQ(edit.start, 10);
    EXPECT_EQ(edit.removed, 2);
    EXPECT_EQ(edit.inserted, QStringLiteral("ab"));
    EXPECT_TRUE(GatheredEdit::fold(edit, {9, 1, QString()})); // Backspace up to it
    EXPECT_EQ(edit.start, 9);
    EXPECT_EQ(edit.removed, 3);
    GatheredEdit::Edit pasted{0, 0, QString(64 * 1024, u'p')};
    EXPECT_FALSE(GatheredEdit::fold(pasted, {64 * 1024, 0, QStringLiteral("k")}));
}

class EditorGatheredKeys : public EditorLongCell
{
};

// Typed beside the grid and in place, the keys reach the cell in order,
// whatever comes next: a save by its key, a click on another cell, or
// nothing at all.
TEST_F(EditorGatheredKeys, KeysTypedIntoACellOfMegabytesReachItBeforeASaveAClickOrAMoment)
{
    const QString expected = longText.first(5) + QStringLiteral("abde") + longText.sliced(6);
    for (const bool inPlace : {false, true}) {
        for (const char *next : {"save", "click", "nothing"}) {
            SCOPED_TRACE(std::string(inPlace ? "in place, " : "beside the grid, ") + next);
            const QString name = QStringLiteral("Gathered%1%2.xml").arg(inPlace).arg(QLatin1String(next));
            TableEditorW *editor = editorInFront(longText, name);
            ASSERT_TRUE(editor);
            editor->GatheredEditChars = 1000; // the cell counts as megabytes
            CellTextField *field = openLongCell(editor, inPlace);
            ASSERT_TRUE(field);
            field->setSelection(5, 0);
            typeIntoFocus(QStringLiteral("abc"));
            keyIntoFocus(Qt::Key_Backspace);
            typeIntoFocus(QStringLiteral("de"));
            keyIntoFocus(Qt::Key_Delete);
            EXPECT_TRUE(sameText(field->text(), expected));
            if (QLatin1String(next) == QLatin1String("save")) {
                keyIntoFocus(Qt::Key_S, Qt::ControlModifier);
                VL_TRY_VERIFY(!editor->Busy() && !editor->Modified());
                delete editor;
                ASSERT_NO_FATAL_FAILURE(expectReadBack(name, 0, 0, expected));
                continue;
            }
            if (QLatin1String(next) == QLatin1String("click")) {
                click(editor, 3, 1);
                EXPECT_TRUE(sameText(stored(editor, 0, 0), expected));
            } else {
                VL_TRY_VERIFY(sameText(stored(editor, 0, 0), expected));
            }
            editor->setModified(false);
            delete editor;
        }
    }
}

// File > Save right after a key in a cell of megabytes just opened, before
// the cell's copy with room is made: the copy goes on in the save's own
// steps (finished in the key's turn, some 100 MB for 50 MB of text into new
// memory held the window for a fifth of a second), then the key is written.
// A key typed meanwhile waits for the save and follows; stopped before it
// writes, the save keeps the old file and the first key stays in the cell.
TEST_F(EditorGatheredKeys, ASaveRightAfterAKeyInACellJustOpenedLetsItsCopyFinishInItsSteps)
{
    const QString text = longText.repeated(5); // past what is copied at the first edit
    const QString saved = text.first(5) + QStringLiteral("k") + text.sliced(5);
    const QString typed = text.first(5) + QStringLiteral("kq") + text.sliced(5);
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "saved");
        Prompts::ConsoleMessages().clear();
        const QString name = QStringLiteral("SavedAfterKey%1.xml").arg(stopped);
        TableEditorW *editor = editorInFront(text, name);
        ASSERT_TRUE(editor);
        CellTextField *field = openLongCell(editor, true);
        ASSERT_TRUE(field);
        field->setSelection(5, 0);
        typeIntoFocus(QStringLiteral("k"));
        keyIntoFocus(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(editor->FileJob());
        EXPECT_TRUE(sameText(stored(editor, 0, 0), text));
        QTest::keyClick(editor, 'q'); // the controls are held: no focus
        if (stopped)
            editor->FileJob()->StopB->click();
        VL_TRY_VERIFY(!editor->Busy());
        VL_TRY_VERIFY(sameText(stored(editor, 0, 0), typed));
        EXPECT_TRUE(editor->Modified());
        EXPECT_TRUE(sameText(field->text(), typed));
        editor->setModified(false);
        delete editor;
        const QStringList told = Prompts::ConsoleMessages();
        EXPECT_EQ(told.filter(QStringLiteral("was not saved: the save was stopped.")).size(), stopped ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(expectReadBack(name, 0, 0, stopped ? text : saved));
    }
}

} // namespace
