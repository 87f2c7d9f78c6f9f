#pragma once
// The answer to a prompt that the dice sets asked for, as the reply token
// (vl_DataNotifier) of the window layer carries it back: the requester, the
// entered values, the request's command and the requester's own data.
#include "platform/variant.h"

#include <QString>

struct PromptAnswer {
    // A String naming the requester ("NewVariable"), or nil for the name
    // prompts of the Dice Sets menu.
    Variant myControl;
    // A VariantListClass of the entered values, in field order.
    Variant myData;
    // "newDiceSetName", "DuplicateAnotherSet" or "RenameDiceSet".
    QString myMessageCaller;
    // The set to duplicate, the old name of a rename, or the forced roll's
    // list (message, variable name, dice-set name).
    Variant callerData;
};
