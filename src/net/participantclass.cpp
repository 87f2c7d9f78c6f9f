/*
 * Keeps a participant as nine keyed properties and gives typed access to them. The constructor
 * fills every key, from the preferences, the program's version and fixed starting values, and the
 * accessors convert on reading. Name comparisons run through GetName and WithoutPrefix, so a
 * participant is found by the same name before and after the host accepts it.
 */
#include "net/participantclass.h"

#include "core/globalhelpers.h"
#include "core/preferencekeys.h"
#include "core/preferencesconstants.h"
#include "model/variantsconvert.h"
#include "platform/text.h"

namespace {
const QString kName = QStringLiteral("Name");
const QString kTextColor = QStringLiteral("TextColor");
const QString kTextSize = QStringLiteral("TextSize");
const QString kIP = QStringLiteral("IP");
const QString kMissedPings = QStringLiteral("MissedPings");
const QString kConnectionType = QStringLiteral("ConnectionType");
const QString kGMStatus = QStringLiteral("GMStatus");
// The key differs from its accessors' name: mVersion and setMVersion use VLVersion.
const QString kVersion = QStringLiteral("VLVersion");
const QString kScreenName = QStringLiteral("ScreenName");
} // namespace

// The record starts as an unconnected player; the session later sets the connection type, status
// and address, as hostVerify does for a joiner.
ParticipantClass::ParticipantClass(const QString &ip) : BaseXMLObj(Variant())
{
    properties->setValue(kName, Preferences_Constants::mChatName());
    properties->setValue(kTextColor, PreferenceKeys::ChatColor.value());
    properties->setValue(kTextSize, PreferenceKeys::ChatTextSize.value());
    properties->setValue(kIP, ip);
    properties->setValue(kMissedPings, qint32(0));
    properties->setValue(kConnectionType, QStringLiteral("None"));
    properties->setValue(kGMStatus, QStringLiteral("Player"));
    properties->setValue(kVersion, GlobalModule::GetAppVersion());
    properties->setValue(kScreenName, Preferences_Constants::mChatScreenName());
}

// Lets callers treat both forms of a recipient alike: a record gives its plain name, anything else
// its text as it stands.
QString ParticipantClass::EntryName(const Variant &entry)
{
    if (auto person = entry.as<ParticipantClass>())
        return person->GetName(false);
    return entry.toString();
}

// Takes off one leading prefix only. The prefix followed by "Ann" gives "Ann", but a doubled
// prefix leaves one behind, which VerifyNewParticipant refuses.
QString ParticipantClass::WithoutPrefix(const QString &name)
{
    const QString prefix = NeedsVerifiedPrefix();
    if (name.startsWith(prefix, Qt::CaseInsensitive))
        return name.mid(prefix.size());
    return name;
}

// Both sides lose their prefix before the exact comparison, so "Ann" matches a still marked "Ann"
// but not "ann".
bool ParticipantClass::MatchesName(const QString &name) const
{
    return GetName(false) == WithoutPrefix(name);
}

bool ParticipantClass::MatchesVersion(const QString &version) const
{
    return mVersion() == version;
}

QString ParticipantClass::GetName(bool withPrefix) const
{
    const QString stored = Variants::VariantToString(Value(kName));
    return withPrefix ? stored : WithoutPrefix(stored);
}

bool ParticipantClass::IsGM() const
{
    return Text::Equals(mGMStatus(), QStringLiteral("GM"));
}

// Must look at the stored name, since GetName(false) would already have taken the leading mark
// off.
bool ParticipantClass::NeedsVerified() const
{
    return GetName(true).contains(NeedsVerifiedPrefix(), Qt::CaseInsensitive);
}

// Stores the name as given, mark included. To drop the mark, the session passes GetName(false)
// back in.
void ParticipantClass::SetName(const QString &name) { SetValue(kName, name); }

QString ParticipantClass::mScreenName() const { return Variants::VariantToString(Value(kScreenName)); }
void ParticipantClass::setMScreenName(const QString &v) { SetValue(kScreenName, v); }
QString ParticipantClass::mIP() const { return Variants::VariantToString(Value(kIP)); }
void ParticipantClass::setMIP(const QString &v) { SetValue(kIP, v); }
QString ParticipantClass::mConnectionType() const { return Variants::VariantToString(Value(kConnectionType)); }
void ParticipantClass::setMConnectionType(const QString &v) { SetValue(kConnectionType, v); }
QString ParticipantClass::mGMStatus() const { return Variants::VariantToString(Value(kGMStatus)); }
void ParticipantClass::setMGMStatus(const QString &v) { SetValue(kGMStatus, v); }
qint32 ParticipantClass::mMissedPings() const { return Variants::VariantToInteger(Value(kMissedPings), 0, 1); }
void ParticipantClass::setMMissedPings(qint32 v) { SetValue(kMissedPings, v); }
Color ParticipantClass::mTextColor() const { return Variants::VariantToColor(Value(kTextColor)); }
void ParticipantClass::setMTextColor(Color v) { SetValue(kTextColor, v); }
qint32 ParticipantClass::mTextSize() const { return Variants::VariantToInteger(Value(kTextSize), 0, 1); }
void ParticipantClass::setMTextSize(qint32 v) { SetValue(kTextSize, v); }
QString ParticipantClass::mVersion() const { return Variants::VariantToString(Value(kVersion)); }
void ParticipantClass::setMVersion(const QString &v) { SetValue(kVersion, v); }

// The new record is first filled from this copy's preferences with an empty address; the copied
// keys then replace those values, so the two records can be changed apart.
ParticipantPtr ParticipantClass::Copy() const
{
    auto copy = std::make_shared<ParticipantClass>(QString());
    copy->Copy_BaseXMLObj(*this);
    return copy;
}
