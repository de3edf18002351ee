#pragma once
// The installer's bitmaps, drawn at build time by GenerateCarrowArtwork.

namespace carrow::artwork {

// Pixels in rows from the top, without padding.
struct Image {
    int width;
    int height;
    int bytesPerPixel;  // 3: red, green, blue; 4: red, green, blue, alpha
    const unsigned char* pixels;
};

Image Banner(bool english);  // 500 × 50, 24-bit, its subtitle in Japanese or English
Image Icon();                // 32 × 32 with alpha

}  // namespace carrow::artwork
