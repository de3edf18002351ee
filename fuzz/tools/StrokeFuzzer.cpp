/*
 * Turns the input bytes into one pen tip, a small picture, pen settings and up to eight points,
 * then drives the pen through a whole stroke: begin, at most six moves, end. The picture, its
 * started history and the toolbar are set up before Attach joins the pen to them. Nothing here
 * compares pixels; a bad stroke shows as a crash or a sanitizer report.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "picture/Picture.h"
#include "picture/UndoHistory.h"
#include "tools/PenTool.h"
#include "tools/ToolbarLink.h"

namespace {

class Toolbar : public dorimo::ToolbarLink {
  public:
    dorimo::DrawState state;
    // Borrowed from the test, not owned.
    dorimo::UndoHistory* history = nullptr;
    dorimo::DrawState& State() override { return state; }
    dorimo::UndoHistory* History() override { return history; }
    void RepaintStrip() override {}
    dorimo::PixelBuffer Image() const override { return {}; }
    dorimo::DigitStrip Digits() const override { return {}; }
    int Left() const override { return 0; }
    int Top() const override { return 0; }
};

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    template <class T>
    T Take() {
        // Zeroed first, so reading past the end is harmless: an int32 taken with two bytes left
        // gets those two and two zero bytes.
        T value{};
        const std::size_t n = std::min(sizeof value, size);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

}  // namespace

// Any tip, settings and stylus points: strokes never write outside the picture (the picture has
// no slack, so AddressSanitizer sees any stray byte), nor record outside it in the history.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static dorimo::pattern_set tips;
    Reader in{data, size};
    dorimo::PenTip& tip = tips.pattern[0];
    for (std::uint8_t& cell : tip.p) cell = in.Take<std::uint8_t>();
    tip.width = in.Take<std::uint8_t>();

    dorimo::Picture picture;
    // Sides run from 1 to 40, never 0: a byte of 39 gives 40, a byte of 40 gives 1.
    if (!picture.CreateSurface(1 + in.Take<std::uint8_t>() % 40,
                               1 + in.Take<std::uint8_t>() % 40)) {
        return 0;
    }
    picture.kind = dorimo::PictureKind::Jpeg;
    picture.SetLoaded(true);
    picture.frameCount = 1;
    dorimo::UndoHistory history(picture);
    history.Start();
    Toolbar toolbar;
    toolbar.history = &history;
    toolbar.state.editable = 1;
    toolbar.state.zoom = in.Take<std::int8_t>();
    toolbar.state.paletteCount = in.Take<std::uint8_t>() % 2;
    dorimo::RedrawRequest request;
    dorimo::PenTool pen(dorimo::kPenKind, request, tips);
    pen.Attach(picture, toolbar);
    pen.antialias = in.Take<std::uint8_t>() % 2;
    pen.density = in.Take<std::int16_t>();
    pen.tip = 0;

    // A few points only: a segment between far points walks up to 2^24 steps.
    const auto point = [&] { return std::pair{in.Take<std::int32_t>(), in.Take<std::int32_t>()}; };
    auto [x, y] = point();
    pen.StrokeBegin(x, y, x, y);
    // Stops once the input is used up, as further moves would all go to (0, 0); the end point is
    // still sent.
    for (int i = 0; i < 6 && in.size > 0; ++i) {
        std::tie(x, y) = point();
        pen.StrokeMove(x, y, x, y);
    }
    std::tie(x, y) = point();
    pen.StrokeEnd(x, y, x, y);
    return 0;
}
