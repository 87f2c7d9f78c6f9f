// Documents and files: loading with the repair offer, writing through a save
// file with a bounded retry, and the file form of data objects.
#include "model/xmldocuments.h"

#include "model/xmlmodule.h"
#include "model/xmlcodec_p.h"
#include "model/xmlnodetree_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlstream_p.h"
#include "model/xmlwholefile.h"

#include "core/globalhelpers.h"
#include "core/promptbackend.h"
#include "core/prompts.h"
#include "core/xmlfilewriter.h"
#include "platform/folderitem.h"
#include "platform/text.h"

#include <algorithm>
#include <functional>

namespace XMLmodule {

namespace {

// Moves values and DOM documents between memory and XML files. Reading takes the file's bytes,
// parses them and hands the values on; a file that cannot be read or parsed is reported on the
// spot and then gives false, nothing or an empty list. A parse error also leads to the repair
// offer, which reads the file afresh as text and writes back a cleaned version. The save functions
// make the complete text first and pass it to one shared helper, so they share the same error
// handling.
QString twoLineEnds() { return Text::EndOfLine() + Text::EndOfLine(); }

// What a repair takes out: control characters other than tab and line ends.
constexpr bool removedByRepair(char16_t code)
{
    // The test serves UTF-16 units and single bytes alike. Code 11 is removed and 9 stays; 0 stays
    // too, because the range starts at 1.
    return code >= 1 && code <= 31 && code != 9 && code != 10 && code != 13;
}

void reportRepaired()
{
    Prompts::MsgBox_vl(QStringLiteral("The File has been repaired.") + twoLineEnds()
                       + QStringLiteral("All invalid text was removed from the file."));
}

void writeRepaired(const FolderItemPtr &target, const QString &text)
{
    // The text replaces the target's whole content, and the success message is shown only once the
    // write has reported true.
    if (target->WriteAllText(text))
        reportRepaired();
    else
        Prompts::FileNotWriteableWarning(target, QString());
}

} // namespace

namespace {

// The bytes of an XML file; nothing (after a warning) when there is none.
std::optional<QByteArray> xmlFileBytes(const FolderItemPtr &file)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = file->ReadAllBytes();
    // Only a missing result brings the warning. An array that is present but empty goes on to the
    // parser, which judges it like any other input.
    if (!bytes)
        Prompts::FileNotReadableWarning(file, QString());
    return bytes;
}

} // namespace

bool vl_LoadXML(QDomDocument &doc, const FolderItemPtr &file)
{
    const std::optional<QByteArray> bytes = xmlFileBytes(file);
    if (!bytes)
        return false;
    XmlParseError error;
    if (ParseXml(doc, *bytes, &error))
        return true;
    // The result stays false even when the user accepts the repair: nothing is parsed again here,
    // so a caller that wants the repaired content has to load the file once more.
    detail::ReportFileParseError(file, error);
    return false;
}

namespace detail {

void ReportFileParseError(const FolderItemPtr &file, const XmlParseError &error)
{
    // The error comes first because the repair prompt does not say what went wrong.
    ReportParseErrorOfFile(file, error);
    RepairXML(file);
}

// Needs a file that is not null, since its name goes into the message. It only reports, for
// callers that want no repair offer.
void ReportParseErrorOfFile(const FolderItemPtr &file, const XmlParseError &error)
{
    const QString eol = Text::EndOfLine();
    Prompts::MsgBox_vl(QStringLiteral("There was an Fatal Error parcing this XML File: ") + file->Name() + eol + eol
                       + QStringLiteral("XML Exception Error: ") + QString::number(error.number) + eol
                       + QString::number(error.line) + eol + error.message);
}

// Uses the same test as CleanXMLText and stops at the first match; empty input gives false.
bool HoldsRepairableBytes(QByteArrayView bytes)
{
    // UTF-8 spells them as themselves; a byte beyond ASCII is none of them.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return removedByRepair(char16_t(uchar(c))); });
}

std::optional<QByteArray> XmlFileBytes(const FolderItemPtr &file) { return xmlFileBytes(file); }

// The bytes are what gets parsed, while file serves the report and the repair. It must be the file
// the bytes came from, or the user would be offered the repair of another one.
bool OpenStream(DocumentStream &stream, const QByteArray &bytes, const FolderItemPtr &file)
{
    XmlParseError error;
    if (stream.open(bytes, &error))
        return true;
    ReportFileParseError(file, error);
    return false;
}

bool OpenFileStream(DocumentStream &stream, const FolderItemPtr &file)
{
    const std::optional<QByteArray> bytes = xmlFileBytes(file);
    // When no bytes came back the user has already been warned, so the stream is not opened and no
    // second message appears.
    return bytes && OpenStream(stream, *bytes, file);
}

} // namespace detail

bool CleanXMLText(QString &text)
{
    const qsizetype before = text.size();
    text.removeIf([](QChar c) { return removedByRepair(c.unicode()); });
    // Characters are only taken out, so a changed size proves a removal: "a", code 1, "b" goes
    // from 3 to 2 and gives True, while "a", tab, "b" stays at 3 and gives False.
    return text.size() != before;
}

void RepairXML(const FolderItemPtr &file)
{
    if (!file)
        return;
    const std::optional<QString> text = file->ReadAllText();
    if (!text)
        return;
    QString cleaned = *text;
    // Without a removable character there is nothing to offer, so a file that fails for another
    // reason, such as a mismatched tag, brings no prompt.
    if (!CleanXMLText(cleaned))
        return;
    PromptBackend::Alert alert;
    alert.icon = PromptBackend::Icon::Caution;
    alert.message = QStringLiteral("Would you like to repair this file?");
    alert.explanation = QStringLiteral("This will remove the invalid text that is causing the XML errors. You may "
                                       "want to save the file as a copy or make a backup of the file first...");
    alert.actionCaption = QStringLiteral("Repair");
    alert.alternateShown = true;
    alert.alternateCaption = QStringLiteral("Repair and Save as a copy...");
    alert.cancelShown = true;
    alert.cancelCaption = QStringLiteral("Do Not Repair");
    const PromptBackend::Button answer = Prompts::backend().showAlert(alert);
    if (answer == PromptBackend::Button::Action) {
        writeRepaired(file, cleaned);
        return;
    }
    // Any answer but the two repair buttons leaves the file as it is.
    if (answer != PromptBackend::Button::Alternate)
        return;
    PromptBackend::FileDialog dialog;
    dialog.kind = PromptBackend::FileDialogKind::Save;
    dialog.title = QStringLiteral("Save the Repaired File as...");
    dialog.promptText = QStringLiteral("Enter a new name for this XML file.");
    dialog.initialFolder = file->Parent();
    dialog.suggestedName = file->Name() + QStringLiteral(" copy");
    // A null result means no target was chosen, and then nothing is written. The original file is
    // not touched on this path unless the user picks it as the target.
    if (const FolderItemPtr copy = Prompts::backend().showFileDialog(dialog))
        writeRepaired(copy, cleaned);
}

namespace {

bool writeDocumentText(const QString &text, const FolderItemPtr &file)
{
    if (!XmlFileWriter::WriteText(file, text, QStringLiteral("vl_WriteXML: When attempting to write: ")))
        return false;
    // Set after the write because the save puts a new file in the old one's place. It has no
    // influence on the result, which speaks for the text alone.
    GlobalModule::SetCreator_Type(file, QStringLiteral("text"));
    return true;
}

} // namespace

bool vl_WriteXML(const QDomDocument &doc, const FolderItemPtr &file)
{
    return writeDocumentText(DocumentText(doc), file);
}

bool WriteDocumentText(const QString &text, const FolderItemPtr &file) { return writeDocumentText(text, file); }

// The order of the tests picks the warning: null has to be ruled out before any call on the file,
// and a missing file gets its own message before readability is asked. A folder counts as not
// readable.
bool ReadableFile(const FolderItemPtr &file)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return false;
    }
    if (!file->Exists()) {
        Prompts::FileDoesNotExistWarning(file, QString());
        return false;
    }
    if (!file->IsReadable() || file->Directory()) {
        Prompts::FileNotReadableWarning(file, QString());
        return false;
    }
    return true;
}

namespace {

// Reads every top-level element of a file (with parent as the owner of the
// objects made) and hands each with its name to take; nothing when the file
// cannot be read (reported).
void readTopLevel(const FolderItemPtr &file, const Variant &parent,
                  const std::function<void(const QString &, const Variant &)> &take)
{
    // The result of ReadFileValues is dropped, so callers get an empty list both for a refused
    // file and for one without values.
    if (ReadableFile(file))
        ReadFileValues(file, parent, true, take);
}

} // namespace

VariantListPtr ReadFile(const FolderItemPtr &file, bool keepNils, const Variant &parent)
{
    auto values = std::make_shared<VariantListClass>();
    // Push, not Append: the objects keep the parent the caller gave.
    readTopLevel(file, parent, [&](const QString &, const Variant &value) {
        // With keepNils a nil holds its place: the values 1, nil, 3 give a list of three,
        // otherwise a list of two.
        if (keepNils || !value.isNil())
            values->Push(value);
    });
    return values;
}

std::vector<std::pair<QString, Variant>> ReadFileElements(const FolderItemPtr &file, const Variant &parent)
{
    std::vector<std::pair<QString, Variant>> elements;
    readTopLevel(file, parent, [&](const QString &name, const Variant &value) {
        if (!value.isNil())
            elements.emplace_back(name, value);
    });
    return elements;
}

WholeDocument::WholeDocument() : mTree(std::make_unique<detail::NodeTree>()) {}
// Defined here, where NodeTree is a complete type, as unique_ptr needs in order to delete it.
WholeDocument::~WholeDocument() = default;

bool WholeDocument::parse(const QByteArray &xml, XmlParseError *error) { return mTree->parse(xml, error); }

qint64 WholeDocument::countElements(const QString &name) const
{
    qint64 count = 0;
    // Goes through every node of the tree, so nested elements count as well as top-level ones, and
    // each call costs time in proportion to the document. The kind is tested too, because a
    // matching text alone does not make a node an element.
    for (int i = 0; i < mTree->nodeCount(); ++i)
        if (mTree->node(i).kind == detail::NodeTree::Kind::Element && mTree->node(i).text == name)
            ++count;
    return count;
}

std::vector<std::pair<QString, Variant>> WholeDocument::readElements(const Variant &parent) const
{
    std::vector<std::pair<QString, Variant>> elements;
    // Looks only at the root's direct children. Elements that read as nil stay in the result,
    // unlike in ReadWholeFileElements.
    for (detail::TreeNodeRef child = detail::RootFirstChild(*mTree); !child.isNull(); child = child.nextSibling())
        if (child.isElement())
            elements.emplace_back(child.name(), detail::ReadValue(child, parent));
    return elements;
}

std::vector<std::pair<QString, Variant>> ReadWholeFileElements(const FolderItemPtr &file, const Variant &parent)
{
    std::vector<std::pair<QString, Variant>> elements;
    if (!ReadableFile(file))
        return elements;
    const std::optional<QByteArray> bytes = xmlFileBytes(file);
    if (!bytes)
        return elements;
    detail::NodeTree tree;
    XmlParseError error;
    // The whole file is parsed before the first value is read, so a fault near its end gives an
    // empty result and not the values before it.
    if (!tree.parse(*bytes, &error)) {
        detail::ReportFileParseError(file, error);
        return elements;
    }
    const int root = tree.documentElement();
    if (root < 0)
        return elements;
    // Both guards must outlive the loop: the scope so that an unknown class tag carried by fifty
    // children is reported once, the naming so that each report can say which file it is about.
    const ReadingScope reading;
    const detail::ReadingFile naming(file->NativePath());
    for (auto child = detail::TreeNodeRef(tree, root).firstChild(); !child.isNull(); child = child.nextSibling()) {
        const Variant value = detail::ReadValue(child, parent);
        // Children are not tested for being elements; whatever reads as nil is left out here.
        if (!value.isNil())
            elements.emplace_back(child.name(), value);
    }
    return elements;
}

QDomDocument ObjectDocument(const Variant &object)
{
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    ToXML(object, root, doc, QStringLiteral("Object"), 1, true);
    // Comes after the object is written, because the closing layout text has to be the last child
    // of "Root". "Root" stands at level 0 and "Object" at level 1, five spaces in.
    IndentNode(root, 0, true);
    return doc;
}

bool WriteValuesToFile(const std::vector<std::pair<QString, Variant>> &values, const FolderItemPtr &file)
{
    // A file written again is mostly as large as before (one byte a character
    // for plain text); a huge old file does not make a huge buffer for a small text.
    constexpr qint64 kLargestHint = qint64(128) << 20;
    // A 2 MiB file gives a hint of 2 MiB, a 500 MiB file only 128 MiB. The hint sets the room
    // reserved, not a limit on the text. A null file gives 0 here and is still passed on to the
    // writer.
    const qsizetype previous = file ? qsizetype(std::min(file->Length(), kLargestHint)) : 0;
    return writeDocumentText(ValuesDocumentText(values, previous), file);
}

bool WriteToFile(const BaseXMLObjPtr &object, const FolderItemPtr &file)
{
    return writeDocumentText(ObjectDocumentText(Variant(object)), file);
}

} // namespace XMLmodule
