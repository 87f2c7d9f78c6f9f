#pragma once
// A data object that is nothing but a keyed record: its entries are the
// property bag. The cloud relay's requests, parameters and replies use it.
// Written under the class tag "DictionaryClass".
#include "model/basexmlobj.h"

class DictionaryClass : public BaseXMLObj
{
public:
    explicit DictionaryClass(const Variant &parent) : BaseXMLObj(parent) {}

    QString className() const override { return QStringLiteral("DictionaryClass"); }
};

using DictionaryClassPtr = std::shared_ptr<DictionaryClass>;
