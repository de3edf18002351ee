// Every picture writer, failing to store its file: the old file stays byte for byte, nothing else
// is left in its folder, and the writer says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

struct WriterCase {
    const char* name;  // of the file written, which names the case too
    PictureResult (*write)(const Picture& picture, std::u16string_view path);
    // What the codec library says when storing fails: the JPEG writer gives the library's text,
    // the others leave the telling to their callers.
    std::vector<std::u16string> libraryMessages;
};

const WriterCase kWriters[] = {
    {"p.jpg",
     [](const Picture& picture, std::u16string_view path) {
         return WriteJpegFile(picture, path, 8);
     },
     {u"Output file write error --- out of disk space?"}},
    {"p.bmp",
     [](const Picture& picture, std::u16string_view path) { return WriteBmpFile(picture, path); },
     {}},
    {"p.gif",
     [](const Picture& picture, std::u16string_view path) { return WriteGifFile(picture, path); },
     {}},
};

void PrintTo(const WriterCase& writer, std::ostream* out) {
    *out << writer.name;
}

// Larger than the smallest of the files and unlike all of them.
std::string OldContent() {
    std::string old;
    for (int i = 0; i < 3000; ++i) old.push_back(char(i * 7 % 251));
    return old;
}

class WriterFailure : public PictureFileTest, public testing::WithParamInterface<WriterCase> {
  protected:
    void SetUp() override {
        FillPattern(picture, 64, 64);
        picture.paletteCount = 2;  // so that the GIF writer takes it as well
        fs::create_directory(folder);
        WriteHostFile(file, old);
    }

    PictureResult Write() {
        return GetParam().write(picture, DevicePath(std::string("pictures\\") + GetParam().name));
    }
    // True when the write failed as NotWritten and said what it should.
    bool WriteFails() {
        const PictureResult written = Write();
        return !written && written.fault() == PictureFault::NotWritten &&
               written.libraryMessages() == GetParam().libraryMessages;
    }

    void ExpectOldFileAlone() const {
        EXPECT_EQ(ReadHostFile(file), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    }

    // With room and rights the same write goes through, so the failure above was the one made.
    void ExpectWriteToSucceedNow() {
        EXPECT_TRUE(Write());
        EXPECT_NE(ReadHostFile(file), old);
    }

    Picture picture;
    const fs::path folder = HostPath("pictures");
    const fs::path file = folder / GetParam().name;
    const std::string old = OldContent();
};

TEST_P(WriterFailure, FullDiskKeepsTheOldFile) {
    bool failed = false;
    WithFileSizeLimit(512, [&] { failed = WriteFails(); });
    EXPECT_TRUE(failed);
    ExpectOldFileAlone();
    ExpectWriteToSucceedNow();
}

TEST_P(WriterFailure, ReadOnlyFolderKeepsTheOldFile) {
    // The child that gives up root must reach the folder and could write the file itself.
    fs::permissions(places.top(), fs::perms(0755));
    fs::permissions(places.root(), fs::perms(0755));
    fs::permissions(file, fs::perms(0666));
    fs::permissions(folder, fs::perms(0555));
    const std::optional<bool> failed = RunWithoutRoot([&] { return WriteFails(); });
    fs::permissions(folder, fs::perms(0755));
    if (!failed) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*failed);
    ExpectOldFileAlone();
    ExpectWriteToSucceedNow();
}

// Read-only by its permission bits, which root heeds here too.
TEST_P(WriterFailure, ReadOnlyFileIsLeftAlone) {
    fs::permissions(file, fs::perms(0444));
    EXPECT_TRUE(WriteFails());
    ExpectOldFileAlone();
    fs::permissions(file, fs::perms(0644));
    ExpectWriteToSucceedNow();
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFailure, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<WriterCase>& info) {
                             return std::string(info.param.name).substr(2);
                         });

}  // namespace
}  // namespace dorimo
