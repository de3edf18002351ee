#pragma once
// Waiting for what another process does, with a generous limit so that a slow machine passes and
// a fault still fails.

#include <chrono>
#include <filesystem>
#include <functional>

namespace dorimo::testing {

inline constexpr std::chrono::milliseconds kPatience{5000};

// Whether `condition` holds by the time `limit` is over (at once when it holds already); it is
// asked again every few milliseconds.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// Whether `path` exists by the time `limit` is over.
bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit = kPatience);

// Whether this process is left without child processes, counting ended ones nobody has reaped,
// by the time `limit` is over.
bool WaitForNoChildren(std::chrono::milliseconds limit = kPatience);

}  // namespace dorimo::testing
