// The Qt back end's file dialogs: each shows its title and, in a line of its
// own above the folder and the files, the prompt it was asked with.
#include "core/prompts.h"
#include "platform/folderitem.h"
#include "ui/windows/qtpromptbackend.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// What the user saw of the file dialog the call opened, which is then cancelled.
struct SeenDialog {
    bool shown = false;
    QString title;
    QStringList lines; // the visible labels, top to bottom, above the file list
};

SeenDialog cancelWhenShown(const std::function<std::shared_ptr<FolderItem>()> &open, const QString &screen)
{
    SeenDialog seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        watch.stop();
        seen.shown = true;
        seen.title = dialog->windowTitle();
        const QListView *files = dialog->findChild<QListView *>(QStringLiteral("listView"));
        const int filesTop = files ? files->mapTo(dialog, QPoint(0, 0)).y() : dialog->height();
        QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        std::sort(labels.begin(), labels.end(),
                  [dialog](QLabel *a, QLabel *b) { return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y(); });
        for (QLabel *label : labels)
            if (label->isVisible() && !label->text().isEmpty() && label->mapTo(dialog, QPoint()).y() < filesTop
                && label->width() >= label->minimumSizeHint().width())
                seen.lines << label->text();
        if (!screen.isEmpty()) {
            QDir().mkpath(VL_SCREENS_DIR);
            dialog->grab().save(QStringLiteral(VL_SCREENS_DIR "/") + screen + QStringLiteral(".png"));
        }
        dialog->reject();
    });
    watch.start(20);
    EXPECT_FALSE(open()) << "cancelled";
    return seen;
}

class FileDialogPrompt : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        QtPromptBackend::Install();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        Prompts::setBackend(nullptr);
        QueueFixture::TearDown();
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(FileDialogPrompt, TheButtonsFileDialogsShowTheirPromptsAboveTheFolder)
{
    const FolderItemPtr buttons = FolderItem::fromPath(folder.path());
    struct Case {
        const char *name;
        std::function<FolderItemPtr()> open;
        QString title;
        QString prompt; // empty: no prompt line
    };
    const QString exportPrompt = QStringLiteral("Pick where to export this button");
    const QString importPrompt = QStringLiteral("Select a Button file to import in to this button");
    const QString picturePrompt = QStringLiteral("Please choose a picture file for your custom picture button.");
    const std::vector<Case> cases = {
        {"export", [&] { return Prompts::GetSaveAsFolderItemPrompt(buttons, "Goblin.xml", exportPrompt); },
         QStringLiteral("Save your file"), exportPrompt},
        {"import",
         [&] { return Prompts::SelectFolderItemPrompt(buttons, "Select Button", importPrompt, "XML (*.xml)"); },
         QStringLiteral("Select Button"), importPrompt},
        {"picture",
         [&] {
             return Prompts::SelectFolderItemPrompt(buttons, "Choose a Picture File:", picturePrompt,
                                                    "Images (*.png *.jpg)");
         },
         QStringLiteral("Choose a Picture File:"), picturePrompt},
        {"no prompt", [&] { return Prompts::SelectFolderItemPrompt(buttons, "Open", QString(), QString()); },
         QStringLiteral("Open"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SeenDialog seen = cancelWhenShown(c.open, QStringLiteral("file_dialog_") + c.name);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, c.title);
        // The dialog's own "Look in:" line stays; the prompt comes first.
        if (c.prompt.isEmpty()) {
            EXPECT_FALSE(seen.lines.contains(exportPrompt) || seen.lines.contains(importPrompt)
                         || seen.lines.contains(picturePrompt));
        } else {
            ASSERT_FALSE(seen.lines.isEmpty());
            EXPECT_EQ(seen.lines.first(), c.prompt) << seen.lines.join(u'|').toStdString();
        }
    }
}
