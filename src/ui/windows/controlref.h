#pragma once
// A control as a value: undo items and reply tokens hold the control they
// belong to in a Variant, which holds objects only. Each control has one
// ControlRef, made on first use and kept as long as the control lives; a
// ref is equal only to itself and is handed out, not copied, by the value
// utilities. Once its control is gone, control() answers null. It is a
// requester reference too, so a token naming a control by its ref reaches it.
#include "model/valueobject.h"
#include "model/vl_datanotifier.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <QPointer>

class ControlRef : public QObjectRequester, public ValueObject
{
public:
    // The one ref of that control; null for no control.
    static std::shared_ptr<ControlRef> of(QObject *control);
    // The control a value holds (through its ref), or null.
    static QObject *controlOf(const Variant &value);
    // The control as a Variant, nil for no control.
    static Variant variantOf(QObject *control);

    explicit ControlRef(QObject *control) : QObjectRequester(control) {}

    QString className() const override { return QStringLiteral("ControlRef"); }
    QObject *control() const { return target(); }

    std::optional<bool> valueEquals(const Object &other) const override { return &other == this; }
    ObjectPtr valueDuplicate() const override;
};

// What a control offers the undo model: it puts itself back into the state an
// item records and answers the item that undoes what it just did (null when
// it changed nothing). The text field answers "SelectAllEditField", the list
// "VL_ListBox"; subclasses keep their base's answer.
class UndoableControl
{
public:
    virtual ~UndoableControl() = default;
    virtual QString UndoControlClass() const = 0;
    virtual std::shared_ptr<class UndoItemClass> ApplyUndoItem(const std::shared_ptr<UndoItemClass> &item) = 0;
    // False for a control told to put no steps on its window's history: a
    // text field then keeps the toolkit's own, as any plain field does.
    virtual bool RecordsUndoSteps() const { return true; }
};
