/*
 * Builds GIF byte streams and palette pictures for the tests and compares pictures pixel by pixel.
 * Each builder call appends one block to the same byte vector and returns the builder, so a file
 * is written as one chain: header, optional comment and control blocks, images, trailer. Header
 * replaces the vector instead of appending, so it has to come first. The order and validity of the
 * blocks are left to the caller.
 */
#include "imagefiles/gif/GifTestFiles.h"

#include <random>

#include "imagefiles/gif/GifLzwEncoder.h"
#include "picture/PixelTesting.h"

namespace dorimo::testing {

namespace {

// Low byte first, as GIF stores its 16-bit fields: 300 becomes 0x2C 0x01. Bits above the sixteenth
// are dropped.
void Put16(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// GIF gives a table size as n, meaning 2 << n entries; this is the smallest n that holds them. Two
// entries give 0, three give 1, 16 give 3 and 256 give 7, the largest value the three-bit field
// can take.
int TableBits(std::size_t entries) {
    int bits = 0;
    while ((std::size_t{2} << bits) < entries) ++bits;
    return bits;
}

// Stores rows in four passes: with a height of 5 the order is 0, 4, 2, 1, 3. A pass that starts
// below the last row adds nothing.
Bytes InterlaceOrder(const Bytes& indices, int width, int height) {
    Bytes out;
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = starts[pass]; row < height; row += steps[pass]) {
            out.insert(out.end(), indices.begin() + row * width,
                       indices.begin() + (row + 1) * width);
        }
    }
    return out;
}

}  // namespace

Bytes TinyGif() {
    GifBuilder gif;
    gif.Header(1, 1, {{0, 0, 0}, {255, 255, 255}});
    // Codes are three bits wide, lowest bits first: 0x4C yields 4 (clear), then 1, and its top two
    // bits join the low bit of 0x01 to make 5 (end).
    gif.Raw({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00, 0x02, 0x02, 0x4C, 0x01, 0x00}).Trailer();
    return gif.bytes();
}

void GifBuilder::Table(const std::vector<Rgb>& table) {
    // Padded with black up to the size the header bits announce, or a reader would take the
    // following block for colours: three colours are written as four entries, 12 bytes.
    const std::size_t entries = std::size_t{2} << TableBits(table.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
        bytes_.insert(bytes_.end(), {c.red, c.green, c.blue});
    }
}

GifBuilder& GifBuilder::Header(int width, int height, const std::vector<Rgb>& globalTable,
                               const char* signature) {
    bytes_.assign(signature, signature + 6);
    Put16(bytes_, width);
    Put16(bytes_, height);
    // 0x80 announces the global table, 0x70 is eight bits of colour resolution, and the low three
    // bits are the table size: 256 colours give 0xF7.
    bytes_.push_back(globalTable.empty()
                         ? 0x00
                         : static_cast<std::uint8_t>(0x80 | 0x70 | TableBits(globalTable.size())));
    bytes_.insert(bytes_.end(), {0, 0});
    if (!globalTable.empty()) Table(globalTable);
    return *this;
}

GifBuilder& GifBuilder::Comment(const std::vector<std::string>& subBlocks) {
    bytes_.insert(bytes_.end(), {0x21, 0xFE});
    for (const std::string& text : subBlocks) {
        // The length has one byte, so each text must be 1 to 255 bytes long; a zero length would
        // end the comment.
        bytes_.push_back(static_cast<std::uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    bytes_.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::GraphicControl(int disposal, int delayCentiseconds,
                                       std::optional<int> transparentIndex) {
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 0x04});
    // Disposal starts at bit 2 and the transparency flag is bit 0: disposal 2 with a transparent
    // index gives 9.
    bytes_.push_back(static_cast<std::uint8_t>(disposal << 2 | (transparentIndex ? 1 : 0)));
    Put16(bytes_, delayCentiseconds);
    bytes_.push_back(static_cast<std::uint8_t>(transparentIndex.value_or(0)));
    bytes_.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::Image(int left, int top, int width, int height, const Bytes& indices,
                              const std::vector<Rgb>& localTable, bool interlaced) {
    bytes_.push_back(0x2C);
    Put16(bytes_, left);
    Put16(bytes_, top);
    Put16(bytes_, width);
    Put16(bytes_, height);
    std::uint8_t packed = interlaced ? 0x40 : 0x00;
    if (!localTable.empty()) packed |= 0x80 | TableBits(localTable.size());
    bytes_.push_back(packed);
    if (!localTable.empty()) Table(localTable);
    // Code size 8 whatever the table size, so index bytes up to 255 can be encoded even with a
    // small table.
    bytes_.push_back(8);
    GifLzwEncoder encoder;
    const Bytes data = interlaced ? InterlaceOrder(indices, width, height) : indices;
    encoder.Encode(data.data(), data.size(), 8, bytes_);
    bytes_.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::Raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifBuilder& GifBuilder::Trailer() {
    bytes_.push_back(0x3B);
    return *this;
}

void MakePalettePicture(Picture& picture, int width, int height, const Bytes& indices,
                        const std::vector<Rgb>& palette) {
    picture.CreateSurface(width, height);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        picture.palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    picture.paletteCount = static_cast<int>(palette.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each index must be below the palette's size; nothing here checks it.
            const Rgb c = palette[indices[std::size_t(y) * width + x]];
            picture.WritePixel(x, y, MakeColour(c.red, c.green, c.blue));
        }
    }
}

std::vector<COLORREF> PixelsOf(const Picture& picture) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) pixels.push_back(picture.ReadPixel(x, y));
    }
    return pixels;
}

std::string FirstWrongPixel(const Picture& picture, const std::vector<COLORREF>& expected) {
    // Checked first because the lookup below indexes `expected` by the picture's own size.
    if (std::size_t(picture.width()) * picture.height() != expected.size()) return "size differs";
    return testing::FirstWrongPixel(
        Rect{0, 0, picture.width(), picture.height()},
        [&](int x, int y) { return picture.ReadPixel(x, y); },
        [&](int x, int y) { return expected[std::size_t(y) * picture.width() + x]; });
}

Bytes RandomIndices(std::size_t count, unsigned seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes on each
    // platform.
    std::mt19937 random(seed);
    Bytes indices(count);
    for (auto& index : indices) index = static_cast<std::uint8_t>(random());
    return indices;
}

}  // namespace dorimo::testing
