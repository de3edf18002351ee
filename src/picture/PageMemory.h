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

// Pages for `size` bytes whose contents do not matter: the pages of the surface given back last
// (see GivePagesBack) when they are enough and not more than twice as many, else fresh ones as
// MapPages gives. A picture read after another one of about its size then costs no page faults.
std::uint8_t* TakePages(std::size_t size, std::size_t& mapped);
// Gives pages from MapPages or TakePages back: the last ones given back (up to kKeptPagesLimit)
// are kept for TakePages, and those kept before them are unmapped.
void GivePagesBack(std::uint8_t* start, std::size_t mapped);
inline constexpr std::size_t kKeptPagesLimit = std::size_t{128} << 20;

}  // namespace dorimo
