#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "settings/SettingsRecord.h"

namespace dorimo::testing {

inline std::span<const std::uint8_t> BytesOf(const SettingsRecord& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

// Equal records, or the offset of the first byte that differs.
inline ::testing::AssertionResult SameBytes(const SettingsRecord& actual,
                                            const SettingsRecord& expected) {
    const auto a = BytesOf(actual);
    const auto e = BytesOf(expected);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != e[i]) {
            return ::testing::AssertionFailure() << "first difference at byte offset " << i << ": "
                                                 << int(a[i]) << " instead of " << int(e[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Every byte random, then the counts and the clamped values put in range so that loading keeps
// them: such a record must come back byte for byte.
inline SettingsRecord RandomValidRecord(unsigned seed) {
    SettingsRecord record;
    std::mt19937 random(seed);
    auto* raw = reinterpret_cast<std::uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i) raw[i] = static_cast<std::uint8_t>(random());
    record.folderCount = 17;
    record.ruleCount = 30;
    record.toHistoryCount = 4;
    record.keyTable.keyCount = 6;
    for (int i = 0; i < record.keyTable.keyCount; ++i)
        record.keyTable.entries[i].action = KeyAction{19 - i};
    record.penDensity = 255;
    record.penTip = 23;
    record.eraserDensity = 1;
    record.eraserTip = 0;
    record.jpegQuality = 7;
    record.fillTolerance = 762;
    return record;
}

}  // namespace dorimo::testing
