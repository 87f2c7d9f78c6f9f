// The symbol strip kept in step with the editor: the caret text, the
// current symbol, the symbol menu's jumps; and the edited text handed to the
// script document when it is read or typing pauses.
#include "editor/script/scripteditor_container.h"

#include "editor/script/scripttextcopy.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/editfieldcontrols.h"
#include "scripting/scriptdataclass.h"

#include <QTimer>

void ScriptEditor_Container::ScriptEF_SelChanged(int line, int column, int length)
{
    mSelLine = line;
    mSelColumn = column;
    mSelLength = length;
    mSelectionChanged = true;
    mEditorChangesTimer->start();
}

void ScriptEditor_Container::showSelection(int line, int column, int length)
{
    QString status = QString::number(line) + u':' + QString::number(column);
    if (length > 0)
        status += QStringLiteral(" (") + QString::number(length) + u')';
    EditFieldControls1->setTextSelectionInfo(status);
    // The symbol is looked up only when the caret changed lines.
    if (line != pLastLine && ScriptEF->SymbolCount() > 0)
        EditFieldControls1->setCurrentSymbol(ScriptEF->CaretSymbol());
    pLastLine = line;
}

void ScriptEditor_Container::ScriptEF_HighlightingComplete()
{
    if (ScriptEF->SymbolCount() == 0)
        EditFieldControls1->setCurrentSymbol(nullptr);
}

void ScriptEditor_Container::ScriptEF_TextChanged()
{
    // A pane whose set-up failed has nothing to copy into and nothing to mark.
    if (!mScriptData)
        return;
    mTextChanged = true;
    // Marking tells the window anew each time: once is enough.
    if (!Modified())
        setModified(true);
    mRestCopy->stop();
    mTypingPauseTimer->start();
}

void ScriptEditor_Container::showSelectionChange()
{
    mEditorChangesTimer->stop();
    if (mSelectionChanged) {
        mSelectionChanged = false;
        showSelection(mSelLine, mSelColumn, mSelLength);
    }
}

void ScriptEditor_Container::takeTextAtRest()
{
    showSelectionChange();
    if (mTextChanged && mScriptData)
        mRestCopy->start(ScriptEF->TextStorage());
}

bool ScriptEditor_Container::TextOnItsWay() const
{
    return mRestCopy->running();
}

void ScriptEditor_Container::ApplyEditorChanges()
{
    showSelectionChange();
    mTypingPauseTimer->stop();
    mRestCopy->stop();
    if (mTextChanged) {
        mTextChanged = false;
        if (mScriptData)
            mScriptData->setMScriptText(ScriptEF->Text());
    }
}

std::map<QString, DocumentSymbolPtr> ScriptEditor_Container::EditFieldControls1_GetSymbols()
{
    return ScriptEF->DocumentSymbols();
}

void ScriptEditor_Container::EditFieldControls1_SymbolSelected(const DocumentSymbolPtr &symbol)
{
    if (!symbol)
        return;
    ScriptEF->SelectLine(ScriptEF->LineNumAtCharPos(symbol->Offset), true);
}
