#include "ui/windows/msgconsolew.h"

#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "platform/text.h"
#include "ui/controls/fittingfont.h"
#include "ui/controls/piecestextfield.h"
#include "ui/windows/floatabove.h"
#include "ui/shell/pictures.h"
#include "ui/windows/keysfordialog.h"
#include "ui/windows/optionkey.h"
#include "ui/windows/placeclear.h"
#include "ui/windows/windowgeometry.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr qsizetype kLongMessage = 10000;
constexpr int kCounterPoints = 10;
constexpr int kDesignWidth = 502;
constexpr int kDesignHeight = 211;
// The message field's distance from the window's left and right edges.
constexpr int kFieldLeft = 96;
constexpr int kFieldRight = 20;
const QString kConsolePlaceKey = QStringLiteral("VL_MessageConsoleWindow");
QPointer<MsgConsoleW> gConsole;

// Draws the application icon, its mask applied, scaled into the canvas.
class IconCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage *icon = Pictures::VLicon200();
        if (!icon)
            return;
        QImage picture = icon->convertToFormat(QImage::Format_ARGB32);
        if (const QImage *mask = Pictures::VLiconMask200()) {
            // White leaves a pixel out, black draws it.
            const QImage grey = mask->convertToFormat(QImage::Format_Grayscale8)
                                    .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (int y = 0; y < picture.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
                const uchar *maskLine = grey.constScanLine(y);
                for (int x = 0; x < picture.width(); ++x)
                    line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - maskLine[x]);
            }
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture);
    }
};

// Whether owner is widget's parent, or its parent's, across windows too
// (QWidget::isAncestorOf stops at a window).
bool owns(const QWidget *owner, const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == owner)
            return true;
    return false;
}

QPushButton *button(QWidget *parent, const QRect &bounds)
{
    auto *b = new QPushButton(parent);
    b->setGeometry(bounds);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

MsgConsoleW *MsgConsoleW::Console()
{
    if (!gConsole) {
        gConsole = new MsgConsoleW;
        // Over an open modal dialog from the start: a window reparented
        // right after it was shown can stay unmapped under a window manager.
        gConsole->keepAnswerable();
        gConsole->show();
        return gConsole;
    }
    gConsole->keepAnswerable();
    return gConsole;
}

MsgConsoleW *MsgConsoleW::OpenConsole()
{
    return gConsole;
}

MsgConsoleW::MsgConsoleW() : ModifiedDotWindowClass(nullptr, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    mKeys = new KeysForDialog(this);
    mFloat = new FloatAbove(this);
    SetTitle(QStringLiteral("Message Console"));
    setFixedSize(kDesignWidth, kDesignHeight);

    MessageEF = new PiecesTextField(this);
    MessageEF->setGeometry(kFieldLeft, 15, kDesignWidth - kFieldLeft - kFieldRight, 145);
    MessageEF->setReadOnly(true);
    MessageEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessageEF->setObjectName(QStringLiteral("MessageEF"));

    Canvas1 = new IconCanvas(this);
    Canvas1->setGeometry(20, 15, 64, 72);

    PrevB = button(this, QRect(96, 172, 80, 20));
    PrevB->setText(QStringLiteral("Previous"));
    PrevB->hide();
    NextB = button(this, QRect(190, 172, 80, 20));
    NextB->setText(QStringLiteral("Next"));
    NextB->hide();

    NumMessagesST = new QLabel(QStringLiteral("X Messages"), this);
    NumMessagesST->setGeometry(282, 172, 108, 20);
    NumMessagesST->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = NumMessagesST->font();
    small.setPointSize(kCounterPoints);
    NumMessagesST->setFont(small);

    OkayB = button(this, QRect(402, 172, 80, 20));
    OkayB->setText(QStringLiteral("OK"));

    connect(NextB, &QPushButton::clicked, this, [this] { NextPressed(); });
    connect(PrevB, &QPushButton::clicked, this, [this] { PrevPressed(); });
    connect(OkayB, &QPushButton::clicked, this, [this] { OkayPressed(); });

    InterfaceTimer = new QTimer(this);
    InterfaceTimer->setInterval(250);
    connect(InterfaceTimer, &QTimer::timeout, this, [this] { InterfaceTimerAction(); });
    InterfaceTimer->start();

    // Designed on the main screen.
    if (const QScreen *main = QGuiApplication::primaryScreen())
        move(main->availableGeometry().topLeft() + QPoint(40, 60));
}

MsgConsoleW::~MsgConsoleW() = default;

// A report made before the preferences are open (early at start-up) shows
// the console where it was designed, without a second report about the
// preferences.
void MsgConsoleW::Open()
{
    if (XMLPreferences::prefs())
        XMLPreferences::GetPrefWindow(kConsolePlaceKey, *this);
}

void MsgConsoleW::Close()
{
    if (XMLPreferences::prefs())
        XMLPreferences::SetPrefWindow(kConsolePlaceKey, this, true);
}

void MsgConsoleW::keepAnswerable(const QWidget *leaving)
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog the console owns (one opened while the console was the
    // active window) cannot own it in turn: the two would be each other's
    // parent, and Qt walks that ring for ever.
    if (!modal || modal == leaving || !modal->isVisible() || modal == this || modal == mOverDialog
        || modal->isAncestorOf(this) || owns(this, modal))
        return;
    if (mOverDialog)
        mOverDialog->removeEventFilter(this);
    mOverDialog = modal;
    modal->installEventFilter(this);
    setParent(modal, windowFlags());
    mKeys->SetDialog(modal);
    mKeys->ShowWithoutActivating();
    const QScreen *screen = modal->screen() ? modal->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(PlaceClear::Of(modal->frameGeometry(), frameGeometry().size(), screen->availableGeometry()));
    // Raised, not made active: typing in the dialog goes on where it was.
    raise();
}

void MsgConsoleW::standAlone()
{
    QWidget *leaving = mOverDialog;
    if (leaving)
        leaving->removeEventFilter(this);
    mOverDialog = nullptr;
    mKeys->SetDialog(nullptr);
    const QPoint at = pos();
    setParent(nullptr, windowFlags());
    move(at);
    // The window the user goes back to keeps the keys.
    mKeys->ShowWithoutActivating();
    // A dialog that opened the one leaving may still be open.
    keepAnswerable(leaving);
}

bool MsgConsoleW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mOverDialog && event->type() == QEvent::Hide)
        standAlone();
    return ModifiedDotWindowClass::eventFilter(watched, event);
}

void MsgConsoleW::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        OkayB->click();
        return;
    }
    ModifiedDotWindowClass::keyPressEvent(event);
}

void MsgConsoleW::ShowWindow()
{
    const QStringList &queue = Prompts::ConsoleMessages();
    if (queue.size() > 1)
        NextB->setVisible(true);
    if (queue.isEmpty())
        return;
    myMessagePointer = 0;
    // A burst of reports (a failing loop) shows its newest message once,
    // when the program next waits for the user.
    if (mShowPending)
        return;
    mShowPending = true;
    QTimer::singleShot(0, this, [this] {
        mShowPending = false;
        const QStringList &now = Prompts::ConsoleMessages();
        if (myMessagePointer >= 0 && myMessagePointer < now.size())
            ShowMessage(now.at(myMessagePointer));
        // Whatever window was clicked since the console last came up: a new
        // message shows in front, the keys staying where they are.
        mFloat->RaiseSoon();
    });
}

void MsgConsoleW::ShowMessage(const QString &message)
{
    MessageEF->clear();
    // Laying out a very long word by word boundaries takes minutes; a long
    // message (a dump, a runaway script) is broken anywhere instead.
    MessageEF->setWordWrapMode(message.size() > kLongMessage ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    QTextCursor cursor(MessageEF->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(12);
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontPointSize(12);
    // Column reports (a rule line of "-") line up only in a fixed-pitch font,
    // and only when their lines are not wrapped.
    static const QRegularExpression rule(QStringLiteral("^-{10,}$"), QRegularExpression::MultilineOption);
    const bool columns = message.contains(rule);
    if (columns)
        plain.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), QTextCharFormat::FontPropertiesSpecifiedOnly);
    MessageEF->setLineWrapMode(columns ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    fitWidthTo(columns ? widestLine(message, plain.font()) : 0);
    const QString blankLine = Text::EndOfLine() + Text::EndOfLine();
    const qsizetype split = message.indexOf(blankLine);
    // A very long paragraph (a script's line, a chat line) is shown in pieces.
    DisplayPieces::Put(*MessageEF->document(), false, [&] {
        if (split >= 0) {
            // The heading with its line end in bold, the rest (from the second
            // line end) plain.
            cursor.insertText(message.left(split + Text::EndOfLine().size()), bold);
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(message.mid(split + Text::EndOfLine().size()), plain);
        } else {
            cursor.insertText(message, bold);
        }
    });
    MessageEF->moveCursor(QTextCursor::Start);
    NumMessagesST->setText(QString::number(myMessagePointer + 1) + QStringLiteral(" of ")
                           + QString::number(Prompts::ConsoleMessages().size()) + QStringLiteral(" Messages"));
    // Right-aligned, a count too wide for the place would lose its first figures.
    FittingFont::Fit(NumMessagesST, kCounterPoints);
}

int MsgConsoleW::widestLine(const QString &message, const QFont &font)
{
    QFont shown = font;
    shown.setPointSize(12);
    const QFontMetrics metrics(shown);
    int widest = 0;
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    for (const QString &line : message.split(lineEnd))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void MsgConsoleW::fitWidthTo(int lineWidth)
{
    // The field's frame, margins and scroll bar around its lines.
    const int around = MessageEF->width() - MessageEF->viewport()->width()
                       + 2 * int(MessageEF->document()->documentMargin()) + 2;
    int width = std::max(kDesignWidth, kFieldLeft + lineWidth + around + kFieldRight);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int frame = frameGeometry().width() - this->width();
    if (room.isValid())
        width = std::min(width, room.width() - frame);
    if (width == this->width())
        return;
    setFixedSize(width, kDesignHeight);
    MessageEF->setGeometry(kFieldLeft, 15, width - kFieldLeft - kFieldRight, 145);
    // The counter and OK keep their places at the right edge.
    NumMessagesST->move(width - kDesignWidth + 282, 172);
    OkayB->move(width - kDesignWidth + 402, 172);
    // Widened past the screen's right edge: back onto it.
    if (room.isValid() && frameGeometry().right() > room.right())
        move(std::max(room.left(), room.right() - frameGeometry().width() + 1) + (x() - frameGeometry().x()), y());
}

void MsgConsoleW::showAt(int index)
{
    myMessagePointer = index;
    ShowMessage(Prompts::ConsoleMessages().at(index));
}

void MsgConsoleW::NextPressed()
{
    const int highest = int(Prompts::ConsoleMessages().size()) - 1;
    if (myMessagePointer < highest)
        showAt(myMessagePointer + 1);
    else
        NextB->hide();
    if (myMessagePointer == highest)
        NextB->hide();
    PrevB->setVisible(myMessagePointer >= 1);
}

void MsgConsoleW::PrevPressed()
{
    const int highest = int(Prompts::ConsoleMessages().size()) - 1;
    if (myMessagePointer > 0)
        showAt(myMessagePointer - 1);
    if (myMessagePointer == 0)
        PrevB->hide();
    NextB->setVisible(myMessagePointer < highest);
}

void MsgConsoleW::OkayPressed()
{
    QStringList &queue = Prompts::ConsoleMessages();
    if (OkayB->text() == QLatin1String("OK All")) {
        queue.clear();
        close();
        return;
    }
    if (myMessagePointer >= 0 && myMessagePointer < queue.size())
        queue.removeAt(myMessagePointer);
    if (queue.isEmpty()) {
        close();
        return;
    }
    const int highest = int(queue.size()) - 1;
    if (myMessagePointer > highest)
        myMessagePointer = highest;
    showAt(myMessagePointer);
    NextB->setVisible(myMessagePointer != highest);
    PrevB->setVisible(myMessagePointer >= 1);
}

void MsgConsoleW::InterfaceTimerAction()
{
    OkayB->setText(OptionKey::IsDown() ? QStringLiteral("OK All") : QStringLiteral("OK"));
    // A dialog that blocks every window, opened while a message waits, would
    // block the console until it closes.
    const QWidget *modal = QApplication::activeModalWidget();
    if (isVisible() && modal && modal->windowModality() == Qt::ApplicationModal)
        keepAnswerable();
}
