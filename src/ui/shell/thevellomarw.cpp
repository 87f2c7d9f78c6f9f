/*
 * Shows a random saying over the logo at each click and remembers where its window stood. A
 * release asks OracleSayings for a text and writes it into two stacked labels, while typed keys
 * collect in mTempBetaText until they equal the code word and run the installed hook. The position
 * is read in the constructor and stored on closing, under one key. The implicit instance is held
 * by a QPointer, so it empties itself when the closed window is deleted.
 */
#include "ui/shell/thevellomarw.h"

#include "core/preferencekeys.h"
#include "core/xmlpreferences.h"
#include "platform/text.h"
#include "ui/shell/shellpictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

const QString kCodeWord = QStringLiteral("kolm");

std::function<void()> &betaCheckHook()
{
    // Made on first call, so the hook can be installed without depending on the order in which
    // other files' statics are set up.
    static std::function<void()> hook;
    return hook;
}

QPointer<theVellomarW> &implicit()
{
    static QPointer<theVellomarW> window;
    return window;
}

// The large logo; it takes no mouse events, so a click counts for the window.
class OracleImage : public QWidget
{
public:
    explicit OracleImage(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage &logo =
            ShellPictures::MaskedPicture(QStringLiteral("LargeVLicon.jpg"), QStringLiteral("LargeVLiconMask.jpg"));
        if (logo.isNull())
            return;
        QPainter p(this);
        p.drawImage(0, 0, logo);
    }
};

QLabel *messageLabel(QWidget *parent, int left, int top, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setGeometry(left, top, 220, 59);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = label->font();
    f.setPointSize(10);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

} // namespace

theVellomarW::theVellomarW(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("The Vellomar"));
    setFixedSize(kWidth, kHeight);
    auto *image = new OracleImage(this);
    image->setGeometry(0, 25, 300, 300);
    // The black copy lies below, one pixel down and right: the white text's shadow.
    MessageST[1] = messageLabel(image, 41, 147 - 25, Qt::black);
    // Label positions count from the image, which starts 25 down: 146 - 25 = 121 there is 146 in
    // the window.
    MessageST[0] = messageLabel(image, 40, 146 - 25, Qt::white);
    // The first window made becomes the implicit instance; a second one does not displace it while
    // the first lives.
    if (!implicit())
        implicit() = this;

    XMLPreferences::GetPrefWindow(QString(PreferenceKeys::OracleWindow), *this);
    // Closing waits for the event loop, so construction ends and the opener has its pointer before
    // the window goes.
    if (mSayings.ReadData() == OracleSayings::ReadResult::CloseWindow)
        QTimer::singleShot(0, this, &QWidget::close);
}

theVellomarW *theVellomarW::implicitInstance()
{
    if (!implicit())
        implicit() = new theVellomarW;
    return implicit();
}

void theVellomarW::SetBetaCheckHook(std::function<void()> hook)
{
    betaCheckHook() = std::move(hook);
}

void theVellomarW::ShowRandomMessage()
{
    const std::optional<QString> saying = mSayings.ShowRandomMessage();
    // With no saying to show, the earlier text stays.
    if (!saying)
        return;
    MessageST[0]->setText(*saying);
    MessageST[1]->setText(*saying);
    update();
}

void theVellomarW::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void theVellomarW::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    ShowRandomMessage();
}

void theVellomarW::keyPressEvent(QKeyEvent *event)
{
    // The text is never cleared, so the whole input since opening must match: one wrong character
    // first and the word can no longer match in this window.
    mTempBetaText += event->text();
    if (Text::Equals(mTempBetaText, kCodeWord) && betaCheckHook())
        betaCheckHook()();
    // Not consumed: the key goes on to the default handling.
    QWidget::keyPressEvent(event);
}

void theVellomarW::closeEvent(QCloseEvent *event)
{
    XMLPreferences::SetPrefWindow(QString(PreferenceKeys::OracleWindow), this, true);
    QWidget::closeEvent(event);
    // Sent after the position is stored and while the window still exists, since deletion on close
    // follows this handler.
    emit closed();
}

QRect theVellomarW::placementBounds() const
{
    return geometry();
}

// Placement records hold the content area's bounds, as geometry() gives them.
void theVellomarW::setPlacementTop(int top)
{
    setGeometry(geometry().x(), top, kWidth, kHeight);
}

void theVellomarW::setPlacementLeft(int left)
{
    setGeometry(left, geometry().y(), kWidth, kHeight);
}

void theVellomarW::placementStayOnScreen()
{
    QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->availableGeometry();
    // On a screen from 0 to 1919, a 300 wide window at x 1800 goes to 1619. The qMax keeps the
    // upper bound from falling below the lower one, so a window larger than the screen lands at
    // its left or top edge.
    move(qBound(s.left(), x(), qMax(s.left(), s.right() - width())), qBound(s.top(), y(), qMax(s.top(), s.bottom() - height())));
}
