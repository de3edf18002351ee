// The browser's list of a folder of pictures (1 000, 10 000 and 100 000 of them): our fill
// (groups, sizes and local times formatted) against plain walks of the same folder reading the
// same sizes and times — the C++ library's directory iterator with a stat of each entry's path,
// and readdir with fstatat beside the open folder — and the whole refresh of the browser model.
// Before any timing the bench stops unless our list names exactly the files the walk finds.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureFolder.h"
#include "browser/BrowserWindow.h"
#include "browser/FileListing.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

constexpr int kCounts[] = {1000, kPictures, 100000};

void CountEntries(benchmark::State& state, std::size_t count) {
    if (count != static_cast<std::size_t>(state.range(0))) state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListPictures(benchmark::State& state) {
    const auto folder = PictureFolder::Get().NameOf(static_cast<int>(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state) {
        auto items = ListPictures(folder);
        benchmark::DoNotOptimize(items.data());
        count = items.size();
    }
    CountEntries(state, count);
}

// The peer: one walk of the folder with a stat per entry, sizes and times kept, no formatting.
void BM_DirectoryIteratorPeer(benchmark::State& state) {
    const auto folder = PictureFolder::Get().PathOf(static_cast<int>(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        std::int64_t total = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            struct stat info {};
            if (stat(entry.path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
            total += info.st_size + info.st_mtim.tv_sec;
            ++count;
        }
        benchmark::DoNotOptimize(total);
    }
    CountEntries(state, count);
}

// The same walk with readdir and a stat beside the open folder, which spares resolving the path.
void BM_ReaddirFstatatPeer(benchmark::State& state) {
    const auto folder = PictureFolder::Get().PathOf(static_cast<int>(state.range(0)));
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        std::int64_t total = 0;
        DIR* dir = opendir(folder.c_str());
        while (const dirent* entry = readdir(dir)) {
            struct stat info {};
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                S_ISDIR(info.st_mode)) {
                continue;
            }
            total += info.st_size + info.st_mtim.tv_sec;
            ++count;
        }
        closedir(dir);
        benchmark::DoNotOptimize(total);
    }
    CountEntries(state, count);
}

void Counts(benchmark::internal::Benchmark* bench) {
    for (int count : kCounts) bench->Arg(count);
}
BENCHMARK(BM_ListPictures)->Apply(Counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryIteratorPeer)->Apply(Counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaddirFstatatPeer)->Apply(Counts)->Unit(benchmark::kMillisecond);

// Our list must name the files the walk finds, or the comparison means nothing.
bool SameNamesAsTheWalk(int count) {
    const PictureFolder& folders = PictureFolder::Get();
    folders.Make(count);
    std::vector<std::u16string> ours, walked;
    for (const FileListItem& item : ListPictures(folders.NameOf(count))) ours.push_back(item.name);
    for (const auto& entry : std::filesystem::directory_iterator(folders.PathOf(count))) {
        walked.push_back(entry.path().filename().u16string());
    }
    std::sort(ours.begin(), ours.end());
    std::sort(walked.begin(), walked.end());
    return ours == walked;
}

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int count : dorimo::kCounts) {
        if (!dorimo::SameNamesAsTheWalk(count)) {
            std::fprintf(stderr, "our list of %d pictures differs from the walk's\n", count);
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
