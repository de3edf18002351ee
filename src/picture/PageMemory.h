#pragma once

#include <cstddef>
#include <cstdint>

namespace dorimo {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Fresh zero pages for `size` bytes (more than 0) straight from the system, starting on a
// huge-page boundary from kHugePage on and marked for huge pages, so that the kernel can back
// large areas with a few huge pages instead of a page fault per 4 KiB. `mapped` receives what to
// give to UnmapPages later. Null when the system has no memory to give.
std::uint8_t* MapPages(std::size_t size, std::size_t& mapped);
void UnmapPages(std::uint8_t* start, std::size_t mapped);

}  // namespace dorimo
