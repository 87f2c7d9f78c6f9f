// Check and Run with the real engine, and the error list: rows mapped back
// into the script or a library, the gutter icons, the error text and the
// selected line.
#include "scripteditortestsupport.h"

#include "core/xmlpreferences.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_listbox.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

namespace {

using namespace ScriptEditorTest;

// Errors reach these tests in two ways: from the real engine, through CheckForErrors and
// RunScript, or written straight into the runner by paneWithLibraryErrors, where the line numbers
// matter more than the faults. The list and the gutter are read back as strings, so that one
// comparison covers content and order.
class ScriptErrors : public Fixture
{
protected:
    static ScriptEditor_Container *paneOf(QWidget *window)
    {
        return window->findChild<ScriptEditor_Container *>();
    }
    static QStringList rows(ScriptEditor_Container *pane)
    {
        QStringList out;
        for (int row = 0; row < pane->ErrorListLB->ListCount(); ++row)
            out.append(pane->ErrorListLB->Cell(row, 0));
        return out;
    }
    // Gutter lines carrying the row icon (r) and the marker (m).
    static QStringList icons(ScriptEditor_Container *pane)
    {
        // Lines are counted from 0 here while the error rows count from 1, so "Error on line [2]"
        // belongs to icon "1m". The marker is told apart by comparing images; an icon that differs
        // from it counts as "r".
        QStringList out;
        for (int line = 0; line < pane->ScriptEF->LineCount(); ++line) {
            const QImage icon = pane->ScriptEF->LineIcon(line);
            if (icon.isNull())
                continue;
            out.append(QString::number(line)
                       + (icon == ScriptEditor_Container::MarkerIcon() ? QStringLiteral("m") : QStringLiteral("r")));
        }
        return out;
    }
    // A pane whose runner holds the given errors, mapped with one 10-line
    // library in front of the script.
    ScriptEditor_Container *paneWithLibraryErrors(const QMap<int, QString> &errors)
    {
        // The starts in the location table count from 1, the keys of the errors from 0. Lib fills
        // keys 0 to 9 and the script begins at key 10, which is start 11. Key 12 is therefore the
        // script's index 2, the line "c", shown as line [3].
        ScriptEditor_Container *pane = openScript(QStringLiteral("a\rb\rc\rd\re"));
        auto locations = std::make_shared<Dictionary>();
        locations->setValue(QStringLiteral("Lib"), qint32(1));
        locations->setValue(ScriptDataClass::kThisScript, qint32(11));
        // Nothing is compiled here: ShowErrorsInList works from these two members, so both must be
        // set before it is called.
        pane->mScriptRunner->mErrors = errors;
        pane->mScriptRunner->mErrorLocations = locations;
        pane->ShowErrorsInList(pane->mScriptData);
        return pane;
    }
};

TEST_F(ScriptErrors, CheckPassedEmptiesEverything)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Dim x As Integer = 1"));
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Passed: No Errors!"));
    EXPECT_TRUE(rows(pane).isEmpty());
    EXPECT_TRUE(icons(pane).isEmpty());
    EXPECT_TRUE(pane->ErrorEF->toPlainText().isEmpty());
}

// The result line shows each result whole at the window's opening size, in
// a smaller font where the designed one would cut it.
TEST_F(ScriptErrors, EachResultLineShowsWholeInTheWindowAsItOpens)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Dim a As Integer = \"x\""));
    // QFontInfo gives the size the platform really uses. QFont's own pointSizeF is -1 for a font
    // set in pixels, which would make the comparisons below meaningless.
    const double design = QFontInfo(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont)).pointSizeF();
    const QStringList results = {QStringLiteral("No Errors!"), QStringLiteral("There are Errors in the Script!"),
                                 QStringLiteral("Check Passed: No Errors!"),
                                 QStringLiteral("Check Failed: There are Errors in the Script!")};
    for (const QString &result : results) {
        SCOPED_TRACE(result.toStdString());
        pane->ShowResultLine(result);
        QLabel *line = pane->MessageST;
        // The text is measured in the label's current font, after ShowResultLine has chosen it.
        // The size is checked as at most the designed one, since a result that fits has no need to
        // shrink.
        EXPECT_LE(line->fontMetrics().horizontalAdvance(result), line->contentsRect().width());
        EXPECT_LE(QFontInfo(line->font()).pointSizeF(), design);
    }
    // The same line again, this time filled by a real failing check instead of a direct call.
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    EXPECT_LE(pane->MessageST->fontMetrics().horizontalAdvance(pane->MessageST->text()),
              pane->MessageST->contentsRect().width());
    // A short result takes the designed font again.
    pane->ShowResultLine(QStringLiteral("No Errors!"));
    EXPECT_DOUBLE_EQ(QFontInfo(pane->MessageST->font()).pointSizeF(), design);
}

TEST_F(ScriptErrors, CheckFailedListsEachFaultyLineSelectsTheFirstAndMarksIt)
{
    ScriptEditor_Container *pane = openScript(
        QStringLiteral("Dim a As Integer = 1\rDim b As Integer = \"x\"\rDim c As Integer = 2\rDim d As String = 5"));
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    EXPECT_EQ(rows(pane), QStringList({"Error on line [2]", "Error on line [4]"}));
    // No row was clicked: filling the list selects row 0 itself, and that selection is what puts
    // the marker on index 1, selects the line's text and fills the error text. Row 1 is not
    // selected, so index 3 keeps the plain row icon.
    EXPECT_EQ(pane->ErrorListLB->ListIndex(), 0);
    EXPECT_EQ(icons(pane), QStringList({"1m", "3r"}));
    EXPECT_EQ(pane->ScriptEF->SelText(), QStringLiteral("Dim b As Integer = \"x\""));
    // Just the leading dash is compared, which leaves the wording of the message to the engine.
    EXPECT_TRUE(pane->ErrorEF->toPlainText().startsWith(QStringLiteral("- ")));
    // Deselecting takes the icons and the text away.
    pane->ErrorListLB->SetListIndex(-1);
    EXPECT_TRUE(icons(pane).isEmpty());
    EXPECT_TRUE(pane->ErrorEF->toPlainText().isEmpty());
    // A passing run empties the list.
    pane->ScriptEF->Replace(0, pane->ScriptEF->TextLength(), QStringLiteral("Dim a As Integer = 1"), -1);
    pane->RunScript();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("No Errors!"));
    EXPECT_TRUE(rows(pane).isEmpty());
}

TEST_F(ScriptErrors, LinesAreMappedIntoTheScriptOrItsLibrary)
{
    ScriptEditor_Container *pane = paneWithLibraryErrors(
        {{3, QStringLiteral("- one")}, {12, QStringLiteral("- first\n- second")}});
    EXPECT_EQ(rows(pane), QStringList({"Error In included library: 'Lib' on line [4]", "Error on line [3]"}));
    // Row 0 is a library's: reported, its text shown, the script left alone.
    EXPECT_EQ(TestConsole::Errors().last(),
              QStringLiteral("There is an error in the file 'Lib'. To see this error, open that file and go to line #4"));
    EXPECT_EQ(pane->ErrorEF->toPlainText(), QStringLiteral("- one"));
    // The library row has no line in this script and so no gutter icon; the script's own error
    // shows the plain icon because row 0 is the selected one.
    EXPECT_EQ(icons(pane), QStringList({"2r"}));
    EXPECT_EQ(pane->ScriptEF->SelLength(), 0);
    pane->ErrorListLB->SetListIndex(1);
    EXPECT_EQ(pane->ErrorEF->toPlainText(), QStringLiteral("- first\n- second"));
    EXPECT_EQ(pane->ScriptEF->SelText(), QStringLiteral("c"));
    EXPECT_EQ(icons(pane), QStringList({"2m"}));
}

TEST_F(ScriptErrors, LibraryRowLeavesTheScriptsSelectionAndMarkerAlone)
{
    // Key 1 is the second line of Lib and key 11 the second line of the script, so both have index
    // 1 within their part. Mixing up the parts would select or mark "b" for the library's error.
    ScriptEditor_Container *pane = paneWithLibraryErrors({{1, QStringLiteral("- lib")}, {11, QStringLiteral("- own")}});
    pane->ErrorListLB->SetListIndex(1);
    EXPECT_EQ(pane->ScriptEF->SelText(), QStringLiteral("b"));
    pane->ErrorListLB->SetListIndex(0);
    EXPECT_EQ(pane->ScriptEF->SelText(), QStringLiteral("b")) << "the library's line 1 is not the script's";
    // The script's row lost the selection, so its marker turns back into the row icon, but the
    // text selection made by it stays.
    EXPECT_EQ(icons(pane), QStringList({"1r"}));
}

TEST_F(ScriptErrors, LineOutsideEveryPartStopsTheListWithAReport)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("a"));
    auto locations = std::make_shared<Dictionary>();
    locations->setValue(ScriptDataClass::kThisScript, qint32(5));
    pane->mScriptRunner->mErrors = {{0, QStringLiteral("- early")}, {6, QStringLiteral("- late")}};
    pane->mScriptRunner->mErrorLocations = locations;
    pane->ShowErrorsInList(pane->mScriptData);
    EXPECT_TRUE(rows(pane).isEmpty());
    EXPECT_EQ(TestConsole::Errors().last(), QStringLiteral("ScriptEditor_Container.ShowErrorsInList : location = Nil"));
}

TEST_F(ScriptErrors, ScriptThatNeedsTheMasterLibraryFailsCheckAndPassesRun)
{
    // With this preference on, a run may fall back on the master library for names the script
    // doesn't know. Check makes no use of it, so the same text fails there and passes when run.
    XMLPreferences::SetPrefBoolean(QStringLiteral("AutoUseMasterScriptLibrary"), true, false);
    ScriptEditor_Container *pane = openScript(QStringLiteral("Dim v As VLValue = VLString(\"a\")"));
    pane->CheckForErrors();
    EXPECT_EQ(rows(pane), QStringList({"Error on line [1]"}));
    pane->RunScript();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("No Errors!"));
    // The library helps that run alone: it must not turn up among the script's own libraries,
    // which belong to the document.
    EXPECT_FALSE(pane->mScriptData->mLibraries().contains(ScriptDataClass::kMasterLibraryName));
}

TEST_F(ScriptErrors, RunRetriedWithTheMasterLibraryMapsItsRowsIntoTheScript)
{
    XMLPreferences::SetPrefBoolean(QStringLiteral("AutoUseMasterScriptLibrary"), true, false);
    ScriptEditor_Container *pane =
        openScript(QStringLiteral("Dim v As VLValue = VLString(\"a\")\rDim n As Integer = \"x\""));
    pane->RunScript();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("There are Errors in the Script!"));
    EXPECT_EQ(rows(pane), QStringList({"Error on line [2]"}));
    EXPECT_EQ(pane->ScriptEF->SelText(), QStringLiteral("Dim n As Integer = \"x\""));
}

TEST_F(ScriptErrors, EndlessRunIsStoppedAndCountsAsCompiled)
{
    double now = 0;
    // Each reading moves the clock on by 0.5, so the run reaches its time limit after a number of
    // readings, without the test having to wait.
    ScriptsModule::SetRunClock([&now] { return now += 0.5; });
    ScriptEditor_Container *pane = openScript(QStringLiteral("While True\rWend"));
    pane->RunScript();
    // The clock refers to the local variable "now" and must be taken out before the test returns,
    // or a later run would read a variable that is gone.
    ScriptsModule::SetRunClock({});
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("No Errors!"));
}

TEST_F(ScriptErrors, CheckAndRunLeaveASavedScriptUnmarked)
{
    // A saved script opened from its file, as Customize > Script Editor
    // opens it; each way of checking or running it shows its result and
    // leaves the window as it found it, so closing it asks nothing.
    struct Case {
        const char *name;
        QString text;
        std::function<void(ScriptEditor_Container *)> act;
        QString shown;
    };
    const QString passing = QStringLiteral("Dim x As Integer = 1\rx = x + 1");
    const QString failing = QStringLiteral("Dim x As Integer = 1\rDim s As Integer = \"x\"");
    // The inner lambda keeps just the pointer to the item name, which is sound because the names
    // passed below are string literals and last as long as the program.
    const auto toolbar = [](const char *item) {
        return [item](ScriptEditor_Container *pane) { pane->ToolBar1_Action(QString::fromLatin1(item)); };
    };
    // The fixture's modifiers are set along with those of the key event and cleared straight
    // after, so that the next case doesn't start with Ctrl still held.
    const auto commandT = [this](ScriptEditor_Container *pane) {
        modifiers = Qt::ControlModifier;
        QTest::keyClick(pane->ScriptEF, Qt::Key_T, Qt::ControlModifier);
        modifiers = {};
    };
    const std::vector<Case> cases = {
        {"Check For Errors", passing, toolbar("CheckScript"), QStringLiteral("Check Passed: No Errors!")},
        {"Ctrl+T", passing, commandT, QStringLiteral("Check Passed: No Errors!")},
        {"Run Script Now", passing, toolbar("RunScript"), QStringLiteral("No Errors!")},
        {"Check For Errors, failing", failing, toolbar("CheckScript"),
         QStringLiteral("Check Failed: There are Errors in the Script!")},
        {"Ctrl+T, failing", failing, commandT, QStringLiteral("Check Failed: There are Errors in the Script!")},
        {"Run Script Now, failing", failing, toolbar("RunScript"),
         QStringLiteral("There are Errors in the Script!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr file = writeScript(QStringLiteral("Saved"), c.text);
        // A QPointer turns null when its widget is deleted, which is how the end of the loop tells
        // a closed window from one that stayed open.
        QPointer<QWidget> window = dynamic_cast<QWidget *>(ScriptEditorInstall::OpenDocument(nullptr, file));
        ASSERT_TRUE(window);
        windows.append(window);
        auto *pane = paneOf(window);
        // Events still queued from opening are handled first, so that a late change to the
        // document would show here and not be blamed on the check or run.
        QApplication::processEvents();
        ASSERT_FALSE(window->isWindowModified());
        // The later comparison is with what the field held on opening, not with c.text, so it sees
        // just what the action itself changed.
        const QString opened = pane->ScriptEF->Text();
        c.act(pane);
        settle(pane);
        EXPECT_EQ(pane->MessageST->text(), c.shown);
        EXPECT_EQ(pane->ScriptEF->Text(), opened);
        EXPECT_FALSE(window->isWindowModified());
        window->close();
        // A window that deletes itself on closing does so through a deferred event. No event loop
        // is running here to deliver it, so it is sent by hand before the pointer is tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window) << "the window stayed open";
        EXPECT_TRUE(prompts->alerts.empty());
        // An alert from this case has been reported by now; left in place, it would fail the
        // following cases too.
        prompts->alerts.clear();
    }
}

} // namespace
