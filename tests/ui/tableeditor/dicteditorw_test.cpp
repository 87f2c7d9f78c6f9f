// The dictionary editor: the rows of a header, read-only keys, the working
// copy that only OK hands back, in both forms, and nested dictionaries.
#include "tableeditorfixture.h"

#include "ui/controls/vl_listbox.h"
#include "ui/tableeditor/dicteditorw.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace TableEditorTest;

// Shared helpers for the editor's tests. The dictionaries they build hold the header one level
// down, so a test reads a field through inner() and finds its place on screen through rowOf().
class DictEditor : public Fixture
{
protected:
    // The routers set by the tests hold a reference to a vector local to the test body, which is
    // gone by now. The empty router therefore goes in before the base class tears anything down.
    void TearDown() override
    {
        vl_DataNotifier::SetRouter({});
        Fixture::TearDown();
    }
    static DictionaryPtr headerDictionary()
    {
        GeneralinfoClass header;
        header.Name = QStringLiteral("Loot.xml");
        header.FileType = QStringLiteral("MultiTableFile");
        auto outer = std::make_shared<Dictionary>();
        outer->setValue(QStringLiteral("GeneralInfo"), Variant(header.ToDict(true)));
        return outer;
    }
    // Compares column 0 of the rows from the top and returns the first match, or -1. Nested
    // entries have rows of their own, so a field is found by its bare key, without its folder's
    // name; a key used at two levels would give the upper row.
    static int rowOf(DictEditorW &w, const QString &key)
    {
        for (int r = 0; r < w.TheListLB->ListCount(); ++r)
            if (w.TheListLB->Cell(r, 0) == key)
                return r;
        return -1;
    }
    DictionaryPtr inner(const DictionaryPtr &outer) const
    {
        return outer->value(QStringLiteral("GeneralInfo")).as<Dictionary>();
    }
};

TEST_F(DictEditor, HeaderShowsOneOpenFolderWithItsFieldsAndLocks)
{
    DictEditorW w;
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(headerDictionary()), QString(), 0, 0);
    w.Show(token, QStringLiteral("Table Editor: Loot.xml : Edit / View General Info"));
    EXPECT_EQ(w.windowTitle(), "Table Editor: Loot.xml : Edit / View General Info");
    // Row 0 is the folder itself, which leaves 12 rows for what is inside it.
    ASSERT_EQ(w.TheListLB->ListCount(), 13);
    EXPECT_EQ(w.TheListLB->Cell(0, 0), "GeneralInfo");
    EXPECT_TRUE(w.TheListLB->Expanded(0));
    EXPECT_EQ(rowOf(w, QStringLiteral("Locked")), -1);
    for (const char *key : {"WhereSaved", "FileType", "CacheType"}) {
        SCOPED_TRACE(key);
        const int row = rowOf(w, QString::fromLatin1(key));
        ASSERT_GE(row, 0);
        EXPECT_TRUE(w.TheListLB->CellTag(row, 1).toString().startsWith("Locked"));
        EXPECT_FALSE(w.TheListLB_CellClick(row, 1)); // no edit starts
        EXPECT_FALSE(w.TheListLB->ActiveCell());
    }
    w.close();
}

// Both passes start from the same original, Cancel first. The OK pass would find "Loot.xml" gone
// if the cancelled edit had leaked into it.
TEST_F(DictEditor, TokenReturnsOnceWithTheEditedCopyAndCancelNever)
{
    std::vector<DataNotifierPtr> returned;
    vl_DataNotifier::SetRouter([&](const DataNotifierPtr &t, QObject *) { returned.push_back(t); });
    const DictionaryPtr original = headerDictionary();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        returned.clear();
        auto *w = track(new DictEditorW());
        auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(original), QString(), 0, 0);
        w->Show(token, QStringLiteral("Header"));
        const int row = rowOf(*w, QStringLiteral("Name"));
        ASSERT_GE(row, 0);
        ASSERT_TRUE(w->TheListLB_CellClick(row, 1));
        ASSERT_TRUE(w->TheListLB->ActiveCell());
        w->TheListLB->ActiveCell()->selectAll();
        QTest::keyClicks(w->TheListLB->ActiveCell(), QStringLiteral("Renamed"));
        EXPECT_EQ(inner(original)->value(QStringLiteral("Name")).toString(), "Loot.xml");
        if (ok) {
            // The test doesn't end the cell's edit before this click, so the returned "Renamed"
            // also shows that OK takes up text still being typed.
            w->OkayB->click();
            w->OkayB_Action(); // a second press returns nothing more
        } else {
            w->CancelB->click();
        }
        // Stops the test here on a wrong count, because returned[0] is read next.
        ASSERT_EQ(returned.size(), ok ? 1u : 0u);
        if (ok)
            EXPECT_EQ(inner(returned[0]->myData.as<Dictionary>())->value(QStringLiteral("Name")).toString(), "Renamed");
        EXPECT_EQ(inner(original)->value(QStringLiteral("Name")).toString(), "Loot.xml");
    }
}

TEST_F(DictEditor, ModalCancelLeavesEveryLevelUnchanged)
{
    auto outer = std::make_shared<Dictionary>();
    auto level = std::make_shared<Dictionary>();
    level->setValue(QStringLiteral("Count"), Variant(qint32(3)));
    outer->setValue(QStringLiteral("Inner"), Variant(level));
    DictEditorW w;
    // Show() blocks until the dialog ends, so the user's steps are queued beforehand and run
    // inside its event loop.
    QTimer::singleShot(0, &w, [&w] {
        const int row = rowOf(w, QStringLiteral("Count"));
        w.TheListLB_CellClick(row, 1);
        // A plain check instead of an assertion: the lambda has to reach the Cancel click even if
        // no cell opened, or Show() would never return.
        if (w.TheListLB->ActiveCell()) {
            w.TheListLB->ActiveCell()->selectAll();
            QTest::keyClicks(w.TheListLB->ActiveCell(), QStringLiteral("99"));
        }
        w.CancelB->click();
    });
    EXPECT_FALSE(w.Show(outer, QStringLiteral("Modal")));
    // The nested dictionary is held by shared pointer, so a copy of the outer level alone would
    // show 99 here.
    EXPECT_EQ(level->value(QStringLiteral("Count")).toInteger(), 3);
    // GetResult() still hands out the edited copy after Cancel. Only the return value of Show()
    // tells a caller whether to use it.
    EXPECT_EQ(w.GetResult()->value(QStringLiteral("Inner")).as<Dictionary>()->value(QStringLiteral("Count")).toInteger(),
              99);
}

TEST_F(DictEditor, EscapeNeitherCancelsNorClosesTheEditor)
{
    std::vector<DataNotifierPtr> returned;
    vl_DataNotifier::SetRouter([&](const DataNotifierPtr &t, QObject *) { returned.push_back(t); });
    auto *w = track(new DictEditorW());
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(headerDictionary()), QString(), 0, 0);
    w->Show(token, QStringLiteral("Header"));
    ASSERT_TRUE(w->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w->TheListLB, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // A new QDialog also has Rejected as its result, so this rules out an accept only; the visible
    // window and the token returned below rule out a cancel.
    EXPECT_EQ(w->result(), int(QDialog::Rejected)); // not ended either way
    w->OkayB->click(); // the token is still there to return
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DictEditor, EscapeLeavesTheModalEditorOpenUntilOK)
{
    DictEditorW w;
    // Noted inside the event loop, since the dialog has closed by the time Show() returns.
    bool openAfterEscape = false;
    QTimer::singleShot(0, &w, [&w, &openAfterEscape] {
        QTest::keyClick(&w, Qt::Key_Escape);
        openAfterEscape = w.isVisible();
        w.OkayB->click();
    });
    EXPECT_TRUE(w.Show(headerDictionary(), QStringLiteral("Modal")));
    EXPECT_TRUE(openAfterEscape);
}

TEST_F(DictEditor, LockedBooleanFlipsBackAndKeysAreFiltered)
{
    auto outer = std::make_shared<Dictionary>();
    outer->setValue(QStringLiteral("Open"), Variant(true));
    outer->setValue(QStringLiteral("Fixed"), Variant(true));
    outer->setValue(QStringLiteral("Level"), Variant(qint32(4)));
    outer->setValue(QStringLiteral("Ratio"), Variant(0.5));
    // Keys are separated by semicolons and matched whatever their case: "fixed" locks "Fixed",
    // while "nothing" names no entry and has no effect.
    outer->setValue(QStringLiteral("Locked"), Variant(QStringLiteral("fixed;nothing")));
    DictEditorW w;
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(outer), QString(), 0, 0);
    w.Show(token, QStringLiteral("Flags"));
    // Taken before the edits and read after them, so it has to be the live working copy, not a
    // snapshot.
    const DictionaryPtr copy = w.GetResult();
    const int open = rowOf(w, QStringLiteral("Open"));
    const int fixed = rowOf(w, QStringLiteral("Fixed"));
    // The check is changed first and the action called after it, as with a user's click. For a
    // locked row the action must then put the check back as well as leave the value alone.
    w.TheListLB->SetCellCheck(open, 1, false);
    w.TheListLB_CellAction(open, 1);
    EXPECT_FALSE(copy->value(QStringLiteral("Open")).toBoolean());
    w.TheListLB->SetCellCheck(fixed, 1, false);
    w.TheListLB_CellAction(fixed, 1);
    EXPECT_TRUE(w.TheListLB->CellCheck(fixed, 1));
    EXPECT_TRUE(copy->value(QStringLiteral("Fixed")).toBoolean());
    const int level = rowOf(w, QStringLiteral("Level"));
    const int ratio = rowOf(w, QStringLiteral("Ratio"));
    // True means the key is swallowed. The whole number refuses "-" and "." but takes a digit; the
    // fractional one takes the point.
    EXPECT_TRUE(w.TheListLB_CellKeyDown(level, 1, QStringLiteral("-")));
    EXPECT_TRUE(w.TheListLB_CellKeyDown(level, 1, QStringLiteral(".")));
    EXPECT_FALSE(w.TheListLB_CellKeyDown(level, 1, QStringLiteral("7")));
    EXPECT_FALSE(w.TheListLB_CellKeyDown(ratio, 1, QStringLiteral(".")));
    w.close();
}

// The source has 100 dictionaries with a "Level" entry, ending in an empty one. The loop below
// counts the non-empty ones in the copy, so a full copy would give 100, and the cut gives 64.
TEST_F(DictEditor, DeepNestingStopsAtDepth64WithAReport)
{
    auto top = std::make_shared<Dictionary>();
    DictionaryPtr at = top;
    for (int i = 0; i < 100; ++i) {
        auto next = std::make_shared<Dictionary>();
        at->setValue(QStringLiteral("Level"), Variant(next));
        at = next;
    }
    const DictionaryPtr copy = DictEditorW::CopyDict(top);
    int depth = 0;
    for (DictionaryPtr d = copy; d && d->count() > 0; d = d->value(QStringLiteral("Level")).as<Dictionary>())
        ++depth;
    EXPECT_EQ(depth, 64);
    ASSERT_FALSE(ShellTest::errors().isEmpty());
    EXPECT_TRUE(ShellTest::errors().last().contains("64"));
}

TEST_F(DictEditor, EditGeneralInfoReplyMarksTheEditor)
{
    TableEditorW *editor = editorOn(table(1, "s"));
    // Cleared first, so that the flag checked at the end can only come from what follows.
    editor->setModified(false);
    editor->MenuB_vl_ContextualMenuAction(QStringLiteral("Edit General Info"));
    DictEditorW *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DictEditorW *>(top); d && d->isVisible())
            w = d;
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().endsWith(" : Edit / View General Info"));
    EXPECT_EQ(editor->myGeneralinfo_Edit->FileType, "TableFile");
    // No field was edited: the reply to OK alone marks the table as modified.
    w->OkayB->click();
    // Lets a reply that travels through the event loop reach the editor before the flag is read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->Modified());
}

} // namespace
