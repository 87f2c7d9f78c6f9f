#pragma once
// Whole XML documents: parsing texts and files into QDomDocument, writing
// documents to files, the repair offer for damaged files, and the two file
// operations of data objects (a "Root" element holding "Object" elements).
//
// Every parse refuses DTDs (so no external or internal entity is ever
// expanded), limits the nesting of elements and the number of nodes, and
// drops the white-space-only text that indentation leaves between elements.
#include "model/basexmlobj.h"
#include "model/variantlistclass.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace XMLmodule {

// Why a parse failed: the parser's error number, the line and column where
// it stopped (0 when unknown) and its message.
struct XmlParseError {
    int number = 0;
    int line = 0;
    int column = 0;
    QString message;
};

// Deepest element nesting and most nodes a parsed document may hold.
constexpr int kMaxElementDepth = 1024;
constexpr int kMaxDocumentNodes = 8 * 1024 * 1024;

// Parses XML into doc (replacing its content). False with the error filled
// in when the text is not well formed or breaks the limits above; doc is
// then left empty.
bool ParseXml(QDomDocument &doc, const QByteArray &xml, XmlParseError *error = nullptr);
bool ParseXml(QDomDocument &doc, const QString &xml, XmlParseError *error = nullptr);
// Whether ParseXml takes the text, told without building anything (and
// quickly for the plain text this program writes).
bool WellFormedXml(const QByteArray &xml);

// The text form of a document: an XML declaration, then the nodes exactly as
// they stand (the codec's own indentation text, nothing added).
QString DocumentText(const QDomDocument &doc);

// Loads a file into doc; on a parse error reports it in the console, offers
// the repair of the file and gives False.
bool vl_LoadXML(QDomDocument &doc, const FolderItemPtr &file);
// Parses a text (a network message, a script's XML) into doc; on a parse
// error reports it with the whole text and gives False.
bool vl_LoadXML(QDomDocument &doc, const QString &text);

// Offers to remove the characters that break a damaged file (codes 1 to 31
// other than tab, line feed and carriage return): in place, as a copy, or not.
void RepairXML(const FolderItemPtr &file);
// Removes those characters from text; True when any was removed.
bool CleanXMLText(QString &text);

// Writes the document to the file through QSaveFile, retrying a file that
// cannot be opened for up to 180 ticks; True only when the file was written.
// A failed write leaves the old file whole and is reported.
bool vl_WriteXML(const QDomDocument &doc, const FolderItemPtr &file);
// The same for a document's text (DocumentText) made beforehand.
bool WriteDocumentText(const QString &text, const FolderItemPtr &file);

// Reads every top-level value of a file (with parent as the owner of the
// objects made); nils are kept only when keepNils is True. Never nil.
VariantListPtr ReadFile(const FolderItemPtr &file, bool keepNils, const Variant &parent);
// The same with each value's element name, nils left out.
std::vector<std::pair<QString, Variant>> ReadFileElements(const FolderItemPtr &file, const Variant &parent);
// Whether the file is there to be read (a file, not a folder); false after a warning.
bool ReadableFile(const FolderItemPtr &file);
// Reads the values of the file's document element in order while the file
// is parsed, and hands each with its element name to take (nils included).
// The whole document is checked first: a file that vl_LoadXML would refuse
// gives no value and False after the same report. Objects that read their
// element child by child (ChildrenReadable) get their children straight
// from the parser, so a large table takes memory for its cells only. With
// nameTheFile the reader's messages name the file.
bool ReadFileValues(const FolderItemPtr &file, const Variant &parent, bool nameTheFile,
                    const std::function<void(const QString &, const Variant &)> &take);
// The first element of the file, in document order, whose "Type" is type,
// read as a value; nil when there is none; nothing when the file does not
// load (reported as vl_LoadXML reports it). A large file whose start holds
// that element whole, well formed up to its end, is read no further: a fault
// after it is found and reported by the reading of the rest.
std::optional<Variant> ReadFirstValueOfType(const FolderItemPtr &file, const QString &type, const Variant &parent);
// Whether a file is large enough that ReadFirstValueOfType looks at its
// start first; its start alone, as that look gives it (nothing when the
// start does not hold the value whole or the file is not large). The rest
// of such a file is for SteppedFileRead::OpenFirstOfType.
bool LargeXmlFile(const FolderItemPtr &file);
// The same for a file of that many bytes (of a file already open).
bool LargeXmlFile(qint64 size);
std::optional<Variant> FirstValueOfTypeAtStart(const FolderItemPtr &file, const QString &type, const Variant &parent);
// The first value of the type in a document held whole, read as
// ReadFirstValueOfType reads it from a file that is not large: nothing,
// without a report, when ParseXml would refuse the bytes; nil when the
// document holds no such value.
std::optional<Variant> FirstValueOfType(const QByteArray &xml, const QString &type, const Variant &parent);
// A document whose "Root" holds the value as "Object", laid out.
QDomDocument ObjectDocument(const Variant &object);
// The text of a document whose "Root" holds each value under its name, laid
// out as ObjectDocument lays out its object: the same characters as
// DocumentText() of that DOM, written straight as text, which takes far less
// time and memory for large objects.
// expectedSize, when known (the size of the file the text replaces), is room
// taken at once, so a large document is not copied as it grows.
QString ValuesDocumentText(const std::vector<std::pair<QString, Variant>> &values, qsizetype expectedSize = 0);
// DocumentText(ObjectDocument(object)), written straight as text.
QString ObjectDocumentText(const Variant &object);
// Writes the values as ValuesDocumentText lays them out; the result of vl_WriteXML.
bool WriteValuesToFile(const std::vector<std::pair<QString, Variant>> &values, const FolderItemPtr &file);
// Writes the object as "Root" holding it as "Object"; the result of vl_WriteXML.
bool WriteToFile(const BaseXMLObjPtr &object, const FolderItemPtr &file);

} // namespace XMLmodule
