// The browser's list of a folder of 10 000 pictures: our fill (four pattern walks, sizes and
// local times formatted) against the C++ library walking the same folder once and reading the
// same sizes and times, and the whole refresh of the browser model.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <filesystem>

#include "PictureFolder.h"
#include "browser/BrowserWindow.h"
#include "browser/FileListing.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

void BM_ListPictures(benchmark::State& state) {
    PictureFolder::Get();
    for (auto _ : state) {
        auto items = ListPictures(u"\\My Documents\\");
        benchmark::DoNotOptimize(items.data());
        if (items.size() != kPictures) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_ListPictures)->Unit(benchmark::kMillisecond);

// The peer: one walk of the folder with a stat per entry, sizes and times kept, no formatting.
void BM_DirectoryIteratorPeer(benchmark::State& state) {
    const auto folder = PictureFolder::Get().path();
    for (auto _ : state) {
        std::size_t count = 0;
        std::int64_t total = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            struct stat info {};
            if (stat(entry.path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
            total += info.st_size + info.st_mtim.tv_sec;
            ++count;
        }
        benchmark::DoNotOptimize(total);
        if (count != kPictures) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_DirectoryIteratorPeer)->Unit(benchmark::kMillisecond);

class QuietFront : public BrowserFront {
  public:
    void CopyPreview(const PixelBuffer&, const Rect&, int, int) override {}
    void FoldersChanged() override {}
    bool IsActive() const override { return true; }
    void RunCanvas(Picture&, SettingsRecord&) override {}
    void PrintPicture(Picture&) override {}
    void CloseWindow() override {}
};

// What a refresh costs the window's thread: the list filled and the pane redrawn.
void BM_BrowserRefresh(benchmark::State& state) {
    PictureFolder::Get();
    ScriptedHost host;
    QuietFront front;
    BrowserWindow browser(host, front);
    browser.Open({0, 140, 240, 180}, 240);
    for (auto _ : state) {
        browser.FillFileList();
        benchmark::DoNotOptimize(browser.fileList().items().data());
    }
    browser.Close();
}
BENCHMARK(BM_BrowserRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo
BENCHMARK_MAIN();
