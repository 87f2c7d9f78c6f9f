#pragma once
// The undo and redo stacks of one window. Undo pops the newest undo item,
// applies it and pushes the inverse its control answers onto the redo stack;
// Redo runs the same step the other way. While a step runs ("Undoing" above
// 0) nothing new is recorded unless the caller insists. Neither stack has a
// size limit; an entry may be nil (an inverse that changed nothing).
#include "model/basexmlobj.h"
#include "ui/windows/undoitemclass.h"

class UndoStackClass : public BaseXMLObj
{
public:
    // owner: the window that owns the stack (nil is reported, then accepted).
    explicit UndoStackClass(const Variant &owner);

    QString className() const override { return QStringLiteral("UndoStackClass"); }

    virtual void Redo();
    virtual void Undo();
    // Records item unless it is nil, an undo step runs (and evenWhileUndoing
    // is false) or it equals the newest item (and allowDuplicate is false);
    // empties the redo stack in every case but the first.
    virtual void AddUndo(const UndoItemPtr &item, bool allowDuplicate, bool evenWhileUndoing);
    virtual void ClearStack(const VariantListPtr &list);
    virtual void StartUndo();
    virtual void EndUndo();
    virtual bool IsUndoing() const;
    // Entry counts, nil entries included.
    virtual int UndoCount() const;
    virtual int RedoCount() const;
    // The undo list itself, not a copy.
    virtual VariantListPtr Undos() const;
    VariantListPtr Redos() const;
    // Removes ctrl's items from both stacks.
    virtual void ClearUndosForControl(const Variant &ctrl);
    virtual void Clear();

protected:
    virtual void RemoveControlFromUndoStack(const VariantListPtr &list, const Variant &ctrl);

private:
    void Doitem(const VariantListPtr &fromList, const VariantListPtr &toList);
};

using UndoStackPtr = std::shared_ptr<UndoStackClass>;
