/*
 * Keeps one list pointer in a function-local static: copying replaces it and pasting hands it out,
 * so both sides share the same list object.
 */
#include "ui/controls/vl_clipboard_module.h"

namespace VL_Clipboard_Module {
namespace {
VariantListPtr &held()
{
    static VariantListPtr list;
    return list;
}
} // namespace

void CopyToClipboard(const VariantListPtr &list) { held() = list; }

VariantListPtr PasteFromClipboard() { return held(); }

Variant VL_DataAvailable()
{
    const VariantListPtr &list = held();
    if (!list || list->ListData.isEmpty())
        return Variant();
    return list->ListData.first();
}

} // namespace VL_Clipboard_Module
