#pragma once
// The codec between a Dictionary (whose values may be Dictionaries,
// Collections and plain values) and an XML dictionary file. It writes the
// xmldict 1.1 dialect (root "xmldict") or the property-list 1.0 dialect (root
// "plist", chosen by the plist flag) and reads both. The preference store is
// its one user.
#include "core/xmlreadtree.h"
#include "platform/dictionary.h"
#include "platform/variant.h"

#include <QDomDocument>
#include <QDomElement>
#include <memory>
#include <unordered_set>

class FolderItem;

namespace XMLDictionary {

// Largest file LoadXML reads.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// --- Writing ---------------------------------------------------------------

// The whole document, without the document type declaration.
QDomDocument ExportXML(const DictionaryPtr &dictionary, bool plist);
// The document's text, with the document type declaration as its second line.
QString ExportXMLString(const DictionaryPtr &dictionary, bool plist);
// Writes the text to the file through a save file; True when written. A nil
// file, a folder, a file that cannot be written and a time-out are reported
// through the standard warnings.
bool SaveXML(const DictionaryPtr &dictionary, const std::shared_ptr<FolderItem> &file, bool plist);

// Writes the storage's entries into element at level 1.
void ParseStorage(const Variant &storage, QDomElement element, bool plist);
// The recursive writer. written holds the containers being written around
// this one: a container that holds itself (a cycle) is written as an empty
// element there, while one Dictionary under two keys is written both times.
void ParseStorage(const Variant &storage, QDomElement element, std::unordered_set<const Object *> &written,
                  int level, bool plist);

// --- Reading (adds to the dictionary; nothing is cleared) -------------------

bool LoadXML(const DictionaryPtr &dictionary, const QString &text);
bool LoadXML(const DictionaryPtr &dictionary, const std::shared_ptr<FolderItem> &file);
// The document form: checks the root and its version, then reads the entries.
bool LoadXML(const DictionaryPtr &dictionary, const XmlReadNode &root);

// Reads element's child elements into the storage.
void ParseXML(const XmlReadNode &element, const Variant &storage);
// The element's content: its texts, and the XML of every other child.
QString NodeContents(const XmlReadNode &element);

// --- One view of Dictionaries and Collections ---------------------------------

int StorageCount(const Variant &storage);
Variant StorageKey(const Variant &storage, int index);   // from 0; nil for a Collection
Variant StorageValue(const Variant &storage, int index); // from 0
Variant StorageByKey(const Variant &storage, const Variant &key);
// Into a Dictionary only with a key; into a Collection always, appended.
void StoreValue(const Variant &key, const Variant &value, const Variant &storage);

} // namespace XMLDictionary
