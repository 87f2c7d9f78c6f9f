/*
 * Both values live as entries of the inherited property store rather than in fields, so the
 * constructor fills them through the setters and each getter reads the store afresh.
 */
#include "model/objecttypewrapper.h"

ObjectTypeWrapper::ObjectTypeWrapper(const Variant &data, const QString &typeName, const Variant &parent)
    : BaseXMLObj(parent)
{
    SetData(data);
    SetType(typeName);
}

QString ObjectTypeWrapper::GetType() const { return Value(QStringLiteral("DataType")).toString(); }

Variant ObjectTypeWrapper::GetData() const { return Value(QStringLiteral("Data")); }

void ObjectTypeWrapper::SetType(const QString &typeName) { SetValue(QStringLiteral("DataType"), typeName); }

void ObjectTypeWrapper::SetData(const Variant &data) { SetValue(QStringLiteral("Data"), data); }
