#pragma once
// A session of this copy ("Me") with other participants, a fixed clock, the
// silent sound recorder and scripted prompts, and messages built as a given
// participant would send them.
#include "../shell/soundfixture.h"

#include "net/communications.h"
#include "platform/clock.h"

#include <QObject>
#include <QTextEdit>

namespace ChatTest {

// A window with a transcript that renders what the session hands it.
class TestTranscript : public QObject, public SuperChatReceiver
{
public:
    TestTranscript();
    ~TestTranscript() override;
    void ReceiveMessage(const MessageClassPtr &message) override;
    void LoadParticipantsList() override {}
    // The transcript's paragraphs.
    QStringList Lines() const;
    QTextEdit field;
};

class ChatFixture : public ShellTest::SoundFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A participant of the session (listed), with its chat style.
    ParticipantPtr addParticipant(const QString &name, const QString &screenName, Color colour = Color(0, 0, 255),
                                  int size = 12, const QString &status = QStringLiteral("Player"));
    // Pretends a session is running, so that messages reach the windows.
    void startSession() { session.connectionType = 1; }

    static StyledTextPtr styled(const QString &text, int size = 12, Color colour = Color(0, 0, 0));
    // Messages as sender built them (to: names; empty: everyone).
    static MessageClassPtr chatText(const QString &sender, const QString &text, const QStringList &to = {},
                                    bool showAll = true, int size = 12);
    static MessageClassPtr diceRoll(const QString &sender, const QString &result, const QStringList &to = {},
                                    bool soundOnly = false, const QStringList &sounds = {});
    static MessageClassPtr forcedRoll(const QString &sender, const QString &forcer, const QString &result,
                                      const QStringList &to = {});

    Communications::Session session;
    std::unique_ptr<Communications::SessionScope> scope;
    QDateTime now;
};

} // namespace ChatTest
