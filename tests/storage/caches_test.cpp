// The cache front and the registry of open windows it notifies.
#include "storagefixture.h"
#include "testwindow.h"

#include "storage/caches.h"

namespace {

// Installs hooks that write their names into a shared log.
struct CacheLog {
    QStringList calls;
    CacheLog()
    {
        Caches::CacheHooks hooks;
        hooks.diceSetsInitialize = [this] { calls.append("dice sets initialize"); };
        hooks.diceSetsUpdate = [this] { calls.append("dice sets update"); };
        hooks.diceSetsClose = [this] { calls.append("dice sets close"); };
        hooks.directivesInitialize = [this] { calls.append("directives initialize"); };
        hooks.directivesUpdate = [this] { calls.append("directives update"); };
        Caches::SetCacheHooks(hooks);
    }
    ~CacheLog() { Caches::SetCacheHooks({}); }
};

} // namespace

using CachesTest = StorageTest;

TEST_F(CachesTest, InitializeLoadsDiceSetsBeforeDirectivesAndCloseWritesOnlyDiceSets)
{
    CacheLog log;
    Caches::Initialize();
    Caches::Close();
    EXPECT_EQ(log.calls, (QStringList{"dice sets initialize", "directives initialize", "dice sets close"}));
}

TEST_F(CachesTest, UpdateGoesByCacheType)
{
    CacheLog log;
    Caches::UpdateSingleCache(2);
    Caches::UpdateSingleCache(1);
    Caches::UpdateSingleCache(-1);
    EXPECT_EQ(log.calls, (QStringList{"dice sets update", "directives update"}));
    EXPECT_TRUE(console().isEmpty());
    for (int invalid : {0, 3}) {
        SCOPED_TRACE(invalid);
        Prompts::ConsoleMessages().clear();
        Caches::UpdateSingleCache(invalid);
        EXPECT_EQ(errors(), QStringList{"Invalid cacheType in Caches.UpdateSingleCache()"});
    }
    EXPECT_EQ(log.calls.size(), 2);
}

TEST_F(CachesTest, WithoutInstalledCachesNothingHappens)
{
    Caches::Initialize();
    Caches::UpdateSingleCache(2);
    Caches::Close();
    EXPECT_TRUE(console().isEmpty());
}

TEST_F(CachesTest, ChangedFileIsToldToWindowsOfTheCommonBaseBackMostFirst)
{
    const FolderItemPtr file = item("x.xml");
    QStringList order;
    TestWindow back("TableEditorW");
    TestWindow other("PlainWindow", nullptr, false);
    TestWindow front("NoteW");
    back.onCacheChanged = [&] { order.append("back"); };
    front.onCacheChanged = [&] { order.append("front"); };
    Caches::CacheChanged(file);
    EXPECT_EQ(order, (QStringList{"back", "front"}));
    ASSERT_EQ(front.told.size(), 1);
    EXPECT_EQ(front.told[0], file);
    EXPECT_TRUE(other.told.isEmpty());
}

TEST_F(CachesTest, WindowClosedDuringTheNoticeIsSkipped)
{
    auto middle = std::make_unique<TestWindow>("NoteW");
    TestWindow back("TableEditorW");
    OpenWindows::instance().activated(*middle);
    TestWindow front("NoteW");
    // Back-most first: "back" is told first and closes the middle window.
    back.onCacheChanged = [&] { middle.reset(); };
    Caches::CacheChanged(nullptr);
    EXPECT_FALSE(middle);
    EXPECT_EQ(front.told.size(), 1);
    EXPECT_EQ(OpenWindows::instance().count(), 2);
}

TEST_F(CachesTest, RegistryKeepsActivationOrderAndForgetsDestroyedWindows)
{
    TestWindow a("NoteW");
    QList<OpenWindow *> expected;
    {
        TestWindow b("NoteW");
        TestWindow c("NoteW");
        OpenWindows::instance().activated(a);
        expected = {&a, &c, &b};
        EXPECT_EQ(OpenWindows::instance().frontToBack(), expected);
        OpenWindows::instance().unregisterWindow(c);
        expected = {&a, &b};
        EXPECT_EQ(OpenWindows::instance().frontToBack(), expected);
    }
    expected = {&a};
    EXPECT_EQ(OpenWindows::instance().frontToBack(), expected);
}
