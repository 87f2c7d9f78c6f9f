// The cache front and the registry of open windows it notifies.
#include "storagefixture.h"
#include "testwindow.h"

#include "storage/caches.h"

#include <QCoreApplication>
#include <memory>

namespace {

// Installs hooks that write their names into a shared log.
struct CacheLog {
    // Filled by the hooks in the order they are called, so one list proves both which hooks ran
    // and their sequence.
    QStringList calls;
    CacheLog()
    {
        // The hooks capture this object's address, so the log must stay where it is while they are
        // installed.
        Caches::CacheHooks hooks;
        hooks.diceSetsInitialize = [this] { calls.append("dice sets initialize"); };
        hooks.diceSetsUpdate = [this] { calls.append("dice sets update"); };
        hooks.diceSetsClose = [this] { calls.append("dice sets close"); };
        hooks.directivesInitialize = [this] { calls.append("directives initialize"); };
        hooks.directivesUpdate = [this] { calls.append("directives update"); };
        Caches::SetCacheHooks(hooks);
    }
    // Empty hooks replace those pointing at this log; a later cache call would otherwise write
    // into a destroyed object.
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

// Type 2 goes to the dice sets and 1 to the directives, while -1 does nothing and reports nothing.
// The numbers 0 and 3, just outside the known ones, give an error.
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
        // Cleared in each round, so the error list holds that round's message alone.
        Prompts::ConsoleMessages().clear();
        Caches::UpdateSingleCache(invalid);
        EXPECT_EQ(errors(), QStringList{"Invalid cacheType in Caches.UpdateSingleCache()"});
    }
    // Still the two entries from the valid types: an invalid one calls no hook.
    EXPECT_EQ(log.calls.size(), 2);
}

TEST_F(CachesTest, AnUpdateInSlicesStepsFromTheEventLoopAndIsFinishedBeforeClosing)
{
    CacheLog log;
    Caches::CacheHooks hooks;
    hooks.diceSetsUpdate = [&log] { log.calls.append("dice sets update"); };
    hooks.diceSetsClose = [&log] { log.calls.append("dice sets close"); };
    hooks.diceSetsUpdateInSteps = [&log](const FolderItemPtr &written) {
        log.calls.append("steps of " + written->Name());
        // The count is shared because a std::function may be copied, and its copies must count
        // down together. From 3 the steps leave 2, 1 and 0, so the third returns false and ends
        // the update.
        auto left = std::make_shared<int>(3);
        return std::function<bool()>([&log, left] {
            log.calls.append(QStringLiteral("step"));
            return --*left > 0;
        });
    };
    // Replaces the hooks the log installed, leaving those for initializing and for directives
    // unset. The log's destructor still removes the new ones.
    Caches::SetCacheHooks(hooks);
    const FolderItemPtr file = item("Set.xml");

    // A step at each turn of the event loop, none in the call.
    Caches::UpdateSingleCacheInSlices(2, file);
    // The hook that prepares the steps runs within the call, but no step does.
    EXPECT_EQ(log.calls, QStringList{"steps of Set.xml"});
    EXPECT_TRUE(Caches::Updating());
    QCoreApplication::processEvents();
    // The opening entry and one step: a single turn of the event loop must not run two.
    EXPECT_EQ(log.calls.size(), 2);
    while (Caches::Updating())
        QCoreApplication::processEvents();
    EXPECT_EQ(log.calls, (QStringList{"steps of Set.xml", "step", "step", "step"}));

    // Closing first finishes the steps left; an update at once drops them.
    log.calls.clear();
    Caches::UpdateSingleCacheInSlices(2, file);
    // All three steps are still waiting here, and closing runs them before the close hook, so the
    // close works on a finished update.
    Caches::Close();
    EXPECT_EQ(log.calls, (QStringList{"steps of Set.xml", "step", "step", "step", "dice sets close"}));
    EXPECT_FALSE(Caches::Updating());
    log.calls.clear();
    Caches::UpdateSingleCacheInSlices(2, file);
    // The full update makes the waiting steps needless. The turn of the event loop that follows
    // shows that none was left queued.
    Caches::UpdateSingleCache(2);
    EXPECT_FALSE(Caches::Updating());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.calls, (QStringList{"steps of Set.xml", "dice sets update"}));

    // Other caches, or none in steps, are updated at once.
    log.calls.clear();
    // Type -1 leaves no entry even through this call. After the step hook is removed, type 2 falls
    // back to the plain update, the one entry expected.
    Caches::UpdateSingleCacheInSlices(-1, file);
    hooks.diceSetsUpdateInSteps = nullptr;
    Caches::SetCacheHooks(hooks);
    Caches::UpdateSingleCacheInSlices(2, file);
    EXPECT_EQ(log.calls, QStringList{"dice sets update"});
    EXPECT_FALSE(Caches::Updating());
}

// No log is made here, so the hooks are unset and must be skipped silently. This relies on other
// tests taking theirs away.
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
    // Windows register as they are made, the newest in front, so the order of these three
    // declarations sets the order of the notices. The one made with false is passed over.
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
    // Back was made after middle and so lies in front of it. Activating middle puts it between
    // back and front, where it is still waiting for its notice when back closes it.
    OpenWindows::instance().activated(*middle);
    TestWindow front("NoteW");
    // Back-most first: "back" is told first and closes the middle window.
    back.onCacheChanged = [&] { middle.reset(); };
    // A null file is passed on like any other, and front is still told although the list shrank
    // during the round.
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
        // Creation gives c, b, a from front to back; activating a moves it to the front and leaves
        // c before b.
        OpenWindows::instance().activated(a);
        expected = {&a, &c, &b};
        EXPECT_EQ(OpenWindows::instance().frontToBack(), expected);
        // Taken out by hand while the window still exists, so its destruction at the end of the
        // block finds it already gone.
        OpenWindows::instance().unregisterWindow(c);
        expected = {&a, &b};
        EXPECT_EQ(OpenWindows::instance().frontToBack(), expected);
    }
    expected = {&a};
    EXPECT_EQ(OpenWindows::instance().frontToBack(), expected);
}
