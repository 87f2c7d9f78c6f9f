#pragma once
// The updater's test folders with an update site on the loopback address,
// for the tests that download.
#include "updates/testsite.h"
#include "updates/updatesfixture.h"

namespace UpdatesTest {

class SiteFixture : public Fixture, protected TestSite
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartSite());
    }
    void TearDown() override
    {
        Fixture::TearDown();
        StopSite();
    }
};

} // namespace UpdatesTest
