#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunCli.h"
#include "platform/ReplaceFile.h"
#include "support/TestPlaces.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Every run sweeps the folder of leftovers on its first write there, while the others are
// writing: no sweep may take a temporary file that a live writer is about to put in place.
TEST(ManyWriters, ConvertsStartedAtOnceIntoOneFolderAllSucceed) {
    constexpr int kWriters = 150;
    TestPlaces places;
    const fs::path in = places.root() / "in.gif";
    WriteHostFile(in, kTinyGif);
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < kWriters; ++i) {
        const std::string kind = i % 2 == 0 ? ".bmp" : ".jpg";
        runs.push_back({"convert", in, places.root() / ("out-" + std::to_string(i) + kind)});
    }
    const std::vector<testing::CliRun> finished =
        testing::RunProgramsAtOnce(DORIMO_CLI_PROGRAM, runs, places.top());
    int failed = 0;
    for (std::size_t i = 0; i < finished.size(); ++i) {
        if (finished[i].exitStatus == 0) continue;
        if (++failed <= 3) ADD_FAILURE() << "run " << i << ": " << finished[i].err;
    }
    EXPECT_EQ(failed, 0);
    for (const std::vector<std::string>& run : runs) {
        std::error_code missing;
        EXPECT_GT(fs::file_size(run[2], missing), 0u) << run[2];
    }
    for (const auto& entry : fs::directory_iterator(places.root())) {
        EXPECT_FALSE(entry.path().filename().native().starts_with(kTemporaryPrefix))
            << entry.path();
    }
}

}  // namespace
}  // namespace dorimo
