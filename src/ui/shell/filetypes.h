#pragma once
// The file types the program declares, in four sets, and the filters of its
// open dialogs. A dialog filter names types by name joined by ";"
// ("Vellomar-XML;Text-Plain"); the dialog offers every file whose extension
// one of them lists. Extension lists come in three forms: "text;txt;xml",
// "wav, wave" and ".xml".
#include "core/promptbackend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct FileType {
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
};

namespace FileTypes {

// The filter text of a type: its name, after registering it once.
QString FilterText(const FileType &type);
// Two types joined: "first;second", each registered first.
QString FilterText(const FileType &first, const FileType &second);

// The registered types, in registration order.
QList<FileType> Registered();
const FileType *RegisteredNamed(const QString &name);

// "*.ext" patterns of an extension list in any of its three forms.
QStringList Patterns(const QString &extensions);
// The name filters of a Qt file dialog for a filter text: with several
// types a first entry offers all their files at once; unknown names are
// passed over; "special/any" offers every file.
QStringList DialogNameFilters(const QString &filter);

// Registers every set in start-up order.
void InitFileTypes();
// Forgets every registration (tests).
void ResetRegistry();

// Puts the open dialogs' filter texts into Qt's name-filter form before the
// real back end shows them, so that every back end speaks QFileDialog's form.
class DialogFilterBackend : public PromptBackend
{
public:
    explicit DialogFilterBackend(std::shared_ptr<PromptBackend> inner);
    Button showAlert(const Alert &alert) override;
    TextAnswer showTextPrompt(const TextPrompt &prompt) override;
    std::shared_ptr<FolderItem> showFileDialog(const FileDialog &dialog) override;

private:
    std::shared_ptr<PromptBackend> mInner;
};

} // namespace FileTypes

namespace VL_FileTypes {
void _Initialize();
const FileType &Vellomar_XML();
const FileType &TextPlain();
} // namespace VL_FileTypes

namespace Installer_FileTypes {
void _Initialize();
} // namespace Installer_FileTypes

namespace Sounds_FileTypes {
void _Initialize();
// "MP3 File;WAVE File;AIFF File;"
QString All();
} // namespace Sounds_FileTypes

namespace Image_FileTypes {
void _Initialize();
// "image/jpeg;image/png;image/gif;image/tif;"
QString All();
} // namespace Image_FileTypes
