/*
 * Runs the dialog that joins a chat session as a client or starts one as a server. Setup fills the
 * fields from the session or the preferences; Listen and Connect check them, store them and pass
 * them to the current Communications session. Successful listening closes the dialog at once,
 * while joining leaves it open until ClientConnected, an error or the timer ends the attempt.
 * ResetControls is the common way back to a usable dialog and drops the connection when told to. A
 * weak global pointer keeps the dialog single.
 */
#include "ui/chat/connectionw.h"

#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "model/stringmanipulation.h"
#include "net/chatsockets.h"
#include "net/communications.h"
#include "net/reachableaddress.h"
#include "ui/chat/chatrules.h"
#include "ui/windows/dialogkeys.h"
#include "ui/windows/promptowner.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

QPointer<ConnectionW> gConnectionWindow;

QLabel *label(QWidget *parent, const QString &text, const QRect &r, bool rightAligned = true)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(r);
    if (rightAligned)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *field(QWidget *parent, const QString &name, const QRect &r)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setGeometry(r);
    return f;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &r)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

// To be called only after PortProblem has accepted the text: the cast keeps 16 bits, so 65537
// would become 1.
quint16 portOf(const QLineEdit *f)
{
    return quint16(ChatRules::LeadingNumber(f->text()));
}

} // namespace

ConnectionW *ConnectionW::Open(QWidget *parent)
{
    // The open dialog is returned as it is, even when another parent asks.
    if (gConnectionWindow)
        return gConnectionWindow;
    auto *dialog = new ConnectionW(parent);
    gConnectionWindow = dialog;
    dialog->Setup();
    const bool placed = XMLPreferences::prefs() && XMLPreferences::prefs()->hasKey(PreferenceKeys::ConnectionWindow);
    // Centring comes first as the fallback; a stored place is applied after it and so has the last
    // word.
    dialog->centreOn(parent);
    XMLPreferences::GetPrefWindow(PreferenceKeys::ConnectionWindow, *dialog);
    // Modal for the whole program: no other window takes a click or a key
    // while it is open, whichever window asked for it.
    dialog->setWindowModality(Qt::ApplicationModal);
    // The chat window opens the dialog while it is itself being shown: it
    // has its place only once the window manager showed it, and would come
    // up over the dialog. Then the dialog is centred on it, unless the user
    // placed it before, and comes forward.
    PromptOwner::ShowInFront(dialog, parent, !placed);
    return dialog;
}

// Moves the dialog by the distance between the two frame centres. With the opener's centre at 400,
// 300 and the dialog's at 150, 165 while it stands at 0, 0, it goes to 250, 135. Without an opener
// it is only kept on the screen.
void ConnectionW::centreOn(const QWidget *opener)
{
    if (opener)
        move(opener->frameGeometry().center() - frameGeometry().center() + pos());
    // An opener not yet shown stands at the screen's corner, and the dialog
    // centred on it would start above the screen.
    StayOnScreen();
}

ConnectionW *ConnectionW::IfOpen()
{
    return gConnectionWindow;
}

// The flags ask for a title bar and leave out the other hints, the close button among them, so the
// dialog is left through its own buttons.
ConnectionW::ConnectionW(QWidget *parent)
    : ModifiedDotWindowClass(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ConnectionW"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Chat Connection"));
    setFixedSize(300, 330);
    // Limits a join to 2.5 seconds; ConnectClient starts the timer.
    T_Timeout.setInterval(2500);
    connect(&T_Timeout, &QTimer::timeout, this, [this] { T_Timeout_Action(); });
    createControls();
}

// Both pages must be built before the connections below, which use the fields and buttons the
// pages create.
void ConnectionW::createControls()
{
    label(this, QStringLiteral("User Name:"), QRect(10, 20, 95, 22));
    EF_Name = field(this, QStringLiteral("EF_Name"), QRect(110, 20, 170, 22));
    label(this, QStringLiteral("Screen Name:"), QRect(10, 52, 95, 22));
    EF_ScreenName = field(this, QStringLiteral("EF_ScreenName"), QRect(110, 52, 170, 22));
    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(10, 88, 280, 232);
    TabPanel1->addTab(clientPage(), QStringLiteral("Client"));
    TabPanel1->addTab(serverPage(), QStringLiteral("Server"));
    // The screen name is written only when it differs, as setText would move that field's cursor
    // even for the same text.
    connect(EF_Name, &QLineEdit::textChanged, this, [this](const QString &name) {
        const QString followed = ChatRules::FollowedScreenName(name, EF_ScreenName->text());
        if (followed != EF_ScreenName->text())
            EF_ScreenName->setText(followed);
    });
    // The file port is shown, not typed: its label is worked out anew whenever the port's text
    // changes.
    connect(EF_Server_Port, &QLineEdit::textChanged, this,
            [this](const QString &text) { FileServerPortST->setText(ChatRules::FilePortText(text)); });
    connect(EF_Client_Port, &QLineEdit::textChanged, this,
            [this](const QString &text) { FileClientPortST->setText(ChatRules::FilePortText(text)); });
    connect(PB_Listen, &QPushButton::clicked, this, [this] { BeginListening(); });
    connect(PB_Connect, &QPushButton::clicked, this, [this] { ConnectClient(); });
    // Cancel on this page disconnects in any case; the one on the client page does so only while a
    // join is pending, so an existing session survives it.
    connect(PB_Server_Cancel, &QPushButton::clicked, this, [this] {
        ResetControls(true);
        close();
    });
    connect(PB_Client_Cancel, &QPushButton::clicked, this, [this] {
        // A join that completed later would make a session nobody asked for.
        ResetControls(JoinPending());
        close();
    });
}

QWidget *ConnectionW::clientPage()
{
    auto *page = new QWidget;
    label(page, QStringLiteral("Server IP:"), QRect(5, 20, 80, 22));
    EF_Client_ServerIP = field(page, QStringLiteral("EF_Client_ServerIP"), QRect(90, 20, 170, 22));
    EF_Client_ServerIP->setText(QStringLiteral("192.168.1.100"));
    label(page, QStringLiteral("Port:"), QRect(5, 52, 80, 22));
    EF_Client_Port = field(page, QStringLiteral("EF_Client_Port"), QRect(90, 52, 70, 22));
    EF_Client_Port->setToolTip(QStringLiteral("This is the port used for chattting and other networking messages"));
    label(page, QStringLiteral("File Port:"), QRect(5, 84, 80, 22));
    FileClientPortST = label(page, QStringLiteral("2001"), QRect(90, 84, 70, 22), false);
    FileClientPortST->setToolTip(QStringLiteral("This is the port used when transferring files"));
    // Set before createControls connects textChanged, so the label's 2001 has to be written out
    // above. Setup later replaces the address and port with the stored ones.
    EF_Client_Port->setText(QStringLiteral("2000"));
    PB_Client_Cancel = button(page, QStringLiteral("PB_Client_Cancel"), QStringLiteral("Cancel"), QRect(60, 160, 90, 26));
    PB_Connect = button(page, QStringLiteral("PB_Connect"), QStringLiteral("Connect"), QRect(160, 160, 100, 26));
    PB_Connect->setDefault(true);
    DialogKeys::MarkCancel(PB_Client_Cancel);
    return page;
}

QWidget *ConnectionW::serverPage()
{
    auto *page = new QWidget;
    label(page, QStringLiteral("Port:"), QRect(5, 12, 100, 22));
    EF_Server_Port = field(page, QStringLiteral("EF_Server_Port"), QRect(110, 12, 70, 22));
    label(page, QStringLiteral("File Port:"), QRect(5, 40, 100, 22));
    FileServerPortST = label(page, QStringLiteral("2001"), QRect(110, 40, 70, 22), false);
    FileServerPortST->setToolTip(QStringLiteral("This is the port used when transferring files"));
    EF_Server_Port->setText(QStringLiteral("2000"));
    label(page, QStringLiteral("Max # Clients:"), QRect(5, 68, 100, 22));
    EF_Server_NumClients = field(page, QStringLiteral("EF_Server_NumClients"), QRect(110, 68, 70, 22));
    EF_Server_NumClients->setText(QStringLiteral("10"));
    label(page, QStringLiteral("Server IP"), QRect(5, 96, 100, 22));
    ST_Server_IP = label(page, QStringLiteral("000.000.000.000"), QRect(110, 96, 150, 22), false);
    DedicatedCB = new QCheckBox(QStringLiteral("Dedicated"), page);
    DedicatedCB->setObjectName(QStringLiteral("DedicatedCB"));
    DedicatedCB->setGeometry(110, 124, 150, 22);
    DedicatedCB->setToolTip(QStringLiteral("Dialogs will be auto-accepted"));
    PB_Server_Cancel = button(page, QStringLiteral("PB_Server_Cancel"), QStringLiteral("Cancel"), QRect(60, 160, 90, 26));
    PB_Listen = button(page, QStringLiteral("PB_Listen"), QStringLiteral("Listen"), QRect(160, 160, 100, 26));
    PB_Listen->setDefault(true);
    DialogKeys::MarkCancel(PB_Server_Cancel);
    return page;
}

void ConnectionW::Setup()
{
    LoadSocketInfoFromSockets();
    // False leaves a running session connected: opening the dialog alone ends nothing.
    ResetControls(false);
    if (const ParticipantPtr me = Communications::Current().participantMe) {
        // The user name goes in first: its change handler may rewrite the screen name, and the
        // line after it then puts the right one in place.
        EF_Name->setText(me->GetName(false));
        EF_ScreenName->setText(me->mScreenName());
    } else {
        EF_Name->setText(Preferences_Constants::mChatName());
        EF_ScreenName->setText(Preferences_Constants::mChatScreenName());
    }
    T_Timeout.stop();
}

// Both port fields share one preference, so a port used for listening is offered for joining too,
// and the other way round. Setting them also brings the file port labels up to date through
// textChanged.
void ConnectionW::LoadSocketInfoFromSockets()
{
    const QString port = QString::number(PreferenceKeys::ChatPort.value());
    EF_Server_NumClients->setText(QString::number(PreferenceKeys::ChatMaxClients.value(10)));
    EF_Server_Port->setText(port);
    ST_Server_IP->setText(NetAddresses::Reachable(QHostAddress::Any));
    EF_Client_ServerIP->setText(PreferenceKeys::ChatIP.value(QStringLiteral("127.0.0.1")));
    EF_Client_Port->setText(port);
}

// Stops at the first blank name, so the user gets one message at a time.
bool ConnectionW::namesAreGiven()
{
    if (StringManipulation::IsWhiteSpace(EF_Name->text())) {
        Prompts::MsgBox_vl(QStringLiteral("User Name can't be blank.  Please enter a valid User Name and try again."));
        return false;
    }
    if (StringManipulation::IsWhiteSpace(EF_ScreenName->text())) {
        Prompts::MsgBox_vl(
            QStringLiteral("Screen Name can't be blank. Please enter a valid Screen Name and try again."));
        return false;
    }
    return true;
}

// An empty string stands for a field without a problem. The list's order decides which problem is
// shown, as only the first one is.
bool ConnectionW::fieldsAreValid(const QStringList &problems)
{
    for (const QString &problem : problems)
        if (!problem.isEmpty()) {
            Prompts::MsgBox_vl(problem);
            return false;
        }
    return true;
}

void ConnectionW::storeNames()
{
    Preferences_Constants::mChatScreenName(EF_ScreenName->text());
    Preferences_Constants::mChatName(EF_Name->text());
}

// Nothing is stored or started until names and fields have passed. When Listen fails, the
// connection is dropped and the dialog stays open for another try, with the entered values already
// kept in the preferences.
void ConnectionW::BeginListening()
{
    if (!namesAreGiven()
        || !fieldsAreValid({ChatRules::PortProblem(EF_Server_Port->text()),
                            ChatRules::LimitProblem(EF_Server_NumClients->text())}))
        return;
    const quint16 port = portOf(EF_Server_Port);
    const int limit = int(ChatRules::LeadingNumber(EF_Server_NumClients->text()));
    PreferenceKeys::ChatMaxClients.set(limit, true);
    PreferenceKeys::ChatPort.set(port, true);
    storeNames();
    Communications::Session &session = Communications::Current();
    session.CreateOwnParticipant(EF_Name->text(), EF_ScreenName->text());
    if (!session.Listen(port, limit, DedicatedCB->isChecked())) {
        ResetControls(true);
        return;
    }
    PB_Listen->setText(QStringLiteral("Listening..."));
    PB_Listen->setEnabled(false);
    close();
}

// Starts the join and returns with the dialog still open; the outcome arrives later through
// ClientConnected, SocketError, ClientFailedVerify or the timer.
void ConnectionW::ConnectClient()
{
    if (!namesAreGiven()
        || !fieldsAreValid({ChatRules::AddressProblem(EF_Client_ServerIP->text()),
                            ChatRules::PortProblem(EF_Client_Port->text())}))
        return;
    const QString address = EF_Client_ServerIP->text().trimmed();
    const quint16 port = portOf(EF_Client_Port);
    PreferenceKeys::ChatIP.set(EF_Client_ServerIP->text(), true);
    PreferenceKeys::ChatPort.set(port, true);
    storeNames();
    Communications::Session &session = Communications::Current();
    session.CreateOwnParticipant(EF_Name->text(), EF_ScreenName->text());
    PB_Connect->setText(QStringLiteral("Connecting..."));
    // Disabled, so that no second join starts while this one runs; ResetControls enables it again.
    PB_Connect->setEnabled(false);
    // Started before Join, so that an answer arriving during that call finds a timer to stop.
    // Started afterwards, it would run on and report a timeout for an attempt already over.
    T_Timeout.start();
    session.Join(address, port);
}

// Closes without ResetControls(true), which would drop the connection just made.
void ConnectionW::ClientConnected()
{
    T_Timeout.stop();
    close();
}

void ConnectionW::T_Timeout_Action()
{
    // A QTimer repeats unless told otherwise; stopped before the message box, it cannot fire again
    // while the box is open.
    T_Timeout.stop();
    ResetControls(true);
    Prompts::MsgBox_vl(Communications::ConnectionTimedOutText());
}

// Shows no message itself: it only ends the attempt and makes the dialog ready for another.
void ConnectionW::SocketError(qint32 code)
{
    Q_UNUSED(code);
    T_Timeout.stop();
    ResetControls(true);
}

void ConnectionW::ClientFailedVerify(qint32 code, const QString &text)
{
    Q_UNUSED(code);
    Prompts::MsgBox_vl(text);
    ResetControls(true);
}

// Puts both buttons back whichever page was used, and stops the timer so that no timeout is
// reported for an attempt given up. Disconnecting is left to the caller's choice: true after a
// failed or cancelled attempt, false when Setup merely prepares the dialog.
void ConnectionW::ResetControls(bool disconnect)
{
    PB_Connect->setEnabled(true);
    PB_Connect->setText(QStringLiteral("Connect"));
    PB_Listen->setEnabled(true);
    PB_Listen->setText(QStringLiteral("Listen"));
    T_Timeout.stop();
    if (disconnect)
        Communications::Current().Disconnect();
}

void ConnectionW::Close()
{
    // Deleted only later: until then a closed dialog must not count as open,
    // or the next Connect... finds it and shows nothing.
    if (gConnectionWindow == this)
        gConnectionWindow = nullptr;
    T_Timeout.stop();
    // The entry stored here is what Open looks for to tell whether the dialog was placed before.
    XMLPreferences::SetPrefWindow(PreferenceKeys::ConnectionWindow, this, true);
}
