// The XML dictionary of the preferences file: read, written back and read
// again.
#include "fuzzsupport.h"

#include "core/xmldictionary.h"
#include "platform/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::ClearConsole();
    const auto dictionary = std::make_shared<Dictionary>();
    if (XMLDictionary::LoadXML(dictionary, Fuzz::Text(data, size))) {
        for (const bool plist : {false, true}) {
            const auto again = std::make_shared<Dictionary>();
            XMLDictionary::LoadXML(again, XMLDictionary::ExportXMLString(dictionary, plist));
        }
    }
    return 0;
}
