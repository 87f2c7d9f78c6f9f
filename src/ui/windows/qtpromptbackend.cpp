#include "ui/windows/qtpromptbackend.h"

#include "core/prompts.h"
#include "platform/folderitem.h"
#include "ui/windows/promptowner.h"
#include "ui/windows/textpromptw.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString startFolder(const std::shared_ptr<FolderItem> &folder)
{
    return folder ? folder->AbsolutePath() : QString();
}

} // namespace

PromptBackend::Button QtPromptBackend::showAlert(const Alert &alert)
{
    // No window is its parent: one that closes while it waits would take it along.
    QMessageBox box;
    PromptOwner::StandOver(&box, PromptOwner::Over(alert.parent));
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
    const QString folder = startFolder(dialog.initialFolder);
    // Made here rather than by QFileDialog's own functions, which make the
    // window they are given its parent.
    QFileDialog chooser;
    if (!folder.isEmpty())
        chooser.setDirectory(folder);
    switch (dialog.kind) {
    case FileDialogKind::Save:
        chooser.setWindowTitle(dialog.title.isEmpty() ? dialog.promptText : dialog.title);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.selectFile(dialog.suggestedName);
        break;
    case FileDialogKind::OpenFile:
        chooser.setWindowTitle(dialog.title);
        chooser.setFileMode(QFileDialog::ExistingFile);
        // A file-type name is no pattern: then every file may be chosen.
        if (dialog.filter.contains(QLatin1Char('*')))
            chooser.setNameFilter(dialog.filter);
        break;
    case FileDialogKind::ChooseFolder:
        chooser.setWindowTitle(dialog.title);
        chooser.setFileMode(QFileDialog::Directory);
        chooser.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    PromptOwner::StandOver(&chooser, PromptOwner::Over(nullptr));
    if (chooser.exec() != QDialog::Accepted)
        return nullptr;
    const QString chosen = chooser.selectedFiles().value(0);
    if (chosen.isEmpty())
        return nullptr;
    return std::make_shared<FolderItem>(chosen);
}

void QtPromptBackend::Install()
{
    Prompts::setBackend(std::make_shared<QtPromptBackend>());
}
