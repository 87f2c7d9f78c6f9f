/*
 * Builds the session, participants and messages the chat tests work with, and a receiver that
 * renders what it is handed into a text field. SetUp puts the session in scope, gives it its own
 * participant and fixes the clock; TearDown undoes this before the base class cleans up. The
 * message builders fill a list whose positions carry the meaning and pass it to one shared helper.
 * A TestTranscript registers with the current session when built and leaves it when destroyed, so
 * it must live within that scope.
 */
#include "chatfixture.h"

#include "core/xmlpreferences.h"
#include "ui/chat/transcriptrenderer.h"

#include <QTextBlock>

namespace ChatTest {

namespace {
VariantListPtr names(const QStringList &to)
{
    auto list = std::make_shared<VariantListClass>();
    list->AppendArray(to);
    return list;
}

// An empty "to" still stores a Recipients value, an empty list, which stands for everyone.
MessageClassPtr message(qint32 type, const QString &sender, const QStringList &to, const VariantListPtr &fields)
{
    auto m = std::make_shared<MessageClass>();
    m->SetValue(QStringLiteral("Type"), type);
    m->SetValue(QStringLiteral("Sender"), sender);
    m->SetValue(QStringLiteral("Recipients"), Variant(names(to)));
    m->SetValue(QStringLiteral("Message"), Variant(fields));
    return m;
}
} // namespace

TestTranscript::TestTranscript()
{
    // Filled before registering, so the set is complete once the session knows this window. It
    // includes 0, 1 and 17, the types that the builders below produce.
    receivesMessages = {0, 4, 1, 5, 6, 17, 20};
    Communications::Current().RegisterWindow(this);
}

TestTranscript::~TestTranscript()
{
    // Takes the window out again so that no message is sent to a destroyed object.
    Communications::Current().UnregisterWindow(this);
}

void TestTranscript::ReceiveMessage(const MessageClassPtr &message)
{
    Communications::AddTextMessageToEditField(&field, message, this);
}

QStringList TestTranscript::Lines() const
{
    QStringList out;
    // A block is a paragraph. An empty document still has one, so the result is then a single
    // empty string, not an empty list.
    for (QTextBlock b = field.document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

void ChatFixture::SetUp()
{
    SoundFixture::SetUp();
    scope = std::make_unique<Communications::SessionScope>(&session);
    session.CreateOwnParticipant(QStringLiteral("Me"), QStringLiteral("Myself"));
    session.participants << session.participantMe;
    now = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26));
    // The source reads the member at each call, so a test can move the time by assigning to now.
    Clock::setDateTimeSource([this] { return now; });
}

void ChatFixture::TearDown()
{
    // The clock source holds a pointer to this fixture, so it is cleared before the fixture goes
    // away.
    Clock::setDateTimeSource({});
    session.connectionType = 0;
    scope.reset();
    SoundFixture::TearDown();
}

ParticipantPtr ChatFixture::addParticipant(const QString &name, const QString &screenName, Color colour, int size,
                                           const QString &status)
{
    // The address ends in the list size plus one: with only the user listed, the first participant
    // added gets 2.
    auto p = std::make_shared<ParticipantClass>(QStringLiteral("10.0.0.") + QString::number(session.participants.size() + 1));
    p->SetName(name);
    p->setMScreenName(screenName);
    p->setMTextColor(colour);
    p->setMTextSize(size);
    p->setMGMStatus(status);
    session.participants << p;
    return p;
}

StyledTextPtr ChatFixture::styled(const QString &text, int size, Color colour)
{
    StyleRun run(text);
    run.SetSize(size);
    run.SetTextColor(colour);
    auto s = std::make_shared<StyledText>();
    s->AppendStyleRun(run);
    return s;
}

MessageClassPtr ChatFixture::chatText(const QString &sender, const QString &text, const QStringList &to, bool showAll,
                                      int size)
{
    auto fields = std::make_shared<VariantListClass>();
    fields->Append(Variant(styled(text, size)));
    fields->Append(showAll);
    return message(0, sender, to, fields);
}

MessageClassPtr ChatFixture::diceRoll(const QString &sender, const QString &result, const QStringList &to,
                                      bool soundOnly, const QStringList &sounds)
{
    // Positions matter: the result comes first, the sounds fourth and soundOnly fifth. A forced
    // roll has no empty string in second place, so its sounds are third and its forcer fifth.
    auto fields = std::make_shared<VariantListClass>();
    fields->Append(Variant(styled(result)));
    fields->Append(QString());
    fields->Append(0.0);
    fields->Append(Variant(names(sounds)));
    fields->Append(soundOnly);
    return message(1, sender, to, fields);
}

MessageClassPtr ChatFixture::forcedRoll(const QString &sender, const QString &forcer, const QString &result,
                                        const QStringList &to)
{
    auto fields = std::make_shared<VariantListClass>();
    fields->Append(Variant(styled(result)));
    fields->Append(0.0);
    fields->Append(Variant(names({})));
    fields->Append(false);
    fields->Append(forcer);
    fields->Append(false);
    return message(17, sender, to, fields);
}

} // namespace ChatTest
