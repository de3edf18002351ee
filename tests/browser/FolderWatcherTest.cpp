#include "browser/FolderWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BrowserFixtures.h"
#include "platform/VirtualKeyCodes.h"
#include "support/Waits.h"

namespace dorimo::testing {
namespace {

using namespace std::chrono_literals;

// Runs a shell command line in another process, as another program changing the folder would.
void Peer(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

class FolderWatchPeerTest : public BrowserTest {
  protected:
    // Waits for the watcher's post and delivers it a second after the last fill.
    bool DeliverChange() {
        if (!host.WaitForPostedTask(10s)) return false;
        host.AdvanceClock(1001);
        host.DeliverPosted();
        return true;
    }
};

TEST_F(FolderWatchPeerTest, FilesMadeRenamedInAndDeletedByAnotherProcessComeAndGo) {
    const auto folder = Folder();
    const auto outside = Folder("elsewhere");
    OpenBrowser();
    Peer("echo x > " + Quote(folder / "new.jpg"));
    ASSERT_TRUE(DeliverChange());
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"new.jpg"});

    // An atomic save: written elsewhere, renamed into the folder.
    Peer("echo x > " + Quote(outside / "saved.gif") + " && mv " + Quote(outside / "saved.gif") +
         " " + Quote(folder / "saved.gif"));
    ASSERT_TRUE(DeliverChange());
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"saved.gif", u"new.jpg"}));

    Peer("rm " + Quote(folder / "new.jpg"));
    ASSERT_TRUE(DeliverChange());
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"saved.gif"});
}

TEST_F(FolderWatchPeerTest, ShowingAnotherFolderMovesTheWatch) {
    const auto one = Folder("one");
    const auto two = Folder("two");
    RegisterFolders({u"\\one\\", u"\\two\\"});
    OpenBrowser();
    browser->KeyDown(vk::kRight);                // the watch moves to "two"
    Peer("echo x > " + Quote(one / "old.jpg"));  // no longer watched
    // Changes in "two" are seen once the thread has taken the new folder.
    bool seen = false;
    for (int attempt = 0; attempt < 50 && !seen; ++attempt) {
        Peer("echo x > " + Quote(two / ("n" + std::to_string(attempt) + ".jpg")));
        seen = host.WaitForPostedTask(200ms);
    }
    ASSERT_TRUE(seen);
    host.AdvanceClock(1001);
    host.DeliverPosted();
    for (const auto& name : Names()) EXPECT_NE(name, u"old.jpg");
    EXPECT_FALSE(Names().empty());

    browser->KeyDown(vk::kLeft);  // back to "one"
    seen = false;
    for (int attempt = 0; attempt < 50 && !seen; ++attempt) {
        Peer("echo x > " + Quote(one / ("m" + std::to_string(attempt) + ".jpg")));
        seen = host.WaitForPostedTask(200ms);
    }
    EXPECT_TRUE(seen);
}

TEST(FolderWatcherTest, StopJoinsSoNothingIsCalledAfterwards) {
    TestPlaces places;
    std::filesystem::create_directories(places.root() / "w");
    std::atomic<int> calls{0};
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.Start(u"\\w\\", [&] { ++calls; }));
    watcher.Stop();
    EXPECT_FALSE(watcher.running());
    // A second watcher on the folder sees the change, and so would the first had it not stopped:
    // its thread wakes with the witness's, and is given as long again as the witness took.
    std::atomic<bool> witnessed{false};
    FolderWatcher witness;
    ASSERT_TRUE(witness.Start(u"\\w\\", [&] { witnessed = true; }));
    const auto written = std::chrono::steady_clock::now();
    WriteHostFile(places.root() / "w" / "a.jpg", "x");
    ASSERT_TRUE(WaitUntil([&] { return witnessed.load(); }));
    std::this_thread::sleep_for(std::chrono::steady_clock::now() - written + 50ms);
    witness.Stop();
    EXPECT_EQ(calls.load(), 0);
    // A missing folder: the thread waits on its events until stopped.
    ASSERT_TRUE(watcher.Start(u"\\missing\\", [&] { ++calls; }));
    watcher.Rearm(u"\\also missing\\");
    watcher.Stop();
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace dorimo::testing
