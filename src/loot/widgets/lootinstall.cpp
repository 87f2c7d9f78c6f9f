/*
 * Supplies the functions that put loot records on screen and hands them to LootModule as hooks.
 * installHooks registers the record classes, the reply route and the menu's open call, then passes
 * over openDocument and openDialog. Both pick an editor by the record's run-time type, fill the
 * window while it is hidden and show it last, returning null when the record has no editor.
 */
#include "loot/widgets/lootinstall.h"

#include "loot/lootfiles.h"
#include "loot/lootmodule.h"
#include "loot/lootsplitinfoclass.h"
#include "loot/widgets/looteditor_container.h"
#include "loot/widgets/lootitem_container.h"
#include "loot/widgets/lootplayer_container.h"
#include "loot/widgets/lootsplitinfo_container.h"

#include "model/datanotifierroutes.h"
#include "ui/controls/ok_cancel_container.h"
#include "ui/shell/shellhooks.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"

#include <QPushButton>

namespace Loot {

namespace {

// The window deletes itself when closed, so the pointer returned is good only while the window is
// open.
EditingDocumentWindow *openDocument(const BaseXMLObjPtr &record, const FolderItemPtr &file)
{
    const auto loot = std::dynamic_pointer_cast<LootClass>(record);
    if (!loot)
        return nullptr; // nothing opens items or members as documents
    auto *window = new BaseDocumentWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Kept hidden until the pane is embedded, filled and titled, so that no half-built window
    // appears.
    window->hide();
    window->EmbedContainer(new LootEditor_Container);
    window->Setup_FromFolderItem(file, loot);
    window->SetTitle(QStringLiteral("Loot: ") + loot->mName());
    window->ShowWindow();
    return window;
}

// The dialog's title for a record, or empty for a record no pane shows.
QString dialogTitle(const BaseXMLObjPtr &record, BaseContainerClass *&pane)
{
    if (const auto loot = std::dynamic_pointer_cast<LootClass>(record)) {
        pane = new LootEditor_Container;
        return loot->mName().isEmpty() ? QStringLiteral("Loot") : loot->mName();
    }
    if (const auto item = std::dynamic_pointer_cast<LootItemClass>(record)) {
        pane = new LootItem_Container;
        return item->mName().isEmpty() ? QStringLiteral("Item") : item->mName();
    }
    if (const auto member = std::dynamic_pointer_cast<LootPlayerClass>(record)) {
        pane = new LootPlayer_Container;
        return member->mName().isEmpty() ? QStringLiteral("New Player") : member->mName();
    }
    if (const auto split = std::dynamic_pointer_cast<LootSplitInfoClass>(record)) {
        pane = new LootSplitInfo_Container;
        const Date date = split->mSplitDate().toDate();
        return date.shortDate() + u' ' + date.shortTime();
    }
    return QString();
}

EditingDialogWindow *openDialog(const BaseXMLObjPtr &record, const DataNotifierPtr &token)
{
    BaseContainerClass *pane = nullptr;
    const QString title = dialogTitle(record, pane);
    // The test is on the pane and comes before the dialog is made, so an unknown record leaves no
    // window behind.
    if (!pane)
        return nullptr;
    auto *dialog = new BaseDialogWindow;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->hide();
    dialog->EmbedContainer(pane);
    dialog->SetupWindow(token, record);
    // A dialog may have no button strip, in which case the button setup is skipped.
    if (OK_Cancel_Container *strip = dialog->mOkayCancelContainer) {
        // Only the loot editor offers Apply; the split viewer hands nothing back.
        strip->ApplyB->setVisible(bool(std::dynamic_pointer_cast<LootClass>(record)));
        strip->CancelB->setVisible(!std::dynamic_pointer_cast<LootSplitInfoClass>(record));
        strip->OkB->setDefault(true);
    }
    dialog->SetTitle(title);
    dialog->ShowWindow();
    return dialog;
}

} // namespace

void installHooks()
{
    LootModule::RegisterClasses();
    DataNotifierRoutes::SetModuleRoute(QStringLiteral("NewLoot"), LootModule::Call_DataAvailable);
    ShellHooks::Get().documents.OpenLoot = LootModule::OpenLootFile;
    LootModule::WindowHooks hooks;
    // Both hooks are filled in before the structure is moved into LootModule; the local copy is
    // not to be used afterwards.
    hooks.editInDocumentWindow = openDocument;
    hooks.editInDialogWindow = openDialog;
    LootModule::SetWindowHooks(std::move(hooks));
}

} // namespace Loot
