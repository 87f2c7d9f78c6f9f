#pragma once
// One participant of a network session: who it is (user name, screen name),
// where it is (address text, connection type), its game-master status, its
// chat text style, its copy's build number and the pings it left unanswered.
// A joining participant's user name carries the pending-verification prefix
// until the host accepts it; every name comparison of the session ignores it.
// Written under the class tag "Participant".
#include "model/basexmlobj.h"

#include <QString>
#include <memory>

class ParticipantClass;
using ParticipantPtr = std::shared_ptr<ParticipantClass>;

class ParticipantClass : public BaseXMLObj
{
public:
    // The nine keys, filled from this copy's preferences; ip is the address text.
    explicit ParticipantClass(const QString &ip);

    QString className() const override { return QStringLiteral("ParticipantClass"); }

    static QString NeedsVerifiedPrefix() { return QStringLiteral("_NeedsVerified.........."); }
    // name without a leading prefix (letter case ignored).
    static QString WithoutPrefix(const QString &name);
    // The name an entry of a recipient list stands for: its text, or a
    // participant record's name without its prefix.
    static QString EntryName(const Variant &entry);

    // The plain name equals name without its prefix, letter case included.
    bool MatchesName(const QString &name) const;
    // The build number equals version exactly.
    bool MatchesVersion(const QString &version) const;
    // With True the stored name, with False the name without its prefix.
    QString GetName(bool withPrefix) const;
    bool IsGM() const;
    // The stored name holds the prefix anywhere.
    bool NeedsVerified() const;
    void SetName(const QString &name);

    QString mScreenName() const;
    void setMScreenName(const QString &v);
    QString mIP() const;
    void setMIP(const QString &v);
    QString mConnectionType() const;
    void setMConnectionType(const QString &v);
    QString mGMStatus() const;
    void setMGMStatus(const QString &v);
    qint32 mMissedPings() const;
    void setMMissedPings(qint32 v);
    Color mTextColor() const;
    void setMTextColor(Color v);
    qint32 mTextSize() const;
    void setMTextSize(qint32 v);
    QString mVersion() const;
    void setMVersion(const QString &v);

    // A new record holding a copy of this one's keys.
    ParticipantPtr Copy() const;
};

namespace NetClassTags {
// Registers "Message" and "Participant" with the class-tag registry; safe
// to call more than once.
void Register();
} // namespace NetClassTags
