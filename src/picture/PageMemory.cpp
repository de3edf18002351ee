/*
 * Serves memory pages straight from the kernel and keeps one returned area for the next taker.
 * TakePages tries that area first and falls back to MapPages; GivePagesBack puts the returned area
 * into the slot and unmaps the one it displaces. A mutex guards the slot, and the mapping calls
 * run after it is released, so a slow one does not hold up other threads.
 */
#include "picture/PageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <utility>

namespace dorimo {

// The kernel backs only aligned ranges with huge pages: the mapping is made larger and trimmed.
std::uint8_t* MapPages(std::size_t size, std::size_t& mapped) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (size + page - 1) / page * page;
    const bool huge = size >= kHugePage;
    const std::size_t slack = huge ? kHugePage : 0;
    void* area =
        mmap(nullptr, pages + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::uint8_t*>(area);
    if (huge) {
        // A start 1 MiB past a 2 MiB boundary gives a head of 1 MiB, and the other 1 MiB of slack
        // is cut from the tail. The outer remainder turns the 2 MiB of an aligned start into 0.
        const std::size_t head =
            (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
        if (head > 0) munmap(start, head);
        if (slack > head) munmap(start + head + pages, slack - head);
        start += head;
        madvise(start, pages, MADV_HUGEPAGE);
    }
    mapped = pages;
    return start;
}

void UnmapPages(std::uint8_t* start, std::size_t mapped) {
    munmap(start, mapped);
}

namespace {

// The pages given back last; surfaces are made and given back on more than one thread.
struct KeptPages {
    std::mutex lock;
    std::uint8_t* start = nullptr;
    std::size_t mapped = 0;
};
KeptPages& Kept() {
    static KeptPages kept;
    return kept;
}

}  // namespace

std::uint8_t* TakePages(std::size_t size, std::size_t& mapped) {
    KeptPages& kept = Kept();
    {
        const std::lock_guard hold(kept.lock);
        // Halving bounds the waste: a kept 10 MiB serves requests of 5 to 10 MiB.
        if (kept.start != nullptr && kept.mapped >= size && kept.mapped / 2 <= size) {
            mapped = std::exchange(kept.mapped, 0);
            return std::exchange(kept.start, nullptr);
        }
    }
    return MapPages(size, mapped);
}

void GivePagesBack(std::uint8_t* start, std::size_t mapped) {
    if (mapped > kKeptPagesLimit) return UnmapPages(start, mapped);
    KeptPages& kept = Kept();
    {
        const std::lock_guard hold(kept.lock);
        std::swap(start, kept.start);
        std::swap(mapped, kept.mapped);
    }
    if (start != nullptr) UnmapPages(start, mapped);
}

}  // namespace dorimo
