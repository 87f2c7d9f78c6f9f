/*
 * Pairs each preference key with a default in small constexpr objects, one struct per kind of
 * value. The objects hold no current value: value() and set() are const and go to the preference
 * store under the key, so one constant serves all its users. The caller decides at each write,
 * through writeNow, whether the store is asked to write at once. The window placement entries at
 * the end are bare keys without value() or set(), because their records go through separate store
 * calls.
 */
#pragma once
// The catalogue of preference keys: each key with the one kind its users
// take and the default its readers pass. Reading through these objects keeps
// every user of a key on the same kind and default, e.g.
//   PreferenceKeys::ChatPort.value()            // 2000 when unset
//   PreferenceKeys::ChatPort.set(2010, true);   // stored and written at once
// Keys whose default depends on the moment (a socket's address, the login
// name) take that default from the caller.
#include "platform/color.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <memory>

// A forward declaration is enough here, since the type appears only inside shared_ptr in
// declarations. Code that uses the item itself needs the full header.
class FolderItem;

namespace PreferenceKeys {

// Like the other structs here, this has to stay an aggregate of literal types. The constants below
// are brace-initialised in member order, key first and then fallback, so reordering the members
// breaks them.
struct BooleanPreference {
    QLatin1StringView key;
    bool fallback;
    bool value() const;
    void set(bool v, bool writeNow) const;
};

// Offers two reads: value() uses the declared fallback, while value(fallbackNow) lets the caller
// supply one that is known only at run time.
struct IntegerPreference {
    QLatin1StringView key;
    qint32 fallback;
    qint32 value() const;
    // Replaces the declared default for this one read; the fallback member is not consulted and
    // stays as it is.
    qint32 value(qint32 fallbackNow) const;
    void set(qint32 v, bool writeNow) const;
};

struct RealPreference {
    QLatin1StringView key;
    double fallback;
    double value() const;
    void set(double v, bool writeNow) const;
};

struct StringPreference {
    QLatin1StringView key;
    // A view over a string literal keeps the struct usable in a constexpr object, and value()
    // converts it to a QString at each read. The text must be Latin-1, and what the view points at
    // must outlive the object, as a literal does.
    QLatin1StringView fallback;
    QString value() const;
    QString value(const QString &fallbackNow) const;
    void set(const QString &v, bool writeNow) const;
};

struct ColorPreference {
    QLatin1StringView key;
    // Held by value inside constexpr objects, so Color must keep a constexpr constructor for
    // DiceButtonColor and ChatColor to compile.
    Color fallback;
    Color value() const;
    void set(const Color &v, bool writeNow) const;
};

// Null when unset.
struct FolderItemPreference {
    // There is no fallback member beside the key, so the constants of this kind are initialised
    // with the key alone.
    QLatin1StringView key;
    std::shared_ptr<FolderItem> value() const;
    void set(const std::shared_ptr<FolderItem> &v, bool writeNow) const;
};

struct DataPreference {
    QLatin1StringView key;
    // Called without an argument, an unset key reads as an empty array. A caller that must tell
    // this from stored empty data has to pass a default it can recognise.
    QByteArray value(const QByteArray &fallbackNow = QByteArray()) const;
    void set(const QByteArray &v, bool writeNow) const;
};

using L = QLatin1StringView;

// --- General and start-up ---
inline constexpr BooleanPreference CheckVersionAtStartup{L("Check_Version_At_Startup"), true};
inline constexpr FolderItemPreference VellomarDataLocation{L("VellomarData_Location")};
inline constexpr BooleanPreference AutoUseMasterScriptLibrary{L("AutoUseMasterScriptLibrary"), true};
inline constexpr DataPreference PrinterSetup{L("PrinterSetup")};

// --- Dice roller and dice results ---
inline constexpr StringPreference DiceSet{L("DiceSet"), L("Default Set")};
inline constexpr IntegerPreference NumDiceRows{L("Num_Dice_Rows"), 8};
inline constexpr IntegerPreference DiceButtonSize{L("DiceButtonSize"), 100};
inline constexpr IntegerPreference DiceButtonCaptionSize{L("DiceButtonCaptionSize"), 10};
inline constexpr ColorPreference DiceButtonColor{L("DiceButtonColor"), Color(255, 255, 255)};
inline constexpr StringPreference DiceButtonStyle{L("DiceButtonStyle"), L("")};
inline constexpr BooleanPreference AppendDiceRolls{L("Append_Dice_Rolls"), false};
// One of the five settings that also have accessors in Preferences_Constants, whose setters always
// ask for an immediate write.
inline constexpr BooleanPreference ShowChatMessages{L("ShowChatMessages"), false};
inline constexpr BooleanPreference DiceRollSeparate{L("DiceRollSeparate"), true};
inline constexpr StringPreference MultipleDivider{L("MultipleDivider"), L("------")};
inline constexpr IntegerPreference ResultDecimalPlaces{L("ResultDecimalPlaces"), 0};
inline constexpr BooleanPreference SmartDecimalFormatter{L("SmartDecimalFormatter"), true};
// Text instead of a boolean, because the setting has three states: "Off", "Private" and "Public".
inline constexpr StringPreference SendDiceRolls{L("Send_DiceRolls"), L("Public")};
inline constexpr StringPreference SendSounds{L("Send_Sounds"), L("Public")};

// --- Sounds ---
inline constexpr BooleanPreference UseDefaultDiceSounds{L("UseDefaultDiceSounds"), true};
inline constexpr BooleanPreference PlayOutgoingDiceSounds{L("PlayOutgoingDiceSounds"), true};
inline constexpr IntegerPreference VolumeOutgoingSounds{L("VolumeOutgoingSounds"), 100};
inline constexpr BooleanPreference PlayIncomingDiceSounds{L("PlayIncomingDiceSounds"), true};
inline constexpr IntegerPreference VolumeIncomingSounds{L("VolumeIncomingSounds"), 100};
inline constexpr BooleanPreference AllowNewSoundsDownload{L("AllowNewSoundsDownload"), true};
inline constexpr BooleanPreference ReceiveMessageSound{L("ReceiveMessageSound"), true};
inline constexpr StringPreference ReceiveMessageSoundFile{L("ReceiveMessageSoundFile"), L("ReceiveMessage.mp3")};
inline constexpr BooleanPreference ReceivePvtMessageSound{L("ReceivePvtMessageSound"), true};
inline constexpr StringPreference ReceivePvtMessageSoundFile{L("ReceivePvtMessageSoundFile"), L("ReceivePvtMessage.mp3")};

// --- Chat and network ---
// Reached through Preferences_Constants: the login name, then ChatScreenName.
inline constexpr StringPreference ChatScreenName{L("ChatScreenName"), L("")};
// The declared default counts only for value() without an argument; mChatName() passes the chat
// screen name in its place.
inline constexpr StringPreference ChatName{L("ChatName"), L("")};
inline constexpr IntegerPreference ChatTextSize{L("ChatTextSize"), 12};
inline constexpr ColorPreference ChatColor{L("ChatColor"), Color(0, 0, 0)};
inline constexpr BooleanPreference ChatReformat{L("ChatReformat"), false};
// The stored key has a prefix that the key of ChatReformatMax lacks. The string, not the C++ name,
// finds the stored value, so changing it would leave values already saved under it unread.
inline constexpr IntegerPreference ChatReformatMin{L("kpref_ChatReformatMin"), 8};
inline constexpr IntegerPreference ChatReformatMax{L("ChatReformatMax"), 20};
inline constexpr IntegerPreference ChatPort{L("ChatPort"), 2000};
// Defaults: what the connection dialog's socket holds at the time.
inline constexpr StringPreference ChatIP{L("ChatIP"), L("")};
inline constexpr IntegerPreference ChatMaxClients{L("ChatMaxClients"), 0};
inline constexpr StringPreference CloudServer{L("CloudServer"), L("http://www.vellomarvado.com/cloud/server.php")};
inline constexpr RealPreference ChatWindowSplitterPercent{L("ChatWindowSplitterPercent"), 0.5};
inline constexpr RealPreference ChatWindowHorizontalSplitter{L("ChatWindowHorizontalSplitter"), 0.95};

// --- Notes, files and the script editor ---
inline constexpr IntegerPreference DefaultNoteFontSize{L("Default_Note_Font_Size"), 10};
inline constexpr BooleanPreference ShowNoteDate{L("Show_Note_Date"), true};
inline constexpr StringPreference FileDestinationFolder{L("FileDestinationFolder"), L("Received Files")};
inline constexpr IntegerPreference ScriptEditorFontSize{L("ScriptEditorFontSize"), 0};
// The one script editor switch in this group that is off until the user turns it on.
inline constexpr BooleanPreference ScriptEditorShowInvisibleChar{L("ScriptEditorShowInvisibleChar"), false};
inline constexpr BooleanPreference ScriptEditorAutoCloseBrackets{L("ScriptEditorAutoCloseBrackets"), true};
inline constexpr BooleanPreference ScriptEditorAutoIndentLines{L("ScriptEditorAutoIndentLines"), true};
inline constexpr BooleanPreference ScriptEditorHighlightMatchingBracket{L("ScriptEditorHighlightMatchingBracket"), true};
inline constexpr BooleanPreference ScriptEditorShowDirtyLines{L("ScriptEditorShowDirtyLines"), true};
inline constexpr BooleanPreference ScriptEditorShowLineFolding{L("ScriptEditorShowLineFolding"), true};

// --- Window placement records (XMLPreferences::GetPrefWindow / SetPrefWindow) ---
inline constexpr QLatin1StringView MessageConsoleWindow{"VL_MessageConsoleWindow"};
inline constexpr QLatin1StringView HTMLviewerWindow{"HTMLviewerWindow"};
// The constant and its key differ in name: the placement record is stored under
// "TheVellomarWindow", so look for that string in a preferences file.
inline constexpr QLatin1StringView OracleWindow{"TheVellomarWindow"};
inline constexpr QLatin1StringView ChatWindowSetup{"ChatWindowSetup"};
inline constexpr QLatin1StringView ChatConsoleWindowSetup{"ChatConsoleWindowSetup"};
inline constexpr QLatin1StringView ConnectionWindow{"ConnectionWindow"};

} // namespace PreferenceKeys
