#pragma once
// Copying a file as CopyFile does with overwriting allowed: an existing target is replaced, a
// read-only one (no owner write permission) makes the copy fail and stays untouched.

#include <filesystem>

namespace carrow {

// True when `to` now holds the bytes of `from`. Only regular files are copied, and a file is
// never copied onto itself.
bool CopyFileOverwriting(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace carrow
