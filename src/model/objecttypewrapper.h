#pragma once
// A data object that pairs a value ("Data") with a type name ("DataType");
// lists of them describe the results of a calculation. It has no class tag,
// so it is never written to XML and cannot be duplicated through a tag.
#include "model/basexmlobj.h"

class ObjectTypeWrapper : public BaseXMLObj
{
public:
    ObjectTypeWrapper(const Variant &data, const QString &typeName, const Variant &parent);

    QString className() const override { return QStringLiteral("ObjectTypeWrapper"); }

    QString GetType() const;
    Variant GetData() const;
    void SetType(const QString &typeName);
    void SetData(const Variant &data);
};

using ObjectTypeWrapperPtr = std::shared_ptr<ObjectTypeWrapper>;
