// vl_netpeer: one copy of the network session, without windows, for trying
// sessions by hand and for tests that run several processes.
//
//   vl_netpeer --name Ann --host [--port 2000] [--dedicated]
//   vl_netpeer --name Bob --join 127.0.0.1 [--port 2000]
// Without --port the "ChatPort" preference (2000 when unset) is used.
//
// Give each its own VELLOMAR_PREFS_DIR and VELLOMAR_APP_DIR. Commands, one a
// line on stdin:
//   say TEXT                 a chat line to everyone
//   tell NAME[,NAME] TEXT    a private chat line
//   roll EXPRESSION          a dice roll sent as the dice roller sends it
//   offer PATH [NAME,...]    offers a file (to everyone without names)
//   promote NAME / demote NAME
//   force NAME|* EXPRESSION  makes others roll (a Game Master's request)
//   who                      prints the participants
//   leave                    ends the session;   quit   ends the program
// It prints what it receives: "READY", "JOINED", "RECV type sender text",
// "PEOPLE name:status ...", "FILE path", "CONSOLE text", "LEFT"; after a
// chat line, "RUNS sender" and each style run's text, size and styles
// ("text@12+b+i+u").
// Offers are accepted, and a forced roll's missing variable is refused.
#include "core/preferencekeys.h"
#include "platform/styledtext.h"
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "core/timers.h"
#include "core/xmlpreferences.h"
#include "platform/apppaths.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/terms/termsetup.h"
#include "dice/sets/dicesetsetup.h"
#include "tables/tablesclasses.h"
#include "model/variantsconvert.h"
#include "net/communications.h"
#include "platform/folderitem.h"
#include "storage/datafolders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// Flushes after each line because stdout is block buffered when it is a pipe: a test waiting for
// "READY" would otherwise see nothing until the buffer filled.
void out(const QString &line)
{
    std::fputs((line + QStringLiteral("\n")).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Keeps each record on one output line. CR and LF are replaced one by one, so "a\r\nb" becomes
// "a", two spaces and "b".
QString oneLine(QString text)
{
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

// Answers alerts with nobody present: the text is printed as "ASKED ..." and the action button is
// taken at once, which is how file offers get accepted.
class YesBackend : public NoUserPromptBackend
{
public:
    Button showAlert(const Alert &alert) override
    {
        out(QStringLiteral("ASKED ") + oneLine(alert.message));
        return Button::Action;
    }
};

// Each run starts with a space, so the result can follow the sender directly: a bold run "Hi" of
// size 12 gives " Hi@12+b". A text without runs gives an empty string.
QString runs(const StyledText &text)
{
    QString line;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const StyleRunPtr run = text.StyleRun(i);
        line += u' ' + oneLine(run->Text()) + u'@' + QString::number(run->Size()) + (run->Bold() ? QStringLiteral("+b") : QString())
                + (run->Italic() ? QStringLiteral("+i") : QString()) + (run->Underline() ? QStringLiteral("+u") : QString());
    }
    return line;
}

class Printer : public SuperChatReceiver
{
public:
    explicit Printer(Communications::Session &session) : mSession(session)
    {
        // Type 6 has no case in ReceiveMessage, so such a message prints its number and sender
        // with an empty text.
        receivesMessages = {0, 4, 1, 5, 6, 17, 20};
    }

    void ReceiveMessage(const MessageClassPtr &message) override
    {
        QString text;
        switch (message->MessageType()) {
        case 0:
            text = message->SendText_Text() ? message->SendText_Text()->Text() : QString();
            // An empty recipient list means everyone, which is what "say" sends; "tell" fills the
            // list, and its text is marked "(private)" here.
            if (!message->Recipients()->IsEmpty())
                text = QStringLiteral("(private) ") + text;
            break;
        case 1:
            text = message->DiceRoll_StyledText() ? message->DiceRoll_StyledText()->Text() : QString();
            break;
        case 4:
            text = message->ParticipantPayload() ? message->ParticipantPayload()->GetName(false)
                                                 : QStringLiteral("(self)");
            break;
        case 5:
            text = message->Message().as<StyledText>() ? message->Message().as<StyledText>()->Text() : QString();
            break;
        case 17:
            // Both names are put into the text: if Ann made Bob roll, it begins "[Ann FORCED Bob
            // TO ROLL] ".
            text = QStringLiteral("[") + message->ForceRollReturned_Forcer() + QStringLiteral(" FORCED ")
                   + message->Sender() + QStringLiteral(" TO ROLL] ")
                   + (message->ForceRollReturned_StyledText() ? message->ForceRollReturned_StyledText()->Text()
                                                              : QString());
            break;
        case 20:
            text = message->SystemMessage_Text();
            break;
        default:
            break;
        }
        // Sender and text go into one arg call, which fills both places in a single pass. With
        // chained calls, a sender name containing "%3" would be replaced by the text.
        out(QStringLiteral("RECV %1 %2 %3").arg(message->MessageType()).arg(message->Sender(), oneLine(text)));
        if (message->MessageType() == 0 && message->SendText_Text())
            out(QStringLiteral("RUNS ") + message->Sender() + runs(*message->SendText_Text()));
        // JOINED is derived from the text of a type 5 message, which must be exactly "Connected".
        // A change of that wording in the session would silently stop this line.
        if (message->MessageType() == 5 && text == u"Connected")
            out(QStringLiteral("JOINED"));
    }

    // Also called directly by the "who" command, so it reads the session's list afresh and relies
    // on no message having come first.
    void LoadParticipantsList() override
    {
        QStringList people;
        for (const ParticipantPtr &p : mSession.participants)
            people << p->GetName(false) + u':' + p->mGMStatus();
        out(QStringLiteral("PEOPLE ") + people.join(u' '));
    }

private:
    Communications::Session &mSession;
};

// Empty parts are dropped: "Ann,,Bob" gives two names and an empty string gives an empty list,
// which the callers use for "everyone". Names are not trimmed.
VariantListPtr namesList(const QString &csv)
{
    auto list = std::make_shared<VariantListClass>();
    for (const QString &name : csv.split(u',', Qt::SkipEmptyParts))
        list->Append(name);
    return list;
}

} // namespace

// Sets up the global modules, then the session, and then does everything from the event loop on
// one thread: network events, commands and printing. The lambdas below capture locals of main by
// reference, which holds because those locals live until exec has returned.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("name"), QStringLiteral("User name."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("host"), QStringLiteral("Host a session.")});
    parser.addOption({QStringLiteral("join"), QStringLiteral("Join the host at address."), QStringLiteral("address")});
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Chat port (files use the next); the ChatPort preference when not given."),
                      QStringLiteral("port")});
    parser.addOption({QStringLiteral("dedicated"), QStringLiteral("Host as a dedicated server.")});
    parser.process(app);

    // Installed before the modules are set up, so that a prompt raised during their setup is
    // answered as well.
    Prompts::setBackend(std::make_shared<YesBackend>());
    qsizetype consoleSeen = 0;
    Prompts::setConsoleHook([&consoleSeen] {
        // With 5 lines of which 3 were seen, the loop starts at index 5 - 3 - 1 = 1 and prints 1,
        // then 0, so the older of the new lines comes first. If the list has become shorter,
        // nothing is printed and the count starts again from the new size.
        const QStringList &lines = Prompts::ConsoleMessages();
        // Newest first: print what came since the last look.
        for (qsizetype i = lines.size() - consoleSeen - 1; i >= 0; --i)
            out(QStringLiteral("CONSOLE ") + oneLine(lines.at(i)));
        consoleSeen = lines.size();
    });
    XMLPreferences::InitPrefFile(QStringLiteral("vl_netpeer.xml"));
    // A fresh application folder gets the two data sets the session uses.
    const QString data = AppPaths::applicationFolder() + QStringLiteral("/VellomarData/");
    // mkpath creates missing parent folders too and succeeds when the folder exists, so a second
    // run in the same place works. Both folders must be there before the data folder setup below.
    QDir().mkpath(data + QStringLiteral("Main_Data"));
    QDir().mkpath(data + QStringLiteral("User_Data"));
    FileNames_PathsModule::VellomarDataFolder_SETUP();
    Timers::Initialize();
    Tables::RegisterClasses();
    DiceSetSetup::Install();
    DICE::Init_Dice();
    DiceTerms::Install();
    Cache_DiceSets::Initialize();

    Communications::Session session;
    Communications::SessionScope scope(&session);
    Communications::InstallDiceHooks();
    Printer printer(session);
    session.RegisterWindow(&printer);
    qsizetype filesSeen = 0;
    // filesSeen is the index of the first path not yet printed. With 1 printed and 3 in the list,
    // a call prints indexes 1 and 2, so files that finish close together are neither lost nor
    // repeated.
    session.ui.fileDone = [&](FileClientSocketClass *, bool receiving) {
        if (!receiving)
            return;
        for (; filesSeen < session.receivedFiles.size(); ++filesSeen)
            out(QStringLiteral("FILE ") + session.receivedFiles.at(filesSeen));
    };
    // Nobody can fill in a variable here, so the prompt is printed and an empty function returned.
    // The caller has to test it before use, since calling an empty std::function throws.
    session.ui.askVariable = [](const QString &, const QString &prompt,
                                const DataNotifierPtr &) -> std::function<void(const QString &)> {
        out(QStringLiteral("ASKED ") + prompt);
        return {};
    };
    const QString name = parser.value(QStringLiteral("name"));
    session.CreateOwnParticipant(name, name);
    // Without --port the value is an empty string, which converts to 0; Listen and Join get that 0
    // in place of a port, and the preference applies.
    const quint16 port = quint16(parser.value(QStringLiteral("port")).toUInt());
    // --host wins when --join is given too. With neither, the program still runs and takes
    // commands, but is not connected.
    if (parser.isSet(QStringLiteral("host"))) {
        if (!session.Listen(port, 10, parser.isSet(QStringLiteral("dedicated"))))
            return 1;
    } else if (parser.isSet(QStringLiteral("join"))) {
        session.Join(parser.value(QStringLiteral("join")), port);
    }
    // For a joining peer this means only that commands are read from now on. The connection may
    // still be under way; wait for JOINED before relying on it.
    out(QStringLiteral("READY"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // A read may end in the middle of a line or bring several. The rest is kept as bytes, not as
    // text, so that a UTF-8 character split between two reads is decoded only when its line is
    // whole.
    QByteArray pending;
    // Declared before the notifier's lambda, which captures it by reference, and filled in below.
    // Input is delivered only from exec on, so it is never called empty.
    std::function<void(const QString &)> run;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        // Reads the descriptor directly: stdio could take several lines into its own buffer, and
        // the notifier would not fire again for those.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At end of input the descriptor stays readable, so the notifier would fire without pause
        // if left enabled. The peer keeps running in its session; closing stdin does not end it.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            run(line);
        }
    });
    run = [&](const QString &line) {
        // "tell Ann,Bob hello there" gives the command "tell" and the rest "Ann,Bob hello there",
        // which is split again at its first space into the names and the text "hello there".
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        Communications::SessionScope active(&session);
        if (command == u"say" || command == u"tell") {
            const bool tell = command == u"tell";
            auto styled = std::make_shared<StyledText>();
            styled->AppendStyleRun(StyleRun(tell ? rest.section(u' ', 1) : rest));
            auto message = std::make_shared<MessageClass>();
            message->CreateAs_SendText(styled, tell ? namesList(rest.section(u' ', 0, 0)) : namesList(QString()), false);
            session.SendMessage(message, true, nullptr, true);
        } else if (command == u"roll") {
            // The roll is worked out here, with the default directives and the current dice set,
            // so the others receive a finished result. It is sent only if the message could be
            // made from it.
            auto roll = RollClass::New(Cache_Directives::Directives_GetDefault());
            roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(), rest, true);
            auto message = std::make_shared<MessageClass>();
            if (message->CreateAs_DiceRoll(roll, QString(), 0, QStringLiteral("Public")))
                session.SendMessage(message, true, nullptr, true);
        } else if (command == u"offer") {
            // The path ends at the first space, so a path containing spaces cannot be offered.
            session.SendFileInfoMessage(FolderItem::fromPath(rest.section(u' ', 0, 0)),
                                        namesList(rest.section(u' ', 1)), QStringLiteral("PlainFile"));
        } else if (command == u"promote" || command == u"demote") {
            auto message = std::make_shared<MessageClass>();
            message->CreateAs_GMStatusChange(session.GetParticipant(rest),
                                             command == u"promote" ? QStringLiteral("GM") : QStringLiteral("Player"));
            session.SendMessage(message, session.IsServer(), nullptr, true);
        } else if (command == u"force") {
            // Everything after the name is the expression, spaces included. "*" takes the list
            // from the session instead of from the command.
            const QString who = rest.section(u' ', 0, 0);
            auto message = std::make_shared<MessageClass>();
            message->CreateAs_ForceRoll(rest.section(u' ', 1),
                                        who == u"*" ? session.Everyone(true, false) : namesList(who), true);
            session.SendMessage(message, false, nullptr, true);
        } else if (command == u"who") {
            printer.LoadParticipantsList();
        } else if (command == u"leave") {
            session.Disconnect();
            out(QStringLiteral("LEFT"));
        } else if (command == u"quit") {
            session.Disconnect();
            // The event loop runs for another 200 ms so the sockets can still send what Disconnect
            // left waiting. Unlike "leave", this prints no LEFT.
            QTimer::singleShot(200, &app, &QCoreApplication::quit);
        }
    };
    return app.exec();
}
