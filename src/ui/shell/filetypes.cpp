/*
 * Keeps one list of file types by name and turns a dialog filter, which is type names joined by
 * semicolons, into the name filters that QFileDialog takes. Types enter the list through
 * FilterText, which make calls for the entries of the four sets. DialogNameFilters looks names up
 * in that list, so a set has to be registered before a filter that names its types yields
 * anything. DialogFilterBackend applies this to file dialogs on their way to the back end it
 * wraps.
 */
#include "ui/shell/filetypes.h"

#include "platform/text.h"

namespace FileTypes {

namespace {

QList<FileType> &registry()
{
    static QList<FileType> types;
    return types;
}

const QString kAny = QStringLiteral("special/any");

FileType make(const char *name, const char *extensions, const char *macType, const char *macCreator)
{
    FileType type;
    type.Name = QString::fromUtf8(name);
    type.Extensions = QString::fromUtf8(extensions);
    type.MacType = QString::fromUtf8(macType);
    type.MacCreator = QString::fromUtf8(macCreator);
    FilterText(type);
    return type;
}

} // namespace

QString FilterText(const FileType &type)
{
    // The first registration of a name wins: a later type with the same name and other extensions
    // leaves the list as it was.
    if (!RegisteredNamed(type.Name))
        registry().append(type);
    return type.Name;
}

QString FilterText(const FileType &first, const FileType &second)
{
    return FilterText(first) + u';' + FilterText(second);
}

QList<FileType> Registered()
{
    return registry();
}

const FileType *RegisteredNamed(const QString &name)
{
    // The pointer leads into the list's own storage, so use it only until a type is next
    // registered or the list is cleared.
    for (const FileType &type : registry())
        if (Text::Equals(type.Name, name))
            return &type;
    return nullptr;
}

QStringList Patterns(const QString &extensions)
{
    QStringList patterns;
    QString list = extensions;
    // With commas made semicolons, one split serves all three forms: "wav, wave" gives *.wav and
    // *.wave once trimmed, and ".xml" loses its dot to give *.xml.
    list.replace(u',', u';');
    for (QString part : list.split(u';', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        while (part.startsWith(u'.'))
            part.remove(0, 1);
        if (!part.isEmpty() && !patterns.contains(QStringLiteral("*.") + part))
            patterns.append(QStringLiteral("*.") + part);
    }
    return patterns;
}

QStringList DialogNameFilters(const QString &filter)
{
    QStringList entries;
    QStringList all;
    QStringList names;
    bool any = false;
    for (const QString &rawName : filter.split(u';', Qt::SkipEmptyParts)) {
        const QString name = rawName.trimmed();
        const FileType *type = RegisteredNamed(name);
        if (!type)
            continue;
        // Tested before the patterns, because this type's extension list is empty and it would be
        // passed over below as a folder is.
        if (Text::Equals(type->Name, kAny)) {
            any = true;
            entries.append(type->Name + QStringLiteral(" (*)"));
            names.append(type->Name);
            continue;
        }
        const QStringList patterns = Patterns(type->Extensions);
        if (patterns.isEmpty())
            continue; // folders have no extension; the dialog lists them anyway
        entries.append(type->Name + QStringLiteral(" (") + patterns.join(u' ') + u')');
        names.append(type->Name);
        // A shared extension is offered once: "Vellomar-XML;Text-Plain" collects *.xml *.text
        // *.txt, though both types list xml.
        for (const QString &p : patterns)
            if (!all.contains(p))
                all.append(p);
    }
    if (names.size() > 1)
        entries.prepend(names.join(QStringLiteral(", ")) + QStringLiteral(" (") + (any ? QStringLiteral("*") : all.join(u' '))
                        + u')');
    return entries;
}

void InitFileTypes()
{
    VL_FileTypes::_Initialize();
    Installer_FileTypes::_Initialize();
    Sounds_FileTypes::_Initialize();
    Image_FileTypes::_Initialize();
}

void ResetRegistry()
{
    // The two types held in VL_FileTypes keep their values, so their accessors do not register
    // them again; FilterText or InitFileTypes does.
    registry().clear();
}

// The inner back end may be null: alerts then come back dismissed, text prompts cancelled with
// their default text, and file dialogs null.
DialogFilterBackend::DialogFilterBackend(std::shared_ptr<PromptBackend> inner)
    : mInner(std::move(inner))
{
}

PromptBackend::Button DialogFilterBackend::showAlert(const Alert &alert)
{
    return mInner ? mInner->showAlert(alert) : Button::Dismissed;
}

PromptBackend::TextAnswer DialogFilterBackend::showTextPrompt(const TextPrompt &prompt)
{
    return mInner ? mInner->showTextPrompt(prompt) : TextAnswer{prompt.defaultText, QStringLiteral("Cancel")};
}

std::shared_ptr<FolderItem> DialogFilterBackend::showFileDialog(const FileDialog &dialog)
{
    if (!mInner)
        return nullptr;
    FileDialog translated = dialog;
    if (!dialog.filter.isEmpty())
        translated.filter = DialogNameFilters(dialog.filter).join(QStringLiteral(";;"));
    return mInner->showFileDialog(translated);
}

} // namespace FileTypes

namespace VL_FileTypes {

namespace {
FileType &pVellomar_XML()
{
    static FileType t;
    return t;
}
FileType &pTextPlain()
{
    static FileType t;
    return t;
}
} // namespace

void _Initialize()
{
    pVellomar_XML() = FileTypes::make("Vellomar-XML", "xml", "text", "VlLt");
    pTextPlain() = FileTypes::make("Text-Plain", "text;txt;xml", "TEXT", "");
}

const FileType &Vellomar_XML()
{
    // An empty name marks the set as not built yet, so this works before InitFileTypes has run;
    // either accessor fills both types.
    if (pVellomar_XML().Name.isEmpty())
        _Initialize();
    return pVellomar_XML();
}

const FileType &TextPlain()
{
    if (pTextPlain().Name.isEmpty())
        _Initialize();
    return pTextPlain();
}

} // namespace VL_FileTypes

namespace Installer_FileTypes {

void _Initialize()
{
    FileTypes::make("special/folder", "", "fold", "MACS");
    FileTypes::make("XML File", ".xml", "text", "");
    FileTypes::make("special/any", "", "????", "????");
}

} // namespace Installer_FileTypes

namespace Sounds_FileTypes {

void _Initialize()
{
    FileTypes::make("MP3 File", "mp3", "", "");
    FileTypes::make("WAVE File", "wav, wave", "", "");
    FileTypes::make("AIFF File", "aif, aiff", "", "");
}

QString All()
{
    // Registers nothing itself, so the names must equal those given to make above. The closing
    // semicolon adds no entry, as empty parts are skipped.
    return QStringLiteral("MP3 File;WAVE File;AIFF File;");
}

} // namespace Sounds_FileTypes

namespace Image_FileTypes {

void _Initialize()
{
    FileTypes::make("image/jpeg", "jpg;jpeg", "JPEG", "");
    FileTypes::make("image/png", "png", "PNG", "");
    FileTypes::make("image/gif", "gif", "GIF", "");
    FileTypes::make("image/tif", "tif;tiff", "TIFF", "");
}

QString All()
{
    return QStringLiteral("image/jpeg;image/png;image/gif;image/tif;");
}

} // namespace Image_FileTypes
