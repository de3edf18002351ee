/*
 * Checks two encoders against each other and against known results: EncodeBase64, which gives
 * plain Base64, and AttachmentBase64, which puts line breaks into it. The breaks are compared as a
 * compact list of line lengths, the text itself by taking the breaks out again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mail/Base64.h"

namespace dorimo {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesTheRfcVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(EncodeBase64(Bytes(plain)), encoded) << plain;
    }
    // The three bytes split into the six-bit values 63, 63, 59 and 61, that is //79. Bytes above
    // 0x7F must not be sign-extended on the way.
    const std::vector<std::uint8_t> high = {0xFF, 0xFE, 0xFD};
    EXPECT_EQ(EncodeBase64(high), "//79");
}

struct LineCase {
    std::size_t bytes;
    std::string shape;  // lengths of the text between line breaks, "|" for each break
};

// A break follows every hundredth read, the final empty read included.
TEST(AttachmentBase64, BreaksAfterEveryHundredthRead) {
    // A read takes up to three bytes and gives four characters. 296 bytes take 98 full reads and a
    // short one, 396 characters, and the empty read is the hundredth. With 294 bytes the empty
    // read is only the 99th, so no break follows.
    const LineCase cases[] = {
        {0, "0"},       {3, "4"},       {294, "392"},   {296, "396|0"},     {297, "396|0"},
        {298, "400|0"}, {300, "400|0"}, {301, "400|4"}, {597, "400|396|0"}, {600, "400|400|0"},
    };
    for (const LineCase& c : cases) {
        const std::vector<std::uint8_t> data(c.bytes, 'x');
        const std::string text = AttachmentBase64(data);
        std::string shape;
        std::size_t start = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", start)) {
            shape += std::to_string(at - start) + "|";
            start = at + 2;
        }
        // The rest after the last break is counted even when empty, so text that ends in a break
        // has a shape ending in |0.
        shape += std::to_string(text.size() - start);
        EXPECT_EQ(shape, c.shape) << c.bytes << " bytes";
    }
}

TEST(AttachmentBase64, IsTheSameBase64Apart) {
    // 1000 bytes leave one over after 333 groups, so padding is covered too; multiples of 37 cut
    // to a byte run through all 256 values.
    std::vector<std::uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37);
    std::string joined = AttachmentBase64(data);
    std::erase(joined, '\r');
    std::erase(joined, '\n');
    EXPECT_EQ(joined, EncodeBase64(data));
}

}  // namespace
}  // namespace dorimo
