#include "storage/fileheader.h"

#include "core/prompts.h"
#include "model/classtags.h"
#include "model/generalinfoclass.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"

#include <QDomDocument>

namespace FileTypeModule {

namespace {

const QString kHeaderTag = QStringLiteral("GeneralInfo");

// The first element below node, in document order, whose "Type" is the
// header's tag. Iterative, so a deeply nested document cannot exhaust the stack.
QDomElement firstHeaderElement(const QDomNode &root)
{
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && node.toElement().attribute(QStringLiteral("Type")) == kHeaderTag)
            return node.toElement();
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull() && node != root)
            node = node.parentNode();
        if (node.isNull() || node == root)
            break;
        node = node.nextSibling();
    }
    return QDomElement();
}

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
    QDomDocument doc;
    if (!XMLmodule::vl_LoadXML(doc, file))
        return nullptr;
    const QDomElement element = firstHeaderElement(doc);
    if (!element.isNull()) {
        const Variant value = XMLmodule::FromXML(element, parent);
        if (XMLmodule::ClassName(value) == kHeaderTag) {
            if (auto header = value.as<GeneralinfoClass>())
                return header;
        }
    }
    if (warnIfInvalid)
        Prompts::InvalidFileWarning(file);
    return nullptr;
}

} // namespace FileTypeModule
