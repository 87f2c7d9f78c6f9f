#pragma once
// The preference store: typed settings under text keys (letter case
// ignored) in one Dictionary that mirrors the preferences file, an XML
// dictionary file in the preferences folder.
//
// Every getter takes a default, which it returns whenever the store cannot
// give a value of the asked kind and which it never stores. Every setter takes
// a write-now flag. A key keeps the kind of the value first stored under it: a
// value of another kind is refused with "Preferences Error!". Every message
// is queued in the message console; nothing waits for the user.
#include "platform/color.h"
#include "platform/date.h"
#include "platform/dictionary.h"
#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class FolderItem;
class PlacementTarget;

namespace XMLPreferences {

// Opens the store once at start-up with the file of that name in the
// preferences folder ("Vellomar_Vado_Prefs.xml"); the second text is ignored.
// An empty name does nothing.
void InitPrefFile(const QString &fileName, const QString &unused = QString());
// Writes the whole store to the preferences file.
void WritePrefFile();

QString GetPrefString(const QString &key, const QString &defaultValue);
qint32 GetPrefInteger(const QString &key, qint32 defaultValue);
double GetPrefReal(const QString &key, double defaultValue);
bool GetPrefBoolean(const QString &key, bool defaultValue);
Color GetPrefColor(const QString &key, const Color &defaultValue);
// Nothing stands for a nil Date.
std::optional<Date> GetPrefDate(const QString &key, const std::optional<Date> &defaultValue);
// Runs no type test: callers pass null as the default and test the result.
std::shared_ptr<FolderItem> GetPrefFolderItem(const QString &key, const std::shared_ptr<FolderItem> &defaultValue);
// Raw bytes, kept as Base64 text in lines of 76 characters; the default comes
// back as it is.
QByteArray GetPrefData(const QString &key, const QByteArray &defaultValue);

void SetPrefString(const QString &key, const QString &value, bool writeNow);
void SetPrefInteger(const QString &key, qint32 value, bool writeNow);
void SetPrefReal(const QString &key, double value, bool writeNow);
void SetPrefBoolean(const QString &key, bool value, bool writeNow);
void SetPrefColor(const QString &key, const Color &value, bool writeNow);
void SetPrefDate(const QString &key, const std::optional<Date> &value, bool writeNow);
void SetPrefFolderItem(const QString &key, const std::shared_ptr<FolderItem> &value, bool writeNow);
void SetPrefData(const QString &key, const QByteArray &value, bool writeNow);

// Window placement records: four Integers under key + "_WindowTop",
// "_WindowLeft", "_WindowWidth" and "_WindowHeight". Restoring sets top and
// left (and the size of a resizable window), then keeps the window on screen.
void GetPrefWindow(const QString &key, PlacementTarget &window);
void SetPrefWindow(const QString &key, const PlacementTarget *window, bool writeNow);

// True when candidate may stand under key: the key is absent or nil, or holds
// a value of the same type code. Otherwise queues "Preferences Error!".
bool RightType(const QString &key, const Variant &candidate);
// The same, quietly.
bool TypeFits(const QString &key, const Variant &candidate);
// True, after queuing the not-initialised message, while the store is not open.
bool NotInitialized();
void ErrorInitMsg();

// The store and its file; null until InitPrefFile.
DictionaryPtr prefs();
std::shared_ptr<FolderItem> prefFile();
// Changes whenever any preference may have changed (a store opened or reset,
// any change of its values); nil while the store is not open. A reader may
// keep what it read while the stamp stays the same.
std::optional<std::pair<quint64, quint64>> Stamp();
// Returns the store to not initialised, as at start-up (tests).
void Reset();

} // namespace XMLPreferences
