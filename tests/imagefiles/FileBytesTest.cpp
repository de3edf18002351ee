/*
 * Tests reading a file whole into memory, with the awkward cases: empty, missing, a folder, a
 * FIFO, too large, and growing during the read. An empty file gives a value without bytes, while a
 * refusal gives no value, and the tests keep the two apart. The FIFO and the growing file each
 * need a second thread, which is joined before the test ends.
 */
#include "imagefiles/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "imagefiles/PictureTestSupport.h"

namespace dorimo {
namespace {

using FileBytesTest = PictureFileTest;

// The byte follows from its position alone. Multiplying by 131 would repeat after 256 bytes;
// adding i / 251 shifts the pattern as it goes on, so a block read twice or left out does not pass
// unnoticed.
std::uint8_t PatternByte(std::size_t i) {
    return static_cast<std::uint8_t>(i * 131 + i / 251);
}

TEST_F(FileBytesTest, ReadsAnEmptyFileAsNoBytesAndAWholeFileAsItIs) {
    WriteHostFile(HostPath("empty.gif"), "");
    const auto empty = ReadFileBytes(DevicePath("empty.gif"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char(PatternByte(i));
    WriteHostFile(HostPath("whole.gif"), content);
    const auto whole = ReadFileBytes(DevicePath("whole.gif"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(std::string(whole->begin(), whole->end()), content);
}

TEST_F(FileBytesTest, RefusesWhatIsNotARegularFile) {
    EXPECT_FALSE(ReadFileBytes(DevicePath("missing.gif")).has_value());
    std::filesystem::create_directory(HostPath("folder.gif"));
    EXPECT_FALSE(ReadFileBytes(DevicePath("folder.gif")).has_value());
}

TEST_F(FileBytesTest, RefusesAFifoWithoutWaitingForAWriter) {
    const std::string fifo = HostPath("pipe.gif").native();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A writer that waits for a reader: a read that opened the FIFO for real would meet it, read
    // to its end and return no bytes instead of nothing.
    std::thread writer([&] { close(open(fifo.c_str(), O_WRONLY)); });
    EXPECT_FALSE(ReadFileBytes(DevicePath("pipe.gif")).has_value());
    // After the refusal the writer still waits in its open; a reader on the other end releases it
    // so that join can return. O_NONBLOCK keeps this open from waiting in turn, and the descriptor
    // is closed only after the join, in case the writer gets to its open late.
    const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    close(release);
}

TEST_F(FileBytesTest, RefusesAFileBeyondTheLimitWithoutReadingIt) {
    // 3 GiB of holes: nothing is allocated on the disk, and nothing may be in memory.
    const std::string sparse = HostPath("sparse.gif").native();
    const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, std::int64_t{3} << 30), 0);
    close(fd);
    EXPECT_FALSE(ReadFileBytes(DevicePath("sparse.gif")).has_value());
}

TEST_F(FileBytesTest, AFileGrowingMeanwhileGivesAPrefixOfItAtLeastAsLongAsAtTheStart) {
    constexpr std::size_t kStart = 1 << 20, kChunk = 4096, kChunks = 2000;
    std::string start(kStart, '\0');
    for (std::size_t i = 0; i < kStart; ++i) start[i] = char(PatternByte(i));
    WriteHostFile(HostPath("growing.gif"), start);
    std::atomic<bool> done{false};
    std::thread appender([&] {
        const int fd = open(HostPath("growing.gif").c_str(), O_WRONLY | O_APPEND);
        std::uint8_t chunk[kChunk];
        for (std::size_t n = 0; n < kChunks; ++n) {
            const std::size_t at = kStart + n * kChunk;
            // The appended bytes continue the pattern by their place in the file, so a prefix of
            // any length can be checked with PatternByte alone.
            for (std::size_t i = 0; i < kChunk; ++i) chunk[i] = PatternByte(at + i);
            if (write(fd, chunk, kChunk) != static_cast<ssize_t>(kChunk)) break;
        }
        close(fd);
        // Set after a failed write too, as otherwise the reading loop would not end.
        done = true;
    });
    int reads = 0;
    // At least one read takes place, even when the appender has finished before the loop begins.
    while (!done || reads == 0) {
        const auto bytes = ReadFileBytes(DevicePath("growing.gif"));
        ASSERT_TRUE(bytes.has_value());
        ASSERT_GE(bytes->size(), kStart);
        // The file ends at 1048576 + 2000 × 4096 = 9240576 bytes at most; where a read stops
        // between the bounds depends on timing.
        ASSERT_LE(bytes->size(), kStart + kChunks * kChunk);
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            ASSERT_EQ((*bytes)[i], PatternByte(i)) << "byte " << i << " of read " << reads;
        }
        ++reads;
    }
    appender.join();
}

}  // namespace
}  // namespace dorimo
