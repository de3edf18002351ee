/*
 * Cuts a picture down to a palette of at most 256 colours, working on its surface in place. Pixels
 * are first copied without padding; that copy either yields its own distinct colours, for a very
 * small picture, or trains the network. The order then matters: learning finishes before the
 * colours are read, and the palette is set before the pixels are mapped, because mapping looks its
 * colours up there. One progress filter spans both phases, so the percentage reported never falls.
 */
#include "picture/ColourReduction.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "picture/NeuQuant.h"

namespace dorimo {
namespace {

// Below this many pixels the network has fewer samples than its learning schedule needs.
constexpr std::size_t kFewestLearningPixels = 503;
// Learning takes the figure from 0 to 90, and mapping the rows the remaining 10.
constexpr int kLearningPercent = 90;

std::size_t RowBytes(const Picture& picture) {
    return std::size_t{3} * static_cast<std::size_t>(picture.width());
}

// The pixels as the network reads them: memory rows (the bottom one first) without padding.
std::vector<std::uint8_t> PackedPixels(const Picture& picture) {
    const std::size_t rowBytes = RowBytes(picture);
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(picture.height()));
    for (std::int32_t row = 0; row < picture.height(); ++row) {
        std::memcpy(packed.data() + rowBytes * row,
                    picture.bits() + std::size_t(picture.stride()) * row, rowBytes);
    }
    return packed;
}

// The colours in the order they first occur; nothing when there are more than 256.
std::optional<std::vector<PaletteEntry>> OwnColours(const std::vector<std::uint8_t>& pixels) {
    std::vector<PaletteEntry> colours;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        // Bytes lie blue, green, red in memory, while an entry is built red first.
        const PaletteEntry colour{pixels[i + 2], pixels[i + 1], pixels[i]};
        const auto same = [&](const PaletteEntry& e) {
            return e.red == colour.red && e.green == colour.green && e.blue == colour.blue;
        };
        if (std::find_if(colours.begin(), colours.end(), same) != colours.end()) continue;
        // Tested only after the lookup fails, so exactly 256 colours still pass and a 257th
        // distinct one gives up.
        if (colours.size() == NeuQuant::kNetSize) return std::nullopt;
        colours.push_back(colour);
    }
    return colours;
}

// Reports a percentage only when it grows.
class ProgressLine {
  public:
    explicit ProgressLine(const ReductionProgress& report) : report_(report) {}
    void Report(int percent) {
        if (!report_ || percent <= last_) return;
        last_ = percent;
        report_(percent);
    }

  private:
    // Held by reference, so the caller's function must outlive this object; it may be empty, and
    // then nothing is reported.
    const ReductionProgress& report_;
    // Starts below zero so that the first report of 0 gets through.
    int last_ = -1;
};

void Learn(NeuQuant& network, ProgressLine& progress) {
    // About a hundredth of the samples at a time: 250 samples give pieces of 2. Below 100 the
    // division gives 0, which would ask for no learning, hence the minimum of 1.
    const int piece = std::max(1, network.SampleCount() / 100);
    while (network.SamplesLearnt() < network.SampleCount()) {
        network.Learn(piece);
        progress.Report(static_cast<int>(std::int64_t{kLearningPercent} * network.SamplesLearnt() /
                                         network.SampleCount()));
    }
    network.Finish();
}

// Every pixel becomes the palette colour the network's search gives for it.
void MapPixels(Picture& picture, const NeuQuant& network, ProgressLine& progress) {
    for (std::int32_t row = 0; row < picture.height(); ++row) {
        std::uint8_t* pixel = picture.bits() + std::size_t(picture.stride()) * row;
        for (std::int32_t x = 0; x < picture.width(); ++x, pixel += 3) {
            // The search result indexes the palette directly, so the palette must keep the order
            // of the network's colours.
            const PaletteEntry& entry =
                picture.palette[network.Search(pixel[0], pixel[1], pixel[2])];
            pixel[0] = entry.blue;
            pixel[1] = entry.green;
            pixel[2] = entry.red;
        }
        // Counting the finished row makes the last one report 100; in a picture 40 high, row 3
        // gives 90 + 10 × 4 / 40 = 91.
        progress.Report(kLearningPercent + static_cast<int>(std::int64_t{100 - kLearningPercent} *
                                                            (row + 1) / picture.height()));
    }
}

void SetPalette(Picture& picture, const std::vector<PaletteEntry>& colours) {
    // Clears entries a longer earlier palette would leave behind the new ones.
    picture.palette.fill(PaletteEntry{});
    std::copy(colours.begin(), colours.end(), picture.palette.begin());
    picture.paletteCount = static_cast<std::int32_t>(colours.size());
    picture.hasTransparency = false;
    picture.transparentIndex = 0;
    picture.transparentRed = picture.transparentGreen = picture.transparentBlue = 0;
}

}  // namespace

bool ReduceTo256Colours(Picture& picture, const ReductionProgress& report) {
    if (!picture.HasSurface() || picture.width() <= 0 || picture.height() <= 0) return false;
    ProgressLine progress(report);
    progress.Report(0);
    const std::vector<std::uint8_t> pixels = PackedPixels(picture);
    if (pixels.size() / 3 < kFewestLearningPixels) {
        if (const auto own = OwnColours(pixels)) {
            SetPalette(picture, *own);
            progress.Report(100);
            return true;
        }
    }
    NeuQuant network(pixels);
    Learn(network, progress);
    std::vector<PaletteEntry> colours;
    for (const auto& [blue, green, red] : network.Colours()) colours.push_back({red, green, blue});
    SetPalette(picture, colours);
    MapPixels(picture, network, progress);
    return true;
}

}  // namespace dorimo
