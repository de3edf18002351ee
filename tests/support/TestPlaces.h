#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dorimo {

// A fresh folder per test that stands in for everything the program would touch in the user's
// home: HOME, DORIMO_ROOT and the XDG folders point into it while the object lives, and it is
// removed with everything in it afterwards; the language variables are unset meanwhile. Create
// one in a fixture's SetUp or a test's body.
class TestPlaces {
  public:
    TestPlaces();
    ~TestPlaces();
    TestPlaces(const TestPlaces&) = delete;
    TestPlaces& operator=(const TestPlaces&) = delete;

    const std::filesystem::path& top() const { return top_; }
    std::filesystem::path root() const { return top_ / "root"; }  // the storage root "\"
    std::filesystem::path runtime() const { return top_ / "runtime"; }
    std::filesystem::path config() const { return top_ / "config"; }
    std::filesystem::path data() const { return top_ / "data"; }

    // Points the variable elsewhere (or removes it) until the object ends.
    void SetEnvironment(const char* name, const std::optional<std::string>& value);

  private:
    std::filesystem::path top_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Writes `bytes` to a host file, replacing it; for building fixtures.
void WriteHostFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadHostFile(const std::filesystem::path& path);
// The permission bits of a host file or folder (not following a link); 0 when it is missing.
unsigned PermissionsOf(const std::filesystem::path& path);
// Whether two existing host paths lie on one file system.
bool OnOneFileSystem(const std::filesystem::path& a, const std::filesystem::path& b);
// Runs `body` in a child process that is not root (nobody, when we are root), since permissions
// do not stop root; gives what it returned, or nothing when root cannot be given up here.
std::optional<bool> RunWithoutRoot(const std::function<bool()>& body);
// Runs `body` with the file-size limit at `bytes`, which stands in for a full disk also for root:
// a write beyond it fails part way (with EFBIG; the limit's signal is ignored meanwhile).
void WithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& body);

}  // namespace dorimo
