// Our GIF decoder and encoder side by side with giflib's DGifSlurp and EGifPutLine, inputs in
// memory: two photo-like pictures reduced to 256 colours by ImageMagick at 500² to 4000² — the
// blurred plasma with ImageMagick's default dither, and the plasma with its grain dithered by
// Floyd–Steinberg, whose scattered indices give many short codes — and 320 × 240 random indices.
// Before any timing the bench stops unless our pixels are giflib's indices looked up in the file's
// colours, on every input. Throughput is in bytes of indices (pixels) per second.
//
// Both sides decode into memory that is already theirs, as a program reading one picture after
// another has it: ours into the surface of the last picture, giflib into the raster glibc's heap
// keeps from the last frame (each row counts its page faults per decode: none). The
// fresh-pages rows give both sides new pages every time instead, as the first picture a program
// reads gets them.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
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

enum PhotoKind { kPlasma = 0, kDithered = 1 };
constexpr int kSides[] = {500, 1000, 2000, 4000};

// The photos are made with ImageMagick, once a run: they take a while.
Bytes PhotoGif(PhotoKind photo, int side) {
    const std::string name = (photo == kPlasma ? "plasma-" : "dithered-") + std::to_string(side);
    const auto path = dorimo::bench::BenchFolder() / (name + ".gif");
    if (!std::filesystem::exists(path)) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string reduce = photo == kPlasma ? "-blur 0x1.5 -depth 8 -colors 256"
                                                    : "-depth 8 -dither FloydSteinberg -colors 256";
        const std::string command = "convert -seed 1 -size " + size + " plasma:fractal " + reduce +
                                    " '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
    }
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes RandomGif() {
    dorimo::Picture picture;
    picture.CreateSurface(320, 240);
    // The fixed seed gives the same pixels on every run, so results can be compared between runs.
    std::mt19937 random(1);
    for (int i = 0; i < 256; ++i) {
        // Green wraps at 256 (entry 100 gets 300 - 256 = 44), but red equals the index, so all 256
        // entries are distinct colours and each pixel's colour belongs to just one index.
        picture.palette[i] = {std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(255 - i)};
    }
    picture.paletteCount = 256;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x)
            picture.WritePixel(x, y, picture.PaletteColour(random() & 255));
    }
    return *dorimo::EncodeGif(picture);
}

// Only gif is set on construction; picture and indices stay empty until Prepared fills them.
struct Input {
    explicit Input(Bytes file) : gif(std::move(file)) {}

    Bytes gif;
    dorimo::Picture picture;  // the GIF as read by us: the encoders' input
    Bytes indices;            // the same as one index per pixel
};

Input& Photo() {
    static Input input{PhotoGif(kPlasma, 2000)};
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

void GiflibSlurp(const Bytes& gif) {
    dorimo::testing::GiflibSource source{&gif};
    int error = 0;
    GifFileType* file = DGifOpen(&source, dorimo::testing::GiflibReadFromMemory, &error);
    DGifSlurp(file);
    benchmark::DoNotOptimize(file->SavedImages[0].RasterBits);
    DGifCloseFile(file, &error);
}

void GiflibDecode(benchmark::State& state) {
    Input& input = Choose(state);
    if (input.gif.empty()) return state.SkipWithError("no input");
    for (auto _ : state) GiflibSlurp(input.gif);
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
    // The size of the last encoded file, reported by both encoders so that speed can be weighed
    // against compression.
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

// The scaling rows: photo state.range(0) at side state.range(1), by us and by giflib.
const Bytes& PhotoGifOf(int photo, int side) {
    static std::map<std::pair<int, int>, Bytes> photos;
    auto& gif = photos[{photo, side}];
    if (gif.empty()) gif = PhotoGif(static_cast<PhotoKind>(photo), side);
    return gif;
}

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void CountSide(benchmark::State& state, long faults) {
    state.SetItemsProcessed(state.iterations() * state.range(1) * state.range(1));
    state.SetLabel(state.range(0) == kPlasma ? "plasma" : "dithered");
    state.counters["page_faults"] =
        static_cast<double>(faults) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Our surface's pages are kept when given back, for the next picture: a small surface given back
// after it takes their place, and the next picture gets new pages.
void GiveBackOtherPages() {
    dorimo::Picture small;
    small.CreateSurface(1024, 1024);
}

void OursDecodeSide(benchmark::State& state) {
    const Bytes& gif =
        PhotoGifOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (gif.empty()) return state.SkipWithError("no input");
    dorimo::Picture picture;
    const long faults = PageFaults();
    for (auto _ : state) {
        static_cast<void>(dorimo::ReadGifBytes(picture, gif, false, nullptr));
        benchmark::DoNotOptimize(picture.bits());
    }
    CountSide(state, PageFaults() - faults);
}

void GiflibDecodeSide(benchmark::State& state) {
    const Bytes& gif =
        PhotoGifOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (gif.empty()) return state.SkipWithError("no input");
    const long faults = PageFaults();
    for (auto _ : state) GiflibSlurp(gif);
    CountSide(state, PageFaults() - faults);
}

// Times the decodes alone, renewing the memory between them, and counts their page faults.
template <class Decode, class Renew>
void DecodeIntoFreshPages(benchmark::State& state, Decode decode, Renew renew) {
    long faults = 0;
    for (auto _ : state) {
        const long before = PageFaults();
        decode();
        faults += PageFaults() - before;
        state.PauseTiming();
        renew();
        state.ResumeTiming();
    }
    CountSide(state, faults);
}

void OursDecodeFresh(benchmark::State& state) {
    const Bytes& gif =
        PhotoGifOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (gif.empty()) return state.SkipWithError("no input");
    const auto decode = [&gif] {
        dorimo::Picture picture;
        static_cast<void>(dorimo::ReadGifBytes(picture, gif, false, nullptr));
        benchmark::DoNotOptimize(picture.bits());
    };
    DecodeIntoFreshPages(state, decode, GiveBackOtherPages);
}

// The raster is freed to the top of glibc's heap; trimming the heap gives those pages back to the
// system, so the next raster is new pages.
void GiflibDecodeFresh(benchmark::State& state) {
    const Bytes& gif =
        PhotoGifOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (gif.empty()) return state.SkipWithError("no input");
    DecodeIntoFreshPages(
        state, [&gif] { GiflibSlurp(gif); }, [] { malloc_trim(0); });
}

void SideArguments(benchmark::internal::Benchmark* bench) {
    for (int photo : {kPlasma, kDithered}) {
        for (int side : kSides) bench->Args({photo, side});
    }
}
BENCHMARK(OursDecodeSide)->Apply(SideArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibDecodeSide)->Apply(SideArguments)->Unit(benchmark::kMillisecond);
// Fresh pages for the dithered photo at the two largest sizes.
BENCHMARK(OursDecodeFresh)
    ->Args({kDithered, 2000})
    ->Args({kDithered, 4000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibDecodeFresh)
    ->Args({kDithered, 2000})
    ->Args({kDithered, 4000})
    ->Unit(benchmark::kMillisecond);

// Our pixels against giflib's indices looked up in the colours of the file.
bool SameAsGiflib(const Bytes& gif) {
    dorimo::Picture ours;
    if (!dorimo::ReadGifBytes(ours, gif, false, nullptr)) return false;
    dorimo::testing::GiflibSource source{&gif};
    int error = 0;
    GifFileType* file = DGifOpen(&source, dorimo::testing::GiflibReadFromMemory, &error);
    bool same = file != nullptr && DGifSlurp(file) == GIF_OK && file->ImageCount >= 1 &&
                file->SWidth == ours.width() && file->SHeight == ours.height();
    if (same) {
        const SavedImage& image = file->SavedImages[0];
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
        for (int y = 0; y < ours.height() && same; ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                const GifColorType c =
                    map->Colors[image.RasterBits[std::size_t(y) * ours.width() + x]];
                if (ours.ReadPixel(x, y) != dorimo::MakeColour(c.Red, c.Green, c.Blue)) {
                    same = false;
                    break;
                }
            }
        }
    }
    DGifCloseFile(file, &error);
    return same;
}

// Argument 0: the photo, 1: random indices.
BENCHMARK(OursDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int photo : {kPlasma, kDithered}) {
        for (int side : kSides) {
            if (!SameAsGiflib(PhotoGifOf(photo, side))) {
                std::fprintf(stderr, "our pixels differ from giflib's on photo %d at %d\n", photo,
                             side);
                return 1;
            }
        }
    }
    if (!SameAsGiflib(Random().gif)) {
        std::fprintf(stderr, "our pixels differ from giflib's on the random indices\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
