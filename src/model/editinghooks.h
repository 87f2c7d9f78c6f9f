#pragma once
// What the data objects need of the window layer to open editors, declared
// here and installed by that layer at start-up. Until it is installed every
// call does the neutral thing: no window is found, no editor opens, and a
// modal edit counts as cancelled.
#include "platform/dictionary.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>

class vl_DataNotifier;
using DataNotifierPtr = std::shared_ptr<vl_DataNotifier>;

// An open window that edits a data object or a file, as the data objects see
// it: they can only bring it to the front. The window layer's dialog and
// document windows implement the two kinds below.
class EditingWindow
{
public:
    virtual ~EditingWindow() = default;
    virtual void ShowWindow() = 0;
};
// A dialog window editing a data object on behalf of a reply token.
class EditingDialogWindow : public EditingWindow {};
// A document window that holds a file.
class EditingDocumentWindow : public EditingWindow {};

namespace EditingHooks {

// The first open window, front to back, that already edits value (a data
// object, or a FolderItem for document windows); null when none does.
using IsEditingDataHook = std::function<EditingWindow *(const Variant &value)>;
void SetIsEditingData(IsEditingDataHook hook);
EditingWindow *IsEditingData(const Variant &value);

// The dictionary editor, modal: shows a copy of dictionary under title and
// gives True with the edited copy in result when the user confirmed.
using ModalDictionaryEditor =
    std::function<bool(const DictionaryPtr &dictionary, const QString &title, DictionaryPtr &result)>;
void SetModalDictionaryEditor(ModalDictionaryEditor editor);
bool EditDictionaryModal(const DictionaryPtr &dictionary, const QString &title, DictionaryPtr &result);

// The dictionary editor through a reply token: edits a copy of the token's
// myData (a Dictionary) and, on OK, puts the copy back and returns the token.
using ReplyDictionaryEditor = std::function<void(const DataNotifierPtr &token, const QString &title)>;
void SetReplyDictionaryEditor(ReplyDictionaryEditor editor);
void EditDictionaryWithReply(const DataNotifierPtr &token, const QString &title);

} // namespace EditingHooks
