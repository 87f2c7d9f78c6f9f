/*
 * Carries a document between its pane and its file, with the pane holding both the object and the
 * file reference. A pane is embedded first, then Setup_FromFolderItem loads it. Save, Save As and
 * the question on closing all end in writeNamedFile, which takes the file and the object from the
 * pane and clears the modified mark only after a successful write. The paths differ in how they
 * settle the file beforehand.
 */
#include "ui/windows/basedocumentwindow.h"

#include "core/globalhelpers.h"
#include "core/globalmodule.h"
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "storage/filenames.h"
#include "ui/shell/menubar.h"
#include "ui/windows/embeddedpane.h"
#include "ui/windows/savenames.h"

#include <QAction>
#include <QVBoxLayout>

BaseDocumentWindow::BaseDocumentWindow(QWidget *parent)
    : ModifiedDotWindowClass(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    SetTitle(QStringLiteral("Document"));
    resize(700, 500);
    setMinimumSize(400, 300);
    setMaximumSize(32000, 32000);
    SetProxyIcon(QStringLiteral("VlLt"), QStringLiteral("text"));
    // The pane goes below the menu bar in one column.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    InstallMenuBar();
}

BaseContainerClass *BaseDocumentWindow::mContainer()
{
    return pContainer ? pContainer.data() : EmbeddedPane::MissingPane();
}

FolderItemPtr BaseDocumentWindow::mFile()
{
    return mContainer()->Call_mFile_Get();
}

void BaseDocumentWindow::setMFile(const FolderItemPtr &file)
{
    mContainer()->Call_mFile_Set(file);
}

void BaseDocumentWindow::EmbedContainer(BaseContainerClass *pane)
{
    if (!pane)
        return;
    pContainer = pane;
    EmbeddedPane::Embed(this, pane);
}

void BaseDocumentWindow::Setup_FromFolderItem(const FolderItemPtr &file, const BaseXMLObjPtr &obj)
{
    if (!file && !obj) {
        GlobalModule::xERROR(QStringLiteral("BaseDocumentWindow.Setup_FromFolderItem: the FolderItem was nil and The "
                                            "BaseXMLObj was nil!  BOTH cannot be nil! File will not be opened."));
        return;
    }
    if (!file) {
        // A new document sits lower than the documents opened from files.
        QRect bounds = geometry();
        // Moved down by the pane's toolbar and a title bar, size unchanged: with a top of 100, a
        // toolbar of 30 and a title bar of 22, the new top is 152.
        bounds.moveTop(bounds.top() + mContainer()->Call_GetToolbarHeight() + GlobalModule::TitleBarHeight());
        setGeometry(bounds);
    }
    mContainer()->Call_Setup_FromFolderItem(file, obj);
    // The file is handed over only when the pane took none itself during its set-up, so a file the
    // pane chose is not replaced.
    if (!mFile() && mContainer()->Call_FileWasRead())
        setMFile(file);
}

QString BaseDocumentWindow::SaveMessageText()
{
    return QStringLiteral("Please enter the name of the ") + mContainer()->Call_GetDocumentTypeName()
           + QStringLiteral(" file.");
}

FolderItemPtr BaseDocumentWindow::fixedChild(const QString &name)
{
    return SaveNames::ChildToSave(mContainer()->Call_GetSaveFolder(), name);
}

FolderItemPtr BaseDocumentWindow::PromptForFileName(const QString &offered)
{
    PromptBackend::TextPrompt prompt;
    prompt.parent = this;
    prompt.defaultText = offered;
    prompt.label = SaveMessageText();
    prompt.width = 400;
    prompt.height = 110;
    prompt.okCaption = QStringLiteral("Save");
    const PromptBackend::TextAnswer answer = Prompts::backend().showTextPrompt(prompt);
    // The accepting button is reported as "Okay" even though its caption here is "Save"; comparing
    // with the caption would turn every answer into a cancel.
    if (answer.ButtonPressed != QLatin1String("Okay"))
        return nullptr;
    return fixedChild(answer.theText);
}

bool BaseDocumentWindow::WriteFile()
{
    // A cancelled prompt or an unusable name sets null here, which writeNamedFile then answers
    // with False.
    if (!mFile())
        setMFile(PromptForFileName());
    return writeNamedFile();
}

bool BaseDocumentWindow::writeNamedFile()
{
    const FolderItemPtr file = mFile();
    if (!file)
        return false;
    const BaseXMLObjPtr obj = mContainer()->Call_GetBaseXMLObj();
    if (!obj)
        return false;
    // A failed write keeps the modified mark, so closing still asks.
    if (!obj->WriteToFile(file))
        return false;
    // The title is rebuilt after each write because the first save or a Save As changes the name;
    // "Orc.xml" adds "Orc" to the pane's prefix.
    SetTitle(mContainer()->Call_GetWindowTitle() + FileNames_PathsModule::GetFileNameWOExtension(file));
    setModified(false);
    mContainer()->Call_WriteFile_POST();
    return true;
}

bool BaseDocumentWindow::WriteFileAs()
{
    // Remembered before the prompt, because the pane's file is replaced by the answer, or by null
    // on a cancel, before anything is written.
    const FolderItemPtr previous = mFile();
    // The document's own name is offered, to keep or to change.
    setMFile(PromptForFileName(previous ? previous->Name() : QStringLiteral("Untitled.xml")));
    const bool written = writeNamedFile();
    // After a cancel or a failed write the pane gets its old file back, so the next plain save
    // goes there and not to the name that failed.
    if (!written || !mFile())
        setMFile(previous);
    return written;
}

bool BaseDocumentWindow::MenuAction(const QString &itemName)
{
    if (itemName.compare(QLatin1String("FileSave"), Qt::CaseInsensitive) == 0)
        return _FileSave_Action();
    if (itemName.compare(QLatin1String("FileSaveAs"), Qt::CaseInsensitive) == 0)
        return _FileSaveAs_Action();
    return ModifiedDotWindowClass::MenuAction(itemName);
}

bool BaseDocumentWindow::_FileSave_Action()
{
    // The result is not passed on: the command counts as handled even when the user cancelled the
    // prompt, and the modified mark then stays as it was.
    WriteFile();
    return true;
}

bool BaseDocumentWindow::_FileSaveAs_Action()
{
    WriteFileAs();
    return true;
}

void BaseDocumentWindow::EnableMenuItems()
{
    Menu1::instance()->Item(QStringLiteral("FileSave"))->setEnabled(true);
    Menu1::instance()->Item(QStringLiteral("FileSaveAs"))->setEnabled(true);
    mContainer()->Call_EnableMenuItems();
}

void BaseDocumentWindow::ShowWindow()
{
    showInFront();
}

bool BaseDocumentWindow::EnableUndo()
{
    return mContainer()->Call_EnableUndo();
}

bool BaseDocumentWindow::EnableRedo()
{
    return mContainer()->Call_EnableRedo();
}

bool BaseDocumentWindow::CancelClose()
{
    // True from this method keeps the window open. An unmodified document closes without a
    // question.
    if (!Modified())
        return false;
    const FolderItemPtr file = mFile();
    const QString name = mContainer()->Call_GetWindowTitle()
                         + (file ? file->Name() : QStringLiteral("Untitled") + QStringLiteral(".xml"));
    const QString answer = Prompts::PromptForSave(name, this);
    if (answer == QLatin1String("Cancel"))
        return true;
    // Any answer besides Cancel and Save lets the window close with its changes unsaved.
    if (answer != QLatin1String("Save"))
        return false;
    if (!file) {
        const QString entered = Prompts::PromptForSave_NameOnly(QStringLiteral("Untitled.xml"), SaveMessageText(), this);
        if (entered.isEmpty())
            return true;
        setMFile(fixedChild(entered));
    }
    // No file by now means the entered name was unusable or its file was not to be replaced; the
    // window stays open so the changes are kept.
    if (!mFile())
        return true;
    // With the file settled, WriteFile asks for no name; a failed write keeps the window open.
    return !WriteFile();
}

bool BaseDocumentWindow::IsEditingData(const Variant &data)
{
    // Asks the pane directly, since mContainer() would report an error when none is set. An
    // unnamed document matches nothing, and paths differing only in case count as the same file.
    const FolderItemPtr file = pContainer ? pContainer->Call_mFile_Get() : nullptr;
    const auto other = data.as<FolderItem>();
    return file && other && file->AbsolutePath().compare(other->AbsolutePath(), Qt::CaseInsensitive) == 0;
}

int BaseDocumentWindow::GetToolbarHeight()
{
    return mContainer()->Call_GetToolbarHeight();
}
