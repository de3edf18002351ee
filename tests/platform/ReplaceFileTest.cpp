/*
 * Puts a file, link, folder or FIFO at a target path in a temporary folder, runs the replacing
 * routines on it, and checks the answer, the content, the permissions and what else lies in the
 * folder afterwards. The table kCases feeds one parameterised test, which plants a state, counts
 * entries, makes the call and then runs the row's own check. The separate tests below it cover
 * what needs more setup: the umask, a user other than root, failing writes, two writers at once, a
 * second file system and leftovers of earlier writers. Several of them give files to another user,
 * which takes root.
 */
#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/DevicePaths.h"
#include "support/CaseNames.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Owner for files and links that must not count as the test's own. Changing an owner to another
// user takes root, so the uses of it assert that the change worked.
constexpr uid_t kNobody = 65534;
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};

// The target lies in places.root() and the victim in places.top(), so a victim never counts in
// Entries(). places must stay the first member, because file and victim are initialised from it.
class ReplaceFileTest : public ::testing::Test {
  public:
    TestPlaces places;
    fs::path file = places.root() / "a.gif";
    fs::path victim = places.top() / "victim";

    // Counts direct children only, names with a leading dot included, so a forgotten temporary
    // file shows up in the number.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(places.root()), {}));
    }
    // Sets the mode with chmod after writing, because the umask cuts the mode of a newly created
    // file but leaves chmod alone. A failed assertion leaves this helper only, and the calling
    // test runs on.
    void WriteOld(unsigned mode) {
        WriteHostFile(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
    }
    // Finds temporaries by the prefix the routine itself exports, so a change of the prefix there
    // is followed here.
    std::vector<std::string> TemporaryNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(places.root())) {
            const std::string name = entry.path().filename();
            if (name.starts_with(kTemporaryPrefix)) names.push_back(name);
        }
        return names;
    }
};

// One hostile or awkward state of the target's folder, what the routine must answer, and what
// must hold afterwards.
struct Case {
    const char* name;
    // Runs before the entries are counted, so whatever it creates belongs to the starting state.
    std::function<void(ReplaceFileTest&)> plant;
    ReplaceOptions options;
    std::errc expected;  // std::errc() for success
    // Looks at content, kind or permissions after the call; the answer and the number of entries
    // are checked for it by the shared test.
    std::function<void(ReplaceFileTest&)> check;
};

void PlantVictim(ReplaceFileTest& t) {
    WriteHostFile(t.victim, "victim");
}

// The link stores the path as given, so a plain "b.gif" is looked up in the link's own folder.
// lchown changes the link and not what it points to, which chown would do. The one id serves as
// both user and group.
void Link(const fs::path& to, const fs::path& at, uid_t owner = geteuid()) {
    fs::create_symlink(to, at);
    ASSERT_EQ(lchown(at.c_str(), owner, owner), 0);
}

const Case kCases[] = {
    {"links planted at the names earlier writers used and at our prefix",
     [](ReplaceFileTest& t) {
         PlantVictim(t);
         // Four links at names a writer might pick for its temporary file. A writer that opened
         // such a name and followed the link would overwrite the victim, which the check would see
         // as changed content.
         for (const char* name : {".a.gif.partial", "..a.gif.partial.0123456789abcdef",
                                  ".a.gif.0123456789abcdef", ".dorimo-tmp-0000000000000000"}) {
             Link(t.victim, t.places.root() / name);
         }
     },
     ReplaceOptions::KeepOld(), std::errc(),
     [](ReplaceFileTest& t) {
         EXPECT_EQ(ReadHostFile(t.victim), "victim");
         EXPECT_EQ(ReadHostFile(t.file), "new");
     }},
    {"a planted file with mode 6777 gives its plain bits only",
     [](ReplaceFileTest& t) { t.WriteOld(06777); }, ReplaceOptions::KeepOld(), std::errc(),
     [](ReplaceFileTest& t) { EXPECT_EQ(PermissionsOf(t.file), 0777u); }},
    {"a read-only target", [](ReplaceFileTest& t) { t.WriteOld(0444); }, ReplaceOptions::KeepOld(),
     std::errc::permission_denied,
     [](ReplaceFileTest& t) { EXPECT_EQ(ReadHostFile(t.file), "old"); }},
    {"another user's file",
     [](ReplaceFileTest& t) {
         // Mode 0666 lets everybody write, so the refusal expected here can come from the owner
         // alone.
         t.WriteOld(0666);
         ASSERT_EQ(chown(t.file.c_str(), kNobody, kNobody), 0);
     },
     ReplaceOptions::KeepOld(), std::errc::permission_denied,
     [](ReplaceFileTest& t) { EXPECT_EQ(ReadHostFile(t.file), "old"); }},
    {"our own link to a picture in the storage root: the picture is replaced, the link stays",
     [](ReplaceFileTest& t) {
         // The same layout as the row with another user's link further down. There the link's
         // owner is the one difference, and it turns success into a refusal.
         WriteHostFile(t.places.root() / "b.gif", "old");
         Link("b.gif", t.file);
     },
     ReplaceOptions::KeepOld(), std::errc(),
     [](ReplaceFileTest& t) {
         // Both halves matter: a plain rename over the target's name would leave a new file where
         // the link was and b.gif with its old content.
         EXPECT_TRUE(fs::is_symlink(t.file));
         EXPECT_EQ(ReadHostFile(t.places.root() / "b.gif"), "new");
     }},
    {"our own link out of the program's places",
     [](ReplaceFileTest& t) {
         // The link belongs to us, as in the row before, but leads to places.top(), outside the
         // storage root, and is refused for that.
         PlantVictim(t);
         Link(t.victim, t.file);
     },
     ReplaceOptions::KeepOld(), std::errc::too_many_symbolic_link_levels,
     [](ReplaceFileTest& t) { EXPECT_EQ(ReadHostFile(t.victim), "victim"); }},
    {"another user's link, even to a picture of ours",
     [](ReplaceFileTest& t) {
         WriteHostFile(t.places.root() / "b.gif", "old");
         Link("b.gif", t.file, kNobody);
     },
     ReplaceOptions::KeepOld(), std::errc::too_many_symbolic_link_levels,
     [](ReplaceFileTest& t) { EXPECT_EQ(ReadHostFile(t.places.root() / "b.gif"), "old"); }},
    {"a dangling link", [](ReplaceFileTest& t) { Link(t.places.root() / "none.gif", t.file); },
     ReplaceOptions::KeepOld(), std::errc::too_many_symbolic_link_levels,
     [](ReplaceFileTest& t) { EXPECT_FALSE(fs::exists(t.places.root() / "none.gif")); }},
    {"not replacing: an existing file stays", [](ReplaceFileTest& t) { t.WriteOld(0644); },
     ReplaceOptions::KeepOld().NotReplacing(), std::errc::file_exists,
     [](ReplaceFileTest& t) { EXPECT_EQ(ReadHostFile(t.file), "old"); }},
    {"not replacing: a dangling link stays and nothing appears where it points",
     [](ReplaceFileTest& t) { Link(t.victim, t.file); }, ReplaceOptions::KeepOld().NotReplacing(),
     std::errc::file_exists, [](ReplaceFileTest& t) { EXPECT_FALSE(fs::exists(t.victim)); }},
    {"not replacing: a new name gets the file", [](ReplaceFileTest&) {},
     ReplaceOptions::Exactly(0640).NotReplacing(), std::errc(),
     [](ReplaceFileTest& t) {
         EXPECT_EQ(ReadHostFile(t.file), "new");
         EXPECT_EQ(PermissionsOf(t.file), 0640u);
     }},
    {"a folder", [](ReplaceFileTest& t) { fs::create_directory(t.file); },
     ReplaceOptions::KeepOld(), std::errc::is_a_directory,
     [](ReplaceFileTest& t) { EXPECT_TRUE(fs::is_directory(t.file)); }},
    {"a FIFO", [](ReplaceFileTest& t) { ASSERT_EQ(mkfifo(t.file.c_str(), 0644), 0); },
     ReplaceOptions::KeepOld(), std::errc::invalid_argument,
     [](ReplaceFileTest& t) { EXPECT_TRUE(fs::is_fifo(t.file)); }},
};

// Joins the fixture with the table's rows. The rows' functions take the base class, so they can
// reach the paths and helpers but not the parameter.
class ReplaceFileCases : public ReplaceFileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ReplaceFileCases, AnswersAndLeavesNoTemporaryFile) {
    const Case& c = GetParam();
    c.plant(*this);
    // Counted after planting. The first row starts with its 4 links and may end with 5 entries,
    // the fifth being the new target.
    const std::size_t before = Entries();
    const std::error_code error = ReplaceHostFileContents(file, kNew, c.options);
    // std::errc() stands for no error, which an error code shows by being false, so success is
    // asked in its own way.
    if (c.expected == std::errc()) {
        EXPECT_FALSE(error) << error.message();
    } else {
        EXPECT_EQ(error, c.expected) << error.message();
    }
    c.check(*this);
    // One more entry is allowed for a target that did not exist before. A temporary left beside a
    // new target would make two.
    EXPECT_LE(Entries(), before + 1);
    for (const std::string& name : TemporaryNames()) {
        EXPECT_TRUE(fs::is_symlink(places.root() / name)) << name;  // only the planted link
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplaceFileCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and wants them distinct, so the sentences in the table are
                             // converted first.
                             return testing::CaseName(info.param.name);
                         });

TEST_F(ReplaceFileTest, KeepsTheOldPermissionsAndLeavesNothingElse) {
    WriteOld(0640);
    // An error code is true when it holds an error, so ASSERT_FALSE here demands success.
    ASSERT_FALSE(ReplaceHostFileContents(file, kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(file), "new");
    EXPECT_EQ(PermissionsOf(file), 0640u);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, NewFileGetsTheUsualPermissions) {
    // The umask belongs to the whole process. It is put back before the first assertion, since a
    // failed ASSERT leaves the test at once and later tests would inherit the mask. The expected
    // 0644 is 0666 without the bits of 022.
    const mode_t saved = umask(022);
    const std::error_code error = ReplaceHostFileContents(file, kNew, ReplaceOptions::KeepOld());
    umask(saved);
    ASSERT_FALSE(error);
    EXPECT_EQ(ReadHostFile(file), "new");
    EXPECT_EQ(PermissionsOf(file), 0644u);
}

TEST_F(ReplaceFileTest, GivenModeHoldsWhateverTheOldFileAndTheUmask) {
    WriteOld(0644);
    ASSERT_FALSE(ReplaceHostFileContents(file, kNew, ReplaceOptions::OwnerOnly()));
    EXPECT_EQ(PermissionsOf(file), 0600u);
    // A mask of 077 would cut 0664 down to 0600, so the result 0664 shows that an exact mode does
    // not pass through the umask.
    const mode_t saved = umask(077);
    const std::error_code error =
        ReplaceHostFileContents(file, kNew, ReplaceOptions::Exactly(0664));
    umask(saved);
    ASSERT_FALSE(error);
    EXPECT_EQ(PermissionsOf(file), 0664u);
}

TEST_F(ReplaceFileTest, FilesInTheRuntimeFolderAreOwnerOnly) {
    const fs::path runtimeFile = devicepaths::RuntimeFolder() / "qkdr_temp.gif";
    WriteHostFile(runtimeFile, "old");
    // KeepOld alone would carry 0644 over. The 0600 expected below shows that the runtime folder's
    // rule outweighs the option.
    fs::permissions(runtimeFile, fs::perms(0644));
    // This entry point takes a device path and must map it to runtimeFile, where the new content
    // is read back.
    ASSERT_FALSE(ReplaceFileContents(u"\\windows\\qkdr_temp.gif", kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(runtimeFile), "new");
    EXPECT_EQ(PermissionsOf(runtimeFile), 0600u);
}

// As root in the table; here as a user that permissions stop, so that both agree.
TEST_F(ReplaceFileTest, ReadOnlyFileIsRefusedWithoutRootToo) {
    // Another user has to pass through the upper folder and create and rename files in the lower
    // one, or both replacements would fail for the wrong reason.
    fs::permissions(places.top(), fs::perms(0755));
    fs::permissions(places.root(), fs::perms(0777));
    WriteOld(0444);
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    // The counterpart to the read-only file: same folder, same owner, mode 0666 instead of 0444.
    // Its success shows that the mode caused the other's refusal.
    const fs::path writable = places.root() / "b.gif";
    WriteHostFile(writable, "old");
    fs::permissions(writable, fs::perms(0666));
    ASSERT_EQ(chown(writable.c_str(), kNobody, kNobody), 0);
    // Both answers are folded into one bool. An empty optional means the user could not be
    // changed, which skips the test. If the first answer is wrong, && leaves the second file
    // untouched.
    const std::optional<bool> asExpected = RunWithoutRoot([&] {
        return ReplaceHostFileContents(file, kNew, ReplaceOptions::KeepOld()) ==
                   std::errc::permission_denied &&
               !ReplaceHostFileContents(writable, kNew, ReplaceOptions::KeepOld());
    });
    if (!asExpected) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*asExpected);
    EXPECT_EQ(ReadHostFile(file), "old");
    EXPECT_EQ(ReadHostFile(writable), "new");
}

TEST_F(ReplaceFileTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
    WriteOld(0644);
    // Writes 4 bytes before reporting failure, so there is a partly filled temporary file to clean
    // up. The error must reach the caller unchanged.
    const auto failing = [](int fd) {
        static_cast<void>(write(fd, "half", 4));
        return std::make_error_code(std::errc::no_space_on_device);
    };
    EXPECT_EQ(ReplaceHostFileWith(file, failing, ReplaceOptions::KeepOld()),
              std::errc::no_space_on_device);
    EXPECT_EQ(ReadHostFile(file), "old");
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(
        ReplaceHostFileContents(places.root() / "none" / "a.gif", kNew, ReplaceOptions::KeepOld()),
        std::errc::no_such_file_or_directory);
}

TEST_F(ReplaceFileTest, FullDiskKeepsTheOldFile) {
    WriteOld(0644);
    // 64 KiB against a limit of 4096 bytes: the write starts well and fails part of the way, as on
    // a disk that fills up.
    const std::vector<std::uint8_t> big(64 * 1024, 'x');
    std::error_code error;
    WithFileSizeLimit(
        4096, [&] { error = ReplaceHostFileContents(file, big, ReplaceOptions::KeepOld()); });
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(ReadHostFile(file), "old");
    EXPECT_EQ(Entries(), 1u);
}

// Each result whole: one writer's content or the other's, never a mix.
TEST_F(ReplaceFileTest, TwoWritersAtOnceEachLeaveAWholeFile) {
    // The two contents differ in byte and in length, so a mixed, cut or overlong result equals
    // neither. Twenty rounds give the writers more chances to overlap, and both calls must succeed
    // in each.
    const std::vector<std::uint8_t> first(256 * 1024, '1'), second(300 * 1024, '2');
    for (int round = 0; round < 20; ++round) {
        std::thread a([&] { EXPECT_FALSE(ReplaceHostFileContents(file, first, {})); });
        std::thread b([&] { EXPECT_FALSE(ReplaceHostFileContents(file, second, {})); });
        a.join();
        b.join();
        const std::string result = ReadHostFile(file);
        EXPECT_TRUE(result == std::string(first.begin(), first.end()) ||
                    result == std::string(second.begin(), second.end()));
    }
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, TargetOnAnotherFileSystem) {
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm) || OnOneFileSystem(shm, places.top())) {
        GTEST_SKIP() << "no second file system here";
    }
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = shm / ("dorimo-test-" + std::to_string(getpid()));
    fs::create_directory(folder);
    // The results are collected first and the folder is removed before they are checked, because
    // it lies outside the fixture's places. A rename cannot cross file systems, so a temporary
    // file has to be made beside the target to end up there.
    const std::error_code error =
        ReplaceHostFileContents(folder / "a.gif", kNew, ReplaceOptions::KeepOld());
    const std::string written = ReadHostFile(folder / "a.gif");
    const auto entries = std::distance(fs::directory_iterator(folder), {});
    fs::remove_all(folder);
    EXPECT_FALSE(error);
    EXPECT_EQ(written, "new");
    EXPECT_EQ(entries, 1);
}

TEST_F(ReplaceFileTest, LongestNameStillHasRoomForTheTemporaryFile) {
    // 255 bytes is the usual limit for one file name on Linux. A temporary name built by adding to
    // the target's name would be too long here.
    const fs::path longName = places.root() / std::string(255, 'n');
    ASSERT_FALSE(ReplaceHostFileContents(longName, kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(longName), "new");
    EXPECT_EQ(Entries(), 1u);
}

// A dead writer's file goes; a live writer's (locked) and another user's stay.
TEST_F(ReplaceFileTest, LeftoversOfDeadWritersAreRemoved) {
    const fs::path dead = places.root() / ".dorimo-tmp-00000000deadbeef";
    const fs::path live = places.root() / ".dorimo-tmp-000000000000a11e";
    const fs::path foreign = places.root() / ".dorimo-tmp-00000000f0e1d2a3";
    // Has no temporary prefix, so it must stay although it is ours and not locked.
    const fs::path unrelated = places.root() / ".a.gif.0123456789abcdef";
    for (const fs::path& path : {dead, live, foreign, unrelated}) WriteHostFile(path, "half");
    ASSERT_EQ(chown(foreign.c_str(), kNobody, kNobody), 0);
    // flock works on a descriptor opened for reading. The lock belongs to this one open, so a
    // second open of the same file conflicts with it even within one process.
    const int held = open(live.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    RemoveLeftoverTemporaries(places.root());
    // Closing drops the lock, so it has to wait until the removal has run.
    close(held);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(unrelated));
}

}  // namespace
}  // namespace dorimo
