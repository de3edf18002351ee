#include "imagefiles/WholePicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/jpeg/ManyScanJpeg.h"

namespace dorimo {
namespace {

struct Whole {
    const char* name;
    InnerType type;
    std::vector<std::uint8_t> bytes;
};

std::vector<Whole> WholeFiles() {
    Picture picture;
    FillPattern(picture, 37, 21);
    std::vector<std::uint8_t> jpeg;
    EXPECT_TRUE(EncodeJpeg(picture, 8, jpeg));
    // An application block (with its own end-of-image bytes inside) before the frame.
    std::vector<std::uint8_t> withApp = {0xFF, 0xD8, 0xFF, 0xE1, 0x00,
                                         0x06, 0xFF, 0xD9, 0xFF, 0xD9};
    withApp.insert(withApp.end(), jpeg.begin() + 2, jpeg.end());
    // 1 × 1 GIF89a, two-entry global table, a graphic control block, one frame.
    const std::string gif(
        "GIF89a\x01\0\x01\0\x80\0\0"
        "\xFF\0\0\xFF\xFF\xFF"
        "!\xF9\x04\0\0\0\0\0"
        ",\0\0\0\0\x01\0\x01\0\0"
        "\x02\x02\x44\x01\0;",
        43);
    return {{"jpeg", InnerType::Jpeg, jpeg},
            {"jpeg after an application block", InnerType::Jpeg, withApp},
            {"progressive jpeg", InnerType::Jpeg, ManyScanGreyJpeg()},
            {"gif", InnerType::Gif, std::vector<std::uint8_t>(gif.begin(), gif.end())},
            {"bmp", InnerType::Bmp, EncodeBmp(picture)}};
}

// Cut anywhere, a file falls short of the end its structure announces; whole, it reaches it, and
// bytes after that end do not matter.
TEST(WholePictureTest, EveryCutFallsShort) {
    for (const Whole& file : WholeFiles()) {
        ASSERT_FALSE(file.bytes.empty()) << file.name;
        EXPECT_TRUE(LooksWhole(file.type, file.bytes)) << file.name;
        std::vector<std::uint8_t> longer = file.bytes;
        longer.push_back(0);
        EXPECT_TRUE(LooksWhole(file.type, longer)) << file.name;
        for (std::size_t size = 0; size < file.bytes.size(); ++size) {
            EXPECT_FALSE(LooksWhole(file.type, std::span(file.bytes).first(size)))
                << file.name << " cut to " << size;
        }
    }
}

}  // namespace
}  // namespace dorimo
