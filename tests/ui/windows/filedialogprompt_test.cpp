// The Qt back end's file dialogs: each shows its title and, in a line of its
// own above the folder and the files, the prompt it was asked with.
#include "core/prompts.h"
#include "platform/folderitem.h"
#include "ui/windows/qtpromptbackend.h"
#include "support/waitfor.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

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

namespace {

// What the user reads in the file list once every file's size, kind and date
// came in: each column's texts and whether the column shows them whole.
struct SeenColumns {
    bool loaded = false;
    QStringList rows;    // "name | size | kind | date", as listed
    QStringList cut;     // "column: width < needed" for each column narrower than its texts
};

SeenColumns columnsWhenLoaded(const std::function<std::shared_ptr<FolderItem>()> &open, int files)
{
    SeenColumns seen;
    QElapsedTimer waited;
    waited.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *view = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (!view || !dialog->isVisible())
            return;
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        QStringList rows;
        bool complete = model->rowCount(root) == files;
        for (int r = 0; r < model->rowCount(root); ++r) {
            QStringList cells;
            const bool folderRow = model->index(r, 2, root).data().toString() == QStringLiteral("Folder");
            for (int c = 0; c < model->columnCount(root); ++c) {
                const QString text = model->index(r, c, root).data().toString();
                // A folder has no size.
                complete = complete && (!text.isEmpty() || (folderRow && c == 1));
                cells << text;
            }
            rows << cells.join(QStringLiteral(" | "));
        }
        QHeaderView *header = view->header();
        QStringList cut;
        for (int c = 0; c < header->count(); ++c) {
            const int needed = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(c);
            const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
            if (!header->isSectionHidden(c) && (header->sectionSize(c) < needed || right > view->viewport()->width()))
                cut << QStringLiteral("%1: %2 of %3, ends at %4 of %5")
                           .arg(model->headerData(c, Qt::Horizontal).toString())
                           .arg(header->sectionSize(c))
                           .arg(needed)
                           .arg(right)
                           .arg(view->viewport()->width());
        }
        // Read once the texts are in and the columns hold them, or at the
        // end of a generous wait, as they then stand.
        const bool late = waited.elapsed() > vl::test::kWaitMs;
        if ((!complete || !cut.isEmpty()) && !late)
            return;
        watch.stop();
        seen.loaded = complete;
        seen.rows = rows;
        seen.cut = cut;
        QDir().mkpath(VL_SCREENS_DIR);
        dialog->grab().save(QStringLiteral(VL_SCREENS_DIR "/file_dialog_columns.png"));
        dialog->reject();
    });
    watch.start(20);
    EXPECT_FALSE(open()) << "cancelled";
    return seen;
}

} // namespace

// A folder of a small file, a large one, a text file and a folder, as the
// send and open dialogs list them: no size, kind or date is cut short
// ("411...tes", "pla...ent", "25 Dec...:13:41") at the size they open at.
TEST_F(FileDialogPrompt, TheFileListShowsEverySizeKindAndDateWhole)
{
    QDir dir(folder.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("Saved Games")));
    const auto write = [&](const QString &name, qint64 size) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    };
    ASSERT_TRUE(write(QStringLiteral("A.out"), 411));
    ASSERT_TRUE(write(QStringLiteral("big.bin"), 19'000'000));
    ASSERT_TRUE(write(QStringLiteral("Goblins.txt"), 25));
    const FolderItemPtr start = FolderItem::fromPath(folder.path());
    for (const char *title : {"Send a File:", "Open a Vellomar Vado File:"}) {
        SCOPED_TRACE(title);
        const SeenColumns seen = columnsWhenLoaded(
            [&] {
                return Prompts::SelectFolderItemPrompt(start, QString::fromLatin1(title),
                                                       QStringLiteral("Please choose a file."), QString());
            },
            4);
        ASSERT_TRUE(seen.loaded) << "the folder's four entries never listed";
        EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(u'\n').toStdString() << "\n"
                                        << seen.rows.join(u'\n').toStdString();
    }
}
