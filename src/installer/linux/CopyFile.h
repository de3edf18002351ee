#pragma once
// Copying a file as CopyFile does with overwriting allowed: an existing target is replaced, whole
// or not at all (through the platform's replacing routine); a read-only one, or one of another
// user, makes the copy fail and stays untouched.

#include <filesystem>

namespace carrow {

// True when `to` now holds the bytes of `from`. Only regular files are copied, and a file is
// never copied onto itself.
bool CopyFileOverwriting(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace carrow
