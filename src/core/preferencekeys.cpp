/*
 * Forwards each typed preference object to the XMLPreferences getter or setter of its own kind. A
 * read passes the object's key with a default; a write passes the key, the value and the caller's
 * writeNow flag unchanged. Nothing is cached here, so two reads in a row ask the store twice.
 */
#include "core/preferencekeys.h"

#include "core/xmlpreferences.h"
#include "platform/folderitem.h"

namespace PreferenceKeys {

bool BooleanPreference::value() const { return XMLPreferences::GetPrefBoolean(key, fallback); }
void BooleanPreference::set(bool v, bool writeNow) const { XMLPreferences::SetPrefBoolean(key, v, writeNow); }

// Goes through the overload below with the declared default, so both reads share one call to the
// store.
qint32 IntegerPreference::value() const { return value(fallback); }
qint32 IntegerPreference::value(qint32 fallbackNow) const { return XMLPreferences::GetPrefInteger(key, fallbackNow); }
void IntegerPreference::set(qint32 v, bool writeNow) const { XMLPreferences::SetPrefInteger(key, v, writeNow); }

double RealPreference::value() const { return XMLPreferences::GetPrefReal(key, fallback); }
void RealPreference::set(double v, bool writeNow) const { XMLPreferences::SetPrefReal(key, v, writeNow); }

QString StringPreference::value() const { return value(fallback); }
QString StringPreference::value(const QString &fallbackNow) const { return XMLPreferences::GetPrefString(key, fallbackNow); }
void StringPreference::set(const QString &v, bool writeNow) const { XMLPreferences::SetPrefString(key, v, writeNow); }

Color ColorPreference::value() const { return XMLPreferences::GetPrefColor(key, fallback); }
void ColorPreference::set(const Color &v, bool writeNow) const { XMLPreferences::SetPrefColor(key, v, writeNow); }

// The null is the default handed to the store, so callers must test the result before using it.
std::shared_ptr<FolderItem> FolderItemPreference::value() const { return XMLPreferences::GetPrefFolderItem(key, nullptr); }
void FolderItemPreference::set(const std::shared_ptr<FolderItem> &v, bool writeNow) const
{
    XMLPreferences::SetPrefFolderItem(key, v, writeNow);
}

// With no declared default to fall back on, the store gets whatever this call brings.
QByteArray DataPreference::value(const QByteArray &fallbackNow) const { return XMLPreferences::GetPrefData(key, fallbackNow); }
void DataPreference::set(const QByteArray &v, bool writeNow) const { XMLPreferences::SetPrefData(key, v, writeNow); }

} // namespace PreferenceKeys
