/*
 * Checks IsReadOnly as a rule on a mode and two ids, without touching a file. The table says
 * whether file and group are ours, and the test turns that into ids relative to the running
 * process. The first class that fits decides, even where a later one would grant more.
 */
#include "platform/FilePermissions.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace dorimo {
namespace {

struct ReadOnlyCase {
    const char* name;
    std::uint32_t mode;
    bool ourFile;
    bool ourGroup;
    bool readOnly;
};

class ReadOnlyRule : public testing::TestWithParam<ReadOnlyCase> {};

// The class of user we are decides which write bit counts, for root as for anyone.
TEST_P(ReadOnlyRule, LooksAtTheWriteBitOfOurClass) {
    const ReadOnlyCase& c = GetParam();
    // One more than our own id is sure to differ from it.
    const std::uint32_t owner = c.ourFile ? geteuid() : geteuid() + 1;
    const std::uint32_t group = c.ourGroup ? getegid() : getegid() + 1;
    EXPECT_EQ(IsReadOnly(c.mode, owner, group), c.readOnly);
}

// With 0466 on our own file the owner digit 4 lacks the write bit, so the sixes behind it do not
// help.
INSTANTIATE_TEST_SUITE_P(
    Classes, ReadOnlyRule,
    testing::Values(ReadOnlyCase{"OursWritable", 0644, true, true, false},
                    ReadOnlyCase{"OursWithoutOwnerWrite", 0444, true, true, true},
                    ReadOnlyCase{"OursOthersMayWrite", 0466, true, true, true},
                    ReadOnlyCase{"GroupWritable", 0460, false, true, false},
                    ReadOnlyCase{"GroupWithoutGroupWrite", 0646, false, true, true},
                    ReadOnlyCase{"OthersWritable", 0446, false, false, false},
                    ReadOnlyCase{"OthersWithoutOthersWrite", 0664, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
