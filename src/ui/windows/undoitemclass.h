#pragma once
// One undoable change of one control: its kind ("SelectAllEditField" or
// "Listbox Undo"), the control (a ControlRef) and the control's own data for
// the change. Applying an item asks its control to put the change back; the
// control answers the item that undoes what it just did. Items live in
// memory only.
#include "model/basexmlobj.h"

class UndoItemClass;
using UndoItemPtr = std::shared_ptr<UndoItemClass>;

class UndoItemClass : public BaseXMLObj
{
public:
    // data is kept itself, not copied; nil gives an empty Dictionary.
    UndoItemClass(const Variant &control, const QString &undoType, const DictionaryPtr &data);

    QString className() const override { return QStringLiteral("UndoItemClass"); }

    // Applies the item through its control; the inverse, or null.
    virtual UndoItemPtr Undo();
    // Replaces the data with a deep copy of d.
    virtual void SetData_fromDictionary(const DictionaryPtr &d);
    // Stores value under key in the data; nothing for an empty key.
    virtual void SetData_fromKeyValue(const QString &key, const Variant &value);
    virtual DictionaryPtr GetData() const;
    // Nil when the data does not hold key.
    virtual Variant GetData_fromKey(const QString &key) const;
    virtual QString UndoType() const;
    // Whether the item belongs to ctrl (text-field items only).
    virtual bool EffectsControl(const Variant &ctrl) const;

    // The control the item belongs to, as stored.
    Variant Control() const;
};
