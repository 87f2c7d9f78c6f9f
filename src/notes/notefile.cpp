/*
 * Reads a note file into a root note and its header, and writes them back. Read picks the parsed
 * values by class and lets the root through only if it carries no read error, its own or a
 * sub-note's; lost dates are reported but do not stop it. Write stamps the header, builds the
 * whole text with DocumentText and passes it to XmlFileWriter.
 */
#include "notes/notefile.h"

#include "core/globalhelpers.h"
#include "core/globalmodule.h"
#include "core/xmlfilewriter.h"
#include "model/classtags.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "platform/text.h"

namespace NoteFile {

Contents Read(const FolderItemPtr &file)
{
    Contents contents;
    NoteClassPtr root;
    const auto elements = XMLmodule::ReadFileElements(file, Variant());
    for (const auto &[name, value] : elements) {
        // Values are told apart by class tag, not by element name; should a tag occur twice, the
        // last one counts.
        const QString tag = XMLmodule::ClassName(value);
        if (Text::Equals(tag, QStringLiteral("Note")))
            root = value.as<NoteClass>();
        else if (Text::Equals(tag, QStringLiteral("GeneralInfo")))
            contents.header = value.as<GeneralinfoClass>();
    }
    const QString where = file ? file->NativePath() : QString();
    if (!root) {
        if (file && file->Exists())
            GlobalModule::xERROR(QStringLiteral("NoteW.ReadFile: the file holds no note: ") + where);
        return contents;
    }
    // The header may be set already at this point; the null root is what tells the caller that the
    // read failed.
    if (!root->ReadError().isEmpty()) {
        GlobalModule::xERROR(root->ReadError() + QStringLiteral(": ") + where);
        return contents;
    }
    // Once per file, however many notes lost their date.
    if (const int dates = root->UnreadableDates(); dates > 0)
        GlobalModule::xERROR(QStringLiteral("NoteW.ReadFile: ") + QString::number(dates)
                             + QStringLiteral(" note date(s) were not numbers and were read as no date: ") + where);
    contents.root = root;
    return contents;
}

QString DocumentText(const NoteClassPtr &root, const GeneralinfoPtr &header)
{
    return XMLmodule::ValuesDocumentText(
        {{QStringLiteral("GeneralInfo"), Variant(header)}, {QStringLiteral("Object"), Variant(root)}});
}

bool Write(const FolderItemPtr &file, const NoteClassPtr &root, const GeneralinfoPtr &header)
{
    if (!root || !header)
        return false;
    // Stamped before DocumentText runs, so that the written text carries these values.
    header->FileType = QStringLiteral("NoteFile");
    if (file)
        header->GetMyDataSet(file);
    if (!XmlFileWriter::Write(file, DocumentText(root, header).toUtf8(),
                              QStringLiteral("vl_WriteXML: When attempting to write: ")))
        return false;
    GlobalModule::SetCreator_Type(file, QStringLiteral("text"));
    return true;
}

} // namespace NoteFile
