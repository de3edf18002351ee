#include "platform/FolderWatch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "platform/Files.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {
namespace fs = std::filesystem;

// inotify queues an event before the call that caused it returns, so a zero wait is enough to
// see whether one was queued.
class FolderWatchTest : public testing::Test {
  protected:
    // Made before a watch exists, so these entries cause no signal of their own.
    void SetUp() override {
        fs::create_directories(places.root() / "pics/sub");
        WriteHostFile(places.root() / "pics/a.jpg", "a");
    }
    TestPlaces places;
};

TEST_F(FolderWatchTest, EventsStaySetUntilReset) {
    WaitEvent event;
    ASSERT_TRUE(event.IsValid());
    EXPECT_FALSE(event.IsSet());
    event.Set();
    // Sets are not counted: one Reset undoes both, and asking does not clear the event.
    event.Set();
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST_F(FolderWatchTest, NameChangesSignalAndRearmClears) {
    FolderChangeNotification watch(u"\\pics\\");
    ASSERT_TRUE(watch.IsValid());
    EXPECT_FALSE(watch.IsSignalled());
    const auto expectSignalled = [&](const char* what) {
        EXPECT_TRUE(watch.IsSignalled()) << what;
        watch.Rearm();
        EXPECT_FALSE(watch.IsSignalled()) << what;
    };
    WriteHostFile(places.root() / "pics/b.jpg", "b");
    expectSignalled("created");
    ASSERT_TRUE(MoveFile(u"\\pics\\b.jpg", u"\\pics\\c.jpg"));
    expectSignalled("renamed");
    ASSERT_TRUE(DeleteFile(u"\\pics\\c.jpg"));
    expectSignalled("deleted");
}

// A file written by another program signals once it is closed, so that a copy under way is
// listed again with its final size; each write on the way does not.
TEST_F(FolderWatchTest, AFileSignalsWhenClosedAfterWritingAndSubfoldersDoNot) {
    FolderChangeNotification watch(u"\\pics\\");
    ASSERT_TRUE(watch.IsValid());
    WriteHostFile(places.root() / "pics/sub/deeper.jpg", "x");
    EXPECT_FALSE(watch.IsSignalled());
    const int fd = ::open((places.root() / "pics/a.jpg").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "more", 4), 4);
    EXPECT_FALSE(watch.IsSignalled());
    ::close(fd);
    EXPECT_TRUE(watch.IsSignalled());
    watch.Rearm();
    const int reader = ::open((places.root() / "pics/a.jpg").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ::close(reader);  // closed without writing
    EXPECT_FALSE(watch.IsSignalled());
    EXPECT_FALSE(FolderChangeNotification(u"\\missing\\").IsValid());
    EXPECT_FALSE(FolderChangeNotification(u"\\pics\\a.jpg").IsValid());
}

TEST_F(FolderWatchTest, WaitEndsAtTheFirstSignalledHandle) {
    WaitEvent stop, rearm;
    FolderChangeNotification watch(u"\\pics\\");
    // The result is an index into this array. The -1 at the end stands for no handle and must be
    // passed over.
    const WaitHandle handles[] = {stop.handle(), rearm.handle(), watch.handle(), -1};
    EXPECT_EQ(WaitForAny(handles, 0), std::nullopt);
    rearm.Set();
    EXPECT_EQ(WaitForAny(handles), 1u);
    rearm.Reset();
    // The event stays set, so the wait succeeds whether it begins before or after this thread
    // runs.
    std::thread other([&] { stop.Set(); });  // set from another thread, as the browser does
    EXPECT_EQ(WaitForAny(handles), 0u);
    other.join();
    // Left set, index 0 would be reported ahead of the watch at index 2.
    stop.Reset();
    WriteHostFile(places.root() / "pics/d.jpg", "d");
    EXPECT_EQ(WaitForAny(handles), 2u);
}

}  // namespace
}  // namespace dorimo
