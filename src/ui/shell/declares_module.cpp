#include "ui/shell/declares_module.h"

#include "ui/shell/modifierkeys.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>
#include <QWidget>

namespace Declares_Module {

namespace {

std::function<bool(const QString &)> &revealer()
{
    static std::function<bool(const QString &)> r;
    return r;
}

bool openContainingFolder(const QString &path)
{
    const QFileInfo info(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

// A window whose size the user cannot change (its minimum and maximum are
// the same) keeps that through a move: its fixed size becomes the new one.
void place(QWidget *window, const QRect &bounds)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(bounds.size());
    window->setGeometry(bounds);
}

} // namespace

void SmoothMovement(QWidget *window, int top, int left, int width, int height)
{
    if (!window)
        return;
    const QRect target(left, top, width, height);
    const QRect start = window->geometry();
    if (!window->isVisible() || start == target) {
        place(window, target);
        return;
    }
    // Owned by the window, so a window closed mid-way takes its animation along.
    auto *animation = new QVariantAnimation(window);
    animation->setDuration(kSmoothMovementMs);
    animation->setStartValue(start);
    animation->setEndValue(target);
    QPointer<QWidget> guard(window);
    QObject::connect(animation, &QVariantAnimation::valueChanged, window, [guard](const QVariant &value) {
        if (guard)
            place(guard, value.toRect());
    });
    QObject::connect(animation, &QVariantAnimation::finished, window, [guard, target] {
        if (guard)
            place(guard, target);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Showit(const FolderItemPtr &item)
{
    if (!item)
        return false;
    const QString path = item->AbsolutePath();
    if (revealer())
        return revealer()(path);
    return openContainingFolder(path);
}

void SetRevealer(std::function<bool(const QString &)> r)
{
    revealer() = std::move(r);
}

bool vlAsyncMenuModifierKeyPressed()
{
    return ModifierKeys::OptionDown();
}

} // namespace Declares_Module
