#include "editor/script/scripteditorinstall.h"

#include "dice/sets/dicesetwriteover.h"
#include "editor/linehighlighter.h"
#include "editor/script/scripteditor_container.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/codeeditfieldprinter.h"
#include "model/editinghooks.h"
#include "platform/textstart.h"
#include "scripting/scriptdataclass.h"
#include "storage/datafolders.h"
#include "storage/filenames.h"
#include "ui/controls/ok_cancel_container.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace ScriptEditorInstall {

namespace {

// The shipped definition, read again only when its file changed; a preview
// without one is drawn plain.
HighlightDefinitionPtr shippedDefinition()
{
    static QString readPath;
    static QDateTime readStamp;
    static HighlightDefinitionPtr definition;
    const FolderItemPtr folder = FileNames_PathsModule::MiscDataFolder(QStringLiteral("Main_Data"));
    const FolderItemPtr file = folder ? folder->Child(QStringLiteral("ScriptSyntax.xml")) : nullptr;
    if (!file || !file->Exists())
        return nullptr;
    const QFileInfo info(file->AbsolutePath());
    if (info.absoluteFilePath() != readPath || info.lastModified() != readStamp) {
        auto loaded = std::make_shared<HighlightDefinition>();
        definition = loaded->loadFromFile(info.absoluteFilePath()) ? loaded : nullptr;
        readPath = info.absoluteFilePath();
        readStamp = info.lastModified();
    }
    return definition;
}

} // namespace

EditingDocumentWindow *OpenDocument(const std::shared_ptr<ScriptDataClass> &script, const FolderItemPtr &file)
{
    auto *window = new BaseDocumentWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->hide();
    auto *pane = new ScriptEditor_Container;
    window->EmbedContainer(pane);
    window->Setup_FromFolderItem(file, script);
    window->ShowWindow();
    return window;
}

EditingDialogWindow *OpenDialog(const std::shared_ptr<ScriptDataClass> &script,
                                const std::shared_ptr<vl_DataNotifier> &token)
{
    auto *dialog = new BaseDialogWindow;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->hide();
    dialog->EmbedContainer(new ScriptEditor_Container);
    dialog->SetupWindow(token, script);
    if (OK_Cancel_Container *strip = dialog->mOkayCancelContainer) {
        strip->ApplyB->setVisible(true);
        strip->OkB->setDefault(true);
    }
    dialog->ShowWindow();
    return dialog;
}

void OpenFile(const FolderItemPtr &file)
{
    if (!file)
        return;
    if (EditingWindow *open = EditingHooks::IsEditingData(Variant(file))) {
        open->ShowWindow();
        return;
    }
    OpenDocument(nullptr, file);
}

void NewGeneralScript()
{
    OpenDocument(ScriptDataClass::New(ScriptDataClass::kContextMenu), nullptr);
}

bool RunScriptFile(const FolderItemPtr &file, const QString &name)
{
    if (!file)
        return false;
    // A file that cannot be read is reported by the reader and runs nothing.
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    script->ReadFromFile(file, Variant());
    if (!script->mFile())
        return false;
    script->setMContextRun(ScriptDataClass::kContextMenu);
    // Chosen from the Scripts menu: what it writes is the user's own.
    const Cache_DiceSets::UserWrites user;
    return script->Run(name.isEmpty() ? FileNames_PathsModule::GetFileNameWOExtension(file) : name, file, nullptr);
}

void DrawHighlightedText(QPainter &painter, const QString &text, const QRect &area)
{
    if (area.isEmpty())
        return;
    CodeEditField field;
    field.setAttribute(Qt::WA_DontShowOnScreen);
    field.setTextFont(QStringLiteral("SmallSystem"));
    field.setTextSize(9);
    field.OpenControl();
    field.setSyntaxDefinition(shippedDefinition());
    // Only the lines the picture shows are set and coloured, so a long script
    // costs no more than a short one; a line is cut well past the right edge.
    // Colours run forward through the text, so the lines kept look as they
    // would in the whole script.
    const int columns = 2 * area.width() + 16;
    int rows = area.height() / std::max(1, field.TextHeight() - 2) + 2;
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (;;) {
        const TextStart::Start start = TextStart::Lines(text, rows, columns);
        field.setText(start.text);
        // The highlighter is an idle job: colour every line before drawing.
        if (field.hasHighlighter()) {
            const std::shared_ptr<LineHighlighter> highlighter = field.highlighter();
            while (highlighter->isRunning())
                highlighter->runSlice();
        }
        picture.fill(Qt::transparent);
        int last = 0;
        {
            const std::unique_ptr<CodeEditFieldPrinter> printer = field.CodeEditFieldPrinter(picture);
            last = printer->DrawBlock(0, 0, area.width(), area.height(), std::nullopt, false, false);
        }
        // Room left below the last line kept: take more lines.
        if (!start.linesLeftOut || last < field.LineCount() - 1)
            break;
        rows *= 2;
    }
    painter.drawImage(area.topLeft(), picture);
}

} // namespace ScriptEditorInstall
