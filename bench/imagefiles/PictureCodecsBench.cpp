// Our JPEG, BMP and encryption paths side by side with their baselines: libjpeg-turbo's own
// TurboJPEG calls (tjDecompress2/tjCompress2, blue-green-red bottom-up, the same quality,
// subsampling and accurate DCT; decoding both into a reused buffer, and into a fresh buffer on
// both sides, made in every repetition from the same page memory), JPEG decoding of the photo at
// four sizes and from its file, BMP reading next to memcpy of the same bytes, both cold, and
// encrypting a 20 MB file (read, enciphered, written, flushed) next to `openssl enc -bf-ecb` doing
// the same and to the raw cipher in memory.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "bench/support/PlasmaPhoto.h"
#include "crypto/BlowfishContext.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/PictureContainer.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "picture/PageMemory.h"
#include "picture/Picture.h"
#include "platform/DevicePaths.h"

namespace dorimo {
namespace {

constexpr int kLevel = 8;  // the level most callers pass: libjpeg quality 80

// The photo-like picture: ImageMagick's seeded plasma, blurred.
void LoadPhoto(Picture& picture, int size = 2000) {
    bench::LoadPlasmaPhoto(picture, size, size);
}

// The memo-like picture: a white 240 × 320 page with a few black pen strokes.
void DrawMemo(Picture& picture) {
    picture.CreateSurface(240, 320);
    std::memset(picture.bits(), 255, std::size_t(picture.imageSize()));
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
        LoadPhoto(photo);
        DrawMemo(memo);
        static_cast<void>(EncodeJpeg(photo, kLevel, photoJpeg));
        static_cast<void>(EncodeJpeg(memo, kLevel, memoJpeg));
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
    state.SetItemsProcessed(state.iterations() * std::int64_t(picture.width()) * picture.height());
    state.SetLabel(std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
}

// The photo as a JPEG at each side of the scaling rows, made once.
const std::vector<std::uint8_t>& PhotoJpegOfSide(int side) {
    static std::map<int, std::vector<std::uint8_t>> jpegs;
    auto& jpeg = jpegs[side];
    if (jpeg.empty()) {
        Picture photo;
        LoadPhoto(photo, side);
        static_cast<void>(EncodeJpeg(photo, kLevel, jpeg));
    }
    return jpeg;
}

// TurboJPEG's decode into the picture's surface, which has the file's size.
void TurboDecode(tjhandle handle, const std::vector<std::uint8_t>& jpeg, Picture& picture) {
    tjDecompress2(handle, jpeg.data(), jpeg.size(), picture.bits(), picture.width(),
                  picture.stride(), picture.height(), TJPF_BGR,
                  TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
}

// Into a reused buffer on both sides: our reader keeps a surface of the right size and the peer
// keeps one of the same kind of memory (huge pages from a megabyte on); one decode before the
// timing makes it and its pages, so that no repetition's first decode pays for fresh pages.
void JpegDecodeOurs(benchmark::State& state) {
    Picture picture;
    const auto& jpeg = JpegFor(state.range(0));
    static_cast<void>(DecodeJpeg(picture, jpeg));
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(picture, jpeg));
    CountPixels(state, picture);
}

void JpegDecodeTurbo(benchmark::State& state) {
    const Picture& source = PictureFor(state.range(0));
    const auto& jpeg = JpegFor(state.range(0));
    Picture picture;
    picture.CreateSurface(source.width(), source.height());
    tjhandle handle = tjInitDecompress();
    TurboDecode(handle, jpeg, picture);
    for (auto _ : state) TurboDecode(handle, jpeg, picture);
    tjDestroy(handle);
    CountPixels(state, source);
}

// Into fresh memory in every repetition on both sides: our reader into a new picture, TurboJPEG
// into a buffer of the same page memory as our surfaces, mapped and given back each time.
void DecodeIntoNewPicture(benchmark::State& state, const std::vector<std::uint8_t>& jpeg) {
    for (auto _ : state) {
        Picture picture;
        benchmark::DoNotOptimize(DecodeJpeg(picture, jpeg));
        benchmark::DoNotOptimize(picture.bits());
    }
}

void DecodeIntoNewPages(benchmark::State& state, const std::vector<std::uint8_t>& jpeg, int width,
                        int height) {
    tjhandle handle = tjInitDecompress();
    const int stride = StrideFor(width);
    for (auto _ : state) {
        std::size_t mapped = 0;
        std::uint8_t* bits = MapPages(std::size_t(stride) * height, mapped);
        tjDecompress2(handle, jpeg.data(), jpeg.size(), bits, width, stride, height, TJPF_BGR,
                      TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
        benchmark::DoNotOptimize(bits);
        UnmapPages(bits, mapped);
    }
    tjDestroy(handle);
}

void JpegDecodeOursFresh(benchmark::State& state) {
    DecodeIntoNewPicture(state, JpegFor(state.range(0)));
    CountPixels(state, PictureFor(state.range(0)));
}

void JpegDecodeTurboFresh(benchmark::State& state) {
    const Picture& source = PictureFor(state.range(0));
    DecodeIntoNewPages(state, JpegFor(state.range(0)), source.width(), source.height());
    CountPixels(state, source);
}

// Opening the photo's file, kept in a memory file system so that the figure is our work and not
// the disk's: our reader streaming it into its kept surface, and the file read whole with one
// read() into a reused buffer for tjDecompress2 into a reused surface; one read before the timing
// on both sides.
const std::filesystem::path kReadFolder = "/dev/shm/dorimo-bench-jpeg-read";

std::filesystem::path StorePhotoJpeg() {
    std::filesystem::create_directories(kReadFolder);
    const auto file = kReadFolder / "photo.jpg";
    const auto& jpeg = JpegFor(0);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    return file;
}

void JpegReadFileOurs(benchmark::State& state) {
    StorePhotoJpeg();
    devicepaths::SetStorageRoot(kReadFolder);
    Picture picture;
    static_cast<void>(ReadJpegFile(picture, u"\\photo.jpg", false));
    for (auto _ : state) benchmark::DoNotOptimize(ReadJpegFile(picture, u"\\photo.jpg", false));
    devicepaths::SetStorageRoot({});
    std::filesystem::remove_all(kReadFolder);
    CountPixels(state, picture);
}

void JpegReadFileTurbo(benchmark::State& state) {
    const auto file = StorePhotoJpeg();
    Picture picture;
    picture.CreateSurface(PictureFor(0).width(), PictureFor(0).height());
    std::vector<std::uint8_t> jpeg;
    tjhandle handle = tjInitDecompress();
    const auto readAndDecode = [&] {
        const int fd = open(file.c_str(), O_RDONLY);
        struct stat status {};
        fstat(fd, &status);
        jpeg.resize(std::size_t(status.st_size));
        jpeg.resize(std::size_t(std::max<ssize_t>(read(fd, jpeg.data(), jpeg.size()), 0)));
        close(fd);
        TurboDecode(handle, jpeg, picture);
    };
    readAndDecode();
    for (auto _ : state) readAndDecode();
    tjDestroy(handle);
    std::filesystem::remove_all(kReadFolder);
    CountPixels(state, picture);
}

// The scaling rows: the photo at side state.range(0), decoded by us (into the picture's kept
// surface), by TurboJPEG into one reused surface, both made by a decode before the timing, and by
// TurboJPEG into a surface made afresh each time.
void JpegDecodeSideOurs(benchmark::State& state) {
    Picture picture;
    const auto& jpeg = PhotoJpegOfSide(static_cast<int>(state.range(0)));
    static_cast<void>(DecodeJpeg(picture, jpeg));
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(picture, jpeg));
    CountPixels(state, picture);
}

void JpegDecodeSideTurboReused(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto& jpeg = PhotoJpegOfSide(side);
    Picture picture;
    picture.CreateSurface(side, side);
    tjhandle handle = tjInitDecompress();
    TurboDecode(handle, jpeg, picture);
    for (auto _ : state) TurboDecode(handle, jpeg, picture);
    tjDestroy(handle);
    CountPixels(state, picture);
}

void JpegDecodeSideOursFresh(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    DecodeIntoNewPicture(state, PhotoJpegOfSide(side));
    state.SetItemsProcessed(state.iterations() * std::int64_t(side) * side);
}

// The same into a buffer from malloc in every repetition, which the C library hands back again
// below its threshold for mapping pages of their own: a peer's other way to fresh memory.
void JpegDecodeSideTurboMalloc(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto& jpeg = PhotoJpegOfSide(side);
    tjhandle handle = tjInitDecompress();
    const int stride = StrideFor(side);
    for (auto _ : state) {
        auto* bits = static_cast<std::uint8_t*>(std::malloc(std::size_t(stride) * side));
        tjDecompress2(handle, jpeg.data(), jpeg.size(), bits, side, stride, side, TJPF_BGR,
                      TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
        benchmark::DoNotOptimize(bits);
        std::free(bits);
    }
    tjDestroy(handle);
    state.SetItemsProcessed(state.iterations() * std::int64_t(side) * side);
}

void JpegDecodeSideTurboFresh(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    DecodeIntoNewPages(state, PhotoJpegOfSide(side), side, side);
    state.SetItemsProcessed(state.iterations() * std::int64_t(side) * side);
}

// Encoding into reused output on both sides, its pages made by one encode before the timing.
void JpegEncodeOurs(benchmark::State& state) {
    const Picture& picture = PictureFor(state.range(0));
    std::vector<std::uint8_t> out;
    out.reserve(JpegFor(state.range(0)).size() * 2);
    static_cast<void>(EncodeJpeg(picture, kLevel, out));
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(EncodeJpeg(picture, kLevel, out));
    }
    CountPixels(state, picture);
}

// The whole save: encoding and storing the file, in a memory file system so that the figure is
// our work and not the disk's.
void JpegWriteFileOurs(benchmark::State& state) {
    const Picture& picture = PictureFor(state.range(0));
    const std::filesystem::path folder = "/dev/shm/dorimo-bench-jpeg";
    std::filesystem::create_directories(folder);
    devicepaths::SetStorageRoot(folder);
    for (auto _ : state) benchmark::DoNotOptimize(WriteJpegFile(picture, u"\\w.jpg", kLevel));
    devicepaths::SetStorageRoot({});
    std::filesystem::remove_all(folder);
    CountPixels(state, picture);
}

void JpegEncodeTurbo(benchmark::State& state) {
    const Picture& picture = PictureFor(state.range(0));
    tjhandle handle = tjInitCompress();
    unsigned long capacity = tjBufSize(picture.width(), picture.height(), TJSAMP_420);
    std::unique_ptr<unsigned char, decltype(&tjFree)> out(tjAlloc(int(capacity)), tjFree);
    const auto encode = [&] {
        unsigned char* buffer = out.get();
        unsigned long size = capacity;
        tjCompress2(handle, picture.bits(), picture.width(), picture.stride(), picture.height(),
                    TJPF_BGR, &buffer, &size, TJSAMP_420, kLevel * 10,
                    TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC | TJFLAG_ACCURATEDCT);
    };
    encode();
    for (auto _ : state) encode();
    tjDestroy(handle);
    CountPixels(state, picture);
}

// 64 MiB of reads and writes of other memory, which leaves none of a file in the caches.
void PushOutOfCaches() {
    static std::vector<std::uint8_t> other(64u << 20, 1);
    for (std::size_t i = 0; i < other.size(); i += 64) other[i] = std::uint8_t(other[i] + 1);
    benchmark::DoNotOptimize(other.data());
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The photo as a BMP at each side of the scaling rows, made once.
const std::vector<std::uint8_t>& PhotoBmpOfSide(int side) {
    static std::map<int, std::vector<std::uint8_t>> bmps;
    auto& bmp = bmps[side];
    if (bmp.empty()) {
        Picture photo;
        LoadPhoto(photo, side);
        bmp = EncodeBmp(photo);
    }
    return bmp;
}

// Reading a BMP whose bytes have left the caches, as a file just read from storage has: into a
// new picture each time, and (the floor) memcpy of the same bytes into a kept buffer. Argument:
// the photo's side.
void BmpReadOurs(benchmark::State& state) {
    const auto& bmp = PhotoBmpOfSide(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PushOutOfCaches();
        const auto start = std::chrono::steady_clock::now();
        {
            Picture picture;
            benchmark::DoNotOptimize(DecodeBmp(picture, bmp));
            benchmark::DoNotOptimize(picture.bits());
        }
        state.SetIterationTime(SecondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bmp.size()));
}

void BmpMemcpyCold(benchmark::State& state) {
    const auto& bytes = PhotoBmpOfSide(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        PushOutOfCaches();
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
        state.SetIterationTime(SecondsSince(start));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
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

// The folder the encrypt benchmarks work in (the storage root "\\"), on the disk of the
// temporary folder, so that flushing means writing to storage.
const std::filesystem::path& BenchRoot() {
    static const std::filesystem::path root = [] {
        auto folder = bench::BenchFolder() / "root";
        std::filesystem::create_directories(folder);
        setenv("DORIMO_ROOT", folder.c_str(), 1);
        return folder;
    }();
    return root;
}

// Writes the 20 MB plain file and flushes it, so that neither side pays for the other's writes.
void WritePlainFile(const std::filesystem::path& path) {
    const auto& plain = TheInputs().twentyMegabytes;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, plain.data(), plain.size()) != static_cast<ssize_t>(plain.size()) ||
        fsync(fd) != 0) {
        throw std::runtime_error("cannot write " + path.native());
    }
    close(fd);
}

// The encrypt command's work on one 20 MB file: read, enciphered, written, flushed, the plain
// file then removed.
void EncryptFileOurs(benchmark::State& state) {
    Picture picture;
    const auto plainFile = BenchRoot() / "twenty.jpg";
    for (auto _ : state) {
        WritePlainFile(plainFile);
        const auto start = std::chrono::steady_clock::now();
        if (!Succeeded(
                EncryptPictureFile(picture, u"\\twenty.jpg", u"\\twenty.jpg.enc", u"password"))) {
            state.SkipWithError("encrypt failed");
            break;
        }
        state.SetIterationTime(SecondsSince(start));
        std::filesystem::remove(BenchRoot() / "twenty.jpg.enc");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(TheInputs().twentyMegabytes.size()));
}

// The same file through `openssl enc -bf-ecb` (a 16-byte key, no padding, as our pieces are
// whole blocks), its output then flushed as ours is.
void EncryptFileOpenssl(benchmark::State& state) {
    const auto plainFile = BenchRoot() / "twenty-openssl.jpg";
    const auto out = BenchRoot() / "twenty-openssl.jpg.enc";
    const std::string command =
        "openssl enc -provider legacy -provider default -bf-ecb -nopad "
        "-K 70617373776f72647061737377307264 -in '" +
        plainFile.native() + "' -out '" + out.native() + "'";
    for (auto _ : state) {
        WritePlainFile(plainFile);
        const auto start = std::chrono::steady_clock::now();
        const int fd = std::system(command.c_str()) == 0 ? open(out.c_str(), O_WRONLY) : -1;
        if (fd < 0 || fsync(fd) != 0) {
            state.SkipWithError("openssl enc failed");
            break;
        }
        close(fd);
        std::filesystem::remove(plainFile);
        state.SetIterationTime(SecondsSince(start));
        std::filesystem::remove(out);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(TheInputs().twentyMegabytes.size()));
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

// Both sides of the JPEG rows must do the same work: the same pixels out of each file, the same
// bytes out of each picture; and a BMP read must give back the pixels it was written from.
void CheckPeersAgree() {
    tjhandle decompressor = tjInitDecompress();
    for (int side : {500, 1000, 2000, 4000}) {
        const auto& jpeg = PhotoJpegOfSide(side);
        Picture ours, peer;
        peer.CreateSurface(side, side);
        TurboDecode(decompressor, jpeg, peer);
        if (!DecodeJpeg(ours, jpeg) ||
            std::memcmp(ours.bits(), peer.bits(), std::size_t(ours.imageSize())) != 0) {
            throw std::runtime_error("our JPEG decode differs from tjDecompress2");
        }
    }
    tjDestroy(decompressor);
    tjhandle compressor = tjInitCompress();
    for (int which : {0, 1}) {
        const Picture& picture = PictureFor(which);
        unsigned char* peer = nullptr;
        unsigned long size = 0;
        tjCompress2(compressor, picture.bits(), picture.width(), picture.stride(), picture.height(),
                    TJPF_BGR, &peer, &size, TJSAMP_420, kLevel * 10,
                    TJFLAG_BOTTOMUP | TJFLAG_ACCURATEDCT);
        const bool same =
            std::equal(JpegFor(which).begin(), JpegFor(which).end(), peer, peer + size);
        tjFree(peer);
        if (!same) throw std::runtime_error("our JPEG encode differs from tjCompress2");
    }
    tjDestroy(compressor);
    for (int side : {500, 1000, 2000, 4000}) {
        Picture photo, read;
        LoadPhoto(photo, side);
        if (!DecodeBmp(read, PhotoBmpOfSide(side)) || read.imageSize() != photo.imageSize() ||
            std::memcmp(read.bits(), photo.bits(), std::size_t(photo.imageSize())) != 0) {
            throw std::runtime_error("our BMP read differs from the picture written");
        }
    }
}

// The scaling rows' argument: the photo's side.
void Sides(benchmark::internal::Benchmark* bench) {
    for (int side : {500, 1000, 2000, 4000}) bench->Arg(side);
}

// Argument 0 is the photo, 1 the memo.
BENCHMARK(JpegDecodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeTurbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeOursFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeTurboFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegReadFileOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegReadFileTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegWriteFileOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeTurbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpReadOurs)->Apply(Sides)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BmpMemcpyCold)->Apply(Sides)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BmpWriteOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BmpMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(JpegDecodeSideOurs)->Apply(Sides)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeSideTurboReused)->Apply(Sides)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeSideOursFresh)->Apply(Sides)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeSideTurboMalloc)->Apply(Sides)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeSideTurboFresh)->Apply(Sides)->Unit(benchmark::kMillisecond);
BENCHMARK(EncryptFileOurs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EncryptFileOpenssl)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CipherRaw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Made once, before any timing.
    dorimo::TheInputs();
    for (int side : {500, 1000, 2000, 4000}) dorimo::PhotoJpegOfSide(side);
    dorimo::CheckPeersAgree();
    dorimo::BenchRoot();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
