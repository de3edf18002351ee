/*
 * Checks that dorimo-cli leaves whole files behind when it is killed in the middle of a command.
 * Each test records the folder as a map of names to bytes before and after a complete run, then
 * hands those states to KillAtRandomPoints. That restores the first state, lets RunAndKill stop
 * the command after a random delay, and compares what is left with the allowed states. A lost,
 * extra or truncated file is therefore a mismatch, except for temporary files, which only have to
 * be gone after a later complete run.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RunCli.h"
#include "platform/ReplaceFile.h"
#include "support/TestPlaces.h"

// POSIX leaves this declaration to the program; it passes the test's environment on to the child.
extern char** environ;

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // name -> bytes, the whole folder

constexpr int kRounds = 100;

// Starts dorimo-cli and kills it with SIGKILL after `delay` (or lets it end, if it is quicker).
void RunAndKill(const std::vector<std::string>& arguments, std::chrono::microseconds delay) {
    std::vector<std::string> words = {DORIMO_CLI_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so the vector must be complete before this
    // loop: growing it afterwards could move them.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input, output and error go to /dev/null, so the child cannot wait for input or
    // write into the test's output.
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    pid_t child = 0;
    // A failed spawn must return here: `child` could still be 0, and kill(0, SIGKILL) would hit
    // the test's own process group.
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(delay);
    // A child that has already ended stays a zombie until waitpid, so its pid cannot belong to
    // another process yet.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so the folder no longer changes when the caller reads
    // it.
    waitpid(child, &status, 0);
}

class KillTest : public ::testing::Test {
  protected:
    std::string At(const std::string& name) const { return (places.root() / name).native(); }
    void Make(const std::string& imagemagick, const std::string& name) {
        const std::string command = "convert " + imagemagick + " '" + At(name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    Files Folder() const {
        Files files;
        for (const auto& entry : fs::directory_iterator(places.root())) {
            files[entry.path().filename()] = ReadHostFile(entry.path());
        }
        return files;
    }
    void Restore(const Files& files) {
        // Empties the folder first, which also clears the temporary files of the previous round.
        for (const auto& entry : fs::directory_iterator(places.root())) fs::remove(entry.path());
        for (const auto& [name, bytes] : files) WriteHostFile(places.root() / name, bytes);
    }
    std::chrono::microseconds TimeOf(const std::vector<std::string>& arguments) {
        const auto start = std::chrono::steady_clock::now();
        testing::RunCli(arguments, places.top());
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
    }

    // Kills the command at random points, `kRounds` times, each from the state `before`. After
    // each kill the folder must be `before` or `after` (whole files under every final name, the
    // sources intact), give or take temporary files; a complete run afterwards (the next start)
    // must leave none of those.
    void KillAtRandomPoints(const std::vector<std::string>& arguments,
                            const std::vector<Files>& allowed) {
        // The first allowed state is the starting point, so the list must not be empty and its
        // order matters.
        const Files before = allowed.front();
        Restore(before);
        const std::chrono::microseconds whole = TimeOf(arguments);
        std::mt19937 random(12345);
        // Delays run to one and a half times the measured duration: for 20000 µs, from 0 to 30000.
        // About a third fall after that time, which covers the last steps of slower runs and the
        // finished state.
        std::uniform_int_distribution<long> point(0, whole.count() * 3 / 2);
        for (int round = 0; round < kRounds; ++round) {
            Restore(before);
            RunAndKill(arguments, std::chrono::microseconds(point(random)));
            Files found = Folder();
            // Drops them from the copy in memory only; on disk they stay until the next Restore.
            std::erase_if(found, [](const auto& file) {
                return std::string_view(file.first).starts_with(kTemporaryPrefix);
            });
            bool matched = false;
            for (const Files& state : allowed) matched = matched || found == state;
            EXPECT_TRUE(matched) << "round " << round;
            if (!matched) {
                for (const auto& [name, bytes] : found)
                    ADD_FAILURE() << name << " " << bytes.size();
                // Stops at the first mismatch, after listing names and sizes; going on would
                // restore the folder and lose the evidence.
                return;
            }
        }
        // The next start, after a last kill at its start.
        Restore(before);
        RunAndKill(arguments, std::chrono::microseconds(whole.count() / 2));
        Files left = Folder();
        for (const auto& [name, bytes] : left) {
            if (!std::string_view(name).starts_with(kTemporaryPrefix)) continue;
            WriteHostFile(places.root() / name, bytes);  // keep the leftover for the next start
        }
        testing::RunCli(arguments, places.top());
        for (const auto& [name, bytes] : Folder()) {
            EXPECT_FALSE(std::string_view(name).starts_with(kTemporaryPrefix)) << name;
        }
    }

    TestPlaces places;
};

// One command's states: what is there before, and what it leaves when done.
Files With(Files files, const std::string& name, const std::string& bytes) {
    // The map is taken by value, so the caller's state stays as it was; an existing entry of that
    // name is replaced.
    files[name] = bytes;
    return files;
}
Files Without(Files files, const std::string& name) {
    files.erase(name);
    return files;
}

TEST_F(KillTest, Convert) {
    Make("-size 400x300 gradient:red-blue", "a.jpg");
    Make("-size 300x200 gradient:green-white", "b.jpg");
    // Fills out.bmp from the other picture, so the killed command replaces an existing file and a
    // mixture of old and new bytes would show.
    ASSERT_EQ(testing::RunCli({"convert", At("b.jpg"), At("out.bmp")}, places.top()).exitStatus, 0);
    const Files before = Folder();
    ASSERT_EQ(testing::RunCli({"convert", At("a.jpg"), At("out.bmp"), "--force"}, places.top())
                  .exitStatus,
              0);
    const Files after = Folder();
    // If both states were equal, the rounds could not tell a finished run from one that did
    // nothing.
    ASSERT_NE(before, after);
    KillAtRandomPoints({"convert", At("a.jpg"), At("out.bmp"), "--force"}, {before, after});
}

TEST_F(KillTest, EncryptAndDecrypt) {
    Make("-size 400x300 gradient:red-blue", "p.jpg");
    // Kept outside places.root(), so Folder does not count it and Restore does not delete it.
    WriteHostFile(places.top() / "pw", "secret\n");
    const std::string pw = (places.top() / "pw").native();
    const Files plain = Folder();
    ASSERT_EQ(
        testing::RunCli({"encrypt", At("p.jpg"), "--password-file", pw}, places.top()).exitStatus,
        0);
    const Files encrypted = Folder();
    // These bytes stand for the result of each later run too, so the comparison relies on the same
    // file and password giving the same container every time.
    const std::string container = encrypted.at("p.jpg.enc");
    // Between the new file's rename and the deletion of the source, both are there and whole.
    const Files both = With(plain, "p.jpg.enc", container);
    KillAtRandomPoints({"encrypt", At("p.jpg"), "--password-file", pw}, {plain, encrypted, both});
    // Decrypting goes the other way, so the encrypted state comes first; it passes through the
    // same state with both files.
    KillAtRandomPoints({"decrypt", At("p.jpg.enc"), "--password-file", pw},
                       {encrypted, plain, both});
    EXPECT_EQ(Without(both, "p.jpg"), encrypted);
}

TEST_F(KillTest, Comment) {
    Make("-size 300x300 gradient:red-blue -colors 200", "t.gif");
    const Files before = Folder();
    ASSERT_EQ(testing::RunCli({"comment", At("t.gif"), "new comment"}, places.top()).exitStatus, 0);
    const Files after = Folder();
    ASSERT_NE(before, after);
    KillAtRandomPoints({"comment", At("t.gif"), "new comment"}, {before, after});
}

TEST_F(KillTest, SettingsReset) {
    ASSERT_EQ(testing::RunCli({"settings", "reset", At("s.cfg")}, places.top()).exitStatus, 0);
    const Files after = Folder();
    Files before = after;
    // XOR with a value other than zero always changes the byte, so the two states differ. The
    // change is made in memory only; KillAtRandomPoints writes it to disk.
    before["s.cfg"][100] ^= 0x55;  // another record of the same size
    KillAtRandomPoints({"settings", "reset", At("s.cfg")}, {before, after});
}

}  // namespace
}  // namespace dorimo
