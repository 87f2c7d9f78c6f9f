/*
 * Keeps a signed count of nested starts and ends; after one unmatched end, the next start just
 * restores zero and leaves the flag off.
 */
#include "model/updatingtrackerclass.h"

#include "core/globalmodule.h"

void UpdatingTrackerClass::StartUpdating()
{
    ++updateCount;
}

void UpdatingTrackerClass::EndUpdating()
{
    --updateCount;
    if (updateCount < 0)
        GlobalModule::xERROR(QStringLiteral("UpdatingTrackerClass.EndUpdating : updateCount < 0"));
}

bool UpdatingTrackerClass::IsUpdating() const
{
    return updateCount > 0;
}

void UpdatingTrackerClass::ClearUpdating()
{
    updateCount = 0;
}
