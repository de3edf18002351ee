/*
 * Checks a NeuQuant network that learns a palette from three-byte samples and then finds the
 * palette entry for a colour. Samples come from a fixed pattern or a seeded generator, so each run
 * sees the same bytes. The palette tests construct the network, call Learn, then Finish, and only
 * then read Colours, NetIndex or Search; neurons, rate and radius are read while learning is under
 * way. Results are held against worked numbers, RunPlainNeuQuant on the same samples, or a
 * brute-force search.
 */
#include "picture/NeuQuant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "PlainNeuQuant.h"

namespace dorimo {
namespace {

using testing::RunPlainNeuQuant;

// The worked pattern: sample i is (7i mod 256, (13i + 50) mod 256, (3i + 100) mod 256).
std::vector<std::uint8_t> PatternSamples(int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        // The conversion to std::uint8_t does the mod 256: sample 0 is (0, 50, 100), and sample 40
        // is (280, 570, 220) wrapped to (24, 58, 220).
        bytes.push_back(std::uint8_t(7 * i));
        bytes.push_back(std::uint8_t(13 * i + 50));
        bytes.push_back(std::uint8_t(3 * i + 100));
    }
    return bytes;
}

// Smooth areas with noise, like a photograph, so that the network has real work to do.
std::vector<std::uint8_t> RandomSamples(int count, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed. Taking remainders instead of
    // using a standard distribution, whose results vary between libraries, keeps the samples the
    // same on every platform.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes;
    int base[3] = {int(random() % 256), int(random() % 256), int(random() % 256)};
    for (int i = 0; i < count; ++i) {
        for (int& c : base) {
            // The base walks by -4 to +4 per sample and carries over to the next one, which makes
            // the smooth areas. The noise of -10 to +10 is added to the stored byte only, so it
            // does not build up.
            c = std::clamp(c + int(random() % 9) - 4, 0, 255);
            bytes.push_back(std::uint8_t(std::clamp(c + int(random() % 21) - 10, 0, 255)));
        }
    }
    return bytes;
}

// Bitwise CRC-32 with the reflected polynomial, needing no table. 0 - (crc & 1) is all ones when
// the low bit is set and zero otherwise, so the polynomial is applied without a branch. An empty
// vector gives 0.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Flattens the palette in index order, entry k at bytes 3k to 3k + 2, so that one checksum, sum or
// comparison covers all of it.
std::vector<std::uint8_t> MapBytes(const NeuQuant::ColourMap& colours) {
    std::vector<std::uint8_t> bytes;
    for (const auto& entry : colours) bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
}

// Neuron k starts at 16k in each channel, and samples are scaled by 16 too. Sample 0, (0, 50,
// 100), becomes (0, 800, 1600), and neuron 50 at (800, 800, 800) is the nearest. At the full
// starting rate the winner lands exactly on the sample.
TEST(NeuQuant, FirstSampleMovesTheWinnerAndItsNeighbourhood) {
    const std::vector<std::uint8_t> samples = PatternSamples(600);
    NeuQuant network(samples);
    network.Learn(1);
    struct Case {
        int k;
        NeuQuant::Neuron after;
    };
    // The radius is 32, so neurons 19 to 81 move while 18 and 82 keep 288 and 1312. The pull at
    // distance d is (32² - d²) × 256 / 32² parts in 256, truncated. Neuron 19 has d = 31 and a
    // weight of 15, so its first channel goes from 304 to 304 - 304 × 15 / 256 = 287.
    for (const Case& c : std::initializer_list<Case>{{17, {272, 272, 272}},
                                                     {18, {288, 288, 288}},
                                                     {19, {287, 333, 379}},
                                                     {20, {282, 378, 475}},
                                                     {28, {212, 633, 1055}},
                                                     {30, {188, 675, 1162}},
                                                     {48, {3, 799, 1596}},
                                                     {49, {4, 799, 1596}},
                                                     {50, {0, 800, 1600}},
                                                     {51, {4, 801, 1596}},
                                                     {52, {4, 801, 1597}},
                                                     {80, {1125, 1222, 1318}},
                                                     {81, {1221, 1267, 1313}},
                                                     {82, {1312, 1312, 1312}}}) {
        const NeuQuant::Neuron n = network.NeuronAt(c.k);
        EXPECT_EQ(n.c0, c.after.c0) << "neuron " << c.k;
        EXPECT_EQ(n.c1, c.after.c1) << "neuron " << c.k;
        EXPECT_EQ(n.c2, c.after.c2) << "neuron " << c.k;
    }
    // Winning adds 64 to the frequency and takes 65536 off the bias, which handicaps neuron 50 in
    // later contests. After one sample the other neurons still hold their starting 256 and 0.
    for (int k = 0; k < NeuQuant::kNetSize; ++k) {
        EXPECT_EQ(network.Frequency(k), k == 50 ? 320 : 256) << k;
        EXPECT_EQ(network.Bias(k), k == 50 ? -65536 : 0) << k;
    }
}

TEST(NeuQuant, DecaysRateAndRadiusOnTheSchedule) {
    // 600 samples: one decay every 6.
    const std::vector<std::uint8_t> samples = PatternSamples(600);
    NeuQuant network(samples);
    ASSERT_EQ(network.Delta(), 6);
    struct Row {
        int decays, alpha, radius, rad;
    };
    // Each decay takes a thirtieth off rate and radius, truncated: 1024 - 34 = 990 and 2048 - 68 =
    // 1980. Rad is the radius divided by 64, so 1980 gives 30, and a result of 1 counts as 0: 129
    // gives 2 but 125 gives 0.
    for (const Row& row : std::initializer_list<Row>{{0, 1024, 2048, 32},
                                                     {1, 990, 1980, 30},
                                                     {2, 957, 1914, 29},
                                                     {3, 926, 1851, 28},
                                                     {10, 734, 1464, 22},
                                                     {50, 200, 389, 6},
                                                     {85, 72, 129, 2},
                                                     {86, 70, 125, 0},
                                                     {100, 50, 83, 0}}) {
        // Learn takes a number of further samples, not a total, so the rows must stay in ascending
        // order of decays. The first row learns nothing and sees the starting values.
        network.Learn(6 * row.decays - network.SamplesLearnt());
        EXPECT_EQ(network.Alpha(), row.alpha) << row.decays << " decays";
        EXPECT_EQ(network.Radius(), row.radius) << row.decays << " decays";
        EXPECT_EQ(network.Rad(), row.rad) << row.decays << " decays";
    }
}

TEST(NeuQuant, LearnsTheWorkedPatternPicture) {
    const std::vector<std::uint8_t> samples = PatternSamples(600);
    NeuQuant network(samples);
    // The step is in bytes: 3 × 499 = 1497. As 499 does not divide 600, stepping round the picture
    // reaches each sample once before any repeats.
    EXPECT_EQ(network.Step(), 1497);
    network.Learn(600);
    network.Finish();
    const NeuQuant::ColourMap colours = network.Colours();
    const std::vector<std::uint8_t> bytes = MapBytes(colours);
    // The checksum pins every palette byte. The sum and the sample entries below it give a first
    // hint of how far off a changed palette is.
    EXPECT_EQ(Crc32(bytes), 0x75A085D3u);
    EXPECT_EQ(std::accumulate(bytes.begin(), bytes.end(), 0), 94739);
    for (const auto& [k, entry] :
         std::initializer_list<std::pair<int, std::array<std::uint8_t, 3>>>{
             {0, {129, 22, 22}},
             {1, {125, 22, 24}},
             {2, {121, 23, 26}},
             {3, {116, 23, 29}},
             {128, {187, 37, 128}},
             {255, {190, 232, 224}}}) {
        EXPECT_EQ(colours[k], entry) << "entry " << k;
    }

    // NetIndex maps a value of byte 1 to a starting position for the search, which is not a
    // palette index. Colours is not ordered by that byte: entry 128 has 37 there, while value 50
    // already starts at position 57.
    for (const auto& [green, position] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {50, 57}, {128, 135}, {200, 209}, {255, 255}}) {
        EXPECT_EQ(network.NetIndex(green), position) << green;
    }
    struct Search {
        int c0, c1, c2, index;
    };
    for (const Search& s : std::initializer_list<Search>{{0, 0, 0, 12},
                                                         {255, 255, 255, 255},
                                                         {128, 128, 128, 90},
                                                         {10, 200, 30, 60},
                                                         {17, 99, 201, 211}}) {
        EXPECT_EQ(network.Search(s.c0, s.c1, s.c2), s.index)
            << s.c0 << ", " << s.c1 << ", " << s.c2;
    }
    const int firstPixels[] = {44, 44, 43, 41, 41, 41, 199, 198, 197, 197};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(network.Search(samples[3 * i], samples[3 * i + 1], samples[3 * i + 2]),
                  firstPixels[i])
            << "pixel " << i;
    }
}

TEST(NeuQuant, SmallPictureTakesEverySampleInOrder) {
    const std::vector<std::uint8_t> samples = PatternSamples(64);
    NeuQuant network(samples);
    // Below 503 samples the step is one sample, so they are taken in order. 64 / 100 truncates to
    // 0, and the decay interval is held at 1 instead.
    EXPECT_EQ(network.Step(), 3);
    EXPECT_EQ(network.Delta(), 1);
    network.Learn(64);
    EXPECT_EQ(network.Alpha(), 130);
    EXPECT_EQ(network.Radius(), 247);
    EXPECT_EQ(network.Rad(), 3);
    network.Finish();
    const NeuQuant::ColourMap colours = network.Colours();
    const std::vector<std::uint8_t> bytes = MapBytes(colours);
    EXPECT_EQ(Crc32(bytes), 0x2CB88CDFu);
    EXPECT_EQ(std::accumulate(bytes.begin(), bytes.end(), 0), 107635);
    // These neurons end on their starting grey: 16k scaled back down by 16 is (k, k, k).
    EXPECT_EQ(colours[0], (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(colours[2], (std::array<std::uint8_t, 3>{2, 2, 2}));
    EXPECT_EQ(colours[255], (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST(NeuQuant, StepIsThreeTimesTheFirstPrimeNotDividingTheCount) {
    struct Case {
        int pixels, step;
    };
    // 998 and 1497 are multiples of 499, so the prime 491 is used and the step is 1473. 499 × 491
    // rules out both and falls to 487, giving 1461. A prime that divided the count would make the
    // walk revisit some samples and miss others.
    for (const Case& c : std::initializer_list<Case>{{1, 3},
                                                     {502, 3},
                                                     {503, 1497},
                                                     {998, 1473},
                                                     {499 * 3, 1473},
                                                     {499 * 491, 1461},
                                                     {1000, 1497}}) {
        // Step depends on the sample count alone, so zero-filled samples will do and no learning
        // is needed.
        const std::vector<std::uint8_t> samples(3 * std::size_t(c.pixels));
        EXPECT_EQ(NeuQuant(samples).Step(), c.step) << c.pixels << " pixels";
    }
}

// The plain reading and the fast network agree on palettes and on every pixel's index, for
// pictures with and without the small-picture guards and for each step prime.
TEST(NeuQuant, AgreesWithAPlainReadingOfTheReference) {
    // The counts sit on both sides of the limits: 0 for an empty picture, 99 and 150 around the
    // decay interval's floor, 502 and 503 around the change of step. 998 and 1497 force the second
    // prime.
    for (const int pixels :
         {0, 1, 7, 64, 99, 150, 300, 498, 499, 502, 503, 998, 1497, 5000, 20000}) {
        const std::vector<std::uint8_t> samples = RandomSamples(pixels, 1000 + pixels);
        const testing::PlainNeuQuantResult plain = RunPlainNeuQuant(samples);
        NeuQuant network(samples);
        network.Learn(pixels);
        network.Finish();
        // Indices mean nothing if the palettes differ, so a mismatch here ends the test before the
        // pixels are compared.
        ASSERT_EQ(MapBytes(network.Colours()), plain.colourMap) << pixels << " pixels";
        for (int i = 0; i < pixels; ++i) {
            ASSERT_EQ(network.Search(samples[3 * i], samples[3 * i + 1], samples[3 * i + 2]),
                      plain.indices[i])
                << pixels << " pixels, pixel " << i;
        }
    }
}

// Ties are common where the palette holds greys (the small pattern) or near-equal entries.
TEST(NeuQuant, SearchBreaksTiesAsTheReferenceWalksDoes) {
    for (const std::vector<std::uint8_t>& samples :
         {PatternSamples(64), PatternSamples(600), RandomSamples(5000, 9)}) {
        const testing::PlainNeuQuantResult plain = RunPlainNeuQuant(samples);
        NeuQuant network(samples);
        network.Learn(network.SampleCount());
        network.Finish();
        // Byte 1 gets the finest grid because the search starts from it. The index itself must
        // match, not just its distance, so among equally near entries both searches must settle on
        // the same one.
        for (int c0 = 0; c0 < 256; c0 += 9) {
            for (int c1 = 0; c1 < 256; c1 += 3) {
                for (int c2 = 0; c2 < 256; c2 += 9) {
                    ASSERT_EQ(network.Search(c0, c1, c2), testing::PlainSearch(plain, c0, c1, c2))
                        << c0 << ", " << c1 << ", " << c2;
                }
            }
        }
    }
}

// Only byte 1 has a role of its own: feeding red, green, blue instead of blue, green, red swaps
// the palette's outer channels and keeps every index.
TEST(NeuQuant, OuterBytesAreInterchangeable) {
    const std::vector<std::uint8_t> samples = RandomSamples(4000, 21);
    std::vector<std::uint8_t> swapped = samples;
    for (std::size_t i = 0; i < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 2]);
    NeuQuant network(samples), mirror(swapped);
    for (NeuQuant* n : {&network, &mirror}) {
        n->Learn(n->SampleCount());
        n->Finish();
    }
    const NeuQuant::ColourMap colours = network.Colours(), mirrored = mirror.Colours();
    for (int k = 0; k < NeuQuant::kNetSize; ++k) {
        // Entries are compared at the same k: the swap must not change which neuron wins, only the
        // order of the bytes within it.
        EXPECT_EQ(colours[k], (std::array{mirrored[k][2], mirrored[k][1], mirrored[k][0]})) << k;
    }
    for (std::size_t i = 0; i < samples.size(); i += 3) {
        ASSERT_EQ(network.Search(samples[i], samples[i + 1], samples[i + 2]),
                  mirror.Search(swapped[i], swapped[i + 1], swapped[i + 2]))
            << "pixel " << i / 3;
    }
}

TEST(NeuQuant, SearchFindsANearestEntry) {
    const std::vector<std::uint8_t> samples = RandomSamples(3000, 5);
    NeuQuant network(samples);
    network.Learn(3000);
    network.Finish();
    const NeuQuant::ColourMap colours = network.Colours();
    const auto distance = [](const std::array<std::uint8_t, 3>& e, int c0, int c1, int c2) {
        return std::abs(e[0] - c0) + std::abs(e[1] - c1) + std::abs(e[2] - c2);
    };
    for (int c0 = 0; c0 < 256; c0 += 15) {
        for (int c1 = 0; c1 < 256; c1 += 15) {
            for (int c2 = 0; c2 < 256; c2 += 15) {
                // The largest possible distance is 3 × 255 = 765, so 1000 is replaced by the first
                // entry. Only distances are compared, which lets Search return any one of several
                // equally near entries.
                int nearest = 1000;
                for (const auto& entry : colours)
                    nearest = std::min(nearest, distance(entry, c0, c1, c2));
                EXPECT_EQ(distance(colours[network.Search(c0, c1, c2)], c0, c1, c2), nearest);
            }
        }
    }
}

}  // namespace
}  // namespace dorimo
