#pragma once
// The drag of a custom dice button onto another: the state of the drag in
// progress and the change made when it is dropped. A plain drop swaps the two
// buttons' places in the current dice set's Buttons table; a drop with Alt
// (Option) or Control held copies the dragged button over the other one.
// Counter values follow their buttons. The dice set's file is written.
#include "platform/variant.h"

#include <QString>
#include <Qt>
#include <functional>

class QObject;

namespace Drag_N_Drop_Module {

// The marker of a dice-button drag, carried under kMimeType.
inline constexpr const char *kDiceButtonDrag = "DiceButtonDrag";
// The program's private drag type.
inline constexpr const char *kMimeType = "application/x-vellomar-VlLt";

// The pending drop's marker, the indices of the dragged button and of the
// one dropped on (-1 when no drag is pending), and whether a dice button is
// being dragged.
QString &DragMessage();
Variant &DragFrom();
Variant &DragTarget();
bool &IsDragging();

// Redraws the custom dice button at index in the window the drop happened
// on, when that window is the dice roller; installed by the dice roller.
using ButtonRefresher = std::function<void(QObject *target, int index)>;
void SetButtonRefresher(ButtonRefresher refresher);

// Completes a drop on target (the window dropped on) with the modifier keys
// held at the drop: a dice-button marker goes to DoDiceDrag, others are ignored.
void DoDrag(QObject *target, Qt::KeyboardModifiers modifiers);
void DoDrag(QObject *target);
// Moves or copies between DragFrom and DragTarget, only during this
// program's own drag.
void DoDiceDrag(QObject *target, Qt::KeyboardModifiers modifiers);

// The name a copied counter gets: Hits -> Hits2 (Hits3 when exists says
// Hits2 is taken), "Hits 10" -> "Hits 2"; it always changes at least once.
QString CopiedCounterName(const QString &name, const std::function<bool(const QString &)> &exists);

} // namespace Drag_N_Drop_Module
