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

} // namespace

void SmoothMovement(QWidget *window, int top, int left, int width, int height)
{
    if (!window)
        return;
    const QRect target(left, top, width, height);
    const QRect start = window->geometry();
    if (!window->isVisible() || start == target) {
        window->setGeometry(target);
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
            guard->setGeometry(value.toRect());
    });
    QObject::connect(animation, &QVariantAnimation::finished, window, [guard, target] {
        if (guard)
            guard->setGeometry(target);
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
