#include "filecommands/DesktopTrash.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Launcher.h"
#include "support/RunProgram.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

// gio reads the trash through the gvfs trash backend, which needs a session bus of its own.
class DesktopTrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FindProgram("gio") || !FindProgram("dbus-run-session")) {
            GTEST_SKIP() << "gio (libglib2.0-bin) or dbus-run-session is not installed";
        }
    }
    ProgramRun Gio(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {"--", "gio"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return testing::RunProgram(FindProgram("dbus-run-session")->string(), all, places.top());
    }
    TestPlaces places;
};

TEST_F(DesktopTrashTest, GioListsTheTrashedFileAndRestoresIt) {
    const fs::path file = places.root() / "My Documents" / "a b%.jpg";
    fs::create_directories(file.parent_path());
    WriteHostFile(file, "picture");
    ASSERT_EQ(MoveFileToTrash(u"\\My Documents\\a b%.jpg"), TrashOutcome::Trashed);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadHostFile(places.data() / "Trash" / "files" / "a b%.jpg"), "picture");

    const ProgramRun list = Gio({"trash", "--list"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    if (list.out.empty() && list.err.find("not supported") != std::string::npos) {
        GTEST_SKIP() << "gio has no trash backend here (gvfs is not installed)";
    }
    EXPECT_NE(list.out.find("\t" + file.string()), std::string::npos) << list.out;

    const ProgramRun restore = Gio({"trash", "--restore", "trash:///a%20b%25.jpg"});
    ASSERT_EQ(restore.exitStatus, 0) << restore.err;
    EXPECT_EQ(ReadHostFile(file), "picture");
}

TEST_F(DesktopTrashTest, ASecondFileOfTheSameNameGetsAPlaceOfItsOwn) {
    const fs::path file = places.root() / "x.jpg";
    WriteHostFile(file, "one");
    ASSERT_EQ(MoveHostFileToTrash(file), TrashOutcome::Trashed);
    WriteHostFile(file, "two");
    ASSERT_EQ(MoveHostFileToTrash(file), TrashOutcome::Trashed);
    const fs::path trash = places.data() / "Trash";
    EXPECT_EQ(ReadHostFile(trash / "files" / "x.jpg"), "one");
    EXPECT_EQ(ReadHostFile(trash / "files" / "x.jpg.2"), "two");
    const std::string record = ReadHostFile(trash / "info" / "x.jpg.2.trashinfo");
    EXPECT_TRUE(record.starts_with("[Trash Info]\nPath=" + file.string() + "\nDeletionDate="))
        << record;
    EXPECT_EQ(MoveHostFileToTrash(file), TrashOutcome::Failed);  // gone already
}

// A card is another file system: its file goes to the card's own .Trash-$UID, recorded by its
// path inside the card. /dev/shm stands in for the card where it is a file system of its own.
TEST_F(DesktopTrashTest, AFileOnACardGoesToTheCardsOwnTrash) {
    struct stat shm {
    }, data{};
    fs::create_directories(places.data());
    if (stat("/dev/shm", &shm) != 0 || stat(places.data().c_str(), &data) != 0 ||
        shm.st_dev == data.st_dev || access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no writable file system other than the test folder's at /dev/shm";
    }
    const fs::path cardTrash = fs::path("/dev/shm") / (".Trash-" + std::to_string(getuid()));
    const bool hadTrash = fs::exists(cardTrash);
    char folderName[] = "/dev/shm/dorimo-card-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const fs::path folder = folderName;
    WriteHostFile(folder / "c.jpg", "card");

    ASSERT_EQ(MoveHostFileToTrash(folder / "c.jpg"), TrashOutcome::Trashed);
    EXPECT_FALSE(fs::exists(folder / "c.jpg"));
    const fs::path record = cardTrash / "info" / "c.jpg.trashinfo";
    EXPECT_TRUE(ReadHostFile(record).starts_with(
        "[Trash Info]\nPath=" + folder.filename().string() + "/c.jpg\n"));
    EXPECT_EQ(ReadHostFile(cardTrash / "files" / "c.jpg"), "card");
    EXPECT_EQ(PermissionsOf(cardTrash), 0700u);

    fs::remove(record);
    fs::remove(cardTrash / "files" / "c.jpg");
    if (!hadTrash) fs::remove_all(cardTrash);
    fs::remove_all(folder);
}

// Where the card's trash folder is not the user's own (another user made it), no trash can be had
// there: only then is the file deleted. As nobody, so that the foreign folder is foreign.
TEST_F(DesktopTrashTest, WithoutATrashOfItsOwnTheFileIsDeleted) {
    constexpr uid_t kNobody = 65534;
    struct stat shm {};
    if (stat("/dev/shm", &shm) != 0 || geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a trash folder that belongs to another user";
    }
    const fs::path foreign = fs::path("/dev/shm") / (".Trash-" + std::to_string(kNobody));
    if (fs::exists(foreign)) GTEST_SKIP() << foreign << " exists already";
    fs::create_directory(foreign);  // root's, not nobody's
    char folderName[] = "/dev/shm/dorimo-card-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const fs::path folder = folderName;
    fs::permissions(folder, fs::perms(0777));
    WriteHostFile(folder / "n.jpg", "n");
    fs::permissions(folder / "n.jpg", fs::perms(0666));
    fs::permissions(places.top(), fs::perms(0777));  // nobody's data folder goes here

    const std::optional<bool> deleted = RunWithoutRoot(
        [&] { return MoveHostFileToTrash(folder / "n.jpg") == TrashOutcome::Deleted; });
    const bool gone = !fs::exists(folder / "n.jpg");
    fs::remove_all(foreign);
    fs::remove_all(folder);
    if (!deleted) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*deleted);
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace dorimo
