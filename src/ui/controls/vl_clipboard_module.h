#pragma once
// The program's own clipboard for its objects (notes, dice buttons, list
// rows): one list, held by reference for as long as the program runs. The
// system clipboard is not touched; it carries text only.
#include "model/variantlistclass.h"
#include "platform/variant.h"

namespace VL_Clipboard_Module {

// Holds this very list from now on (nil empties the clipboard).
void CopyToClipboard(const VariantListPtr &list);
// The held list itself, nil when nothing was copied; pasting keeps it.
VariantListPtr PasteFromClipboard();
// The first item of the held list, nil when nothing or an empty list is held;
// callers test its class to decide whether they can paste.
Variant VL_DataAvailable();

} // namespace VL_Clipboard_Module
