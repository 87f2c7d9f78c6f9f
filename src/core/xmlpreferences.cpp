/*
 * Keeps typed preferences in one dictionary held in memory and backed by one XML file.
 * InitPrefFile must come first: it opens the store and loads the file if there is one. After that,
 * getters look a key up and fall back on the caller's default, while setters check the kind of the
 * value, put it in the dictionary and write the file only when asked. A value may not replace a
 * stored one of another kind, and a mismatch brings a message instead of a conversion. Calls made
 * before the store is open also bring a message, then return the default or do nothing.
 */
#include "core/xmlpreferences.h"
#include "core/xmlpreferenceswrites.h"

#include "core/globalhelpers.h"
#include "core/prompts.h"
#include "core/xmldictionary.h"
#include "platform/apppaths.h"
#include "platform/base64.h"
#include "platform/folderitem.h"
#include "platform/text.h"

#include <QDir>

namespace XMLPreferences {

namespace {

// Open only when both pointers are set; NotInitialized and Stamp test for that.
struct Store {
    DictionaryPtr prefs;
    FolderItemPtr prefFile;
};

// Counts the stores opened and reset, so that a new store never stamps as an old one.
quint64 gStoresMade = 0;

// The one store shared by the functions here, made at the first call.
Store &store()
{
    static Store s;
    return s;
}

QString twoLineEnds()
{
    return Text::EndOfLine() + Text::EndOfLine();
}

void creatingError(const QString &detail)
{
    Prompts::MsgBox_vl(QStringLiteral("Error Creating Preferences File!!!") + twoLineEnds() + detail);
}

// The stored value when the store is open, holds the key and the value has
// the kind of the default; nothing otherwise (messages already queued).
// Whether a value of candidate's kind may stand where stored stands.
bool fits(const Variant &stored, const Variant &candidate)
{
    // A stored nil accepts any kind. Otherwise the kinds must be equal: a stored String does not
    // fit a Boolean default.
    return stored.isNil() || stored.type() == candidate.type();
}

std::optional<Variant> storedFor(const QString &key, const Variant &defaultValue)
{
    if (NotInitialized())
        return std::nullopt;
    // One look-up: displays read a few preferences each time they show.
    const int at = store().prefs->indexOf(key);
    // A missing key is ordinary and brings no message, unlike a value of the wrong kind.
    if (at < 0)
        return std::nullopt;
    Variant stored = store().prefs->valueAt(at);
    if (!fits(stored, defaultValue)) {
        // Called only for its message, since the mismatch is already known; its second look-up
        // costs time on this path alone.
        RightType(key, defaultValue); // says so
        return std::nullopt;
    }
    return stored;
}

void storeValue(const QString &key, const Variant &value, bool writeNow)
{
    // The order matters: a closed store stops here with its own message, before the kinds are
    // compared.
    if (NotInitialized() || !RightType(key, value))
        return;
    store().prefs->setValue(key, value);
    // Without writeNow the change stays in memory until some later write, so a caller setting
    // several keys can save once, with the last.
    if (writeNow)
        WritePrefFile();
}

Variant dateVariant(const std::optional<Date> &date)
{
    return date ? Variant(*date) : Variant();
}

} // namespace

void InitPrefFile(const QString &fileName, const QString &)
{
    // An empty name leaves the store as it was, without a message.
    if (Text::Equals(fileName, QString()))
        return;
    // The folder may not exist yet on a fresh system; the first write needs it.
    const QString folderPath = AppPaths::preferencesFolder();
    const FolderItemPtr folder = FolderItem::fromPath(folderPath);
    if (!folder->Directory())
        QDir().mkpath(folderPath);
    const FolderItemPtr file = folder->Child(fileName);
    if (!file) {
        creatingError(QStringLiteral("The FolderItem was NIL! <InitPrefFile>"));
        return;
    }
    // The store is replaced only once the file item is known, so the failure above keeps an
    // earlier store. The dictionary must exist before LoadXML can fill it.
    store().prefs = std::make_shared<Dictionary>();
    store().prefFile = file;
    ++gStoresMade;
    // A file that does not exist yet is no error: the store opens empty. A failed load also leaves
    // the store open, so later setters work.
    if (file->Exists() && !XMLDictionary::LoadXML(store().prefs, file)) {
        // An unreadable file, or one of a newer version, is overwritten at
        // the next write: the user's own settings stay in a copy.
        GlobalModule::KeepBackupCopy(file);
        Prompts::MsgBox_vl(QStringLiteral("Error Parsing the Preference File!!") + twoLineEnds()
                           + QStringLiteral("The FolderItem used may not be the correct type of file!"));
    }
}

namespace {
quint64 writes = 0;
} // namespace

void WritePrefFile()
{
    if (NotInitialized())
        return;
    // A failed write has been reported by the writer itself.
    if (!XMLDictionary::SaveXML(store().prefs, store().prefFile, false))
        return;
    // Counts only writes that succeeded; a failed one returns before this.
    ++writes;
    GlobalModule::SetCreator_Type(store().prefFile, QStringLiteral("text"));
}

quint64 WriteCount()
{
    return writes;
}

QString GetPrefString(const QString &key, const QString &defaultValue)
{
    const auto v = storedFor(key, Variant(defaultValue));
    return v ? v->toString() : defaultValue;
}

qint32 GetPrefInteger(const QString &key, qint32 defaultValue)
{
    const auto v = storedFor(key, Variant(defaultValue));
    return v ? v->toInteger() : defaultValue;
}

double GetPrefReal(const QString &key, double defaultValue)
{
    const auto v = storedFor(key, Variant(defaultValue));
    return v ? v->toDouble() : defaultValue;
}

bool GetPrefBoolean(const QString &key, bool defaultValue)
{
    const auto v = storedFor(key, Variant(defaultValue));
    return v ? v->toBoolean() : defaultValue;
}

Color GetPrefColor(const QString &key, const Color &defaultValue)
{
    const auto v = storedFor(key, Variant(defaultValue));
    return v ? v->toColor() : defaultValue;
}

std::optional<Date> GetPrefDate(const QString &key, const std::optional<Date> &defaultValue)
{
    const auto v = storedFor(key, dateVariant(defaultValue));
    if (!v)
        return defaultValue;
    // A stored nil means "no date" and is returned as such, not replaced by the default.
    return v->isNil() ? std::nullopt : std::optional<Date>(v->toDate());
}

FolderItemPtr GetPrefFolderItem(const QString &key, const FolderItemPtr &defaultValue)
{
    // Goes round storedFor: the cast below does the type test, and a value that gives no item
    // brings this function's own message.
    if (NotInitialized() || !store().prefs->hasKey(key))
        return defaultValue;
    if (const FolderItemPtr item = store().prefs->value(key).as<FolderItem>())
        return item;
    Prompts::MsgBox_vl(QStringLiteral("Error!") + twoLineEnds() + QStringLiteral("The Preference Value is not a FolderItem!"));
    return defaultValue;
}

QByteArray GetPrefData(const QString &key, const QByteArray &defaultValue)
{
    // The data is held as text, so the type test is that of a String.
    const auto v = storedFor(key, Variant(QString()));
    return v ? Base64::Decode(v->toString()) : defaultValue;
}

void SetPrefString(const QString &key, const QString &value, bool writeNow) { storeValue(key, Variant(value), writeNow); }
void SetPrefInteger(const QString &key, qint32 value, bool writeNow) { storeValue(key, Variant(value), writeNow); }
void SetPrefReal(const QString &key, double value, bool writeNow) { storeValue(key, Variant(value), writeNow); }
void SetPrefBoolean(const QString &key, bool value, bool writeNow) { storeValue(key, Variant(value), writeNow); }
void SetPrefColor(const QString &key, const Color &value, bool writeNow) { storeValue(key, Variant(value), writeNow); }

void SetPrefDate(const QString &key, const std::optional<Date> &value, bool writeNow)
{
    storeValue(key, dateVariant(value), writeNow);
}

void SetPrefFolderItem(const QString &key, const FolderItemPtr &value, bool writeNow)
{
    storeValue(key, Variant(value), writeNow);
}

void SetPrefData(const QString &key, const QByteArray &value, bool writeNow)
{
    // Encoded to text, so the kind stored is the String that GetPrefData tests for.
    storeValue(key, Variant(Base64::Encode(value, 76)), writeNow);
}

bool TypeFits(const QString &key, const Variant &candidate)
{
    // With no store open, a nil stands in for the stored value, so any candidate fits. No message
    // is shown here; RightType adds it.
    return fits(store().prefs ? store().prefs->value(key) : Variant(), candidate);
}

bool RightType(const QString &key, const Variant &candidate)
{
    if (TypeFits(key, candidate))
        return true;
    Prompts::MsgBox_vl(QStringLiteral("Preferences Error!") + twoLineEnds()
                       + QStringLiteral("This Key does not match the assigned Type!") + Text::EndOfLine()
                       + QStringLiteral("Key: ") + key);
    return false;
}

// More than a test: each call on a closed store shows the message.
bool NotInitialized()
{
    if (store().prefs && store().prefFile)
        return false;
    ErrorInitMsg();
    return true;
}

void ErrorInitMsg()
{
    creatingError(QStringLiteral("You must call InitPrefFile() to initialize the preferences first!"));
}

// Null until InitPrefFile has opened a store, and again after Reset.
DictionaryPtr prefs() { return store().prefs; }

std::optional<std::pair<quint64, quint64>> Stamp()
{
    const Store &held = store();
    // Tests the pointers itself rather than through NotInitialized, so asking for a stamp on a
    // closed store shows no message.
    if (!held.prefs || !held.prefFile)
        return std::nullopt;
    // The revision alone could repeat in a new dictionary. The first store opened stamps as (1,
    // revision); after a Reset and another opening the count is 3, so an equal revision still
    // gives a different pair.
    return std::pair{gStoresMade, held.prefs->revision()};
}
FolderItemPtr prefFile() { return store().prefFile; }

// Writes nothing: changes not yet saved are dropped from the store. A caller still holding the
// pointer from prefs() keeps the old dictionary, which the store no longer uses.
void Reset()
{
    store() = Store();
    ++gStoresMade;
}

} // namespace XMLPreferences
