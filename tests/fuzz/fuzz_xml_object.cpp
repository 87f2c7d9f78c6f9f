// A data object's document (a file or a network message): read by the
// generic XML object reader, written back and read again.
#include "fuzzsupport.h"

#include "model/dictionaryclass.h"
#include "tables/tablesclasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        Tables::RegisterClasses();
        return true;
    }();
    Q_UNUSED(ready);
    Fuzz::ClearConsole();
    const auto object = std::make_shared<DictionaryClass>(Variant());
    if (object->FromXMLString(Fuzz::Text(data, size))) {
        const auto again = std::make_shared<DictionaryClass>(Variant());
        again->FromXMLString(object->ToXMLString());
    }
    return 0;
}
