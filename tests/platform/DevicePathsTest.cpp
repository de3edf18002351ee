/*
 * Exercises the mapping between backslashed handheld paths and host paths, the choice of the
 * storage root, the XDG folders and the listing of mounted storage cards. The expected paths are
 * built from the root, config, data and runtime folders that TestPlaces supplies. Some tests then
 * change environment variables through it or call SetStorageRoot, and the functions under test
 * must answer for the new values on their next call. The card test looks at the machine's real
 * /dev instead.
 */
#include "platform/DevicePaths.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/StorageCards.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {
namespace fs = std::filesystem;
using namespace devicepaths;

class DevicePathsTest : public testing::Test {
  protected:
    TestPlaces places;
};

using Mapping = std::pair<std::u16string, fs::path>;

// Checks one direction only, device to host. fs::path equality compares element by element, so a
// trailing slash counts: "pen/" and "pen" differ, and the expected values must carry it where it
// belongs.
void ExpectHostPaths(std::span<const Mapping> cases) {
    for (const auto& [device, host] : cases) {
        EXPECT_EQ(ToHost(device), host) << fs::path(device);
    }
}

TEST_F(DevicePathsTest, MapsEachPlace) {
    const fs::path root = places.root();
    fs::create_directory(root / "My Documents");
    const fs::path runtime = places.runtime() / "dorimo";
    const fs::path config = places.config() / "dorimo";
    const fs::path data = places.data() / "dorimo";
    const std::u16string program = ProgramFolder();
    // Appending "" to a path adds the trailing slash. Case is ignored for the known folders:
    // "Palette\" leads to data/palette, and the all-capitals row to data/pen/.
    const Mapping cases[] = {
        {u"\\", root / ""},
        {u"\\My Documents\\a.jpg", root / "My Documents/a.jpg"},
        {u"\\My Documents\\", root / "My Documents/"},
        {u"\\写真\\絵.gif", root / "写真/絵.gif"},
        {u"\\windows\\qkdr_tdec.dej", runtime / "qkdr_tdec.dej"},
        {u"\\Windows\\", runtime / ""},
        {u"\\windows", root / "windows"},  // a folder prefix only: this is a file at the root
        {program + u"qkdori.cfg", config / "qkdori.cfg"},
        {program + u"pen\\a.pen", data / "pen/a.pen"},
        {program + u"Palette\\p.bmp", data / "palette/p.bmp"},
        {u"\\PROGRAM FILES\\DORIMO\\PEN\\", data / "pen/"},
    };
    ExpectHostPaths(cases);
}

// Without a "My Documents" of the storage root's own, "\My Documents\" is the desktop's pictures
// folder as user-dirs.dirs names it (only "$HOME" is expanded; unset or the home itself is
// ~/Pictures), both ways.
TEST_F(DevicePathsTest, WithoutItsOwnMyDocumentsIsThePicturesFolder) {
    const fs::path home = places.root();
    const struct {
        const char* dirs;  // user-dirs.dirs, or nullptr for none
        fs::path pictures;
    } cases[] = {
        {nullptr, home / "Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
        {"# XDG_PICTURES_DIR=\"$HOME/no\"\n  XDG_PICTURES_DIR = \"$HOME/Fotos/\"\n",
         home / "Fotos"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", home / "Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", home / "Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"photos\"\n", home / "Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", home / "My \"Pics\""},
    };
    for (const auto& c : cases) {
        const fs::path dirs = places.config() / "user-dirs.dirs";
        // The row before may have left its file; removing one that is not there is no error, so
        // the nullptr row really runs without any.
        fs::remove(dirs);
        if (c.dirs != nullptr) WriteHostFile(dirs, c.dirs);
        const std::string label = c.dirs != nullptr ? c.dirs : "no user-dirs.dirs";
        EXPECT_EQ(PicturesFolder(), c.pictures) << label;
        EXPECT_EQ(ToHost(u"\\My Documents\\a.jpg"), c.pictures / "a.jpg") << label;
        EXPECT_EQ(ToHost(u"\\my documents\\"), c.pictures / "") << label;
        EXPECT_EQ(ToDevice(c.pictures / "b.gif"), u"\\My Documents\\b.gif") << label;
    }
    // The root's own folder, even a link to nowhere, is "\My Documents\" as on the handheld.
    fs::create_symlink(places.top() / "gone", home / "My Documents");
    EXPECT_EQ(ToHost(u"\\My Documents\\a.jpg"), home / "My Documents/a.jpg");
    // With the link in place, "Pictures" is an ordinary folder of the root and gets its plain path
    // back.
    EXPECT_EQ(ToDevice(home / "Pictures/b.gif"), u"\\Pictures\\b.gif");
}

// A file the desktop hands over from outside every place still has a handheld path, which leads
// back to it.
TEST_F(DevicePathsTest, AFileFromAnywhereHasAHandheldPath) {
    EXPECT_EQ(ToDeviceAnywhere(places.root() / "a.jpg"), u"\\a.jpg");
    // This path lies outside the storage root, so no place's prefix fits and the ":host" form has
    // to carry the full path.
    const fs::path outside = places.top() / "elsewhere" / "b.png";
    const std::u16string device = ToDeviceAnywhere(outside);
    EXPECT_TRUE(device.starts_with(u"\\:host\\")) << fs::path(device);
    EXPECT_EQ(ToHost(device), outside);
    EXPECT_EQ(ToHost(u"\\:host\\etc\\..\\x"), fs::path("/x"));
}

// Saving into "\My Documents\" makes the pictures folder it stands for; no other folder is made.
TEST_F(DevicePathsTest, OnlyTheDocumentsFolderIsMadeForASave) {
    MakeDocumentsFolder(u"\\Other\\");
    EXPECT_FALSE(fs::exists(places.root() / "Other"));
    MakeDocumentsFolder(u"\\My Documents\\");
    EXPECT_TRUE(fs::is_directory(places.root() / "Pictures"));
}

// Dot-dot removes the part before it and stops at the root. In "\a\..\..\..\b" the first one
// cancels a, the other two have nothing left to remove, and b lands right below the root. Forward
// slashes separate as well, and doubled separators count as one.
TEST_F(DevicePathsTest, DotDotNeverLeavesTheStorageRoot) {
    const fs::path root = places.root();
    const Mapping cases[] = {
        {u"\\..\\..\\etc\\passwd", root / "etc/passwd"},
        {u"\\a\\..\\..\\..\\b", root / "b"},
        {u"\\a\\.\\b\\..\\c", root / "a/c"},
        {u"\\a/../../../etc", root / "etc"},
        {u"\\windows\\..\\..\\x", root / "x"},
        {u"..\\x", root / "x"},
        {u"\\\\a\\\\b", root / "a/b"},
    };
    ExpectHostPaths(cases);
}

TEST_F(DevicePathsTest, RootComesFromOptionThenVariableThenHome) {
    const fs::path home = places.top() / "home";
    const fs::path variable = places.top() / "variable";
    // Trailing slashes are trimmed: StorageRoot must equal home without them, and ToDevice must
    // still recognise files below it.
    places.SetEnvironment("HOME", home.native() + "//");
    places.SetEnvironment("DORIMO_ROOT", std::nullopt);
    EXPECT_EQ(StorageRoot(), home);
    EXPECT_EQ(ToDevice(home / "a.jpg"), u"\\a.jpg");
    places.SetEnvironment("DORIMO_ROOT", variable.native());
    EXPECT_EQ(StorageRoot(), variable);
    // The option outranks the variable, and its final "." is normalised away.
    SetStorageRoot(places.top() / "option" / ".");
    EXPECT_EQ(StorageRoot(), places.top() / "option");
    EXPECT_EQ(ToHost(u"\\a"), places.top() / "option" / "a");
    // An empty path withdraws the option, so the variable, still set, decides again.
    SetStorageRoot({});
    EXPECT_EQ(StorageRoot(), variable);
}

// Mapping to the host and back must give the same text, including the trailing backslash of a
// folder. The root itself is a lone backslash, and a host path under none of the places gives an
// empty string, unlike ToDeviceAnywhere.
TEST_F(DevicePathsTest, ToDeviceInvertsToHost) {
    for (std::u16string device :
         {u"\\My Documents\\a.jpg", u"\\windows\\qkdr_tdec.deg", u"\\My Documents\\sub\\"}) {
        EXPECT_EQ(ToDevice(ToHost(device)), device);
    }
    EXPECT_EQ(ToDevice(ToHost(ProgramFolder() + u"pen\\a.pen")), ProgramFolder() + u"pen\\a.pen");
    EXPECT_EQ(ToDevice(ToHost(ProgramFolder() + u"qkdori.cfg")), ProgramFolder() + u"qkdori.cfg");
    EXPECT_EQ(ToDevice(places.root()), u"\\");
    EXPECT_EQ(ToDevice("/nowhere/else"), u"");
}

// The folders also have to exist once asked for. A relative XDG value counts as unset, as the XDG
// specification demands, so both variables end at the defaults below the home, which is
// places.root() here.
TEST_F(DevicePathsTest, FoldersFollowXdgVariables) {
    EXPECT_EQ(ConfigFolder(), places.config() / "dorimo");
    EXPECT_EQ(DataFolder(), places.data() / "dorimo");
    EXPECT_TRUE(fs::is_directory(ConfigFolder()));
    EXPECT_TRUE(fs::is_directory(DataFolder()));
    places.SetEnvironment("XDG_CONFIG_HOME", "relative/is/ignored");
    places.SetEnvironment("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(ConfigFolder(), places.root() / ".config/dorimo");
    EXPECT_EQ(DataFolder(), places.root() / ".local/share/dorimo");
}

TEST_F(DevicePathsTest, RuntimeFolderIsPrivate) {
    EXPECT_EQ(RuntimeFolder(), places.runtime() / "dorimo");
    EXPECT_EQ(PermissionsOf(RuntimeFolder()), 0700u);
}

TEST_F(DevicePathsTest, RuntimeFolderFallsBackToAPrivateTemporaryFolder) {
    const fs::path temp = places.top() / "tmp";
    fs::create_directories(temp);
    places.SetEnvironment("XDG_RUNTIME_DIR", std::nullopt);
    places.SetEnvironment("TMPDIR", temp.native());
    const fs::path expected = temp / ("dorimo-" + std::to_string(geteuid()));
    EXPECT_EQ(RuntimeFolder(), expected);
    EXPECT_EQ(PermissionsOf(expected), 0700u);
    EXPECT_EQ(RuntimeFolder(), expected);  // the same folder on every call
}

// The name the fallback would use is already taken by a link, and following it would put runtime
// files into elsewhere. The folder returned must be a real one directly in temp, whatever its
// name.
TEST_F(DevicePathsTest, RuntimeFolderRefusesALinkPlantedUnderItsName) {
    const fs::path temp = places.top() / "tmp";
    const fs::path elsewhere = places.top() / "elsewhere";
    fs::create_directories(temp);
    fs::create_directories(elsewhere);
    places.SetEnvironment("XDG_RUNTIME_DIR", std::nullopt);
    places.SetEnvironment("TMPDIR", temp.native());
    fs::create_directory_symlink(elsewhere, temp / ("dorimo-" + std::to_string(geteuid())));
    const fs::path folder = RuntimeFolder();
    EXPECT_EQ(folder.parent_path(), temp);
    EXPECT_FALSE(fs::is_symlink(folder));
    EXPECT_EQ(PermissionsOf(folder), 0700u);
}

// A folder of ours that others could enter is not trusted; the one fallback serves the whole run
// and goes when the run ends.
TEST_F(DevicePathsTest, RuntimeFolderOpenToOthersGivesOneFallbackRemovedAtExit) {
    const fs::path temp = places.top() / "tmp";
    fs::create_directories(temp);
    places.SetEnvironment("XDG_RUNTIME_DIR", std::nullopt);
    places.SetEnvironment("TMPDIR", temp.native());
    const fs::path usual = temp / ("dorimo-" + std::to_string(geteuid()));
    fs::create_directory(usual);
    fs::permissions(usual, fs::perms(0755));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Removal happens at process end, so a child process plays the whole run and the parent looks
    // at what remains.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string first = RuntimeFolder().native(), second = RuntimeFolder().native();
        // An empty answer reports failure: the parent then reads 0 bytes and ASSERT_GT stops the
        // test.
        const std::string answer = first == second && fs::is_directory(first) ? first : "";
        static_cast<void>(write(pipeEnds[1], answer.data(), answer.size()));
        std::exit(0);  // the exit handlers run
    }
    // The parent's copy of the write end must go first; while it is open, read would wait for ever
    // if the child wrote nothing.
    close(pipeEnds[1]);
    char buffer[4096];
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    close(pipeEnds[0]);
    int status = 0;
    // Only after the child has ended can the fallback be gone, so the wait must come before the
    // exists check.
    waitpid(child, &status, 0);
    ASSERT_GT(got, 0);
    const fs::path fallback(std::string(buffer, std::size_t(got)));
    EXPECT_NE(fallback, usual);
    EXPECT_EQ(fallback.parent_path(), temp);
    EXPECT_FALSE(fs::exists(fallback));
    // The open folder is left as it was, not tightened to 0700.
    EXPECT_EQ(PermissionsOf(usual), 0755u);
}

TEST(StorageCardsTest, ListsMountPointsOnly) {
    // /dev/shm is a mount point inside /dev on every Linux system; /dev/null is no folder.
    if (!fs::is_directory("/dev/shm") || OnOneFileSystem("/dev", "/dev/shm")) {
        GTEST_SKIP() << "/dev/shm is not a separate file system here";
    }
    const fs::path folders[] = {"/dev"};
    const auto cards = ListStorageCardsIn(folders);
    const auto shmCard = std::find_if(cards.begin(), cards.end(),
                                      [](const StorageCard& card) { return card.name == u"shm"; });
    ASSERT_NE(shmCard, cards.end());
    EXPECT_EQ(shmCard->hostPath, fs::path("/dev/shm"));
    EXPECT_EQ(shmCard->DevicePath(), u"\\shm\\");
    for (const StorageCard& card : cards) EXPECT_NE(card.name, u"null");
}

}  // namespace
}  // namespace dorimo
