// Playing an animated GIF as the canvas does: the picture is opened once with its frames counted,
// then every tick shows the next frame. 200 full frames of 1000 × 1000, each a shifted gradient,
// so every frame repaints the whole surface. The time per iteration is the time per frame.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/gif/GifReader.h"
#include "platform/DevicePaths.h"

namespace {

constexpr int kSide = 1000;
constexpr int kFrames = 200;

// Written with giflib once a run: encoding 200 megapixels takes a while.
std::filesystem::path AnimationFile() {
    const auto path = dorimo::bench::BenchFolder() / "animation-200x1000.gif";
    if (std::filesystem::exists(path)) return path;
    const auto partial = path.string() + ".partial";
    int error = 0;
    GifFileType* gif = EGifOpenFileName(partial.c_str(), false, &error);
    if (gif == nullptr) return {};
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i) {
        colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map);
    const GifByteType loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loopCount[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, sizeof loop, loop);
    EGifPutExtensionBlock(gif, sizeof loopCount, loopCount);
    EGifPutExtensionTrailer(gif);
    std::vector<GifByteType> row(kSide);
    for (int frame = 0; frame < kFrames; ++frame) {
        const GifByteType control[] = {0x04, 10, 0, 0};  // disposal 1, 100 ms
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control);
        EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) row[x] = GifByteType((x / 4 + y / 8 + frame) & 255);
            EGifPutLine(gif, row.data(), kSide);
        }
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK) return {};
    std::filesystem::rename(partial, path);
    return path;
}

void PlayAnimation(benchmark::State& state) {
    const auto path = AnimationFile();
    dorimo::Picture picture;
    dorimo::GifAnimation animation;
    // Files are named by handheld paths below the storage root: the bench folder here.
    dorimo::devicepaths::SetStorageRoot(path.parent_path());
    const std::string file = path.filename().string();
    const std::u16string name = u"\\" + std::u16string(file.begin(), file.end());
    if (path.empty() || !dorimo::ReadGifFile(picture, name, true, false, &animation) ||
        picture.frameCount != kFrames) {
        state.SkipWithError("the animation could not be made or opened");
        return;
    }
    for (auto _ : state) {
        if (!animation.NextGifFrame(picture)) {
            state.SkipWithError("a frame failed");
            return;
        }
        benchmark::DoNotOptimize(picture.bits());
    }
    state.counters["file MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(PlayAnimation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
