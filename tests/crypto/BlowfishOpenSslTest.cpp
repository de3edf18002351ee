// OpenSSL 3 marks its low-level Blowfish calls deprecated; they are exactly the peer wanted here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublishedBlocks.h"
#include "crypto/BlowfishContext.h"

namespace dorimo {
namespace {

using testing::SwapHalves;

// OpenSSL with its halves big-endian, block by block.
std::vector<std::uint8_t> OpenSslEcb(const std::string& key, std::vector<std::uint8_t> data,
                                     int direction) {
    BF_KEY schedule;
    // The length is passed separately, so zero bytes inside a random key do not end it.
    BF_set_key(&schedule, static_cast<int>(key.size()),
               reinterpret_cast<const unsigned char*>(key.data()));
    // OpenSSL reads and writes each half big-endian, so the bytes are turned before and after the
    // loop. The data parameter is a copy, and the caller's buffer stays unchanged.
    SwapHalves(data);
    // The length must be a multiple of 8, because every call reads and writes a full block.
    for (std::size_t at = 0; at < data.size(); at += 8) {
        BF_ecb_encrypt(data.data() + at, data.data() + at, &schedule, direction);
    }
    SwapHalves(data);
    return data;
}

TEST(BlowfishAgainstOpenSsl, RandomKeysOfOneToSeventyTwoBytesAndRandomBuffers) {
    // The fixed seed repeats the same generator sequence on each run, so a failing key length can
    // be reproduced.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t keyLength = 1; keyLength <= 72; ++keyLength) {
        SCOPED_TRACE(keyLength);
        std::string key(keyLength, '\0');
        for (char& c : key) c = static_cast<char>(byte(random));
        // The remainder is 0 to 63, which gives 1 to 64 blocks, or 8 to 512 bytes, and never an
        // empty buffer.
        std::vector<std::uint8_t> plain(8 * (1 + random() % 64));
        for (std::uint8_t& b : plain) b = static_cast<std::uint8_t>(byte(random));

        BlowfishContext context;
        context.setKey(key);
        std::vector<std::uint8_t> cipher = plain;
        context.encipherBuffer(cipher.data(), cipher.size());
        ASSERT_EQ(cipher, OpenSslEcb(key, plain, BF_ENCRYPT));
        std::vector<std::uint8_t> back = cipher;
        context.decipherBuffer(back.data(), back.size());
        ASSERT_EQ(back, plain);
        // OpenSSL also deciphers our output, so the peer confirms both directions.
        ASSERT_EQ(OpenSslEcb(key, cipher, BF_DECRYPT), plain);
    }
}

}  // namespace
}  // namespace dorimo
