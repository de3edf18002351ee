/*
 * Holds the cipher to fixed results: a table of ECB vectors, a series of key lengths, one block
 * byte by byte, one pair of words and a digest of the initial tables. The hex vectors all pass
 * through ExpectVector, which converts key and block, turns the byte order around the buffer calls
 * and checks both directions. The digest test reads the tables directly, so it can tell a wrong
 * table entry from a mistake in the rounds or the key schedule.
 */
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "PublishedBlocks.h"
#include "crypto/BlowfishContext.h"
#include "crypto/BlowfishTables.h"

namespace dorimo {
namespace {

using testing::AsKey;
using testing::FromHex;
using testing::SwapHalves;

// The three fields are hex text in big-endian order. They are views that own nothing, so they must
// point at text that outlives the test, as the literals here do.
struct Vector {
    std::string_view key;
    std::string_view plain;
    std::string_view cipher;
};

// googletest finds this function through the namespace of Vector and uses it to name the failing
// row by key and plain text.
void PrintTo(const Vector& v, std::ostream* os) {
    *os << v.key << " " << v.plain;
}

// Enciphers a published (big-endian) block in our little-endian block order, and back.
void ExpectVector(const Vector& v) {
    BlowfishContext context;
    // AsKey builds the string from a range, so a 00 byte does not end the key. kLongKey has one as
    // its 17th byte.
    context.setKey(AsKey(FromHex(v.key)));
    std::vector<std::uint8_t> block = FromHex(v.plain);
    SwapHalves(block);
    context.encipherBuffer(block.data(), block.size());
    // Only a copy is turned for the comparison, because decipherBuffer needs the block in the
    // order encipherBuffer left it. For the cipher 7D856F9A613063F2 the block itself holds 9A 6F
    // 85 7D F2 63 30 61.
    std::vector<std::uint8_t> published = block;
    SwapHalves(published);
    EXPECT_EQ(published, FromHex(v.cipher));
    context.decipherBuffer(block.data(), block.size());
    SwapHalves(block);
    EXPECT_EQ(block, FromHex(v.plain));
}

// Eric Young's ECB table (8-byte keys).
constexpr Vector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The fixture adds no state; it only gives the rows a test suite of their own.
class EcbVector : public ::testing::TestWithParam<Vector> {};
TEST_P(EcbVector, EnciphersAndDeciphers) {
    ExpectVector(GetParam());
}
// Each row becomes a separate test, numbered from 0 to 32 in table order, so one failing vector
// does not hide the others.
INSTANTIATE_TEST_SUITE_P(Published, EcbVector, ::testing::ValuesIn(kEcbVectors));

// Keys of 1..24 bytes: the running key position must wrap correctly for every length.
constexpr std::string_view kLongKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
// The position carries the key length: entry n - 1 belongs to the first n bytes of kLongKey.
// Entries must not be sorted or left out.
constexpr std::string_view kKeyLengthCiphers[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

TEST(BlowfishKeyLength, PublishedVectorsForKeysOfOneToTwentyFourBytes) {
    for (std::size_t n = 1; n <= 24; ++n) {
        SCOPED_TRACE(n);
        // Two hex digits make one byte, so n = 3 takes the key F0E1D2 and the third cipher,
        // E9C2B70A1BC65CF3. The key schedule draws 72 key bytes: with n = 5 the key is used 14
        // times and then 2 bytes more, so it wraps in the middle of a word.
        ExpectVector({kLongKey.substr(0, 2 * n), "FEDCBA9876543210", kKeyLengthCiphers[n - 1]});
    }
}

// The all-0xFF vector as it lies in a settings file or an encrypted picture: each 4-byte half
// least significant byte first.
TEST(BlowfishBlockOrder, AllOnesVectorIsStoredLittleEndian) {
    BlowfishContext context;
    context.setKey("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
    std::array<std::uint8_t, 8> block;
    block.fill(0xFF);
    context.encipherBuffer(block.data(), block.size());
    // SwapHalves takes no part here, so the stored order is checked without that helper. The
    // published 51866FD5 B85ECB8A lies in memory as D5 6F 86 51, then 8A CB 5E B8.
    EXPECT_EQ(block, (std::array<std::uint8_t, 8>{0xD5, 0x6F, 0x86, 0x51, 0x8A, 0xCB, 0x5E, 0xB8}));
}

TEST(BlowfishBlockOrder, BlockFunctionsWorkOnWords) {
    BlowfishContext context;
    context.setKey("TESTKEY");
    std::uint32_t left = 1;
    std::uint32_t right = 2;
    // Both words are passed by reference and overwritten, so the enciphered pair is the input of
    // decipherBlock below. Since these are numbers and not bytes, no byte order enters into it.
    context.encipherBlock(left, right);
    EXPECT_EQ(left, 0xDF333FD2u);
    EXPECT_EQ(right, 0x30A71BB4u);
    context.decipherBlock(left, right);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(right, 2u);
}

// The whole initial table, each word big-endian, against its published SHA-256.
TEST(BlowfishTables, MatchThePublishedDigitsOfPi) {
    std::vector<std::uint8_t> bytes;
    // The lambda is generic so that it takes both tables whatever their types. Each element must
    // convert to one 32-bit word, so the S table has to be a flat run of words.
    const auto append = [&](const auto& words) {
        for (std::uint32_t w : words) {
            // The high byte goes first: 0x01020304 is appended as 01 02 03 04. The shift has to be
            // signed, since the loop ends when it reaches -8.
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(w >> shift));
        }
    };
    // The digest depends on the order, P before S.
    append(kBlowfishInitialP);
    append(kBlowfishInitialS);
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    // EVP_Digest returns 1 on success. A failure stops the test here, before the zero-filled
    // digest is compared.
    ASSERT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr),
              1);
    EXPECT_EQ(std::vector<std::uint8_t>(digest.begin(), digest.end()),
              FromHex("b5643208907b11b20e499a42187dc921f9579d28dadfccbe69a5ce232a55952f"));
}

}  // namespace
}  // namespace dorimo
