#pragma once
// The one back end through which the program puts modal questions and file
// dialogs to the user. The window layer installs the real one at start-up;
// until then, and in every test, no dialog ever blocks: the default back end
// answers as if the user cancelled, and tests install one that answers from a
// script.
#include <QString>
#include <memory>

class FolderItem;
class QObject;

class PromptBackend
{
public:
    enum class Icon { Note, Caution };
    // Which button ended an alert. Dismissed: no button at all (no user to ask).
    enum class Button { Action, Cancel, Alternate, Dismissed };

    // An alert with up to three buttons. A "&" in a caption marks the
    // button's access key. An empty cancel caption means the platform's own
    // "Cancel".
    struct Alert {
        QObject *parent = nullptr; // the window it is about, or the front window
        Icon icon = Icon::Note;
        QString message;
        QString explanation;
        QString actionCaption;     // the default button, answered by Return
        bool cancelShown = false;  // answered by Escape
        QString cancelCaption;
        bool alternateShown = false;
        QString alternateCaption;
        // Escape and the window's close button leave the question unanswered
        // (Dismissed) instead of pressing the cancel button, which is an
        // answer of its own (a question's "No").
        bool escapeLeavesUnanswered = false;
        // Another participant caused it (a file offered, a sound a roll
        // names): it may open while the user types for something else, and
        // no key typed for that may answer it.
        bool causedByOthers = false;
    };

    // The text prompt: a label over one field that holds defaultText.
    struct TextPrompt {
        QObject *parent = nullptr; // the window to attach to, or none
        QString defaultText;
        QString label;
        int width = 0;
        int height = 0;            // over 149: a multi-line field
        QString okCaption;         // caption of the OK button
    };
    // ButtonPressed is "Okay", "Cancel" or "AlternateButton".
    struct TextAnswer {
        QString theText;
        QString ButtonPressed = QStringLiteral("Cancel");
    };

    enum class FileDialogKind { Save, OpenFile, ChooseFolder };
    struct FileDialog {
        FileDialogKind kind = FileDialogKind::OpenFile;
        QString title;
        QString promptText;
        std::shared_ptr<FolderItem> initialFolder; // none: the platform's choice
        QString suggestedName;                     // save dialogs
        QString filter;                            // open-file dialogs
        QString actionCaption;                     // empty: the platform's own
    };

    virtual ~PromptBackend() = default;

    virtual Button showAlert(const Alert &alert) = 0;
    virtual TextAnswer showTextPrompt(const TextPrompt &prompt) = 0;
    // The chosen item, or null when the user cancelled.
    virtual std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) = 0;
};

// Used while no other back end is installed: never blocks, answers Dismissed,
// "Cancel" and no file.
class NoUserPromptBackend : public PromptBackend
{
public:
    Button showAlert(const Alert &) override { return Button::Dismissed; }
    TextAnswer showTextPrompt(const TextPrompt &prompt) override { return {prompt.defaultText, QStringLiteral("Cancel")}; }
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &) override { return nullptr; }
};
