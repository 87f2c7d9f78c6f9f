/*
 * Keeps three replaceable callbacks through which model code reaches the editing windows without
 * knowing them. Each Set function overwrites the earlier callback, and each call does nothing
 * while its callback is empty.
 */
#include "model/editinghooks.h"

namespace EditingHooks {

namespace {
IsEditingDataHook &isEditingData()
{
    // Built on first use, so a hook can be set during static initialisation.
    static IsEditingDataHook hook;
    return hook;
}
ModalDictionaryEditor &modalEditor()
{
    static ModalDictionaryEditor editor;
    return editor;
}
ReplyDictionaryEditor &replyEditor()
{
    static ReplyDictionaryEditor editor;
    return editor;
}
} // namespace

void SetIsEditingData(IsEditingDataHook hook) { isEditingData() = std::move(hook); }

EditingWindow *IsEditingData(const Variant &value)
{
    return isEditingData() ? isEditingData()(value) : nullptr;
}

void SetModalDictionaryEditor(ModalDictionaryEditor editor) { modalEditor() = std::move(editor); }

bool EditDictionaryModal(const DictionaryPtr &dictionary, const QString &title, DictionaryPtr &result)
{
    // Without an editor this is false and result stays untouched.
    return modalEditor() && modalEditor()(dictionary, title, result);
}

void SetReplyDictionaryEditor(ReplyDictionaryEditor editor) { replyEditor() = std::move(editor); }

void EditDictionaryWithReply(const DataNotifierPtr &token, const QString &title)
{
    if (replyEditor())
        replyEditor()(token, title);
}

} // namespace EditingHooks
