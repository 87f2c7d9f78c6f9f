#include "ui/windows/dialogkeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVariant>

namespace DialogKeys {
namespace {

const char *const kCancel = "vl_cancelButton";

int depthIn(const QWidget *window, const QWidget *w)
{
    int depth = 0;
    for (; w && w != window; w = w->parentWidget())
        ++depth;
    return depth;
}

// Of the window's own buttons that show and can be pressed, the one that
// fits; the window's own over one a pane inside it holds (a dialog's OK
// over the default of the editor it shows).
template <typename Fits>
QPushButton *buttonOf(QWidget *window, Fits fits)
{
    QPushButton *found = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->window() != window || !button->isVisible() || !button->isEnabled() || !fits(button))
            continue;
        if (!found || depthIn(window, button) < depthIn(window, found))
            found = button;
    }
    return found;
}

} // namespace

void MarkCancel(QPushButton *button)
{
    if (button)
        button->setProperty(kCancel, true);
}

bool Press(QWidget *window, const QKeyEvent &key)
{
    if (!window || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QPushButton *button = nullptr;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        button = buttonOf(window, [](const QPushButton *b) { return b->isDefault(); });
    else if (key.key() == Qt::Key_Escape)
        button = buttonOf(window, [](const QPushButton *b) { return b->property(kCancel).toBool(); });
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace DialogKeys
