/*
 * Checks how a key shapes the context's tables and how the buffer and block calls treat data. The
 * key tests compare whole contexts with ==, so they need no known ciphertext. The data tests set a
 * key, work on a buffer in place and compare bytes. Each test builds its own contexts, so no state
 * passes between tests.
 */
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/BlowfishContext.h"

namespace dorimo {
namespace {

// The counter is a single byte, so it wraps to 0 after 255; the 4097-byte case below runs through
// that many times.
std::vector<std::uint8_t> Counting(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

TEST(BlowfishContext, KeyBytesBeyondTheSeventySecondTakeNoPart) {
    std::string key(100, '\0');
    // The bytes run from 0x80 to 0xE3, all different and all with the top bit set, so they are
    // negative where char is signed.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<char>(0x80 + i);
    BlowfishContext full;
    full.setKey(key);
    BlowfishContext cut;
    cut.setKey(key.substr(0, 72));
    EXPECT_TRUE(full == cut);
    // The 72nd byte, 0xC7, must still count: without it the key repeats from 0x80 one place
    // earlier and the tables differ.
    BlowfishContext shorter;
    shorter.setKey(key.substr(0, 71));
    EXPECT_FALSE(full == shorter);
}

TEST(BlowfishContext, ResetAndSetKeyStartFromTheInitialTables) {
    const BlowfishContext fresh;
    BlowfishContext used;
    used.setKey("kwzrtp37");
    EXPECT_FALSE(used == fresh);
    used.reset();
    EXPECT_TRUE(used == fresh);

    BlowfishContext once;
    once.setKey("second");
    // The tables already hold another key here, so equality with a context keyed once shows that
    // nothing of "first" remains.
    used.setKey("first");
    used.setKey("second");
    EXPECT_TRUE(used == once);
}

TEST(BlowfishContext, EmptyKeyKeepsTheUnkeyedTables) {
    BlowfishContext context;
    context.setKey("");
    EXPECT_TRUE(context == BlowfishContext());
}

TEST(BlowfishContext, LengthsThatAreNotWholeBlocksLeaveTheBufferUntouched) {
    BlowfishContext context;
    context.setKey("key");
    // From 9 upwards the buffer holds at least one whole block, and even that block must stay as
    // it was.
    for (std::size_t length : {1u, 7u, 9u, 12u, 15u, 4097u}) {
        SCOPED_TRACE(length);
        const std::vector<std::uint8_t> original = Counting(length);
        std::vector<std::uint8_t> buffer = original;
        context.encipherBuffer(buffer.data(), buffer.size());
        EXPECT_EQ(buffer, original);
        context.decipherBuffer(buffer.data(), buffer.size());
        EXPECT_EQ(buffer, original);
    }
    // A null pointer is accepted together with length 0; the check is that the call returns.
    context.encipherBuffer(nullptr, 0);
}

TEST(BlowfishContext, BlocksAreIndependentAndRoundTrip) {
    BlowfishContext context;
    context.setKey("\x01\x80\xFFpassword");
    std::vector<std::uint8_t> buffer(8 * 33, 0x5A);  // 33 equal blocks
    const std::vector<std::uint8_t> original = buffer;
    context.encipherBuffer(buffer.data(), buffer.size());
    EXPECT_NE(buffer, original);
    // Equal plain blocks must give equal cipher blocks, so nothing is carried from one block into
    // the next.
    for (std::size_t at = 8; at < buffer.size(); at += 8) {
        ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + 8, buffer.begin() + at));
    }
    context.decipherBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, original);
}

TEST(BlowfishContext, BufferAndBlockFunctionsAgree) {
    BlowfishContext context;
    context.setKey("agree");
    std::vector<std::uint8_t> buffer = Counting(8);
    context.encipherBuffer(buffer.data(), buffer.size());
    std::uint32_t left = 0x04030201;  // bytes 1..4, least significant first
    std::uint32_t right = 0x08070605;
    context.encipherBlock(left, right);
    // Taking the words apart low byte first, left before right, ties the buffer's byte order to
    // the block function's word order.
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{
                          std::uint8_t(left), std::uint8_t(left >> 8), std::uint8_t(left >> 16),
                          std::uint8_t(left >> 24), std::uint8_t(right), std::uint8_t(right >> 8),
                          std::uint8_t(right >> 16), std::uint8_t(right >> 24)}));
}

}  // namespace
}  // namespace dorimo
