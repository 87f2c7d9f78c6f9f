#include "ui/windows/qtpromptbackend.h"

#include "core/prompts.h"
#include "platform/folderitem.h"
#include "ui/windows/filedialogcolumns.h"
#include "ui/windows/promptowner.h"
#include "ui/windows/textpromptw.h"
#include "ui/windows/typingguard.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QString startFolder(const std::shared_ptr<FolderItem> &folder)
{
    return folder ? folder->AbsolutePath() : QString();
}

// The prompt as a line above the dialog's own rows: Qt's file dialog has no
// place for one. The dialog's widgets are the ones Qt lays out in a grid.
void showPromptLine(QFileDialog &chooser, const QString &prompt)
{
    auto *grid = qobject_cast<QGridLayout *>(chooser.layout());
    if (prompt.isEmpty() || !grid)
        return;
    struct Placed {
        QLayoutItem *item;
        int row, column, rows, columns;
    };
    QList<Placed> placed;
    for (int i = grid->count() - 1; i >= 0; --i) {
        Placed p{nullptr, 0, 0, 0, 0};
        grid->getItemPosition(i, &p.row, &p.column, &p.rows, &p.columns);
        p.item = grid->takeAt(i);
        placed.append(p);
    }
    for (int row = grid->rowCount() - 1; row >= 0; --row)
        grid->setRowStretch(row + 1, grid->rowStretch(row));
    grid->setRowStretch(0, 0);
    for (const Placed &p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
    auto *line = new QLabel(prompt, &chooser);
    line->setObjectName(QStringLiteral("promptLabel"));
    line->setWordWrap(true);
    grid->addWidget(line, 0, 0, 1, grid->columnCount());
}

// A box of a short question ("Are you sure?") is narrower than its title,
// which the window manager then cuts ("Vello... Vado"): the box is given the
// width of its title in the title bar's bold font, and room for the bar's
// buttons, through a row of its own grid.
void keepTitleWhole(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QString title = box.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box.windowTitle();
    QFont bold = box.font();
    bold.setBold(true);
    constexpr int kTitleBarButtons = 160;
    const int width = QFontMetrics(bold).horizontalAdvance(title) * 6 / 5 + kTitleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Ends the box unanswered on Escape or its close button, before the box
// takes either for a press of its cancel button.
class LeaveUnanswered : public QObject
{
public:
    explicit LeaveUnanswered(QMessageBox *box) : QObject(box), mBox(box) { box->installEventFilter(this); }
    bool left() const { return mLeft; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool escape = event->type() == QEvent::KeyPress
                            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel);
        // Only the window manager's close: the box closes itself as a button ends it.
        const bool closed = event->type() == QEvent::Close && event->spontaneous();
        if (watched != mBox || mLeft || !(escape || closed))
            return false;
        mLeft = true;
        mBox->done(QDialog::Rejected);
        return true;
    }

private:
    QMessageBox *mBox;
    bool mLeft = false;
};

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
    keepTitleWhole(box);
    const LeaveUnanswered *unanswered = alert.escapeLeavesUnanswered ? new LeaveUnanswered(&box) : nullptr;
    if (alert.causedByOthers)
        new TypingGuard(&box); // the box's child
    box.exec();
    const QAbstractButton *pressed = box.clickedButton();
    // Closed with no button (Escape, the close button, or by the program).
    if (unanswered && (unanswered->left() || !pressed))
        return Button::Dismissed;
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
    // Qt's own dialog, the one that can show the prompt.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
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
    showPromptLine(chooser, dialog.promptText);
    FileDialogColumns::ShowWhole(chooser);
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
