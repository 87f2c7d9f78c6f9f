/*
 * Keeps one hook table, emptied in place so references stay valid.
 */
#include "app/appservices.h"

namespace AppServices {

Services &Get()
{
    static Services services;
    return services;
}

void Reset()
{
    Get() = Services();
}

} // namespace AppServices
