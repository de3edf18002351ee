/*
 * Holds the JPEG encoder and decoder to exact equality with TurboJPEG, with no tolerance. SetUp
 * fills a surface with repeatable noise. One test encodes it both ways and compares the bytes. The
 * other has TurboJPEG encode it, then compares three decodes of that file: TurboJPEG's own,
 * DecodeJpeg's from memory and ReadJpegFile's from disk.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <string>
#include <vector>

#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/jpeg/JpegFile.h"

namespace dorimo {
namespace {

// TurboJPEG calls the same library with the settings we use: its bytes and pixels are ours.
constexpr int kTurboFlags = TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT;

struct TurboCase {
    const char* name;
    int width;
    int height;
};

class JpegTurboPeerTest : public PictureFileTest, public testing::WithParamInterface<TurboCase> {
  protected:
    // Noise, so that the larger files span many of the pieces our streams work in.
    void SetUp() override {
        const TurboCase& c = GetParam();
        ASSERT_TRUE(picture.CreateSurface(c.width, c.height));
        std::uint32_t seed = 1;
        for (int y = 0; y < c.height; ++y) {
            // Rows start a stride apart, which may be more than the width × 3 bytes the inner loop
            // fills.
            std::uint8_t* row = picture.bits() + std::size_t(y) * std::size_t(picture.stride());
            // The generator wraps modulo 2^32 and gives its top 8 bits, because the low bits of
            // such a generator repeat after short periods. From seed 1 the first state is
            // 1103527590, which stores 65.
            for (int i = 0; i < c.width * 3; ++i)
                row[i] = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        }
    }

    // A null buffer with size 0 makes TurboJPEG allocate the output itself. The bytes are copied
    // into the vector before tjFree hands that buffer back.
    std::vector<std::uint8_t> TurboEncode(int flags) const {
        tjhandle handle = tjInitCompress();
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        EXPECT_EQ(
            tjCompress2(handle, picture.bits(), picture.width(), picture.stride(), picture.height(),
                        TJPF_BGR, &jpeg, &size, TJSAMP_420, 80, kTurboFlags | flags),
            0);
        std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
        tjFree(jpeg);
        tjDestroy(handle);
        return bytes;
    }

    void TurboDecode(const std::vector<std::uint8_t>& jpeg, Picture& into) const {
        // TurboJPEG writes straight into memory the caller provides, so the surface must exist in
        // the right size first. A failing ASSERT here leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(into.CreateSurface(picture.width(), picture.height()));
        tjhandle handle = tjInitDecompress();
        EXPECT_EQ(tjDecompress2(handle, jpeg.data(), jpeg.size(), into.bits(), into.width(),
                                into.stride(), into.height(), TJPF_BGR, kTurboFlags),
                  0);
        tjDestroy(handle);
    }

    Picture picture;
};

// The sizes are compared first, so memcmp runs only over surfaces of equal length.
bool SameSurface(const Picture& a, const Picture& b) {
    return a.width() == b.width() && a.height() == b.height() && a.imageSize() == b.imageSize() &&
           std::memcmp(a.bits(), b.bits(), std::size_t(a.imageSize())) == 0;
}

TEST_P(JpegTurboPeerTest, EncodesTheBytesTurboJpegEncodesAfterWhatOutHolds) {
    const std::vector<std::uint8_t> before{1, 2, 3};
    std::vector<std::uint8_t> out = before;
    // The 8 passed here has to give the same bytes as quality 80 with 4:2:0 subsampling in
    // TurboEncode. The three bytes already in the vector must stay in front of them, so the
    // encoder has to append.
    ASSERT_TRUE(EncodeJpeg(picture, 8, out));
    std::vector<std::uint8_t> expected = before;
    const auto turbo = TurboEncode(0);
    expected.insert(expected.end(), turbo.begin(), turbo.end());
    EXPECT_EQ(out, expected);
}

// Baseline and progressive files, from memory and through the file reader's pieces.
TEST_P(JpegTurboPeerTest, DecodesThePixelsTurboJpegDecodes) {
    for (const int flags : {0, TJFLAG_PROGRESSIVE}) {
        const auto jpeg = TurboEncode(flags);
        Picture expected, fromMemory, fromFile;
        TurboDecode(jpeg, expected);
        const PictureResult decoded = DecodeJpeg(fromMemory, jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded.libraryMessages().empty());
        EXPECT_TRUE(SameSurface(fromMemory, expected)) << "flags " << flags;
        WriteHostFile(HostPath("peer.jpg"), std::string(jpeg.begin(), jpeg.end()));
        const PictureResult read = ReadJpegFile(fromFile, DevicePath("peer.jpg"), false);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read.libraryMessages().empty());
        EXPECT_TRUE(SameSurface(fromFile, expected)) << "flags " << flags;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegTurboPeerTest,
                         testing::Values(TurboCase{"single", 1, 1}, TurboCase{"padded", 47, 33},
                                         TurboCase{"memo", 240, 320},
                                         TurboCase{"manyPieces", 640, 480}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
