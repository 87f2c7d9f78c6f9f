#pragma once
// What the script runtime borrows from the libraries built on it: the dice
// roller window, the prompt window and its descriptions, the controls' cell
// picture, the shell's sounds, the network session and the editors. Each
// installs its side at start-up (src/app). Until then every call is neutral:
// no window is open or refreshed, arrows and resets change nothing, a
// counter reads 0, no prompt shows, no sound plays, nothing is sent, no
// editor opens and the preview is drawn plain.
#include "dice/eval/dicemodule.h"
#include "platform/color.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BaseXMLObj;
class EditingDialogWindow;
class EditingDocumentWindow;
class FolderItem;
class QPainter;
class ScriptDataClass;
class vl_DataNotifier;

namespace ScriptsModule {

// The dice roller window (DiceRollerW and WindowStuffModule).
struct RollerHooks {
    // DiceRollerW.DiceRollerW: brings up the window, opening one when none is.
    std::function<void()> ensureOpen;
    std::function<bool()> isDiceRollerOpen;
    std::function<void()> updateButtonCaptions;
    std::function<void(int index)> updateButtonCaptionSingle;
    std::function<void(bool up, int index)> counterPushArrow;
    std::function<void(int index)> resetCounter;
    std::function<double(int index)> counterButtonVariableGetDouble;
    // Draws the current button's caption on the painter of its paint event.
    std::function<void(QPainter &painter)> drawButtonCaption;
    // DiceTargetFields(0): the result field and the total label.
    std::function<QList<DICE::RollTargetPtr>()> diceTargetFields;
};
void SetRollerHooks(RollerHooks hooks);
const RollerHooks &Roller();

// The prompt window and its five description classes, known to the value
// text by element name ("PrompterClass", "PrompterEditFieldClass",
// "PrompterCheckBoxClass", "PrompterMenuClass", "PrompterColorClass").
struct PromptHooks {
    // A new description of that element name with its defaults, or nil.
    std::function<std::shared_ptr<BaseXMLObj>(const QString &elementName, const Variant &parent)> make;
    // The element name of a description object; "" for any other object.
    std::function<QString(const Object &object)> elementName;
    // Shows a "PrompterClass" description modally; the answers come back in it.
    std::function<void(const std::shared_ptr<BaseXMLObj> &prompt)> show;
};
void SetPromptHooks(PromptHooks hooks);
const PromptHooks &Prompt();

// The shell, the network session and the editors.
struct ShellHooks {
    // Sounds.PlaySounds with the outgoing volume.
    std::function<void(const QString &name)> playSound;
    // MessageClass.CreateAs_SendText sent with Communications.SendMessage;
    // an empty list means everyone.
    std::function<void(const QString &text, const QStringList &recipients)> sendText;
    // GlobalGraphics.DrawEditableObject with the highlight colour of color.
    std::function<QImage(const QString &label, const QString &title, Color color, int width, int height)>
        drawEditableObject;
    // Draws the script text highlighted into the rectangle of the preview.
    std::function<void(QPainter &painter, const QString &text, const QRect &area)> drawHighlightedText;
    std::function<EditingDocumentWindow *(const std::shared_ptr<ScriptDataClass> &script,
                                          const std::shared_ptr<FolderItem> &file)>
        editInDocumentWindow;
    std::function<EditingDialogWindow *(const std::shared_ptr<ScriptDataClass> &script,
                                        const std::shared_ptr<vl_DataNotifier> &token)>
        editInDialogWindow;
};
void SetShellHooks(ShellHooks hooks);
const ShellHooks &Shell();

} // namespace ScriptsModule
