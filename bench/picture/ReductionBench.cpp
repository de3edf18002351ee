// The reduction of a photo-like 2000 × 2000 picture to 256 colours next to the two NeuQuant and
// libimagequant tools of Debian, on the same pixels, with the PSNR of each result against the
// original. Run it pinned to one processor, so that no side gets more of the machine:
//
//   taskset -c 2 build/release/bin/bench_reduction
//
// What each figure includes:
//   OursInMemory   ReduceTo256Colours on a picture already in memory (learning and mapping);
//                  its counter "exact" is 1 when the result equals, entry for entry and pixel
//                  for pixel, that of the tests' plain reading of the reference (run once,
//                  untimed).
//   OursWholeRun   dorimo-cli reduce: start, read the BMP, reduce, write the GIF.
//   Pngnq          pngnq -s1 (NeuQuant, sampling factor 1, no dithering): start, read the PNG,
//                  reduce, write the PNG.
//   Pngquant       pngquant --nofs (libimagequant at its default speed, no dithering): the same.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "picture/ColourReduction.h"
#include "picture/Picture.h"
#include "picture/PlainNeuQuant.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSide = 2000;

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path BenchFile(const std::string& name) {
    return bench::BenchFolder() / name;
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The same pixels three ways: a PNG for the tools, a BMP for our program, raw blue, green, red
// bytes (top row first) for the in-memory runs and the PSNR. Made with ImageMagick once a run,
// as that takes a while.
fs::path Photo(const std::string& extension) {
    const fs::path png = BenchFile("photo.png");
    if (!fs::exists(png)) {
        Run("convert -seed 1 -size " + std::to_string(kSide) + "x" + std::to_string(kSide) +
            " plasma:fractal -blur 0x1.5 -depth 8 PNG24:" + Quoted(png));
    }
    const fs::path file = BenchFile("photo." + extension);
    if (!fs::exists(file)) {
        const std::string format = extension == "bgr" ? "bgr:" : "BMP3:";
        Run("convert " + Quoted(png) + " -depth 8 " + format + Quoted(file));
    }
    return file;
}

Bytes ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Any picture file as raw blue, green, red bytes, top row first.
Bytes RawPixelsOf(const fs::path& file) {
    const fs::path raw = BenchFile("result.bgr");
    if (!Run("convert " + Quoted(file) + " -alpha off -depth 8 bgr:" + Quoted(raw))) return {};
    return ReadAll(raw);
}

const Bytes& Original() {
    static const Bytes pixels = ReadAll(Photo("bgr"));
    return pixels;
}

double Psnr(const Bytes& original, const Bytes& result) {
    if (result.size() != original.size() || original.empty()) return 0;
    double squares = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const double d = double(original[i]) - double(result[i]);
        squares += d * d;
    }
    const double mse = squares / double(original.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

void Load(Picture& picture, const Bytes& raw) {
    picture.CreateSurface(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        std::memcpy(picture.bits() + std::size_t(picture.stride()) * (kSide - 1 - y),
                    raw.data() + std::size_t(3 * kSide) * y, 3 * kSide);
    }
}

Bytes RawPixelsOf(const Picture& picture) {
    Bytes raw(std::size_t(3) * kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        std::memcpy(raw.data() + std::size_t(3 * kSide) * y,
                    picture.bits() + std::size_t(picture.stride()) * (kSide - 1 - y), 3 * kSide);
    }
    return raw;
}

// The memory rows, bottom first, as the reduction reads them.
Bytes MemoryOrder(const Bytes& raw) {
    Bytes rows(raw.size());
    for (int y = 0; y < kSide; ++y) {
        std::memcpy(rows.data() + std::size_t(3 * kSide) * (kSide - 1 - y),
                    raw.data() + std::size_t(3 * kSide) * y, 3 * kSide);
    }
    return rows;
}

bool SameAsPlainReading(const Bytes& original, const Picture& reduced) {
    const testing::PlainNeuQuantResult plain = testing::RunPlainNeuQuant(MemoryOrder(original));
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = reduced.palette[i];
        if (e.blue != plain.colourMap[3 * i] || e.green != plain.colourMap[3 * i + 1] ||
            e.red != plain.colourMap[3 * i + 2]) {
            return false;
        }
    }
    const Bytes pixels = MemoryOrder(RawPixelsOf(reduced));
    for (std::size_t i = 0; i < plain.indices.size(); ++i) {
        if (std::memcmp(&pixels[3 * i], &plain.colourMap[3 * plain.indices[i]], 3) != 0) {
            return false;
        }
    }
    return true;
}

void OursInMemory(benchmark::State& state) {
    const Bytes& original = Original();
    if (original.size() != std::size_t(3) * kSide * kSide) return state.SkipWithError("no input");
    Picture picture;
    for (auto _ : state) {
        state.PauseTiming();
        Load(picture, original);
        state.ResumeTiming();
        ReduceTo256Colours(picture);
    }
    state.counters["PSNR_dB"] = Psnr(original, RawPixelsOf(picture));
    state.counters["exact"] = SameAsPlainReading(original, picture);
}

// Times a whole command, then measures the PSNR of the picture it wrote.
void WholeRun(benchmark::State& state, const std::string& command, const fs::path& output) {
    const Bytes& original = Original();
    if (original.empty()) return state.SkipWithError("no input");
    for (auto _ : state) {
        if (!Run(command)) return state.SkipWithError(("failed: " + command).c_str());
    }
    state.counters["PSNR_dB"] = Psnr(original, RawPixelsOf(output));
}

void OursWholeRun(benchmark::State& state) {
    const fs::path cli = ProgramFolder() / "dorimo-cli";
    const fs::path output = BenchFile("ours.gif");
    fs::remove(output);
    // --force: every run after the first writes over the file the one before it made.
    WholeRun(state,
             Quoted(cli) + " reduce " + Quoted(Photo("bmp")) + " " + Quoted(output) + " --force",
             output);
    fs::remove(output);
}

void Pngnq(benchmark::State& state) {
    const fs::path input = Photo("png");
    WholeRun(
        state,
        "pngnq -f -s1 -n 256 -e -nq8.png -d " + Quoted(bench::BenchFolder()) + " " + Quoted(input),
        BenchFile("photo-nq8.png"));
}

void Pngquant(benchmark::State& state) {
    const fs::path output = BenchFile("pngquant.png");
    WholeRun(
        state,
        "pngquant --nofs --force --output " + Quoted(output) + " 256 -- " + Quoted(Photo("png")),
        output);
}

// Each run takes seconds: a few iterations are enough.
BENCHMARK(OursInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OursWholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Pngnq)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Pngquant)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
