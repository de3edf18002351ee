/*
 * Runs the encrypt and decrypt commands on files that are read-only or belong to another user, and
 * checks that such a source stays as it was, while a writable file of the runner's own gives way
 * to its result. A table holds the roles, modes and expected outcomes, and one parameterised test
 * turns a row's roles into user ids, prepares the source, sets its owner and mode, runs the
 * command as the chosen user and compares. Rows whose roles this process cannot take on are
 * skipped, so without root just the ordinary user's own files are covered.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "RunCli.h"
#include "support/TestPlaces.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;

// Who runs the command: an ordinary user (nobody, when the tests run as root), or root, whom
// permissions do not stop.
enum class Runner { OrdinaryUser, Root };
// Whose the file is: the runner's own, or the other one's (root's for the ordinary user).
enum class Owner { Runner, Other };

struct Case {
    const char* what;
    Runner runner;
    const char* command;  // "encrypt" or "decrypt"
    Owner owner;
    // Permission bits set on the source before the run and compared again after a refusal.
    unsigned mode;
    // True expects exit status 1 and an untouched source; false expects exit status 0, the source
    // gone and the target in its place.
    bool refused;
};

// A refused row has a single cause: either mode 0444 on the runner's own file, or a foreign owner
// on a file its owner may write. The last row isolates ownership: 0666 lets everyone write, yet
// root is still refused.
const Case kCases[] = {
    {"an ordinary user, root's picture in a folder open to all", Runner::OrdinaryUser, "encrypt",
     Owner::Other, 0644, true},
    {"an ordinary user, a read-only picture of their own", Runner::OrdinaryUser, "encrypt",
     Owner::Runner, 0444, true},
    {"an ordinary user, root's container", Runner::OrdinaryUser, "decrypt", Owner::Other, 0644,
     true},
    {"an ordinary user, a read-only container of their own", Runner::OrdinaryUser, "decrypt",
     Owner::Runner, 0444, true},
    {"an ordinary user, a picture of their own", Runner::OrdinaryUser, "encrypt", Owner::Runner,
     0644, false},
    {"an ordinary user, a container of their own", Runner::OrdinaryUser, "decrypt", Owner::Runner,
     0644, false},
    {"root, a read-only picture", Runner::Root, "encrypt", Owner::Runner, 0444, true},
    {"root, another user's picture", Runner::Root, "encrypt", Owner::Other, 0644, true},
    {"root, another user's container", Runner::Root, "decrypt", Owner::Other, 0666, true},
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class ProtectedFiles : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // Everyone may pass through and write in the folder: only the file's own state decides.
        fs::permissions(places.top(), fs::perms(0755));
        fs::permissions(places.root(), fs::perms(0777));
        fs::create_directory(scratch);
        // The command may run as nobody, and its captured output lands here, so that user must be
        // able to create files.
        fs::permissions(scratch, fs::perms(0777));
        WriteHostFile(password, "secret\n");
        // Readable by the other user too; otherwise a run could fail over the password and not
        // over the state of the source.
        fs::permissions(password, fs::perms(0644));
    }
    std::string In(const std::string& name) const { return (places.root() / name).native(); }
    // The runner's user and the file owner's, or nothing when this run cannot be them.
    static std::optional<uid_t> UserOf(Runner runner) {
        if (runner == Runner::Root) return geteuid() == 0 ? std::optional(kRoot) : std::nullopt;
        return geteuid() == 0 ? kNobody : geteuid();
    }
    // Run as root, an ordinary runner with Owner::Other gives kRoot, and a root runner gives
    // kNobody. Run without root, Owner::Other gives nothing and the row is skipped.
    static std::optional<uid_t> OwnerOf(const Case& c) {
        const std::optional<uid_t> runner = UserOf(c.runner);
        if (!runner || c.owner == Owner::Runner) return runner;
        if (geteuid() != 0) return std::nullopt;  // only root gives files away
        return *runner == kRoot ? kNobody : kRoot;
    }
    // The command as `user`; its output through the scratch folder.
    std::optional<testing::CliRun> RunAs(uid_t user, const std::vector<std::string>& arguments) {
        // No change of user is needed here, so this path always holds a result; the other one may
        // be empty when root cannot be given up.
        if (user == geteuid()) return testing::RunCli(arguments, scratch);
        return testing::RunProgramWithoutRoot(DORIMO_CLI_PROGRAM, arguments, scratch);
    }

    TestPlaces places;
    // Initialised from `places`, which therefore has to be declared first.
    fs::path scratch = places.top() / "scratch";
    fs::path password = places.top() / "pw";
};

TEST_P(ProtectedFiles, AreNeitherReplacedNorDeleted) {
    const Case& c = GetParam();
    const std::optional<uid_t> user = UserOf(c.runner);
    const std::optional<uid_t> owner = OwnerOf(c);
    if (!user || !owner) GTEST_SKIP() << "needs root to run as or to give files to another user";
    const bool encrypting = std::string(c.command) == "encrypt";
    const std::string source = In(encrypting ? "a.gif" : "a.gif.enc");
    const std::string target = In(encrypting ? "a.gif.enc" : "a.gif");
    WriteHostFile(In("a.gif"), kTinyGif);
    if (!encrypting) {
        // The container comes from the command itself, run as the test's own user before owner and
        // mode change. This step must also remove a.gif, because the refused decrypt rows expect
        // that target to be absent at the end.
        ASSERT_EQ(testing::RunCli({"encrypt", In("a.gif"), "--password-file", password}, scratch)
                      .exitStatus,
                  0);
    }
    const std::string before = ReadHostFile(source);
    ASSERT_EQ(chown(source.c_str(), *owner, *owner), 0);
    ASSERT_EQ(chmod(source.c_str(), c.mode), 0);

    const std::optional<testing::CliRun> run =
        RunAs(*user, {c.command, source, "--password-file", password});
    if (!run) GTEST_SKIP() << "cannot give up root here";
    if (!c.refused) {
        EXPECT_EQ(run->exitStatus, 0) << run->err;
        EXPECT_FALSE(fs::exists(source));
        EXPECT_TRUE(fs::exists(target));
        return;
    }
    EXPECT_EQ(run->exitStatus, 1);
    EXPECT_THAT(run->err, HasSubstr("read-only or another user's"));
    EXPECT_THAT(run->err, HasSubstr("is left as it was"));
    EXPECT_EQ(ReadHostFile(source), before);
    // A right message and equal bytes do not rule out that the file was written anew, so owner and
    // mode are compared as well.
    struct stat info {};
    ASSERT_EQ(stat(source.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, *owner);
    // The mask drops the file type bits: a regular file's 0100444 becomes 0444.
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_FALSE(fs::exists(target));
}

INSTANTIATE_TEST_SUITE_P(EncryptAndDecrypt, ProtectedFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold just letters, digits and underscores, and must
                             // differ within the suite. "root, a read-only picture" becomes
                             // "root__a_read_only_picture".
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // values other than EOF, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace dorimo
