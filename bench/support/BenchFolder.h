#pragma once

#include <filesystem>

namespace dorimo::bench {

// The one folder a benchmark program writes in: made fresh under the system's temporary folder
// when first asked for, and removed with everything in it when the program ends. Inputs that
// take a while to make are made once a run, never kept beside the program or left behind.
const std::filesystem::path& BenchFolder();

}  // namespace dorimo::bench
