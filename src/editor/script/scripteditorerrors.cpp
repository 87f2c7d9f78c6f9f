// Check and Run, the result line and the error list: one row per faulty
// line of the compiled text, mapped back into the script or a library, and
// the selected row shown in the editor and the error text.
#include "editor/script/scripteditor_container.h"

#include "core/globalmodule.h"
#include "dice/sets/dicesetwriteover.h"
#include "editor/editfieldglobals.h"
#include "editor/widgets/codeeditfield.h"
#include "platform/text.h"
#include "scripting/scriptdataclass.h"
#include "scripting/scriptrunner.h"
#include "scripting/scriptsmodule.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/vl_listbox.h"

#include <QLabel>

// Resources are registered from the global namespace.
static void initScriptEditorPictures()
{
    Q_INIT_RESOURCE(scripteditorpictures);
}

// Registration comes before the load because a path that is not registered yields a null image.
// Repeating it on later calls does no harm. The base name "markerdata" becomes
// ":/scripteditor/markerdata.png".
QImage ScriptEditor_Container::Picture(const QString &baseName)
{
    initScriptEditorPictures();
    return QImage(QStringLiteral(":/scripteditor/%1.png").arg(baseName));
}

namespace {

// The location is used without a check, so callers must rule out null first.
bool isThisScript(const DictionaryPtr &location)
{
    return Text::Equals(location->value(QStringLiteral("Name")).toString(), ScriptDataClass::kThisScript);
}

} // namespace

QImage ScriptEditor_Container::RowIcon()
{
    // Loaded on first use and kept for the rest of the run; the returned copies share its pixels.
    static const QImage icon = Picture(QStringLiteral("rowicondata"));
    return icon;
}

QImage ScriptEditor_Container::MarkerIcon()
{
    static const QImage icon = Picture(QStringLiteral("markerdata"));
    return icon;
}

// Shared body of Run and Check, which differ only in the mode and the messages. It stops before
// touching the list when the runner or the script is missing. Otherwise the editor's text goes
// into the script, the runner works on that script, and the result decides between an emptied list
// and a newly filled one. The name in who serves only the error messages.
bool ScriptEditor_Container::runOrCheck(const QString &mode, const QString &passed, const QString &failed,
                                        const QString &who)
{
    if (!mScriptRunner) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.") + who + QStringLiteral(": mScriptRunner is nil!"));
        return false;
    }
    if (!mScriptData) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.") + who + QStringLiteral(": mScriptData is nil!"));
        return false;
    }
    ApplyEditorChanges();
    // A script the user runs may write dice sets: a file another copy of the
    // program wrote meanwhile is asked about over the editor.
    const Cache_DiceSets::UserWrites user(window());
    const bool ok = mScriptRunner->RunScript(mode, mScriptData);
    if (ok) {
        emptyErrorList();
        ShowResultLine(passed);
    } else {
        ShowResultLine(failed);
        ShowErrorsInList(mScriptData);
    }
    return ok;
}

// With the rows gone no row is selected, so calling the change handler directly clears the gutter
// icons and the error text too.
void ScriptEditor_Container::emptyErrorList()
{
    // A reset of the list does not always report the lost selection.
    ErrorListLB->DeleteAllRows();
    ErrorListLB_Change();
}

void ScriptEditor_Container::RunScript()
{
    runOrCheck(QStringLiteral("Run"), QStringLiteral("No Errors!"), QStringLiteral("There are Errors in the Script!"),
               QStringLiteral("RunScript"));
}

void ScriptEditor_Container::CheckForErrors()
{
    runOrCheck(QStringLiteral("Precompile"), QStringLiteral("Check Passed: No Errors!"),
               QStringLiteral("Check Failed: There are Errors in the Script!"), QStringLiteral("CheckForErrors"));
}

// Turns the runner's errors into rows. The first checks leave the existing list alone when they
// fail; once the list is emptied, a later failure leaves it empty or partly filled.
void ScriptEditor_Container::ShowErrorsInList(const ScriptDataPtr &script)
{
    if (!script) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.ShowErrorsInList : scriptData = NIl"));
        return;
    }
    // The table of the compilation that gave the errors, which a run retried
    // with the master library no longer shares with the script.
    const DictionaryPtr locations =
        mScriptRunner && mScriptRunner->mErrorLocations ? mScriptRunner->mErrorLocations : script->mLibraryLocations;
    if (!locations) {
        GlobalModule::xERROR(QStringLiteral(
            "ScriptEditor_Container.ShowErrorsInList : scriptData.mLibraryLocations = Nil.  Unable to show errors."));
        return;
    }
    if (!mScriptRunner) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditorW.ShowErrorsInList : mScriptRunner is NIL!"));
        return;
    }
    emptyErrorList();
    if (!locations->hasKey(ScriptDataClass::kThisScript)) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.ShowErrorsInList : Location of this script is unkonwn"));
        return;
    }
    // The keys are line numbers in the compiled text, where the script and its libraries stand
    // together, so each has to be translated to a place the user knows.
    for (auto it = mScriptRunner->mErrors.constBegin(); it != mScriptRunner->mErrors.constEnd(); ++it) {
        const DictionaryPtr location = ScriptsModule::GetLineLocation(locations, it.key());
        // One line that cannot be placed ends the listing: rows already added stay, but none is
        // selected here.
        if (!location) {
            GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.ShowErrorsInList : location = Nil"));
            return;
        }
        const QString n = QString::number(location->value(QStringLiteral("LineNumber_Output")).toInteger());
        const QString name = location->value(QStringLiteral("Name")).toString();
        ErrorListLB->AddRow(isThisScript(location)
                                ? QStringLiteral("Error on line [") + n + u']'
                                : QStringLiteral("Error In included library: '") + name + QStringLiteral("' on line [")
                                      + n + u']');
        // The whole location travels with its row, so the change handler can find the line and the
        // error text without translating again.
        ErrorListLB->SetCellTag(ErrorListLB->LastIndex(), 0, Variant(location));
    }
    if (ErrorListLB->ListCount() > 0)
        ErrorListLB->SetListIndex(0);
}

// Rebuilds the gutter from nothing at each change: all icons are cleared, each row that belongs to
// the script gets the row icon, and the selected one then gets the marker. This way no marker of
// an earlier selection remains.
void ScriptEditor_Container::ErrorListLB_Change()
{
    ScriptEF->ClearLineIcons();
    const int selected = ErrorListLB->ListIndex();
    if (selected < 0) {
        ErrorEF->setPlainText(QString());
        return;
    }
    if (!mScriptRunner) {
        GlobalModule::xERROR(QStringLiteral("ScriptEditor_Container.ErrorListLB.Change : mScriptRunner was NIL!"));
        return;
    }
    for (int row = 0; row < ErrorListLB->ListCount(); ++row) {
        const auto location = ErrorListLB->CellTag(row, 0).as<Dictionary>();
        if (!location)
            continue;
        if (isThisScript(location)) {
            ScriptEF->setLineIcon(location->value(QStringLiteral("LineNumber")).toInteger(), RowIcon());
        } else if (row == selected) {
            // A library is not open in this editor, so its error is announced instead of marked,
            // and only for the selected row; otherwise each change would announce every library
            // row.
            GlobalModule::xERROR(QStringLiteral("There is an error in the file '")
                                 + location->value(QStringLiteral("Name")).toString()
                                 + QStringLiteral("'. To see this error, open that file and go to line #")
                                 + QString::number(location->value(QStringLiteral("LineNumber_Output")).toInteger()));
        }
    }
    const auto location = ErrorListLB->CellTag(selected, 0).as<Dictionary>();
    if (!location)
        return;
    // Each location carries three numbers: LineNumber_Actual is the key into the runner's errors,
    // LineNumber_Output is the one shown to the user, and LineNumber addresses the line in the
    // editor. Mixing them up would mark or explain the wrong line.
    ErrorEF->setPlainText(
        mScriptRunner->mErrors.value(location->value(QStringLiteral("LineNumber_Actual")).toInteger()));
    // A library's line numbers count lines of that library, not of the script.
    if (!isThisScript(location))
        return;
    const int line = location->value(QStringLiteral("LineNumber")).toInteger();
    ScriptEF->SelectLine(line, true);
    // Has to follow the loop above, which gave this same line the ordinary row icon.
    ScriptEF->setLineIcon(line, MarkerIcon());
    ScriptEF->setFocus();
}
