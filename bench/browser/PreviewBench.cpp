// The browser's preview of a 4000 × 3000 photo (a baseline JPEG) in the pane of the wide
// browser: ours read at the DCT scale the pane needs and area-averaged into the pane, against the
// file read and decoded whole by tjDecompress2 (its fast DCT) and scaled to the same size by
// QImage's smooth scaling. And Down pressed through a folder of 50 such photos in the real
// window, each step timed from the key to the repainted window: the longest step and the median.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/PlasmaPhoto.h"
#include "browser/PreviewPane.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "picture/Raster.h"
#include "platform/DevicePaths.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

constexpr int kWidth = 4000, kHeight = 3000, kPhotos = 50;
// The pane of the browser at 480 × 640: one row of icons below the picture.
constexpr Rect kWidePane{0, 0, 480, 360};

// "\My Documents\" of a storage root of its own, with one photo-like JPEG (ImageMagick's seeded
// plasma, blurred, written by our encoder at level 8) under 50 names, made once per program.
class PhotoFolder {
  public:
    static const PhotoFolder& Get() {
        static const PhotoFolder folder;
        return folder;
    }
    std::filesystem::path Folder() const { return places_.root() / "My Documents"; }
    std::filesystem::path Photo(int i) const {
        return Folder() / ("photo" + std::to_string(100 + i) + ".jpg");
    }
    std::u16string DevicePhoto() const { return u"\\My Documents\\photo100.jpg"; }

  private:
    PhotoFolder() {
        std::filesystem::create_directories(Folder());
        Picture photo;
        bench::LoadPlasmaPhoto(photo, kWidth, kHeight);
        if (!WriteJpegFile(photo, DevicePhoto(), 8)) throw std::runtime_error("JPEG not written");
        for (int i = 1; i < kPhotos; ++i) std::filesystem::copy_file(Photo(0), Photo(i));
    }
    TestPlaces places_;
};

// Ours: the preview read and the pane composed, as the browser does on each selection.
struct OurPreview {
    PreviewPane pane;
    Picture picture;
    OurPreview() {
        if (!pane.Create(kWidePane, true)) throw std::runtime_error("no pane");
    }
    void Show(const std::u16string& path) {
        if (!OpenPictureFile(picture, path, true, true, nullptr, pane.Fit())) {
            throw std::runtime_error("not read");
        }
        pane.Compose(picture, 0);
    }
};

// The peer: the file read, decoded whole and scaled to where the pane shows it.
QImage PeerPreview(tjhandle handle, const std::filesystem::path& file, Extent to) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    QImage whole(kWidth, kHeight, QImage::Format_RGB888);
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), whole.bits(), kWidth,
                      static_cast<int>(whole.bytesPerLine()), kHeight, TJPF_RGB,
                      TJFLAG_FASTDCT) != 0) {
        throw std::runtime_error("tjDecompress2 failed");
    }
    return whole.scaled(to.w, to.h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Both show the same picture: below the information line's strip the pixels agree within a few
// levels on average (the DCT's own scaling and Qt's filter round differently).
bool SidesAgree(const OurPreview& ours, const QImage& peer) {
    const Rect place = ours.pane.Fit().PlaceOf({kWidth, kHeight});
    if (peer.width() != place.w || peer.height() != place.h) return false;
    std::int64_t difference = 0, count = 0;
    for (int y = 20; y < place.h; ++y) {
        const std::uint8_t* line = peer.constScanLine(y);
        for (int x = 0; x < place.w; ++x) {
            const COLORREF c = ReadPixel(ours.pane.surface(), place.x + x, place.y + y);
            difference += std::abs(line[3 * x] - RedOf(c)) +
                          std::abs(line[3 * x + 1] - GreenOf(c)) +
                          std::abs(line[3 * x + 2] - BlueOf(c));
            count += 3;
        }
    }
    return difference <= 3 * count;
}

void PreviewPhotoOurs(benchmark::State& state) {
    const PhotoFolder& folder = PhotoFolder::Get();
    devicepaths::SetStorageRoot(folder.Folder().parent_path());
    OurPreview ours;
    ours.Show(folder.DevicePhoto());
    tjhandle handle = tjInitDecompress();
    const Rect place = ours.pane.Fit().PlaceOf({kWidth, kHeight});
    if (!SidesAgree(ours, PeerPreview(handle, folder.Photo(0), {place.w, place.h}))) {
        state.SkipWithError("the previews differ");
    }
    tjDestroy(handle);
    for (auto _ : state) ours.Show(folder.DevicePhoto());
    devicepaths::SetStorageRoot({});
}
BENCHMARK(PreviewPhotoOurs)->Unit(benchmark::kMillisecond);

void PreviewPhotoPeer(benchmark::State& state) {
    const PhotoFolder& folder = PhotoFolder::Get();
    OurPreview ours;  // for the place alone
    const Rect place = ours.pane.Fit().PlaceOf({kWidth, kHeight});
    tjhandle handle = tjInitDecompress();
    for (auto _ : state) {
        QImage shown = PeerPreview(handle, folder.Photo(0), {place.w, place.h});
        benchmark::DoNotOptimize(shown.constBits());
    }
    tjDestroy(handle);
}
BENCHMARK(PreviewPhotoPeer)->Unit(benchmark::kMillisecond);

// The 480 × 640 browser on the folder, the list's first photo selected; then Down 49 times, each
// step from the key to the window painted again, the previews read and shown on the way.
void BrowseDownFiftyPhotos(benchmark::State& state) {
    PhotoFolder::Get();
    std::vector<double> steps;
    for (auto _ : state) {
        BrowserMainWindow window;
        window.resize(480, 640);
        window.show();
        QApplication::processEvents();
        QTableView& list = window.fileView();
        QTest::keyClick(&list, Qt::Key_Down);
        for (int i = 1; i < kPhotos; ++i) {
            const auto start = std::chrono::steady_clock::now();
            QTest::keyClick(&list, Qt::Key_Down);
            window.repaint();
            QApplication::processEvents();
            steps.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        if (window.browser().fileList().selected() != std::size_t{kPhotos - 1} ||
            !window.browser().previewPicture().IsLoaded()) {
            state.SkipWithError("did not reach the last photo");
        }
    }
    std::sort(steps.begin(), steps.end());
    state.counters["longest_step_ms"] = steps.back();
    state.counters["median_step_ms"] = steps[steps.size() / 2];
}
BENCHMARK(BrowseDownFiftyPhotos)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo
