// Our JPEG, BMP and encryption paths side by side with their baselines, inputs in memory:
// libjpeg-turbo's own TurboJPEG calls (tjDecompress2/tjCompress2, blue-green-red bottom-up, the
// same quality, subsampling and accurate DCT), memcpy of the same bytes, and the raw cipher.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "crypto/BlowfishContext.h"
#include "imagefiles/PictureContainer.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "picture/Picture.h"
#include "platform/DevicePaths.h"

namespace dorimo {
namespace {

class SilentHost : public Host {
  public:
    MessageAnswer ShowMessage(std::u16string_view, MessageButtons, MessageIcon,
                              std::u16string_view) override {
        return MessageAnswer::Ok;
    }
    DialogResult RunModal(DialogModel&) override { return DialogResult::Cancel; }
    void SetTimer(TimerClient&, int, unsigned) override {}
    void KillTimer(TimerClient&, int) override {}
    void PostClose(CloseClient&) override {}
    void PumpMessages() override {}
};

constexpr int kLevel = 8;  // the level most callers pass: libjpeg quality 80

// The photo-like picture: ImageMagick's seeded plasma, blurred, read from a binary PPM.
void LoadPhoto(Picture& picture) {
    const auto ppm = std::filesystem::temp_directory_path() / "dorimo-bench-photo.ppm";
    if (!std::filesystem::exists(ppm)) {
        const std::string command =
            "convert -seed 1 -size 2000x2000 plasma:fractal -blur 0x1.5 -depth 8 '" + ppm.native() +
            "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("convert failed");
    }
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || !picture.CreateSurface(width, height)) {
        throw std::runtime_error("unexpected PPM");
    }
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()));
        for (int x = 0; x < width; ++x) {
            picture.WritePixel(x, y, MakeColour(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]));
        }
    }
}

// The memo-like picture: a white 240 × 320 page with a few black pen strokes.
void DrawMemo(Picture& picture) {
    picture.CreateSurface(240, 320);
    std::memset(picture.bits(), 255, std::size_t(picture.imageSize));
    for (int stroke = 0; stroke < 6; ++stroke) {
        for (int t = 0; t < 180; ++t) {
            const int x = 30 + t, y = 40 + stroke * 45 + (t * (stroke + 1)) % 23;
            for (int dy = 0; dy < 3; ++dy) picture.WritePixel(x, y + dy, 0);
        }
    }
}

struct Inputs {
    Picture photo, memo;
    std::vector<std::uint8_t> photoJpeg, memoJpeg, photoBmp, memoBmp, twentyMegabytes;

    Inputs() {
        SilentHost host;
        LoadPhoto(photo);
        DrawMemo(memo);
        EncodeJpeg(host, photo, kLevel, photoJpeg);
        EncodeJpeg(host, memo, kLevel, memoJpeg);
        photoBmp = EncodeBmp(photo);
        memoBmp = EncodeBmp(memo);
        twentyMegabytes.resize(20u << 20);
        for (std::size_t i = 0; i < twentyMegabytes.size(); ++i) {
            twentyMegabytes[i] = std::uint8_t(i * 2654435761u >> 24);
        }
    }
};

Inputs& TheInputs() {
    static Inputs inputs;
    return inputs;
}

const Picture& PictureFor(int which) {
    return which == 0 ? TheInputs().photo : TheInputs().memo;
}
const std::vector<std::uint8_t>& JpegFor(int which) {
    return which == 0 ? TheInputs().photoJpeg : TheInputs().memoJpeg;
}
const std::vector<std::uint8_t>& BmpFor(int which) {
    return which == 0 ? TheInputs().photoBmp : TheInputs().memoBmp;
}

void CountPixels(benchmark::State& state, const Picture& picture) {
    state.SetItemsProcessed(state.iterations() * std::int64_t(picture.width) * picture.height);
    state.SetLabel(std::to_string(picture.width) + "x" + std::to_string(picture.height));
}

void JpegDecodeOurs(benchmark::State& state) {
    SilentHost host;
    Picture picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpeg(host, picture, JpegFor(state.range(0))));
    CountPixels(state, picture);
}

void JpegDecodeTurbo(benchmark::State& state) {
    const Picture& source = PictureFor(state.range(0));
    const auto& jpeg = JpegFor(state.range(0));
    std::vector<std::uint8_t> bits(std::size_t(source.imageSize));
    tjhandle handle = tjInitDecompress();
    for (auto _ : state) {
        tjDecompress2(handle, jpeg.data(), jpeg.size(), bits.data(), source.width, source.stride,
                      source.height, TJPF_BGR, TJFLAG_BOTTOMUP);
    }
    tjDestroy(handle);
    CountPixels(state, source);
}

// The same decode into a surface made afresh for each picture, as a reader must: the surface's
// zero fill is part of every read of ours.
void JpegDecodeTurboNewSurface(benchmark::State& state) {
    const Picture& source = PictureFor(state.range(0));
    const auto& jpeg = JpegFor(state.range(0));
    Picture picture;
    tjhandle handle = tjInitDecompress();
    for (auto _ : state) {
        picture.CreateSurface(source.width, source.height);
        tjDecompress2(handle, jpeg.data(), jpeg.size(), picture.bits(), source.width, source.stride,
                      source.height, TJPF_BGR, TJFLAG_BOTTOMUP);
    }
    tjDestroy(handle);
    CountPixels(state, source);
}

void JpegEncodeOurs(benchmark::State& state) {
    SilentHost host;
    const Picture& picture = PictureFor(state.range(0));
    std::vector<std::uint8_t> out;
    out.reserve(JpegFor(state.range(0)).size() * 2);
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(EncodeJpeg(host, picture, kLevel, out));
    }
    CountPixels(state, picture);
}

// The whole save: encoding and storing the file, in a memory file system so that the figure is
// our work and not the disk's.
void JpegWriteFileOurs(benchmark::State& state) {
    SilentHost host;
    const Picture& picture = PictureFor(state.range(0));
    const std::filesystem::path folder = "/dev/shm/dorimo-bench-jpeg";
    std::filesystem::create_directories(folder);
    devicepaths::SetStorageRoot(folder);
    for (auto _ : state) benchmark::DoNotOptimize(WriteJpegFile(host, picture, u"\\w.jpg", kLevel));
    std::filesystem::remove_all(folder);
    CountPixels(state, picture);
}

void JpegEncodeTurbo(benchmark::State& state) {
    const Picture& picture = PictureFor(state.range(0));
    tjhandle handle = tjInitCompress();
    unsigned long capacity = tjBufSize(picture.width, picture.height, TJSAMP_420);
    std::unique_ptr<unsigned char, decltype(&tjFree)> out(tjAlloc(int(capacity)), tjFree);
    for (auto _ : state) {
        unsigned char* buffer = out.get();
        unsigned long size = capacity;
        tjCompress2(handle, picture.bits(), picture.width, picture.stride, picture.height, TJPF_BGR,
                    &buffer, &size, TJSAMP_420, kLevel * 10, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    }
    tjDestroy(handle);
    CountPixels(state, picture);
}

void BmpReadOurs(benchmark::State& state) {
    Picture picture;
    for (auto _ : state) benchmark::DoNotOptimize(DecodeBmp(picture, BmpFor(state.range(0))));
    state.SetBytesProcessed(state.iterations() * std::int64_t(BmpFor(state.range(0)).size()));
}

void BmpWriteOurs(benchmark::State& state) {
    const Picture& picture = PictureFor(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp(picture));
    state.SetBytesProcessed(state.iterations() * std::int64_t(BmpFor(state.range(0)).size()));
}

void BmpMemcpy(benchmark::State& state) {
    const auto& bytes = BmpFor(state.range(0));
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

void EncryptOurs(benchmark::State& state) {
    BlowfishContext cipher;
    SetPasswordKey(cipher, u"password");
    const auto& plain = TheInputs().twentyMegabytes;
    for (auto _ : state) benchmark::DoNotOptimize(EncipherContainer(plain, cipher));
    state.SetBytesProcessed(state.iterations() * std::int64_t(plain.size()));
}

void CipherRaw(benchmark::State& state) {
    BlowfishContext cipher;
    SetPasswordKey(cipher, u"password");
    std::vector<std::uint8_t> buffer = TheInputs().twentyMegabytes;
    for (auto _ : state) {
        cipher.encipherBuffer(buffer.data(), buffer.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}

// Argument 0 is the photo, 1 the memo.
BENCHMARK(JpegDecodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeTurbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeTurboNewSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegWriteFileOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeTurbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpReadOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BmpWriteOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BmpMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncryptOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(CipherRaw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    dorimo::TheInputs();  // made once, before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
