#pragma once
// An in-process host, "Gm", that the program's own session joins as "Ann",
// as a user joins one from the connection dialog.
#include "../net/netfixture.h"

#include "net/communications.h"
#include "net/participantclass.h"
#include "platform/styledtext.h"

#include <QTest>
#include <memory>

namespace Desktop {

class JoinedHost
{
public:
    ~JoinedHost() { End(); }

    bool Join()
    {
        port = FreePortPair();
        host = std::make_unique<Communications::Session>();
        {
            Communications::SessionScope scope(host.get());
            host->CreateOwnParticipant(QStringLiteral("Gm"), QStringLiteral("Gm"));
            if (!host->Listen(port, 10, false))
                return false;
        }
        Communications::Session &me = Communications::Current();
        me.CreateOwnParticipant(QStringLiteral("Ann"), QStringLiteral("Ann"));
        me.Join(QStringLiteral("127.0.0.1"), port);
        return QTest::qWaitFor([&] { return host->participants.size() == 2 && me.participants.size() == 2; },
                               vl::test::kWaitMs);
    }

    // Both ends of the session end, the program's first.
    void End()
    {
        {
            Communications::SessionScope scope(&Communications::Current());
            Communications::Current().Disconnect();
        }
        EndHost();
    }

    // Only the host ends it, as its user's Disconnect does.
    void EndHost()
    {
        if (host) {
            Communications::SessionScope scope(host.get());
            host->Disconnect();
        }
        host.reset();
    }

    // A chat line from the host's user to the program's user alone.
    void Say(const QString &text)
    {
        Communications::SessionScope scope(host.get());
        auto styled = std::make_shared<StyledText>();
        styled->AppendStyleRun(StyleRun(text));
        auto line = std::make_shared<MessageClass>();
        line->CreateAs_SendText(styled, NameList({QStringLiteral("Ann")}), true);
        host->SendMessage(line, true, nullptr, true);
    }

    std::unique_ptr<Communications::Session> host;
    quint16 port = 0;
};

} // namespace Desktop
