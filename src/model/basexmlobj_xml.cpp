// Data objects as XML: their element, whole document texts and files.
#include "model/basexmlobj.h"

#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "model/xmlreaders_p.h"
#include "model/xmlsink_p.h"

#include "core/globalmodule.h"
#include "platform/text.h"

void BaseXMLObj::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    // The hook runs before the mask and the bag are fetched, so properties it sets still reach the
    // element.
    ToXML_Pre();
    CompleteProperties();
    if (properties) {
        const DictionaryPtr mask = OptionalWrite();
        const DictionaryPtr bag = properties; // a hook may replace the bag
        XMLmodule::detail::SinkFor sink(node, doc);
        for (int i = 0; i < bag->count(); ++i) {
            const QString key = bag->key(i);
            // A key the mask does not mention is written: leaving it out loses it.
            if (mask && mask->hasKey(key) && !mask->value(key).toBoolean())
                continue;
            XMLmodule::detail::WriteValue(sink.get(), bag->valueAt(i), XMLmodule::KeyToElementName(key), indentLevel,
                                          false);
        }
    }
    ToXML_Post();
}

void BaseXMLObj::FromXML(const QDomNode &node)
{
    XMLmodule::detail::BagReader::read(*this, XMLmodule::detail::DomNodeRef(node));
}

// Builds a mask with one entry for each property: false for nil and for strings that are blank
// once trimmed, true otherwise. A bag holding name = "  " and count = 0 gives name false and count
// true, because a zero is still a value.
DictionaryPtr BaseXMLObj::OptionWriteDefaults() const
{
    CompleteProperties();
    // ToXML takes a null mask as no restriction.
    if (!properties)
        return nullptr;
    auto mask = std::make_shared<Dictionary>();
    for (int i = 0; i < properties->count(); ++i) {
        const Variant value = properties->valueAt(i);
        bool write = true;
        if (value.isNil())
            write = false;
        else if (value.type() == Variant::TypeString)
            write = !Text::Trim(value.toString()).isEmpty();
        mask->setValue(properties->key(i), Variant(write));
    }
    return mask;
}

QString BaseXMLObj::ToXMLString()
{
    ToXML_Pre();
    QString text = XMLmodule::ObjectDocumentText(Variant(selfPointer()));
    ToXML_Post();
    return text;
}

// The text is read into a separate object, which is copied into this one only when the document
// holds exactly one value and that value is a BaseXMLObj. With none, with two, or with another
// type the result is false and nothing is copied.
bool BaseXMLObj::FromXMLString(const QString &text)
{
    XMLmodule::detail::NodeTree tree;
    FromXML_Pre();
    if (!XMLmodule::detail::LoadTree(tree, text))
        return false;
    VariantListClass values;
    // The object read is only a source for the copy, so it gets this object's parent as owner, not
    // this object.
    const Variant owner = mParent();
    const XMLmodule::ReadingScope reading;
    for (auto child = XMLmodule::detail::RootFirstChild(tree); !child.isNull(); child = child.nextSibling())
        values.Push(XMLmodule::detail::ReadValue(child, owner));
    FromXML_Post();
    const auto object = values.Count() == 1 ? values.First().as<BaseXMLObj>() : nullptr;
    if (!object)
        return false;
    Copy_BaseXMLObj(*object);
    return true;
}

// Unlike FromXMLString, this accepts several values and uses the first. Both failures are reported
// and return before the copy, so the object keeps its data and its file.
void BaseXMLObj::ReadFromFile(const FolderItemPtr &file, const Variant &parent)
{
    const VariantListPtr values = XMLmodule::ReadFile(file, false, parent);
    if (!values || values->IsEmpty()) {
        GlobalModule::xERROR(QStringLiteral("BaseXMLObj.ReadFromFile : Read objectlist is null or has 0 items"));
        return;
    }
    const auto object = values->First().as<BaseXMLObj>();
    if (!object) {
        GlobalModule::xERROR(QStringLiteral("BaseXMLObj.ReadFromFile : Read object is not a BaseXMLObj object"));
        return;
    }
    Copy_BaseXMLObj(*object);
    setMFile(file);
}

void BaseXMLObj::ReadFromFile() { ReadFromFile(mFile(), Variant()); }

bool BaseXMLObj::WriteToFile(const FolderItemPtr &file)
{
    WriteToFile_Pre(file);
    const bool written = XMLmodule::WriteToFile(selfPointer(), file);
    // Called after a failed write too; the hook learns the outcome from written.
    WriteToFile_Post(file, written);
    return written;
}

bool BaseXMLObj::WriteToFile() { return WriteToFile(mFile()); }
