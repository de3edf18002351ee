#pragma once

namespace dorimo {

// The page a picture is printed on, in page pixels.
inline constexpr int kPrintPageWidth = 816;
inline constexpr int kPrintPageHeight = 1180;

struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PageRect&, const PageRect&) = default;
};

// Where a `width` × `height` picture goes inside the printable rectangle: as large as fits with
// its proportions kept, centred along the side it does not fill. The scales are single
// precision and each coordinate is cut to an integer only at the end, so results match the
// handheld's to the pixel. A picture without pixels gets the whole rectangle.
PageRect FitOnPage(const PageRect& printable, int width, int height);

}  // namespace dorimo
