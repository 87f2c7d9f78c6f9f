// Window placement records in the preference store.
#include "core/placementtarget.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "platform/text.h"

namespace XMLPreferences {

namespace {

// Entry names inside a record repeat the record's own key: under key "Main" the top is stored as
// "Main_WindowTop". A record moved to another key would no longer be readable through entry().
QString entryKey(const QString &key, const char *suffix)
{
    return key + QLatin1String(suffix);
}

// The Integer under the record's entry, or nothing when a hand-edited record
// lacks it or holds something else.
std::optional<int> entry(const Dictionary &record, const QString &key, const char *suffix)
{
    const Variant v = record.value(entryKey(key, suffix));
    if (v.type() != Variant::TypeInteger)
        return std::nullopt;
    return v.toInteger();
}

void windowError(const QString &detail)
{
    Prompts::MsgBox_vl(QStringLiteral("Error!") + Text::EndOfLine() + Text::EndOfLine() + detail);
}

} // namespace

void GetPrefWindow(const QString &key, PlacementTarget &window)
{
    // NotInitialized comes first because prefs() is null until the store is open. The key is
    // tested here because RightType also accepts an absent one.
    if (NotInitialized() || !prefs()->hasKey(key))
        return;
    // The empty Dictionary only lends its type code to the test; RightType itself queues the
    // message on a mismatch.
    if (!RightType(key, Variant(std::make_shared<Dictionary>())))
        return;
    // A nil or foreign value, or an incomplete record, leaves the window as designed.
    const DictionaryPtr record = prefs()->value(key).as<Dictionary>();
    if (!record)
        return;
    // Both are read before either is set, so a record with a top but no left moves nothing.
    const auto top = entry(*record, key, "_WindowTop");
    const auto left = entry(*record, key, "_WindowLeft");
    if (!top || !left)
        return;
    window.setPlacementTop(*top);
    window.setPlacementLeft(*left);
    if (window.placementResizable()) {
        const auto width = entry(*record, key, "_WindowWidth");
        const auto height = entry(*record, key, "_WindowHeight");
        // The size counts only as a pair. When one half is missing, the position set above still
        // stands.
        if (width && height) {
            window.setPlacementWidth(*width);
            window.setPlacementHeight(*height);
        }
    }
    // Must come last, since it has to work on the final position and size.
    window.placementStayOnScreen();
}

void SetPrefWindow(const QString &key, const PlacementTarget *window, bool writeNow)
{
    if (NotInitialized())
        return;
    if (!window) {
        windowError(QStringLiteral("A NIL Window was passed to the Preferences!"));
        return;
    }
    if (prefs()->hasKey(key)) {
        const Variant stored = prefs()->value(key);
        if (!stored.as<Dictionary>()) {
            windowError(QStringLiteral("This Key is not a Window!") + QStringLiteral("VarType: ")
                        + QString::number(int(stored.type())));
            return;
        }
        prefs()->remove(key);
    }
    const QRect bounds = window->placementBounds();
    auto record = std::make_shared<Dictionary>();
    // The qint32 casts matter: entry() takes nothing but an Integer, so a value stored as another
    // type would make the record unreadable.
    record->setValue(entryKey(key, "_WindowTop"), Variant(qint32(bounds.top())));
    record->setValue(entryKey(key, "_WindowLeft"), Variant(qint32(bounds.left())));
    record->setValue(entryKey(key, "_WindowWidth"), Variant(qint32(bounds.width())));
    record->setValue(entryKey(key, "_WindowHeight"), Variant(qint32(bounds.height())));
    prefs()->setValue(key, Variant(record));
    if (writeNow)
        WritePrefFile();
}

} // namespace XMLPreferences
