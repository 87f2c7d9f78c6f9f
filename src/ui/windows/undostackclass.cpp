/*
 * Keeps a window's undo and redo lists and moves changes between them. Undo and Redo are one step,
 * Doitem, run in opposite directions; controls feed the undo list through AddUndo. A counter marks
 * a running step, so that changes made by applying an item are not recorded as new ones.
 */
#include "ui/windows/undostackclass.h"

#include "core/globalmodule.h"
#include "model/variantlistclass.h"

namespace {
const QString kOwner = QStringLiteral("Owner");
const QString kUndos = QStringLiteral("Undos");
const QString kRedos = QStringLiteral("Redos");
const QString kUndoing = QStringLiteral("Undoing");
} // namespace

UndoStackClass::UndoStackClass(const Variant &owner) : BaseXMLObj(owner)
{
    if (owner.isNil())
        GlobalModule::xERROR(QStringLiteral("Owner = nil in UndoStackClass.Constructor"));
    SetValue(kOwner, owner);
    SetValue(kUndos, Variant(std::make_shared<VariantListClass>()));
    SetValue(kRedos, Variant(std::make_shared<VariantListClass>()));
    // A depth rather than a flag, so that steps may nest.
    SetValue(kUndoing, Variant(qint32(0)));
}

VariantListPtr UndoStackClass::Undos() const
{
    return properties->value(kUndos).as<VariantListClass>();
}

VariantListPtr UndoStackClass::Redos() const
{
    return properties->value(kRedos).as<VariantListClass>();
}

void UndoStackClass::Undo()
{
    Doitem(Undos(), Redos());
}

void UndoStackClass::Redo()
{
    Doitem(Redos(), Undos());
}

void UndoStackClass::AddUndo(const UndoItemPtr &item, bool allowDuplicate, bool evenWhileUndoing)
{
    // Leaves before the redo list is touched: a control reporting its own change during an undo
    // must not wipe what can be redone.
    if ((!evenWhileUndoing && IsUndoing()) || !item)
        return;
    if (const VariantListPtr undos = Undos()) {
        const auto last = undos->IsEmpty() ? nullptr : undos->Last().as<UndoItemClass>();
        // Only the newest entry is compared: A, A is stored once, but A, B, A keeps all three. A
        // nil newest entry never counts as a duplicate.
        const bool duplicate = !allowDuplicate && last && last->Equals_BaseXMLObj(*item);
        if (!duplicate)
            undos->Append(Variant(item));
    }
    // Runs for a skipped duplicate as well.
    ClearStack(Redos());
}

void UndoStackClass::ClearStack(const VariantListPtr &list)
{
    if (!list) {
        GlobalModule::xERROR(QStringLiteral("UndoStackClass.ClearStack : vl = Nil"));
        return;
    }
    list->Clear();
}

void UndoStackClass::StartUndo()
{
    SetValue(kUndoing, Variant(properties->value(kUndoing).toInteger() + 1));
}

void UndoStackClass::EndUndo()
{
    // A surplus EndUndo stays at 0; going to -1 would make the next StartUndo count as no step at
    // all. After two starts, one end leaves 1, still undoing.
    const qint32 count = properties->value(kUndoing).toInteger() - 1;
    SetValue(kUndoing, Variant(count < 0 ? qint32(0) : count));
}

bool UndoStackClass::IsUndoing() const
{
    return properties->value(kUndoing).toInteger() > 0;
}

int UndoStackClass::UndoCount() const
{
    const VariantListPtr list = Undos();
    return list ? list->Count() : 0;
}

int UndoStackClass::RedoCount() const
{
    const VariantListPtr list = Redos();
    return list ? list->Count() : 0;
}

void UndoStackClass::ClearUndosForControl(const Variant &ctrl)
{
    if (ctrl.isNil()) {
        GlobalModule::xERROR(QStringLiteral("UndoStackClass.ClearUndosForControl : ctrl = Nil"));
        return;
    }
    RemoveControlFromUndoStack(Redos(), ctrl);
    RemoveControlFromUndoStack(Undos(), ctrl);
}

void UndoStackClass::Clear()
{
    ClearStack(Redos());
    ClearStack(Undos());
}

void UndoStackClass::RemoveControlFromUndoStack(const VariantListPtr &list, const Variant &ctrl)
{
    if (!list) {
        GlobalModule::xERROR(QStringLiteral("UndoStackClass.RemoveControlFromUndoStack : stack = Nil"));
        return;
    }
    if (ctrl.isNil()) {
        GlobalModule::xERROR(QStringLiteral("UndoStackClass.RemoveControlFromUndoStack : ctrl = Nil"));
        return;
    }
    // A nil entry (an inverse that changed nothing) belongs to no control:
    // it is passed over, so the control's items below it go too.
    for (int i = list->UBound(); i >= 0; --i) {
        // Going from the top down, a removal shifts only entries already checked. With A, nil, A
        // and ctrl owning A, index 2 goes, 1 is passed over and 0 goes.
        const auto item = list->ListData.at(i).as<UndoItemClass>();
        if (item && item->EffectsControl(ctrl))
            list->Remove(i);
    }
}

// With undos A, B and no redos, Undo pops B and pushes its inverse, giving undos A and one redo;
// Redo then moves the inverse of that back. An empty source list changes nothing.
void UndoStackClass::Doitem(const VariantListPtr &fromList, const VariantListPtr &toList)
{
    StartUndo();
    if (fromList && toList && !fromList->IsEmpty()) {
        const Variant entry = fromList->Pop();
        // A nil entry is popped and nothing is pushed for it, so it uses up one step. An item that
        // answers null does push a nil entry, which the counts include.
        if (const auto item = entry.as<UndoItemClass>())
            toList->Append(Variant(item->Undo()));
    }
    EndUndo();
}
