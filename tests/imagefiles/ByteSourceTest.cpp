#include "imagefiles/ByteSource.h"

#include <string>
#include <vector>

#include "imagefiles/PictureTestSupport.h"

namespace dorimo {
namespace {

using ByteSourceTest = PictureFileTest;

constexpr std::size_t kBuffer = 1000;

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 131 + i / 251);
    return bytes;
}

// Everything from where the source stands, looked at `look` bytes at a time and stepped over
// `step` of them at a time (step ≤ look); each position as it is reached is checked.
std::string Walk(ByteSource& source, std::size_t look, std::size_t step, std::size_t start) {
    std::string seen;
    for (;;) {
        EXPECT_EQ(source.position(), start + seen.size());
        const ByteSpan ahead = source.Ahead(look);
        if (ahead.empty()) return seen;
        const std::size_t taken = std::min(step, ahead.size());
        seen.append(reinterpret_cast<const char*>(ahead.data()), taken);
        source.Advance(taken);
    }
}

// A file pulled through a small buffer is the file: at every size around the buffer's, for looks
// at the bytes that do not divide the buffer, ones as large as the buffer, and steps smaller
// than the looks, so that what is left over moves to the buffer's front before each read; also
// from the middle of a file, where offsets still count from its start.
TEST_F(ByteSourceTest, AFilePulledThroughABufferIsTheFileAtEverySize) {
    struct Case {
        std::size_t look, step;
    };
    const Case cases[] = {{1, 1}, {7, 7}, {256, 3}, {256, 256}, {kBuffer, kBuffer}, {kBuffer, 999}};
    for (std::size_t size : {0, 1, 999, 1000, 1001, 2000, 3005}) {
        const std::string content = Pattern(size);
        WriteHostFile(HostPath("bytes.bin"), content);
        for (const Case& c : cases) {
            for (std::size_t start : {std::size_t{0}, size / 2}) {
                File file = File::OpenForReading(DevicePath("bytes.bin"));
                ASSERT_TRUE(file.Seek(std::int64_t(start)));
                std::vector<std::uint8_t> buffer(kBuffer);
                ByteSource source(file, buffer);
                const std::string label =
                    "size " + std::to_string(size) + ", look " + std::to_string(c.look) +
                    ", step " + std::to_string(c.step) + ", from " + std::to_string(start);
                EXPECT_EQ(Walk(source, c.look, c.step, start), content.substr(start)) << label;
                EXPECT_EQ(source.SkipRest(), size) << label;
            }
        }
    }
}

// Skipping the rest reads through what is left and ends at the end, in memory and from a file.
TEST_F(ByteSourceTest, SkippingTheRestEndsAtTheEnd) {
    const std::string content = Pattern(4321);
    const ByteSpan bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    ByteSource inMemory(bytes, 10);
    EXPECT_EQ(inMemory.SkipRest(), content.size());
    EXPECT_TRUE(inMemory.Ahead(1).empty());
    EXPECT_EQ(ByteSource(bytes, 99999).position(), content.size());

    WriteHostFile(HostPath("bytes.bin"), content);
    File file = File::OpenForReading(DevicePath("bytes.bin"));
    std::vector<std::uint8_t> buffer(kBuffer);
    ByteSource fromFile(file, buffer);
    fromFile.Ahead(10);
    fromFile.Advance(3);
    EXPECT_EQ(fromFile.SkipRest(), content.size());
    EXPECT_TRUE(fromFile.Ahead(1).empty());
}

}  // namespace
}  // namespace dorimo
