#pragma once
// The header record of every data file (tables, multi-tables, dice sets,
// directives, notes, scripts, loot documents): what kind of file it is
// (FileType), which cache is reloaded after it is written (cacheType), its
// names, its data set (WhereSaved), its document version and what changed,
// the program version it needs, where its window stood, and whether it is
// open gaming content (then writing it puts the licence comment at the top of
// the document). Written in XML under the class tag "GeneralInfo"; the user
// edits its dictionary form in the dictionary editor.
#include "model/savereadxml.h"

#include "platform/dictionary.h"
#include "platform/object.h"

#include <QString>
#include <memory>

class FolderItem;
class GeneralinfoClass;
class vl_DataNotifier;
using FolderItemPtr = std::shared_ptr<FolderItem>;
using GeneralinfoPtr = std::shared_ptr<GeneralinfoClass>;
using DataNotifierPtr = std::shared_ptr<vl_DataNotifier>;

class GeneralinfoClass : public Object, public Save_Read_XML
{
public:
    GeneralinfoClass() = default;

    QString className() const override { return QStringLiteral("GeneralinfoClass"); }

    // The licence comment that open gaming content puts at the top of the document.
    static QString LicenceComment();

    QString Name;
    QString ShortName;
    QString Type;
    QString WhereSaved;        // the data set folder the file lies in
    bool OpenContent = true;
    qint32 Version = 0;
    QString Source;
    QString FileType;          // "TableFile", "MultiTableFile", "NoteFile", "ScriptFile", "LootFile"
    // The window placement record (class tag "WindowInfo"), or nil. Any
    // object the XML codec can write serves; copies are made through its XML.
    ObjectPtr WindowInfo;
    qint32 cacheType = -1;     // -1 none, 1 default directives, 2 dice set
    QString InstallMessage;
    QString VersionChanges;
    QString RequiredVersion;

    void FromXML(const QDomNode &node) override;
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;

    // Twelve entries (all but WindowInfo), plus "Locked" when asked for.
    DictionaryPtr ToDict(bool withLocked) const;
    void FromDict(const DictionaryPtr &dictionary);

    GeneralinfoPtr Duplicate() const;
    void Copy_GeneralInfoClass(const GeneralinfoClass &source);
    // Every field equal, texts with letter case; placement records equal by content.
    bool Equals_GeneralInfoClass(const GeneralinfoPtr &other) const;
    bool Equals_GeneralInfoClass(const GeneralinfoClass &other) const;

    // Modal editing in the dictionary editor; True when the user confirmed.
    // ownerTitle is the title of the window asking, which begins the editor's title.
    bool Edit(const QString &ownerTitle);
    // Non-modal editing: the dictionary goes out as the token's myData and
    // comes back to the requester through the token.
    void Edit(const DataNotifierPtr &token, const QString &ownerTitle);

    // WhereSaved becomes the name of the data set folder (the child of
    // "VellomarData") on the file's path, or empty outside the data folder.
    void GetMyDataSet(const FolderItemPtr &file);

private:
    // The entries of the dictionary form (letter case ignored), and storing
    // one converted to its field's kind.
    static bool isEntryKey(const QString &key);
    static QString GeneralinfoClass::*textField(const QString &key);
    void assignEntry(const QString &key, const Variant &value);
    DictionaryPtr editorDictionary() const;
    void writeLicenceComment(QDomNode &node, QDomDocument &doc) const;
};
