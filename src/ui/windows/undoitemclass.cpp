/*
 * Holds one recorded change as three values in the inherited properties: the kind, the control and
 * the control's data. Undo does no restoring itself: it uses the kind to decide which control
 * class to expect, then hands the item to that control, whose answer is the inverse item. The undo
 * stack drives this and uses EffectsControl to find the items to drop for a control.
 */
#include "ui/windows/undoitemclass.h"

#include "core/globalmodule.h"
#include "model/variantsequality.h"
#include "platform/text.h"
#include "ui/windows/controlref.h"

namespace {
const QString kUndoType = QStringLiteral("UndoType");
const QString kControl = QStringLiteral("Control");
const QString kData = QStringLiteral("Data");
// Serves both as the undo type and as the class name the control must report; for lists the two
// differ, "Listbox Undo" against "VL_ListBox".
const QString kTextField = QStringLiteral("SelectAllEditField");
const QString kList = QStringLiteral("Listbox Undo");

// The control of the item when it answers for the given class.
UndoableControl *undoableOf(const Variant &control, const QString &controlClass)
{
    // A null from controlOf stays null through the cast, so a missing control and one of the wrong
    // class end the same way.
    auto *undoable = dynamic_cast<UndoableControl *>(ControlRef::controlOf(control));
    return undoable && undoable->UndoControlClass() == controlClass ? undoable : nullptr;
}
} // namespace

UndoItemClass::UndoItemClass(const Variant &control, const QString &undoType, const DictionaryPtr &data)
    : BaseXMLObj(Variant())
{
    // Starting with a Dictionary even for null data lets SetData_fromKeyValue fill an item that
    // was built without any.
    SetValue(kData, Variant(data ? data : std::make_shared<Dictionary>()));
    SetValue(kControl, control);
    SetValue(kUndoType, Variant(undoType));
}

// Null comes back when the type is unknown or the control does not match, as well as when the
// control itself answers null. The stack does not tell these apart: it pushes a nil entry for
// each.
UndoItemPtr UndoItemClass::Undo()
{
    const QString type = UndoType();
    const auto self = std::static_pointer_cast<UndoItemClass>(selfPointer());
    if (Text::Equals(type, kList)) {
        if (UndoableControl *list = undoableOf(Control(), QStringLiteral("VL_ListBox")))
            return list->ApplyUndoItem(self);
        GlobalModule::xERROR(QStringLiteral("UndoItemClass.Undo: thecontrol is not a VL_ListBox"));
        return nullptr;
    }
    if (Text::Equals(type, kTextField)) {
        if (UndoableControl *field = undoableOf(Control(), kTextField))
            return field->ApplyUndoItem(self);
        GlobalModule::xERROR(QStringLiteral("UndoItemClass.Undo: thecontrol is not a SelectAllEditField"));
        return nullptr;
    }
    GlobalModule::xERROR(QStringLiteral("Unknown thecontrol type  in UndoItemClass.Undo"));
    return nullptr;
}

void UndoItemClass::SetData_fromDictionary(const DictionaryPtr &d)
{
    SetValue(kData, Variant(Variants::DictionaryDuplicate(d)));
}

void UndoItemClass::SetData_fromKeyValue(const QString &key, const Variant &value)
{
    const DictionaryPtr data = GetData();
    if (key.isEmpty() || !data)
        return;
    // Changes the stored Dictionary in place, so whoever passed it to the constructor and still
    // holds it sees the new value too.
    data->setValue(key, value);
}

DictionaryPtr UndoItemClass::GetData() const
{
    return properties->value(kData).as<Dictionary>();
}

Variant UndoItemClass::GetData_fromKey(const QString &key) const
{
    const DictionaryPtr data = GetData();
    return data ? data->value(key) : Variant();
}

QString UndoItemClass::UndoType() const
{
    return properties->value(kUndoType).toString();
}

Variant UndoItemClass::Control() const
{
    return properties->value(kControl);
}

bool UndoItemClass::EffectsControl(const Variant &ctrl) const
{
    if (ctrl.isNil()) {
        GlobalModule::xERROR(QStringLiteral("UndoItemClass.EffectsControl : ctrl = Nil"));
        return false;
    }
    const QString type = UndoType();
    if (Text::Equals(type, kTextField))
        return Control().isSameAs(ctrl);
    // List items belong to no control here, and this is no error: clearing a control's items
    // leaves them on the stacks.
    if (Text::Equals(type, kList))
        return false;
    GlobalModule::xERROR(QStringLiteral("UndoItemClass.EffectsControl : unknown undotype ") + type);
    return false;
}
