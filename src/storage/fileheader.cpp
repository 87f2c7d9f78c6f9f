#include "storage/fileheader.h"

#include "core/prompts.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"

namespace FileTypeModule {

namespace {

const QString kHeaderTag = QStringLiteral("GeneralInfo");

} // namespace

std::shared_ptr<GeneralinfoClass> GetGeneralInfo(const FolderItemPtr &file, bool warnIfInvalid, const Variant &parent)
{
    if (!file) {
        Prompts::NilFileWarning(QString());
        return nullptr;
    }
    if (!file->Exists()) {
        Prompts::FileDoesNotExistWarning(file, QString());
        return nullptr;
    }
    if (!file->IsReadable()) {
        Prompts::FileNotReadableWarning(file, QString());
        return nullptr;
    }
    // The first element of the header's tag in document order, read while
    // the file is parsed: a large table after it is never held as a tree.
    const std::optional<Variant> value = XMLmodule::ReadFirstValueOfType(file, kHeaderTag, parent);
    if (!value)
        return nullptr;
    if (XMLmodule::ClassName(*value) == kHeaderTag) {
        if (auto header = value->as<GeneralinfoClass>())
            return header;
    }
    if (warnIfInvalid)
        Prompts::InvalidFileWarning(file);
    return nullptr;
}

} // namespace FileTypeModule
