// One pen stroke sample on a 480 × 640 canvas: from the pointer event through the stamps of the
// segment to the recomposed refresh rectangle, at zoom 1 and 8 (where every second sample is
// dropped, so two samples are one iteration).

#include <benchmark/benchmark.h>

#include "canvas/CanvasDialog.h"
#include "canvas/CanvasFixtures.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

class MemoryReader : public PictureReader {
  public:
    bool Reopen(Picture& picture) override {
        testing::MakeGradientPicture(picture, 1200, 1600);
        return true;
    }
    bool NextFrame(Picture&) override { return false; }
};

void StrokeSample(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    ScriptedHost host;
    testing::RecordingScreen screen;
    MemoryReader reader;
    Picture picture;
    SettingsRecord settings;
    settings.penAntialias = 1;
    settings.penDensity = 200;
    settings.penTip = 6;                                       // a rounded 9 × 9 tip
    settings.keyTable.entries[0] = {0x26, KeyAction::ZoomIn};  // the up arrow zooms in
    settings.keyTable.keyCount = 1;
    CanvasDialog dialog(host, screen, reader, picture, settings);
    dialog.Initialise(480, 640);
    for (int z = 1; z < zoom; z *= 2) dialog.KeyUp(0x26);
    const Rect strip = dialog.toolbar().Area();
    dialog.StylusDown(strip.x + 20, strip.y + 20);
    dialog.StylusUp(strip.x + 20, strip.y + 20);  // the pen
    dialog.StylusDown(200, 300);
    const int samplesPerIteration = zoom >= 8 ? zoom / 4 : 1;
    int step = 0;
    for (auto _ : state) {
        for (int s = 0; s < samplesPerIteration; ++s) {
            // Back and forth across the middle, 6 view pixels a sample.
            ++step;
            const int phase = step % 80;
            const int x = 200 + 6 * (phase < 40 ? phase : 80 - phase);
            dialog.StylusMove(x, 300 + (step % 7));
        }
        screen.copies.clear();
    }
    dialog.StylusUp(200, 300);
    benchmark::DoNotOptimize(picture.bits());
}
BENCHMARK(StrokeSample)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
