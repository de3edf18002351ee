#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imagefiles/gif/GifBlocks.h"
#include "imagefiles/gif/GifLzwDecoder.h"
#include "imagefiles/gif/GifLzwEncoder.h"
#include "imagefiles/gif/GifTestFiles.h"

namespace dorimo {
namespace {

using testing::Bytes;

// Packs codes least significant bit first, each with its own width.
Bytes PackCodes(const std::vector<std::pair<unsigned, int>>& codes) {
    Bytes out;
    std::uint64_t bits = 0;
    int pending = 0;
    for (const auto& [code, width] : codes) {
        bits |= std::uint64_t{code} << pending;
        pending += width;
        while (pending >= 8) {
            out.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            pending -= 8;
        }
    }
    if (pending > 0) out.push_back(static_cast<std::uint8_t>(bits));
    return out;
}

// The data as a chain of sub-blocks of `blockLength` bytes (the last one shorter) and its
// terminator.
Bytes Block(const Bytes& data, std::size_t blockLength) {
    Bytes blocks;
    for (std::size_t at = 0; at < data.size(); at += blockLength) {
        const std::size_t length = std::min(blockLength, data.size() - at);
        blocks.push_back(static_cast<std::uint8_t>(length));
        blocks.insert(blocks.end(), data.begin() + at, data.begin() + at + length);
    }
    blocks.push_back(0);
    return blocks;
}

Bytes DecodeBlocks(const Bytes& blocks, int minCodeSize, std::size_t count) {
    GifLzwDecoder decoder(blocks, 0, minCodeSize, count);
    Bytes out;
    for (auto run = decoder.Next(); !run.empty(); run = decoder.Next()) {
        out.insert(out.end(), run.begin(), run.end());
    }
    EXPECT_FALSE(decoder.failed());
    return out;
}

Bytes Decode(const Bytes& data, int minCodeSize, std::size_t count) {
    return DecodeBlocks(Block(data, 255), minCodeSize, count);
}

// The data of the sub-blocks, and the length of each.
Bytes Unblock(const Bytes& blocks, std::vector<int>* lengths = nullptr) {
    Bytes data;
    for (std::size_t at = 0; at < blocks.size(); at += 1 + blocks[at]) {
        if (lengths) lengths->push_back(blocks[at]);
        data.insert(data.end(), blocks.begin() + at + 1, blocks.begin() + at + 1 + blocks[at]);
    }
    return data;
}

Bytes Encode(const Bytes& indices, std::vector<int>* lengths = nullptr) {
    GifLzwEncoder encoder;
    Bytes blocks;
    EXPECT_TRUE(encoder.Encode(indices.data(), indices.size(), 8, blocks));
    return Unblock(blocks, lengths);
}

Bytes Gradient(std::size_t count) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>((i / 97) ^ (i % 7));
    return out;
}

TEST(GifLzwDecoder, DecodesTheTinyStream) {
    EXPECT_EQ(Decode({0x44, 0x01}, 2, 1), Bytes{0});
}

TEST(GifLzwDecoder, CodeAboveTheNextFreeCodeDrawsNothingAndDecodingGoesOn) {
    // clear, 7 (next free is 6), 1, 7 again, end: only the literal is drawn.
    EXPECT_EQ(Decode(PackCodes({{4, 3}, {7, 3}, {1, 3}, {7, 3}, {5, 3}}), 2, 10), Bytes{1});
}

TEST(GifLzwDecoder, FirstCodeAfterAClearThatIsNoLiteralDrawsNothing) {
    EXPECT_EQ(Decode(PackCodes({{4, 3}, {6, 3}, {2, 3}, {5, 3}}), 2, 10), Bytes{2});
}

TEST(GifLzwDecoder, CodeEqualToTheNextFreeCodeIsThePreviousStringPlusItsFirstByte) {
    EXPECT_EQ(Decode(PackCodes({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 4}}), 2, 10),
              (Bytes{1, 1, 1, 1, 1}));
}

TEST(GifLzwDecoder, WidthGrowsWhenTheNextFreeCodeReachesThePowerOfTwo) {
    // Code size 2: entries 6 and 7 are added by the 2nd and 3rd codes; then codes are 4 bits.
    EXPECT_EQ(Decode(PackCodes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {7, 4}, {5, 4}}), 2, 10),
              (Bytes{0, 1, 2, 1, 2}));
}

TEST(GifLzwDecoder, FullTableWithoutClearCodeDecodesOnAtTwelveBits) {
    std::vector<std::pair<unsigned, int>> codes = {{256, 9}};
    Bytes expected;
    unsigned nextFree = 258;
    int width = 9;
    for (int i = 0; i < 3839 + 6; ++i) {
        const unsigned literal = (i * 7) & 0xFF;
        codes.push_back({literal, width});
        expected.push_back(static_cast<std::uint8_t>(literal));
        if (i > 0 && nextFree < 4096) {
            ++nextFree;
            if (nextFree == (1u << width) && width < 12) ++width;
        }
    }
    ASSERT_EQ(nextFree, 4096u);
    ASSERT_EQ(width, 12);
    codes.push_back({258, 12});  // still the first two literals: no entry was replaced
    expected.insert(expected.end(), {0, 7});
    codes.push_back({257, 12});
    EXPECT_EQ(Decode(PackCodes(codes), 8, expected.size() + 100), expected);
}

TEST(GifLzwDecoder, StopsAtTheFramesEnd) {
    EXPECT_EQ(Decode(PackCodes({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 4}}), 2, 3), (Bytes{1, 1, 1}));
}

TEST(GifLzwDecoder, AFrameEndingInsideAStringGetsItsIndicesAndNoMore) {
    // Long strings (the flat picture's) and short ones (the noise's), the frame ending at and
    // around the edges of the decoder's window and far from the start.
    const Bytes pictures[] = {Bytes(300000, 3), Gradient(300000),
                              testing::RandomIndices(300000, 5)};
    for (const Bytes& indices : pictures) {
        const Bytes data = Encode(indices);
        for (std::size_t count :
             {std::size_t{1}, std::size_t{4095}, std::size_t{4097}, std::size_t{100001},
              std::size_t{262143}, std::size_t{262145}, indices.size() - 1}) {
            const Bytes out = Decode(data, 8, count);
            ASSERT_EQ(out.size(), count);
            EXPECT_TRUE(std::equal(out.begin(), out.end(), indices.begin())) << count;
        }
    }
}

TEST(GifLzwDecoder, CodeSizesOutsideOneToElevenDecodeNothing) {
    for (int size : {0, 12, 255}) {
        EXPECT_TRUE(Decode({0xFF, 0xFF, 0xFF}, size, 10).empty()) << size;
    }
}

TEST(GifLzwDecoder, GarbageOfEveryByteValueStaysBounded) {
    for (int size = 1; size <= 11; ++size) {
        const Bytes noise = testing::RandomIndices(3000, size);
        EXPECT_LE(Decode(noise, size, 5000).size(), 5000u);
    }
}

TEST(GifLzwDecoder, SubBlocksOfAnyLengthGiveTheSameIndices) {
    const Bytes indices = testing::RandomIndices(50000, 3);
    const Bytes data = Encode(indices);
    for (std::size_t length : {1, 2, 7, 200, 255}) {
        EXPECT_EQ(DecodeBlocks(Block(data, length), 8, indices.size()), indices) << length;
    }
}

TEST(GifLzwDecoder, AChainCutShortByTheEndOfTheFileGivesWhatItHolds) {
    const Bytes indices = testing::RandomIndices(5000, 4);
    const Bytes data = Encode(indices);
    Bytes blocks = Block(data, 255);
    blocks.resize(blocks.size() - 100);  // no terminator, the last block 99 bytes short
    const Bytes cut(data.begin(), data.end() - 99);
    EXPECT_EQ(DecodeBlocks(blocks, 8, indices.size()), Decode(cut, 8, indices.size()));
}

// Packs codes at the widths a decoder reads them with, for a stream without clear codes after
// the first: the width grows as the table does, up to 12 bits.
class CodePacker {
  public:
    explicit CodePacker(int minCodeSize)
        : nextFree_((1u << minCodeSize) + 2), width_(minCodeSize + 1) {
        codes_.push_back({1u << minCodeSize, width_});
    }
    // Every code but the first after the clear defines an entry.
    void Add(unsigned code) {
        codes_.push_back({code, width_});
        if (!first_ && nextFree_ < 4096) {
            ++nextFree_;
            if (nextFree_ == (1u << width_) && width_ < 12) ++width_;
        }
        first_ = false;
    }
    unsigned nextFree() const { return nextFree_; }
    Bytes Packed(unsigned endCode) {
        codes_.push_back({endCode, width_});
        return PackCodes(codes_);
    }

  private:
    std::vector<std::pair<unsigned, int>> codes_;
    unsigned nextFree_;
    int width_;
    bool first_ = true;
};

TEST(GifLzwDecoder, LongStringsOfAFullTableSurviveMoreOutputThanTheDecoderKeeps) {
    // Zeros: code 258 + n is n + 2 zeros. The table fills without a clear code, and its longest
    // string is then used for megabytes, more than the decoder's window holds.
    CodePacker packer(8);
    packer.Add(0);
    std::size_t expected = 1;
    for (unsigned code = 258; code < 4096; ++code) {
        packer.Add(code);
        expected += code - 256;
    }
    for (int i = 0; i < 600; ++i) {
        packer.Add(4095);
        expected += 3839;
    }
    packer.Add(258);
    packer.Add(1);
    const Bytes out = Decode(packer.Packed(257), 8, expected + 2 + 10);
    ASSERT_EQ(out.size(), expected + 3);
    EXPECT_EQ(std::count(out.begin(), out.end() - 1, 0), std::ptrdiff_t(expected + 2));
    EXPECT_EQ(out.back(), 1);
}

// The textbook decoder: every string of the table held whole.
Bytes PlainDecode(const std::vector<unsigned>& codes, std::size_t literals) {
    std::vector<Bytes> table;
    for (unsigned i = 0; i < literals + 2; ++i) table.push_back({std::uint8_t(i)});
    Bytes out, previous;
    for (unsigned code : codes) {
        Bytes string = code < table.size() ? table[code] : previous;
        if (code >= table.size()) string.push_back(previous[0]);
        if (!previous.empty() && table.size() < 4096) {
            table.push_back(previous);
            table.back().push_back(string[0]);
        }
        out.insert(out.end(), string.begin(), string.end());
        previous = string;
    }
    return out;
}

TEST(GifLzwDecoder, RandomStreamsWithoutClearCodesDecodeAsTheTextbookDecoderDoes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        CodePacker packer(8);
        std::vector<unsigned> codes;
        for (int i = 0; i < 150000; ++i) {
            // Literals, strings of the table, and now and then the code being defined.
            const unsigned pick = random() % 8;
            unsigned code = random() % 256;
            if (i > 0 && pick == 0 && packer.nextFree() < 4096) code = packer.nextFree();
            if (pick > 1 && packer.nextFree() > 258)
                code = 258 + random() % (packer.nextFree() - 258);
            codes.push_back(code);
            packer.Add(code);
        }
        const Bytes expected = PlainDecode(codes, 256);
        ASSERT_GT(expected.size(), std::size_t{1} << 19);  // more than the decoder keeps
        EXPECT_EQ(Decode(packer.Packed(257), 8, expected.size()), expected) << seed;
    }
}

struct RoundTrip {
    const char* name;
    Bytes indices;
};

class GifLzwRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(GifLzwRoundTrip, DecodesToTheSameIndices) {
    const Bytes& indices = GetParam().indices;
    EXPECT_EQ(Decode(Encode(indices), 8, indices.size()), indices);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GifLzwRoundTrip,
    ::testing::Values(RoundTrip{"one", {9}}, RoundTrip{"random", testing::RandomIndices(76800, 1)},
                      RoundTrip{"flat", Bytes(200000, 3)}, RoundTrip{"gradient", Gradient(150000)},
                      RoundTrip{"twoColours", Bytes{0, 1, 1, 0, 0, 0, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifLzwEncoder, StartsWithAClearCodeAndSendsOneAfterCode4095) {
    const Bytes data = Encode(testing::RandomIndices(76800, 2));
    EXPECT_EQ(data[0], 0x00);  // clear code 256 in 9 bits: 0 0000 0000 then a 1
    EXPECT_EQ(data[1] & 1, 1);
    // 76800 random indices need more than 4096 codes; the decoder above only gets them back
    // because the clear codes arrive in their places.
    EXPECT_GT(data.size() * 8 / 12, 4096u);
}

TEST(GifLzwEncoder, SubBlocksHold255BytesWithTheTailAsTheEncoderSendsIt) {
    for (std::size_t count = 1; count < 4000; count += 37) {
        std::vector<int> lengths;
        Encode(testing::RandomIndices(count, static_cast<unsigned>(count)), &lengths);
        ASSERT_FALSE(lengths.empty());
        std::size_t full = 0;
        while (full < lengths.size() && lengths[full] == 255) ++full;
        const std::size_t rest = lengths.size() - full;
        // Either one last block, or a 252-byte block and a short one of at most 6 bytes.
        ASSERT_TRUE(rest == 1 || (rest == 2 && lengths[full] == 252 && lengths[full + 1] <= 6) ||
                    (rest == 0))
            << "count " << count;
        for (int length : lengths) ASSERT_LE(length, 255);
    }
}

TEST(GifLzwEncoder, DataWidthOneIsCodedWithClearCodeFour) {
    GifLzwEncoder encoder;
    Bytes blocks;
    ASSERT_TRUE(encoder.Encode(Bytes{1, 0}.data(), 2, 1, blocks));
    // clear 4, 1, 0, end 5 in 3-bit codes: 100 001 000 101
    EXPECT_EQ(Unblock(blocks), PackCodes({{4, 3}, {1, 3}, {0, 3}, {5, 3}}));
}

TEST(GifLzwEncoder, AnEncoderUsedAgainWritesWhatAFreshOneWrites) {
    struct Input {
        Bytes indices;
        int width;
    };
    // Tables that branch, a width that leaves literals unused, and one picture whose packed codes
    // outgrow the buffer the encoder keeps.
    Bytes narrow = testing::RandomIndices(5000, 8);
    for (auto& index : narrow) index &= 3;
    const Input inputs[] = {{testing::RandomIndices(76800, 7), 8},
                            {narrow, 2},
                            {Gradient(700000), 8},
                            {Bytes{5}, 8},
                            {testing::RandomIndices(76800, 7), 8}};
    GifLzwEncoder reused;
    for (const Input& input : inputs) {
        Bytes again, fresh;
        ASSERT_TRUE(reused.Encode(input.indices.data(), input.indices.size(), input.width, again));
        GifLzwEncoder once;
        ASSERT_TRUE(once.Encode(input.indices.data(), input.indices.size(), input.width, fresh));
        EXPECT_EQ(again, fresh) << input.indices.size();
    }
}

TEST(GifLzwEncoder, RefusesImpossibleWidths) {
    GifLzwEncoder encoder;
    Bytes blocks;
    EXPECT_FALSE(encoder.Encode(Bytes{1}.data(), 1, 0, blocks));
    EXPECT_FALSE(encoder.Encode(Bytes{1}.data(), 1, 9, blocks));
    EXPECT_FALSE(encoder.Encode(Bytes{1}.data(), 0, 8, blocks));
}

}  // namespace
}  // namespace dorimo
