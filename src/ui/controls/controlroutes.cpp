/*
 * Registers who answers a reply token. Install sets the resolver that finds a requester's control,
 * sends other text and three named callers to the dice-set cache through toDiceSets, and ties each
 * control class to the method that takes its token.
 */
#include "ui/controls/controlroutes.h"

#include "dice/sets/dicesetmanagement.h"
#include "model/datanotifierroutes.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/notifiercontrols.h"
#include "ui/controls/utilitybutton.h"
#include "ui/controls/vl_listbox.h"
#include "ui/windows/controlref.h"
#include "ui/windows/modifieddotwindowclass.h"

namespace ControlRoutes {
namespace {

void toDiceSets(const DataNotifierPtr &token)
{
    // The answer lives only for this call, so the pointer passed to SendData must not be kept
    // after it returns. The token is read unchecked and must not be null.
    PromptAnswer answer;
    answer.myControl = token->myControl;
    answer.myData = token->myData;
    answer.myMessageCaller = token->myMessageCaller;
    answer.callerData = token->callerData;
    Cache_DiceSets::SendData(&answer);
}

} // namespace

void Install()
{
    using namespace DataNotifierRoutes;
    SetRequesterResolver([](const Variant &requester) { return ControlRef::controlOf(requester); });
    SetOtherTextRoute(toDiceSets);
    for (const char *caller : {"RenameDiceSet", "newDiceSetName", "DuplicateAnotherSet"})
        SetMessageCallerRoute(QString::fromLatin1(caller), toDiceSets);
    // Each route joins a class, its Order value and a method of that same class, and a new control
    // needs all three. ModifiedDotWindowClass takes its token in Call_DataAvailable, the others in
    // SendData.
    SetWidgetRoute<BevelButton_Notifier>(Order::BevelButtonNotifier, &BevelButton_Notifier::SendData);
    SetWidgetRoute<ComboBox_Notifier>(Order::ComboBoxNotifier, &ComboBox_Notifier::SendData);
    SetWidgetRoute<SelectAllEditField>(Order::SelectAllEditField, &SelectAllEditField::SendData);
    SetWidgetRoute<SelectAllEditField_Generic>(Order::SelectAllEditFieldGeneric, &SelectAllEditField_Generic::SendData);
    SetWidgetRoute<VL_ListBox>(Order::VLListBox, &VL_ListBox::SendData);
    SetWidgetRoute<PopupArrow_Notifier>(Order::PopupArrowNotifier, &PopupArrow_Notifier::SendData);
    SetWidgetRoute<PushButton_Notifier>(Order::PushButtonNotifier, &PushButton_Notifier::SendData);
    SetWidgetRoute<UtilityButton_Notifier>(Order::UtilityButtonNotifier, &UtilityButton_Notifier::SendData);
    SetWidgetRoute<ModifiedDotWindowClass>(Order::ModifiedDotWindowClass, &ModifiedDotWindowClass::Call_DataAvailable);
}

} // namespace ControlRoutes
