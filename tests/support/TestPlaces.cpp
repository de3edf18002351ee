/*
 * Gives a test its own folder tree and process environment, and puts the environment back
 * afterwards. The constructor makes the folders first, then passes the variables through
 * SetEnvironment, whose record in saved_ the destructor replays. The free functions handle host
 * files directly or run a body under a restriction: without root in a forked child, or in this
 * process with a lowered file-size limit.
 */
#include "support/TestPlaces.h"

#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/DevicePaths.h"

namespace dorimo {
namespace fs = std::filesystem;

TestPlaces::TestPlaces() {
    std::string pattern = (fs::temp_directory_path() / "dorimo-test-XXXXXX").native();
    // mkdtemp fills in the X's inside pattern itself, so top_ can only be taken from it after the
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    top_ = pattern;
    for (const fs::path& folder : {root(), runtime()}) fs::create_directories(folder);
    fs::permissions(runtime(), fs::perms::owner_all);
    SetEnvironment("HOME", root().native());
    SetEnvironment("DORIMO_ROOT", root().native());
    SetEnvironment("XDG_CONFIG_HOME", config().native());
    SetEnvironment("XDG_DATA_HOME", data().native());
    SetEnvironment("XDG_CACHE_HOME", (top_ / "cache").native());
    SetEnvironment("XDG_RUNTIME_DIR", runtime().native());
    // The programs a test starts show their own Japanese texts whatever the shell's language.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        SetEnvironment(name, std::nullopt);
    }
    devicepaths::SetStorageRoot({});
}

TestPlaces::~TestPlaces() {
    devicepaths::SetStorageRoot({});
    for (const auto& [name, value] : saved_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::error_code ignored;
    // A test may have taken rights away from the top folder, and without them remove_all could not
    // empty it. Errors are dropped because a destructor must not throw.
    fs::permissions(top_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(top_, ignored);
}

void TestPlaces::SetEnvironment(const char* name, const std::optional<std::string>& value) {
    // Only the first change of a name is recorded, so a test that sets HOME again still gets the
    // value from before the constructor back. An empty optional records that the variable was
    // unset, which is not the same as empty.
    if (!saved_.contains(name)) {
        const char* old = getenv(name);
        saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

void WriteHostFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here turns a failed open or a full disk into an exception; left to the stream's
    // destructor, the error would be lost.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.native());
}

std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned PermissionsOf(const fs::path& path) {
    struct stat info {};
    // The mask drops the file type but keeps the set-id and sticky bits: 0100644 becomes 0644.
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool OnOneFileSystem(const fs::path& a, const fs::path& b) {
    struct stat first {
    }, second{};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev;
}

std::optional<bool> RunWithoutRoot(const std::function<bool()>& body) {
    constexpr int kCannotGiveUpRoot = 2;
    constexpr uid_t kNobody = 65534;
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start a child process");
    if (child == 0) {
        // Dropping groups and changing the group both need root, so setuid has to come last.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(kCannotGiveUpRoot);
        }
        // _exit skips the exit handlers and stdio buffers copied from the parent, which the parent
        // still runs and flushes itself. Only the exit code comes back: 0 for true, 1 for false, 2
        // when root could not be given up.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        throw std::runtime_error("the child process did not end normally");
    }
    if (WEXITSTATUS(status) == kCannotGiveUpRoot) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

void WithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& body) {
    // A destructor does the restoring, so the old limit and handler return even when body throws.
    struct Restore {
        rlimit limit{};
        sighandler_t handler = SIG_DFL;
        ~Restore() {
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, handler);
        }
    } restore;
    getrlimit(RLIMIT_FSIZE, &restore.limit);
    restore.handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = restore.limit;
    // Only the soft limit is lowered: raising it again up to the untouched hard limit needs no
    // privilege.
    small.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("cannot limit file sizes");
    body();
}

}  // namespace dorimo
