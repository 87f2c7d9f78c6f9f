#include "ui/windows/filedialogcolumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace FileDialogColumns {

namespace {

// How often a dialog not yet on the screen is looked at again.
constexpr int kLookMs = 10;

class ColumnFitter : public QObject
{
public:
    ColumnFitter(QFileDialog &dialog, QTreeView &view) : QObject(&dialog), mDialog(&dialog), mView(&view)
    {
        mLater.setSingleShot(true);
        connect(&mLater, &QTimer::timeout, this, &ColumnFitter::fit);
        connect(view.header(), &QHeaderView::sectionResized, this, [this] {
            if (!mFitting)
                mUserResized = true;
        });
        // The kinds, sizes and dates come in batches after the names: each
        // batch is fitted once, after the events of its arrival.
        const auto soon = [this] {
            if (!mUserResized)
                mLater.start(0);
        };
        connect(view.model(), &QAbstractItemModel::dataChanged, this, soon);
        connect(view.model(), &QAbstractItemModel::rowsInserted, this, soon);
        connect(view.model(), &QAbstractItemModel::layoutChanged, this, soon);
        if (auto *files = dialog.findChild<QFileSystemModel *>())
            connect(files, &QFileSystemModel::directoryLoaded, this, soon);
        soon();
    }

private:
    void fit()
    {
        if (!mDialog || !mView || mUserResized)
            return;
        // Sized once the window manager has placed and framed the dialog:
        // a size changed before would be taken against a place not yet had.
        if (!mDialog->windowHandle() || !mDialog->windowHandle()->isExposed()) {
            mLater.start(kLookMs);
            return;
        }
        mFitting = true;
        QHeaderView *header = mView->header();
        int columns = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // The tree's own measure of a column (public only on its base).
            const int texts = static_cast<const QAbstractItemView *>(mView.data())->sizeHintForColumn(c);
            const int need = std::max(texts, header->sectionSizeHint(c));
            // Narrowed too: Qt keeps the widths of the last dialog of any
            // program (its own settings file), and a folder of long names
            // left the sizes and dates of the next one out of view.
            if (header->sectionSize(c) != need)
                header->resizeSection(c, need);
            columns += header->sectionSize(c);
        }
        mFitting = false;
        const QScrollBar *bar = mView->verticalScrollBar();
        const int lacking = columns + (bar ? bar->sizeHint().width() : 0) - mView->viewport()->width();
        if (lacking > 0)
            widen(lacking);
    }

    // The dialog wider by that much, or as wide as its screen holds it, its
    // frame whole on the screen.
    void widen(int extra)
    {
        const QScreen *screen = mDialog->screen();
        if (!screen)
            return;
        const QRect room = screen->availableGeometry();
        const int frame = mDialog->frameGeometry().width() - mDialog->width();
        const int width = std::min(mDialog->width() + extra, room.width() - frame);
        if (width <= mDialog->width())
            return;
        mDialog->resize(width, mDialog->height());
        QRect placed = mDialog->frameGeometry();
        placed.setWidth(width + frame);
        if (placed.right() > room.right())
            placed.moveRight(room.right());
        if (placed.left() < room.left())
            placed.moveLeft(room.left());
        if (placed.topLeft() != mDialog->frameGeometry().topLeft())
            mDialog->move(placed.topLeft());
    }

    QPointer<QFileDialog> mDialog;
    QPointer<QTreeView> mView;
    QTimer mLater;
    bool mFitting = false;
    bool mUserResized = false;
};

} // namespace

void ShowWhole(QFileDialog &dialog)
{
    // The dialog's own detail view of the files, as Qt names it.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView")); view && view->model())
        new ColumnFitter(dialog, *view);
}

} // namespace FileDialogColumns
