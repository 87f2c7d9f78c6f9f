// Drawing, previewing and editing a data object: each call raises the hook of
// the same name; the two window calls first bring forward a window that
// already edits the object (or the file) instead of opening a second one.
#include "model/basexmlobj.h"

#include "model/editinghooks.h"
#include "model/vl_datanotifier.h"

#include "platform/folderitem.h"

namespace {

// The window that already edits value, brought to the front; null when none.
EditingWindow *bringForwardEditorOf(const Variant &value)
{
    EditingWindow *window = value.isNil() ? nullptr : EditingHooks::IsEditingData(value);
    if (window)
        window->ShowWindow();
    return window;
}

} // namespace

QImage BaseXMLObj::Call_PaintMe(int kind, int width, int height) { return PaintMe(kind, width, height); }

void BaseXMLObj::Call_EditObjCopy(const DataNotifierPtr &token) { EditObjCopy(token); }

EditingDialogWindow *BaseXMLObj::Call_EditInDialogWindow(const DataNotifierPtr &token)
{
    if (EditingWindow *open = bringForwardEditorOf(token ? token->mOriginObjectRef : Variant()))
        return dynamic_cast<EditingDialogWindow *>(open);
    return EditInDialogWindow(token);
}

EditingDocumentWindow *BaseXMLObj::Call_EditInDocumentWindow(const FolderItemPtr &file)
{
    if (EditingWindow *open = bringForwardEditorOf(Variant(file)))
        return dynamic_cast<EditingDocumentWindow *>(open);
    return EditInDocumentWindow(file);
}

QImage BaseXMLObj::Call_PreviewMe() { return PreviewMe(); }

bool BaseXMLObj::Call_MouseActionXY(int x, int y, int width, int height)
{
    return MouseActionXY(x, y, width, height);
}

void BaseXMLObj::Call_DataAvailable(const DataNotifierPtr &token) { DataAvailable(token); }
