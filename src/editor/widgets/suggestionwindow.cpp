/*
 * Shows a list of completions and turns keys, clicks and loss of focus into messages. Showing asks
 * for the options, fills the list and takes the focus; from then on the event filter receives each
 * key before the list does. A typed character is sent out and the options are asked for again, so
 * the list follows the text. Submitting and cancelling share one flag, and whichever comes first
 * decides the outcome and starts the closing timer.
 */
#include "editor/widgets/suggestionwindow.h"

#include "editor/autocompleteoptions.h"
#include "editor/messagecenter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <cmath>

namespace {

// The key as the editor's key strings give it: control codes for the keys
// that have them.
QString keyString(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Tab: return QString(QChar(9));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    // Space and printable keys arrive here as their text; a lone modifier key gives an empty
    // string.
    default: return event.text();
    }
}

int mainScreenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 600;
}

} // namespace

SuggestionWindow::SuggestionWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), mList(new QListWidget(this))
{
    resize(120, 300);
    mList->setMinimumSize(0, 0);
    mList->setGeometry(rect());
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mList->setUniformItemSizes(true);
    mList->setFrameShape(QFrame::NoFrame);
    // The list holds the keyboard focus, so its keys and its loss of focus can be seen only
    // through a filter.
    mList->installEventFilter(this);
    QObject::connect(mList, &QListWidget::itemClicked, [this](QListWidgetItem *item) { submit(item->text()); });
    mCloseTimer.setSingleShot(true);
    // The delay lets the key or click handler that decided the outcome return before the window
    // closes.
    mCloseTimer.setInterval(10);
    QObject::connect(&mCloseTimer, &QTimer::timeout, [this] { close(); });
}

// Needs a shared pointer to this object as type and sender; without one nothing is sent. A bool
// stays a bool in entry 2, other valid values go as text, and an invalid value leaves entry 2 out.
void SuggestionWindow::post(int code, const QVariant &value)
{
    const ObjectPtr self = weak_from_this().lock();
    if (!self)
        return;
    Message message(Variant(self), self);
    message.addInfo(1, code);
    if (value.typeId() == QMetaType::Bool)
        message.addInfo(2, value.toBool());
    else if (value.isValid())
        message.addInfo(2, value.toString());
    MessageCenter::sendMessage(message);
}

std::shared_ptr<AutocompleteOptions> SuggestionWindow::requestOptions()
{
    const ObjectPtr self = weak_from_this().lock();
    if (!self)
        return nullptr;
    Message message(Variant(self), self);
    message.addInfo(1, 2);
    MessageCenter::sendMessage(message);
    // Read as soon as sendMessage returns, so a receiver has to fill entry 3 while it handles the
    // message.
    return message.Info(3).as<AutocompleteOptions>();
}

void SuggestionWindow::show(int x, int y)
{
    const std::shared_ptr<AutocompleteOptions> options = requestOptions();
    if (!options)
        return;
    // Loading comes before placing because it sets the height used below. Ten rows give 10 * 14 +
    // 4 = 144; on a screen 1080 high, y = 1000 would end at 1144, so y becomes 936.
    loadSuggestions(options->Options);
    const int screenHeight = mainScreenHeight();
    if (screenHeight < y + height())
        y = screenHeight - height();
    move(x, y);
    QWidget::show();
    activateWindow();
    mList->setFocus();
}

void SuggestionWindow::loadSuggestions(const QStringList &options)
{
    mList->clear();
    const QFontMetricsF metrics(mList->font());
    for (const QString &option : options) {
        auto *item = new QListWidgetItem(option, mList);
        // The fixed row height must match the one in the height sum at the end of this method.
        item->setSizeHint(QSize(0, kRowHeight));
        const int w = int(std::ceil(metrics.horizontalAdvance(option)));
        // The width only grows: from 120, a text of 150 makes it 160, and a later text of 155
        // still fits without another resize.
        if (width() < w)
            resize(w + 10, height());
    }
    // A current row lets Return or Tab choose at once, without an arrow key first.
    if (mList->count() > 0)
        mList->setCurrentRow(0);
    // Limited to half the screen: 100 rows would need 1404, but a screen 1080 high allows 540 and
    // the list scrolls.
    resize(width(), std::min(mList->count() * kRowHeight + 4, mainScreenHeight() / 2));
}

void SuggestionWindow::resizeEvent(QResizeEvent *event)
{
    // The list is locked to all four edges.
    mList->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool SuggestionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mList && event->type() == QEvent::KeyPress)
        return optionListKeyDown(keyString(*static_cast<QKeyEvent *>(event)));
    // Focus has already moved elsewhere, so the cancel message carries false. After a submit this
    // call does nothing.
    if (watched == mList && event->type() == QEvent::FocusOut)
        cancel(false);
    return QWidget::eventFilter(watched, event);
}

// True means the key is used up; false leaves it to the list, which is how the arrow keys move the
// selection.
bool SuggestionWindow::optionListKeyDown(const QString &key)
{
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    switch (code) {
    case 27:
    case 8:
    case 127: cancel(true); return true;
    case 9:
    case 13:
    case 3:
    // The empty string stands for the current row.
    case 32: submit(QString()); return true;
    case 28:
    case 29:
    case 30:
    case 31: return false;
    default: break;
    }
    if (key.isEmpty())
        return false;
    // The key is sent before the options are requested, so that the answer can take the new
    // character into account.
    post(3, key);
    const std::shared_ptr<AutocompleteOptions> options = requestOptions();
    if (!options) {
        cancel(true);
        return true;
    }
    loadSuggestions(options->Options);
    // No options left ends the popup in the same way as Escape.
    if (mList->count() == 0)
        cancel(true);
    return true;
}

void SuggestionWindow::submit(const QString &option)
{
    if (mOptionSubmitted)
        return;
    // Set before posting: a receiver that moves the focus would otherwise set off cancel() and a
    // second outcome.
    mOptionSubmitted = true;
    QString chosen = option;
    if (chosen.isEmpty() && mList->currentItem())
        chosen = mList->currentItem()->text();
    post(4, chosen);
    mCloseTimer.start();
}

void SuggestionWindow::cancel(bool refocus)
{
    if (mOptionSubmitted)
        return;
    mOptionSubmitted = true;
    post(1, refocus);
    mCloseTimer.start();
}
