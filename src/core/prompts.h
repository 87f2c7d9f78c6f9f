#pragma once
// Everything the program says to the user or asks of the user.
//
// MsgBox_vl is the program's message box: it queues the text, newest first,
// for the non-modal message console and returns at once, so a report never
// blocks a timer, a network event or a script. The six warnings give file
// problems and time-outs one fixed wording each.
//
// The questions and file dialogs are modal: they go through the installed
// PromptBackend and return the user's answer.
#include <QStringList>
#include <functional>
#include <memory>

class FolderItem;
class PromptBackend;
class QObject;

namespace Prompts {

// --- The message queue --------------------------------------------------

void MsgBox_vl(const QString &text);
// Queues the text behind the newest `newer` messages, which the user reads
// first: a summary after the reports of its cause.
void MsgBoxBehind_vl(const QString &text, qsizetype newer);
// The same, unless that very text already waits in the queue: a failure that
// repeats on a timer (a relay out of reach) is told once until answered.
void MsgBoxOnce_vl(const QString &text);
// The queued messages, newest first. Only the console takes messages off.
QStringList &ConsoleMessages();
// The console window installs this to be told that a message arrived; it
// then shows message 0, the newest.
void setConsoleHook(std::function<void()> show);

// The system beep goes through a hook so tests and headless runs stay silent.
void Beep();
void setBeepHook(std::function<void()> beep);

// --- Warnings (queued, never waiting) -----------------------------------
// The file is never null; a caller without a file calls NilFileWarning. The
// caller text names the calling routine or is empty.

void FileDoesNotExistWarning(const std::shared_ptr<FolderItem> &file, const QString &caller);
void FileNotReadableWarning(const std::shared_ptr<FolderItem> &file, const QString &caller);
void FileNotWriteableWarning(const std::shared_ptr<FolderItem> &file, const QString &caller);
void InvalidFileWarning(const std::shared_ptr<FolderItem> &file);
void NilFileWarning(const QString &caller);
void TimeoutError(const QString &location);

// --- Modal questions ------------------------------------------------------

// Installs the back end for questions and dialogs; null restores the default
// one, which answers as if the user cancelled.
void setBackend(std::shared_ptr<PromptBackend> backend);
PromptBackend &backend();
// True while a question or a file dialog waits for its answer.
bool PromptOpen();
// Told each time a question or a file dialog has its answer, before the
// asker has it: the hook may only note it, or act later from the event loop.
void setPromptClosedHook(std::function<void()> closed);

// While one lives, the questions asked were caused by another participant
// (PeerQuestions asks each of its questions under one): see
// PromptBackend::Alert::causedByOthers.
class CausedByOthers
{
public:
    CausedByOthers();
    ~CausedByOthers();
    CausedByOthers(const CausedByOthers &) = delete;
    CausedByOthers &operator=(const CausedByOthers &) = delete;
};

bool OKtoProceed(const QString &message, const QString &explanation);
// "Save", "Don't Save" or "Cancel", asked over parent (the window the
// question is about) when one is given.
QString PromptForSave(const QString &name, QObject *parent = nullptr);
// The name entered with "Save", or "" for a cancelled prompt.
QString PromptForSave_NameOnly(const QString &name, const QString &label, QObject *parent);
// corrected: the program changed the name before asking. True for "Replace".
bool PromptToReplaceFile(const QString &name, bool corrected);
// The yes/no questions: True only for "Yes". Escape leaves them unanswered,
// which these take as giving up what was asked for, this time.
bool PromptForRequestMissingSoundFile(const QString &soundName);
bool PromptAcceptFile(const QString &fileName, const QString &sender);
// Escape (or the window's close button) at a yes/no question chooses
// neither: the step that asked is given up, to be asked again later.
enum class YesNo { Yes, No, Unanswered };
// The table editor's file was written elsewhere: name is the file's, parent
// the editor that the question stands over.
YesNo PromptUpdateWindowFromChangedCache(const QString &name, QObject *parent);
// A dice set changed in this program whose file another copy of the
// program (or another window) wrote since: Yes writes the set over it.
// name is the file's, parent the window that the question stands over;
// atQuit: asked by the quit, whose No drops the set's changes (before it, No
// keeps them here unwritten, for the quit to ask again).
YesNo PromptWriteOverChangedDiceSet(const QString &name, QObject *parent = nullptr, bool atQuit = true);
// willUpdate: a successful run will set the script's required version.
bool PromptRunScript(bool willUpdate);

// --- File dialogs (null when the user cancels) ---------------------------

// The chosen item after the data-file name fixer has seen it.
std::shared_ptr<FolderItem> GetSaveAsFolderItemPrompt(const std::shared_ptr<FolderItem> &folder,
                                                      const QString &suggestedName, const QString &promptText);
std::shared_ptr<FolderItem> SelectFolderItemPrompt(const std::shared_ptr<FolderItem> &folder, const QString &title,
                                                   const QString &promptText, const QString &filter);
// Opens in the application's folder when folder is null.
std::shared_ptr<FolderItem> SelectFolderPrompt(const QString &title, const QString &promptText,
                                               const std::shared_ptr<FolderItem> &folder);

// The data folders install their file-name fixer (FileNames_PathsModule.FixFileName)
// here; until then a chosen save location is taken as it is.
using FileNameFixer = std::function<std::shared_ptr<FolderItem>(const std::shared_ptr<FolderItem> &)>;
void setFileNameFixer(FileNameFixer fixer);

} // namespace Prompts
