#include "ui/windows/promptowner.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace PromptOwner {

QWidget *Of(const DataNotifierPtr &token)
{
    if (token) {
        if (auto *requester = qobject_cast<QWidget *>(RequesterQObject(token->myControl)))
            return requester->window();
    }
    // Only a document window owns a prompt it did not ask by name: a tool
    // window (the message console) or another prompt may be gone before the
    // answer, and would take the prompt with it.
    QWidget *front = QApplication::activeWindow();
    return front && front->windowType() == Qt::Window ? front : nullptr;
}

void ShowInFront(QWidget *prompt, QWidget *owner)
{
    if (!prompt)
        return;
    if (owner && owner != prompt && !prompt->parentWidget()) {
        // Reparenting keeps the prompt a window of its own kind.
        prompt->setParent(owner, prompt->windowFlags());
    }
    prompt->show();
    QPointer<QWidget> guardedPrompt(prompt);
    QPointer<QWidget> guardedOwner(prompt->parentWidget());
    QTimer::singleShot(0, prompt, [guardedPrompt, guardedOwner] {
        if (!guardedPrompt || !guardedPrompt->isVisible())
            return;
        if (guardedOwner && guardedOwner->isVisible())
            guardedPrompt->move(guardedOwner->frameGeometry().center() - guardedPrompt->rect().center());
        guardedPrompt->raise();
        guardedPrompt->activateWindow();
    });
}

} // namespace PromptOwner
