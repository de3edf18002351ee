/*
 * Creates a uniquely named temporary folder on the first request and hands out the same path
 * afterwards. A function-local static owns it, so its destructor deletes the tree at normal
 * program exit.
 */
#include "bench/support/BenchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace dorimo::bench {
namespace {

class RemovedAtExit {
  public:
    RemovedAtExit() {
        // mkdtemp replaces the six X's in place, hence the writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "dorimo-bench-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RemovedAtExit(const RemovedAtExit&) = delete;
    RemovedAtExit& operator=(const RemovedAtExit&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& BenchFolder() {
    static const RemovedAtExit folder;
    return folder.path();
}

}  // namespace dorimo::bench
