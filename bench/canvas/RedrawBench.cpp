// A full redraw of a 480 × 640 canvas view with the toolbar expanded: grey background, the
// picture at zoom 1, 8 and 32 (with the grid from 8), the frosted strip and the opaque panel.

#include <benchmark/benchmark.h>

#include "canvas/CanvasToolbar.h"
#include "canvas/CanvasView.h"
#include "picture/PictureFixtures.h"

namespace dorimo {
namespace {

class NoScreen : public CanvasScreen {
  public:
    void CopyToScreen(const PixelBuffer&, const Rect&, int, int) override {}
};

void FullRedraw(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    Picture picture;
    testing::MakeGradientPicture(picture, 1200, 1600);
    CanvasToolbar toolbar;
    toolbar.SetCanvas(picture, nullptr, nullptr, nullptr, nullptr);
    toolbar.Init(480, 640, true, false);
    toolbar.KeyUp(KeyAction::ColourMenu);  // the colour tab, expanded
    CanvasView view;
    view.Place(0, 0, 480, 640);
    view.LayoutInitial(picture);
    toolbar.SetZoom({zoom});
    view.Rezoom(picture, kOneToOne, {zoom});
    NoScreen screen;
    for (auto _ : state) {
        view.RedrawAll(picture, toolbar, screen, false);
        benchmark::DoNotOptimize(view.BackBuffer().bits);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{480 * 640 * 3});
}
BENCHMARK(FullRedraw)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
