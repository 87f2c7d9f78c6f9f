/*
 * Builds one window with two looks, splash and About. The constructor creates the parts of both,
 * and ShowCredits then decides which are seen. The window closes through Timer1 or the Close
 * button, and both paths stop the credits timer first. Timer1 is given its interval in the
 * constructor but is not started there.
 */
#include "ui/shell/splashw.h"

#include "platform/appversion.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/shellpictures.h"
#include "ui/shell/versionstuff.h"
#include "ui/windows/promptowner.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

QPointer<SplashW> &shared()
{
    // The guarded pointer turns null by itself once the window is deleted, which is what makes the
    // next instance() call build a new one.
    static QPointer<SplashW> window;
    return window;
}

QLabel *label(QWidget *parent, const QRect &bounds, const QString &text, int size, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(bounds);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(size);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    // The window's background is forced to white, so the text is forced to black; a dark system
    // palette would otherwise give light text on white.
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}

} // namespace

SplashW *SplashW::instance()
{
    if (!shared())
        shared() = new SplashW;
    return shared();
}

SplashW *SplashW::existing()
{
    return shared();
}

SplashW::SplashW()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    PromptOwner::ClosesOnItsOwn(this); // at start-up, on its timer
    // Close is the About window's own, as its Close button.
    MenuDispatch::KeysForWindowBehind(this, [this] { return CloseB && CloseB->isVisible(); });
    setWindowTitle(QStringLiteral("Vellomar Vado"));
    setFixedSize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    TitleST = label(this, QRect(236, 18, 232, 20), QStringLiteral("Vellomar Vado"), 14, true);
    VersionST = label(this, QRect(236, 40, 232, 30), VersionStuff::CurrentVersion(), 12, false);
    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &SplashW::Timer1_Action);
    CloseB = new QPushButton(QStringLiteral("Close"), this);
    CloseB->setGeometry(396, 223, 72, 18);
    QFont small = CloseB->font();
    small.setPointSize(10);
    CloseB->setFont(small);
    CloseB->setAutoDefault(false);
    connect(CloseB, &QPushButton::clicked, this, &SplashW::CloseB_Action);
    Canvas1 = new SplashLogo(this);
    Canvas1->setGeometry(20, 20, 200, 226);

    ScrollingCreditsCanvas1 = new ScrollingCreditsCanvas(this);
    ScrollingCreditsCanvas1->setGeometry(236, 69, 232, 142);
    ScrollingCreditsCanvas1->Credits = DesignCredits();
    ScrollingCreditsCanvas1->FadeText = true;
    ScrollingCreditsCanvas1->FontColor = Color(73, 73, 73);
    ScrollingCreditsCanvas1->FontSize = 10;
    ScrollingCreditTimer1 = new ScrollingCreditTimer(this);
    ScrollingCreditTimer1->setInterval(4);
    // Connected ahead of the Open call below, so that an opened signal sent from within it is not
    // missed. The handler links canvas and timer to each other.
    connect(ScrollingCreditsCanvas1, &ScrollingCreditsCanvas::opened, this, [this] {
        ScrollingCreditTimer1->myCanvas = ScrollingCreditsCanvas1;
        ScrollingCreditsCanvas1->myTimer = ScrollingCreditTimer1;
    });
    // While the pointer is over the credits the timer ticks every 25 ms instead of every 4, about
    // six times less often.
    connect(ScrollingCreditsCanvas1, &ScrollingCreditsCanvas::pointerEntered, this,
            [this] { ScrollingCreditTimer1->setInterval(25); });
    connect(ScrollingCreditsCanvas1, &ScrollingCreditsCanvas::pointerLeft, this,
            [this] { ScrollingCreditTimer1->setInterval(4); });
    ScrollingCreditsCanvas1->Open();
    ScrollingCreditTimer1->start();

    // The notice lies inside the credits canvas's area (rows 90 to 130 within 69 to 210), so only
    // one of the two may be visible at a time.
    CopyrightST = label(this, QRect(236, 90, 232, 41), Notice(), 10, false);

    // Centred, a little above the middle.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // On a 1920 by 1080 screen at the origin this gives x = 716 and y = 330, where exact
        // centring would give y = 412. Adding left and top keeps the window on a primary screen
        // that does not start at 0, 0.
        move(s.left() + int((s.width() - kWidth) / 2.0), s.top() + int((s.height() - kHeight) / 2.5));
    }
}

QString SplashW::Notice()
{
    const AppVersion::Version v = AppVersion::current();
    return QStringLiteral("Vellomar Vado %1.%2.%3, \u00A9 2008-2026\nThe Vellomar Vado authors")
        .arg(v.major)
        .arg(v.minor)
        .arg(v.bug);
}

QString SplashW::AboutCredits()
{
    const QStringList fields = Notice().split(u',');
    QString header = fields.value(0).trimmed() + u'\r' + fields.value(1).trimmed();
    header.replace(u'\n', u'\r');
    return header + QStringLiteral("\r\r") + DesignCredits();
}

// Call this before showing a new window: the constructor hides nothing, so notice and credits
// would otherwise overlap.
void SplashW::ShowCredits(bool show)
{
    CloseB->setVisible(show);
    ScrollingCreditsCanvas1->setVisible(show);
    CopyrightST->setVisible(!show);
    if (show) {
        // Built afresh each time, so a second About request shows one header.
        ScrollingCreditsCanvas1->Credits = AboutCredits();
        ScrollingCreditTimer1->setSingleShot(false);
        // The constructor has already started this timer; starting a running QTimer only begins
        // its interval anew, so repeated calls do no harm.
        ScrollingCreditTimer1->start();
    } else {
        ScrollingCreditTimer1->stop();
    }
}

void SplashW::Timer1_Action()
{
    // The timer repeats, and the deletion that follows close() waits for the event loop, so
    // without the stop it could fire again.
    Timer1->stop();
    ScrollingCreditTimer1->stop();
    close();
}

void SplashW::CloseB_Action()
{
    ScrollingCreditTimer1->stop();
    close();
}

SplashLogo::SplashLogo(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void SplashLogo::paintEvent(QPaintEvent *)
{
    const QImage &logo = ShellPictures::MaskedPicture(QStringLiteral("VLicon200.jpg"), QStringLiteral("VLiconMask200.jpg"));
    if (logo.isNull())
        return; // a missing picture leaves the area blank
    QPainter p(this);
    // Drawn unscaled from the top left corner; anything beyond the widget's 200 by 226 pixels is
    // clipped.
    p.drawImage(0, 0, logo);
}
