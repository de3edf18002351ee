// A full redraw of a 4000 × 3000 photo at fit in a 1200 × 900 canvas view, where every screen
// pixel is the mean of a 4 × 4 block, against QImage's smooth scaling of the same photo to the
// same 1000 × 750, and against reading the photo's bytes once (memcpy).

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "canvas/CanvasToolbar.h"
#include "canvas/CanvasView.h"
#include "picture/PictureFixtures.h"

namespace dorimo {
namespace {

class NoScreen : public CanvasScreen {
  public:
    void CopyToScreen(const PixelBuffer&, const Rect&, int, int) override {}
};

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr int kFitViewWidth = 1200, kFitViewHeight = 900;

// A photo-like picture: smooth shading with fine detail, so no two neighbouring blocks agree.
const Picture& Photo() {
    static Picture* photo = [] {
        auto* picture = new Picture;
        testing::MakePicture(*picture, kPhotoWidth, kPhotoHeight);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kPhotoHeight; ++y) {
            for (int x = 0; x < kPhotoWidth; ++x) {
                noise = noise * 1664525 + 1013904223;
                const int grain = static_cast<int>(noise >> 28);
                picture->WritePixel(x, y,
                                    MakeColour(static_cast<std::uint8_t>(x * 255 / kPhotoWidth),
                                               static_cast<std::uint8_t>(y * 255 / kPhotoHeight),
                                               static_cast<std::uint8_t>(96 + grain * 8)));
            }
        }
        return picture;
    }();
    return *photo;
}

// The canvas of a picture laid out as it opens when larger than the view: at fit.
struct Canvas {
    CanvasToolbar toolbar;
    CanvasView view;
    NoScreen screen;

    Canvas(const Picture& picture, int width, int height) {
        toolbar.SetCanvas(const_cast<Picture&>(picture), nullptr, nullptr, nullptr, nullptr);
        toolbar.Init(width, height, true, false);
        view.Place(0, 0, width, height);
        view.LayoutInitial(picture);
        const ZoomStep fit = FitZoom(picture.width(), picture.height(), width, height);
        toolbar.SetZoom(fit);
        view.ZoomCentred(picture, kOneToOne, fit);
    }
    void Redraw(const Picture& picture) { view.RedrawAll(picture, toolbar, screen, false); }
};

QImage PhotoAsQImage() {
    const Picture& photo = Photo();
    QImage image(photo.width(), photo.height(), QImage::Format_RGB888);
    for (int y = 0; y < photo.height(); ++y) {
        const std::uint8_t* row = photo.bits() + photo.Surface().OffsetOf(0, y);
        std::uint8_t* line = image.scanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            line[3 * x] = row[3 * x + 2];
            line[3 * x + 1] = row[3 * x + 1];
            line[3 * x + 2] = row[3 * x];
        }
    }
    return image;
}

// Both sides shrink the photo to the same 1000 × 750; before the timing they are checked to
// agree within one level in every channel (Qt's filter rounds in its own fixed point).
bool FitAgreesWithQt(const Canvas& canvas, const QImage& scaled) {
    const CanvasView& view = canvas.view;
    if (scaled.width() != view.visW || scaled.height() != view.visH) return false;
    const PixelBuffer back = canvas.view.BackBuffer();
    for (int y = 0; y < scaled.height(); ++y) {
        const std::uint8_t* line = scaled.constScanLine(y);
        const std::uint8_t* ours = back.bits + back.OffsetOf(view.picX, view.picY + y);
        for (int x = 0; x < scaled.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(line[3 * x + c] - ours[3 * x + 2 - c]) > 1) return false;
            }
        }
    }
    return true;
}

void FitRedraw(benchmark::State& state) {
    const Picture& photo = Photo();
    Canvas canvas(photo, kFitViewWidth, kFitViewHeight);
    canvas.Redraw(photo);
    if (canvas.toolbar.state().zoomStep() != ZoomStep{1, 4}) state.SkipWithError("not at 1/4");
    if (!FitAgreesWithQt(canvas,
                         PhotoAsQImage().scaled(canvas.view.visW, canvas.view.visH,
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation))) {
        state.SkipWithError("the fit differs from QImage's smooth scaling");
    }
    for (auto _ : state) {
        canvas.Redraw(photo);
        benchmark::DoNotOptimize(canvas.view.BackBuffer().bits);
    }
}
BENCHMARK(FitRedraw)->Unit(benchmark::kMillisecond);

void FitQImageSmooth(benchmark::State& state) {
    const QImage photo = PhotoAsQImage();
    const int w = static_cast<int>(ZoomStep{1, 4}.Shown(kPhotoWidth));
    const int h = static_cast<int>(ZoomStep{1, 4}.Shown(kPhotoHeight));
    for (auto _ : state) {
        QImage scaled = photo.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(FitQImageSmooth)->Unit(benchmark::kMillisecond);

void FitMemcpySource(benchmark::State& state) {
    const Picture& photo = Photo();
    const auto bytes = static_cast<std::size_t>(photo.imageSize());
    std::vector<std::uint8_t> copy(bytes);
    std::memcpy(copy.data(), photo.bits(), bytes);  // its pages are had before the timing
    for (auto _ : state) {
        std::memcpy(copy.data(), photo.bits(), bytes);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(FitMemcpySource)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
