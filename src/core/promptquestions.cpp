// The standard questions: each builds one alert, asks the installed back end
// and maps the button to the answer.
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "platform/text.h"

namespace Prompts {

namespace {

using Button = PromptBackend::Button;
using Icon = PromptBackend::Icon;

// Holds null until setBackend() is called. OpenCounter::ask() reads it for each question and turns
// null into the answers of NoUserPromptBackend.
std::shared_ptr<PromptBackend> &installedBackend()
{
    static std::shared_ptr<PromptBackend> b;
    return b;
}

// The common shape: an action button and a shown cancel button.
PromptBackend::Alert alert(Icon icon, const QString &message, const QString &explanation,
                           const QString &action, const QString &cancel)
{
    PromptBackend::Alert a;
    a.icon = icon;
    a.message = message;
    a.explanation = explanation;
    a.actionCaption = action;
    a.cancelShown = true;
    a.cancelCaption = cancel;
    return a;
}

// Keeps "No" apart from closing the alert, because "No" sits on the cancel button and can have
// effects of its own. With atQuit set in PromptWriteOverChangedDiceSet(), for example, it drops
// the user's changes.
YesNo askYesNo(const QString &message, const QString &explanation, QObject *parent = nullptr)
{
    PromptBackend::Alert a = alert(Icon::Note, message, explanation, QStringLiteral("Yes"), QStringLiteral("No"));
    a.escapeLeavesUnanswered = true;
    a.parent = parent;
    switch (backend().showAlert(a)) {
    case Button::Action: return YesNo::Yes;
    case Button::Cancel: return YesNo::No;
    // This alert shows no alternate button, so a back end that reports one has given no usable
    // answer.
    case Button::Alternate:
    case Button::Dismissed: return YesNo::Unanswered;
    }
    return YesNo::Unanswered;
}

// Folds "No" and an unanswered alert into false, for callers to whom both mean not going ahead.
bool yes(const QString &message, const QString &explanation)
{
    return askYesNo(message, explanation) == YesNo::Yes;
}

} // namespace

// Affects later questions only; one already open keeps the back end it started with. Callers
// holding the reference from backend() need not fetch it again.
void setBackend(std::shared_ptr<PromptBackend> b) { installedBackend() = std::move(b); }

namespace {

// A count instead of a flag, because a prompt can open while another waits. With two open, closing
// one takes it from 2 to 1 and PromptOpen() stays true.
int gPromptsOpen = 0;
int gCausedByOthers = 0;

std::function<void()> &promptClosedHook()
{
    static std::function<void()> f;
    return f;
}

// Every question and dialog passes here on its way to the installed back
// end, so that the program can tell whether one waits for its answer.
class OpenCounter : public PromptBackend
{
private:
    // Ties the count to a scope, so it comes down even when a back end throws. The hook is called
    // from a destructor and so must not let an exception out, which would end the program.
    struct Open {
        Open() { ++gPromptsOpen; }
        ~Open()
        {
            // Lowered before the hook runs, so that PromptOpen() called from the hook no longer
            // counts this prompt.
            --gPromptsOpen;
            if (promptClosedHook())
                promptClosedHook()();
        }
    };
    template <typename Ask>
    static auto ask(Ask question)
    {
        // Shared by all calls of the same kind, which does no harm as it holds no state.
        static NoUserPromptBackend noUser;
        // Kept to the answer, should another back end be installed meanwhile.
        const std::shared_ptr<PromptBackend> installed = installedBackend();
        // Declared after the pointer and so destroyed before it: the hook runs while the back end
        // is still held, once the answer has been formed.
        const Open open;
        return question(installed ? *installed : noUser);
    }

public:
    Button showAlert(const Alert &a) override
    {
        // The alert comes in as const, so the mark is set on a copy. It is only ever added: an
        // alert already marked stays marked with no CausedByOthers alive.
        Alert marked = a;
        marked.causedByOthers = a.causedByOthers || gCausedByOthers > 0;
        // Capturing by reference is enough, since ask() calls the lambda before it returns.
        return ask([&marked](PromptBackend &b) { return b.showAlert(marked); });
    }
    TextAnswer showTextPrompt(const TextPrompt &prompt) override
    {
        return ask([&prompt](PromptBackend &b) { return b.showTextPrompt(prompt); });
    }
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override
    {
        return ask([&dialog](PromptBackend &b) { return b.showFileDialog(dialog); });
    }
};

} // namespace

// Hands out the counter and not the installed back end. Asking the installed one directly would
// bypass the open count, the closed hook and the causedByOthers mark.
PromptBackend &backend()
{
    static OpenCounter counter;
    return counter;
}

bool PromptOpen() { return gPromptsOpen > 0; }

// Counted so that guards can nest: after an inner one ends, the count goes from 2 to 1 and alerts
// are still marked.
CausedByOthers::CausedByOthers() { ++gCausedByOthers; }
CausedByOthers::~CausedByOthers() { --gCausedByOthers; }

void setPromptClosedHook(std::function<void()> closed) { promptClosedHook() = std::move(closed); }

// Anything but the OK button gives false, so with no user to ask the action does not go ahead.
bool OKtoProceed(const QString &message, const QString &explanation)
{
    return backend().showAlert(alert(Icon::Caution, message, explanation, QStringLiteral("OK"), QString()))
           == Button::Action;
}

// Callers compare the returned words, so they must stay exactly as they are, whatever the button
// captions become.
QString PromptForSave(const QString &name, QObject *parent)
{
    PromptBackend::Alert a = alert(Icon::Caution,
                                   QStringLiteral("Do you want to save changes to ") + name + QStringLiteral(" before closing?"),
                                   QStringLiteral("This file has been modified.  If you don't save, your changes will be lost."),
                                   QStringLiteral("&Save"), QString());
    a.alternateShown = true;
    a.alternateCaption = QStringLiteral("&Don't Save");
    a.parent = parent;
    switch (backend().showAlert(a)) {
    case Button::Action: return QStringLiteral("Save");
    case Button::Alternate: return QStringLiteral("Don't Save");
    // Nobody to ask keeps the document open, as Cancel does.
    case Button::Cancel:
    case Button::Dismissed: return QStringLiteral("Cancel");
    }
    // Reached only if a back end returns a value outside the enum.
    return QString();
}

QString PromptForSave_NameOnly(const QString &name, const QString &label, QObject *parent)
{
    PromptBackend::TextPrompt prompt;
    prompt.parent = parent;
    prompt.defaultText = name;
    prompt.label = label;
    prompt.width = 400;
    // Below the 150 at which the prompt turns multi-line, so the name gets a one-line field.
    prompt.height = 110;
    prompt.okCaption = QStringLiteral("Save");
    const PromptBackend::TextAnswer answer = backend().showTextPrompt(prompt);
    // An emptied field confirmed with "Save" looks the same to the caller as a cancelled prompt.
    return Text::Equals(answer.ButtonPressed, QStringLiteral("Okay")) ? answer.theText : QString();
}

bool PromptToReplaceFile(const QString &name, bool corrected)
{
    // When corrected is set, name is the changed name, so one question tells the user of both the
    // change and the clash.
    const QString explanation = corrected
        ? QStringLiteral("We fixed your file name and changed it to: ") + name + Text::EndOfLine()
              + QStringLiteral("This file already exists...  replace the existing file?")
        : QStringLiteral("The file: ") + name + QStringLiteral(" will overwrite an exiting file!");
    // "Replace" stands in the cancel position: Return keeps the old file.
    const PromptBackend::Alert a = alert(
        Icon::Caution,
        QStringLiteral("This file exists! Do you wish to replace the file with the one you are about to save?"),
        explanation, QStringLiteral("Don't Replace"), QStringLiteral("Replace"));
    return backend().showAlert(a) == Button::Cancel;
}

bool PromptForRequestMissingSoundFile(const QString &soundName)
{
    return yes(QStringLiteral("A sound file entitled '") + soundName
                        + QStringLiteral("' has been requested to play by another user.  This sound file is not in "
                                         "your VellomarData/Sounds folder.  Would you like to have this file sent to "
                                         "you from the sender."),
                    QStringLiteral("The file will be placed in the VellomarData/Sounds/ folder."));
}

// Does not mark the alert itself; the caller needs a live CausedByOthers for that, as with the
// sound file question above.
bool PromptAcceptFile(const QString &fileName, const QString &sender)
{
    return yes(sender + QStringLiteral(" has requested to send you a file entitled '") + fileName
                        + QStringLiteral("'. Do you wish to accept this file?"),
                    QStringLiteral("If accepted, the file will be placed in the 'Received Files' folder in your "
                                   "VERoze folder."));
}

// Either answer loses something, the table's edits on "Yes" or the file's changes on "No", so the
// unanswered case is passed on separately.
YesNo PromptUpdateWindowFromChangedCache(const QString &name, QObject *parent)
{
    return askYesNo(QStringLiteral("The file for this table has changed.  Reset this table to its file's information?"),
                    QStringLiteral("The file: ") + name + Text::EndOfLine()
                        + QStringLiteral("If accepted, the current changes to this table will be lost.  If not "
                                         "accepted, the changes in this table's file will be lost."),
                    parent);
}

YesNo PromptWriteOverChangedDiceSet(const QString &name, QObject *parent, bool atQuit)
{
    // Only this closing sentence depends on atQuit; the question and the returned values are the
    // same both ways.
    const QString notAccepted = atQuit ? QStringLiteral("If not accepted, the changes made to this dice set here will "
                                                        "be lost.")
                                       : QStringLiteral("If not accepted, the file is left as it is, and the changes "
                                                        "made to this dice set here are kept unwritten until the "
                                                        "quit asks again.");
    return askYesNo(QStringLiteral("The file for this dice set has changed since it was read.  Write this dice set "
                                   "over it?"),
                    QStringLiteral("The file: ") + name + Text::EndOfLine()
                        + QStringLiteral("If accepted, the changes in this dice set's file will be lost.  ")
                        + notAccepted,
                    parent);
}

bool PromptRunScript(bool willUpdate)
{
    return yes(QStringLiteral("This script was created with a later version.  It is possible that this script "
                                   "tries to use non-existant functionlity.  Would you like to run it?"),
                    willUpdate ? QStringLiteral("If accepted, the script will try to run and if it does not get an "
                                                "error, its required version will be set to the current version.")
                               : QString());
}

} // namespace Prompts
