#include "ui/windows/qtpromptbackend.h"

#include "core/prompts.h"
#include "platform/folderitem.h"
#include "ui/windows/textpromptw.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget *frontWindow()
{
    return QApplication::activeWindow();
}

QString startFolder(const std::shared_ptr<FolderItem> &folder)
{
    return folder ? folder->AbsolutePath() : QString();
}

} // namespace

PromptBackend::Button QtPromptBackend::showAlert(const Alert &alert)
{
    auto *about = qobject_cast<QWidget *>(alert.parent);
    QMessageBox box(about ? about : frontWindow());
    box.setIcon(alert.icon == Icon::Caution ? QMessageBox::Warning : QMessageBox::Information);
    box.setText(alert.message);
    box.setInformativeText(alert.explanation);
    QPushButton *action = box.addButton(alert.actionCaption.isEmpty() ? QStringLiteral("OK") : alert.actionCaption,
                                        QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    QPushButton *cancel = nullptr;
    if (alert.cancelShown) {
        cancel = alert.cancelCaption.isEmpty() ? box.addButton(QMessageBox::Cancel)
                                               : box.addButton(alert.cancelCaption, QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    QPushButton *alternate = alert.alternateShown ? box.addButton(alert.alternateCaption, QMessageBox::DestructiveRole)
                                                  : nullptr;
    box.exec();
    const QAbstractButton *pressed = box.clickedButton();
    if (pressed == action)
        return Button::Action;
    if (cancel && pressed == cancel)
        return Button::Cancel;
    if (alternate && pressed == alternate)
        return Button::Alternate;
    return cancel ? Button::Cancel : Button::Dismissed;
}

PromptBackend::TextAnswer QtPromptBackend::showTextPrompt(const TextPrompt &prompt)
{
    TextPromptW window;
    if (!prompt.okCaption.isEmpty())
        window.OkayB->setText(prompt.okCaption);
    auto *parent = qobject_cast<QWidget *>(prompt.parent);
    const std::shared_ptr<TextPromptClass> answer =
        window.Show(parent, prompt.defaultText, prompt.label, prompt.width, prompt.height);
    return {answer->theText, answer->ButtonPressed};
}

std::shared_ptr<FolderItem> QtPromptBackend::showFileDialog(const FileDialog &dialog)
{
    QString chosen;
    const QString folder = startFolder(dialog.initialFolder);
    switch (dialog.kind) {
    case FileDialogKind::Save: {
        const QString start = folder.isEmpty() ? dialog.suggestedName : folder + QLatin1Char('/') + dialog.suggestedName;
        chosen = QFileDialog::getSaveFileName(frontWindow(), dialog.title.isEmpty() ? dialog.promptText : dialog.title,
                                              start);
        break;
    }
    case FileDialogKind::OpenFile: {
        // A file-type name is no pattern: then every file may be chosen.
        const QString filter = dialog.filter.contains(QLatin1Char('*')) ? dialog.filter : QString();
        chosen = QFileDialog::getOpenFileName(frontWindow(), dialog.title, folder, filter);
        break;
    }
    case FileDialogKind::ChooseFolder:
        chosen = QFileDialog::getExistingDirectory(frontWindow(), dialog.title, folder);
        break;
    }
    if (chosen.isEmpty())
        return nullptr;
    return std::make_shared<FolderItem>(chosen);
}

void QtPromptBackend::Install()
{
    Prompts::setBackend(std::make_shared<QtPromptBackend>());
}
