// Our GIF decoder and encoder side by side with giflib's DGifSlurp and EGifPutLine, inputs in
// memory: a photo-like 2000 × 2000 picture reduced to 256 colours (and the same at 500² to 4000²),
// and 320 × 240 random indices.
// Throughput is in bytes of indices (pixels) per second.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "imagefiles/gif/GifIndexMap.h"
#include "imagefiles/gif/GifReader.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/gif/GiflibMemory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The photos are made with ImageMagick, once a run: they take a while.
Bytes PhotoGif(int side = 2000) {
    const auto path = dorimo::bench::BenchFolder() / ("photo-" + std::to_string(side) + ".gif");
    if (!std::filesystem::exists(path)) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string command = "convert -seed 1 -size " + size +
                                    " plasma:fractal -blur 0x1.5 -depth 8 -colors 256 '" +
                                    path.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
    }
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes RandomGif() {
    dorimo::Picture picture;
    picture.CreateSurface(320, 240);
    std::mt19937 random(1);
    for (int i = 0; i < 256; ++i) {
        picture.palette[i] = {std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(255 - i)};
    }
    picture.paletteCount = 256;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x)
            picture.WritePixel(x, y, picture.PaletteColour(random() & 255));
    }
    return *dorimo::EncodeGif(picture);
}

struct Input {
    explicit Input(Bytes file) : gif(std::move(file)) {}

    Bytes gif;
    dorimo::Picture picture;  // the GIF as read by us: the encoders' input
    Bytes indices;            // the same as one index per pixel
};

Input& Photo() {
    static Input input{PhotoGif()};
    return input;
}
Input& Random() {
    static Input input{RandomGif()};
    return input;
}

Input& Prepared(Input& input) {
    if (input.indices.empty() && !input.gif.empty()) {
        static_cast<void>(dorimo::ReadGifBytes(input.picture, input.gif, false, nullptr));
        input.indices = dorimo::BuildGifIndexMap(input.picture);
    }
    return input;
}

Input& Choose(const benchmark::State& state) {
    return Prepared(state.range(0) == 0 ? Photo() : Random());
}

void Name(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "photo" : "random");
}

void OursDecode(benchmark::State& state) {
    Input& input = Choose(state);
    if (input.gif.empty()) return state.SkipWithError("no input");
    dorimo::Picture picture;
    for (auto _ : state) {
        static_cast<void>(dorimo::ReadGifBytes(picture, input.gif, false, nullptr));
        benchmark::DoNotOptimize(picture.bits());
    }
    state.SetBytesProcessed(state.iterations() * input.indices.size());
    Name(state);
}

void GiflibDecode(benchmark::State& state) {
    Input& input = Choose(state);
    if (input.gif.empty()) return state.SkipWithError("no input");
    for (auto _ : state) {
        dorimo::testing::GiflibSource source{&input.gif};
        int error = 0;
        GifFileType* gif = DGifOpen(&source, dorimo::testing::GiflibReadFromMemory, &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
    state.SetBytesProcessed(state.iterations() * input.indices.size());
    Name(state);
}

void OursEncode(benchmark::State& state) {
    Input& input = Choose(state);
    if (input.gif.empty()) return state.SkipWithError("no input");
    std::size_t size = 0;
    for (auto _ : state) {
        const auto gif = dorimo::EncodeGif(input.picture);
        size = gif->size();
        benchmark::DoNotOptimize(gif->data());
    }
    state.SetBytesProcessed(state.iterations() * input.indices.size());
    state.counters["file_bytes"] = static_cast<double>(size);
    Name(state);
}

void GiflibEncode(benchmark::State& state) {
    Input& input = Choose(state);
    if (input.gif.empty()) return state.SkipWithError("no input");
    const int width = input.picture.width(), height = input.picture.height();
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i) {
        const auto& e = input.picture.palette[i];
        colours[i] = {e.red, e.green, e.blue};
    }
    std::size_t size = 0;
    for (auto _ : state) {
        Bytes out;
        int error = 0;
        GifFileType* gif = EGifOpen(&out, dorimo::testing::GiflibWriteToMemory, &error);
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        EGifPutScreenDesc(gif, width, height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            EGifPutLine(gif, input.indices.data() + std::size_t(y) * width, width);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * input.indices.size());
    state.counters["file_bytes"] = static_cast<double>(size);
    Name(state);
}

// The scaling rows: the photo at side state.range(0), by us and by giflib.
const Bytes& PhotoGifOfSide(int side) {
    static std::map<int, Bytes> photos;
    auto& photo = photos[side];
    if (photo.empty()) photo = PhotoGif(side);
    return photo;
}

void OursDecodeSide(benchmark::State& state) {
    const Bytes& gif = PhotoGifOfSide(static_cast<int>(state.range(0)));
    if (gif.empty()) return state.SkipWithError("no input");
    dorimo::Picture picture;
    for (auto _ : state) {
        static_cast<void>(dorimo::ReadGifBytes(picture, gif, false, nullptr));
        benchmark::DoNotOptimize(picture.bits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void GiflibDecodeSide(benchmark::State& state) {
    const Bytes& gif = PhotoGifOfSide(static_cast<int>(state.range(0)));
    if (gif.empty()) return state.SkipWithError("no input");
    for (auto _ : state) {
        dorimo::testing::GiflibSource source{&gif};
        int error = 0;
        GifFileType* file = DGifOpen(&source, dorimo::testing::GiflibReadFromMemory, &error);
        DGifSlurp(file);
        benchmark::DoNotOptimize(file->SavedImages[0].RasterBits);
        DGifCloseFile(file, &error);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

BENCHMARK(OursDecodeSide)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibDecodeSide)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// Argument 0: the photo, 1: random indices.
BENCHMARK(OursDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
