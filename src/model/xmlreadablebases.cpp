#include "model/xmlreadablebases_p.h"

#include "model/basexmlobj.h"
#include "model/variantlistclass.h"
#include "model/xmlchildren.h"

#include <array>
#include <typeinfo>

namespace XMLmodule::detail {

namespace {

struct Bases {
    const std::type_info *type = nullptr; // the most derived class
    bool dataObject = false;              // derives from BaseXMLObj
    bool list = false;                    // derives from VariantListClass
    bool children = false;                // implements ChildrenReadable
};

// The bases of the class of object, whose most derived class is type; the
// few classes a file holds are kept, each thread its own.
template<class T>
const Bases &basesOf(const std::type_info &type, T &object)
{
    thread_local std::array<Bases, 16> known;
    thread_local size_t nextSlot = 0;
    // The same class mostly has the same type_info; a full comparison
    // (by name) only for one met again through another.
    for (const Bases &bases : known)
        if (bases.type == &type)
            return bases;
    for (const Bases &bases : known)
        if (bases.type && *bases.type == type)
            return bases;
    Bases &bases = known[nextSlot];
    nextSlot = (nextSlot + 1) % known.size();
    bases = Bases{&type, dynamic_cast<BaseXMLObj *>(&object) != nullptr,
                  dynamic_cast<VariantListClass *>(&object) != nullptr,
                  dynamic_cast<ChildrenReadable *>(&object) != nullptr};
    return bases;
}

} // namespace

Save_Read_XML *AsReadable(Object &object)
{
    const Bases &bases = basesOf(typeid(object), object);
    if (bases.dataObject)
        return static_cast<BaseXMLObj *>(&object);
    if (bases.list)
        return static_cast<VariantListClass *>(&object);
    return dynamic_cast<Save_Read_XML *>(&object);
}

BaseXMLObj *AsDataObject(Save_Read_XML &readable)
{
    return basesOf(typeid(readable), readable).dataObject ? static_cast<BaseXMLObj *>(&readable) : nullptr;
}

ChildrenReadable *AsChildrenReadable(Save_Read_XML &readable)
{
    return basesOf(typeid(readable), readable).children ? dynamic_cast<ChildrenReadable *>(&readable) : nullptr;
}

} // namespace XMLmodule::detail
