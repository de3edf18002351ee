/*
 * Runs a table of size texts through CacheSizeOfText and expects bytes for well-formed ones and 0
 * for the rest.
 */
#include <gtest/gtest.h>

#include "platform/CacheSize.h"

namespace dorimo {
namespace {

// "48K" is 48 << 10 = 49152 bytes; a trailing newline or a lowercase k gives 0.
TEST(CacheSize, ReadsTheKernelsSizesAndNothingElse) {
    const struct {
        const char* text;
        std::size_t bytes;
    } cases[] = {
        {"32768K", std::size_t{32} << 20},
        {"48K", 48 << 10},
        {"1M", 1 << 20},
        {"2G", std::size_t{2} << 30},
        {"0K", 0},
        {"", 0},
        {"K", 0},
        {"512", 0},
        {"32768K\n", 0},
        {"12k", 0},
        {"-4K", 0},
        {"99999999999999999999K", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CacheSizeOfText(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace dorimo
