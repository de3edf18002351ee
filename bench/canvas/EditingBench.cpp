// Editing a 4000 × 3000 photo: undo and redo of a stroke step and of a whole-picture step, what
// a stroke step keeps, a quarter turn (each way the processor has, and into fresh pages as the
// canvas makes it), against a memcpy of the surface into the same kind of memory; and resizing
// to half against QImage's smooth scaling of the same photo.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/PictureFixtures.h"
#include "picture/PictureTurns.h"
#include "picture/QuarterTurn.h"
#include "picture/Resample.h"
#include "picture/UndoHistory.h"
#include "tools/FakeToolbar.h"
#include "tools/PenTool.h"

namespace dorimo {
namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// A photo-like picture: smooth shading with fine grain, so no two neighbouring pixels agree.
void PaintPhoto(Picture& picture, int width, int height) {
    testing::MakePicture(picture, width, height);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525 + 1013904223;
            const int grain = static_cast<int>(noise >> 28);
            picture.WritePixel(x, y,
                               MakeColour(static_cast<std::uint8_t>(x * 255 / width),
                                          static_cast<std::uint8_t>(y * 255 / height),
                                          static_cast<std::uint8_t>(96 + grain * 8)));
        }
    }
}

// The photo open for editing, with its history.
struct EditedPhoto {
    Picture picture;
    UndoHistory history{picture};
    testing::FakeToolbar toolbar;

    EditedPhoto() {
        PaintPhoto(picture, kWidth, kHeight);
        history.Start();
        toolbar.history = &history;
        toolbar.state.zoom = 1;
        toolbar.state.editable = true;
        toolbar.state.tool = kToolPen;
    }
    // One step back, or forward again, at each call.
    void Move(bool& back) {
        if (back ? history.Undo() : history.Redo()) back = !back;
    }
};

// One pen stroke of `length` pixels across the middle with the built-in set's widest tip; each
// iteration takes it back or does it again. Also prints the bytes the step keeps.
void UndoStroke(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    EditedPhoto photo;
    RedrawRequest request;
    PenTool pen(kPenKind, request);
    pen.Attach(photo.picture, photo.toolbar);
    for (int t = 0; t < pattern_set::kTipCount; ++t) {
        if (TipWidth(CurrentPatternSet().pattern[t]) >
            TipWidth(CurrentPatternSet().pattern[pen.tip])) {
            pen.tip = t;
        }
    }
    const int x = kWidth / 2, y = kHeight / 2;
    pen.StrokeBegin(x, y, x, y);
    pen.StrokeMove(x + length / 2, y, x + length / 2, y);
    pen.StrokeEnd(x + length, y, x + length, y);
    if (photo.history.StepCount() != 1) state.SkipWithError("the stroke is not one step");
    state.counters["bytes_per_step"] = static_cast<double>(photo.history.Bytes());
    bool back = true;
    for (auto _ : state) {
        photo.Move(back);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoStroke)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// A change to the whole picture (its bytes inverted), taken back and done again.
void UndoWholeStep(benchmark::State& state) {
    EditedPhoto photo;
    photo.history.Begin();
    for (int i = 0; i < photo.picture.imageSize(); ++i) photo.picture.bits()[i] ^= 0xFF;
    photo.history.CommitWhole();
    bool back = true;
    for (auto _ : state) {
        photo.Move(back);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoWholeStep)->Unit(benchmark::kMillisecond);

// Whether `turned` is `photo` turned a quarter right, pixel by pixel.
bool TurnedRight(const Picture& photo, const StoredSurface& turned) {
    for (int y = 0; y < turned.height(); ++y) {
        for (int x = 0; x < turned.width(); ++x) {
            if (ReadPixel(turned.View(), x, y) != photo.ReadPixel(y, photo.height() - 1 - x)) {
                return false;
            }
        }
    }
    return true;
}

// A quarter turn right into a surface of the turned size made before, by `turn` (the canvas's
// TurnQuarter, or one way of turning); the first turn is checked pixel by pixel.
template <typename TurnRight>
void TurnIntoMadeSurface(benchmark::State& state, TurnRight turn) {
    EditedPhoto photo;
    StoredSurface turned(kHeight, kWidth);
    turn(photo.picture.Surface(), turned.View());
    if (!TurnedRight(photo.picture, turned)) state.SkipWithError("the turn is wrong");
    for (auto _ : state) {
        turn(photo.picture.Surface(), turned.View());
        benchmark::ClobberMemory();
    }
}

// The fastest way the processor has.
void TurnQuarterRight(benchmark::State& state) {
    TurnIntoMadeSurface(state, [](const PixelBuffer& source, const PixelBuffer& target) {
        TurnQuarter(source, target, Turn::Right);
    });
}
BENCHMARK(TurnQuarterRight)->Unit(benchmark::kMillisecond);

// Each way (QuarterTurnWay) the processor has, for what processors without the fastest do.
void TurnQuarterRightBy(benchmark::State& state) {
    const auto way = static_cast<QuarterTurnWay>(state.range(0));
    if (!ProcessorHas(way)) return state.SkipWithError("the processor cannot go this way");
    TurnIntoMadeSurface(state, [way](const PixelBuffer& source, const PixelBuffer& target) {
        TurnQuarterBy(way, source, target, true);
    });
}
BENCHMARK(TurnQuarterRightBy)
    ->Arg(static_cast<int>(QuarterTurnWay::Avx2Blocks))
    ->Arg(static_cast<int>(QuarterTurnWay::Pixels))
    ->Unit(benchmark::kMillisecond);

// A quarter turn right as the canvas makes it, into a surface of fresh pages made for it.
void TurnQuarterRightFresh(benchmark::State& state) {
    EditedPhoto photo;
    for (auto _ : state) {
        StoredSurface turned(kHeight, kWidth);
        TurnQuarter(photo.picture.Surface(), turned.View(), Turn::Right);
        benchmark::DoNotOptimize(turned.View().bits);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TurnQuarterRightFresh)->Unit(benchmark::kMillisecond);

// A memcpy of the photo's surface into a surface of its size whose pages are had before the
// timing, as the turn's and the undo's are.
void MemcpySurface(benchmark::State& state) {
    EditedPhoto photo;
    const auto bytes = static_cast<std::size_t>(photo.picture.imageSize());
    StoredSurface copy(kWidth, kHeight);
    std::memcpy(copy.View().bits, photo.picture.bits(), bytes);
    for (auto _ : state) {
        std::memcpy(copy.View().bits, photo.picture.bits(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpySurface)->Unit(benchmark::kMillisecond);

// The same into a surface of fresh pages made for it.
void MemcpySurfaceFresh(benchmark::State& state) {
    EditedPhoto photo;
    const auto bytes = static_cast<std::size_t>(photo.picture.imageSize());
    for (auto _ : state) {
        StoredSurface copy(kWidth, kHeight);
        std::memcpy(copy.View().bits, photo.picture.bits(), bytes);
        benchmark::DoNotOptimize(copy.View().bits);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpySurfaceFresh)->Unit(benchmark::kMillisecond);

// The photo of `side` × 3/4 `side` as ours and as the peer's best format (32-bit RGB).
struct PhotoPair {
    Picture ours;
    QImage peer;
    explicit PhotoPair(int side) {
        PaintPhoto(ours, side, side * 3 / 4);
        peer = QImage(ours.width(), ours.height(), QImage::Format_RGB32);
        for (int y = 0; y < ours.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(peer.scanLine(y));
            for (int x = 0; x < ours.width(); ++x) {
                const COLORREF c = ours.ReadPixel(x, y);
                line[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
            }
        }
    }
};

// Both halve the same photo; before the timing they are checked to agree within one level in
// every channel.
bool HalvesAgree(const StoredSurface& ours, const QImage& peer) {
    if (peer.width() != ours.width() || peer.height() != ours.height()) return false;
    for (int y = 0; y < peer.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(peer.constScanLine(y));
        for (int x = 0; x < peer.width(); ++x) {
            const COLORREF c = ReadPixel(ours.View(), x, y);
            if (std::abs(qRed(line[x]) - RedOf(c)) > 1 ||
                std::abs(qGreen(line[x]) - GreenOf(c)) > 1 ||
                std::abs(qBlue(line[x]) - BlueOf(c)) > 1) {
                return false;
            }
        }
    }
    return true;
}

void ResizeHalfOurs(benchmark::State& state) {
    const PhotoPair photo(static_cast<int>(state.range(0)));
    StoredSurface half(photo.ours.width() / 2, photo.ours.height() / 2);
    Resample(photo.ours.Surface(), half.View());
    if (!HalvesAgree(half, photo.peer.scaled(half.width(), half.height(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation))) {
        state.SkipWithError("the half differs from QImage's smooth scaling");
    }
    for (auto _ : state) {
        Resample(photo.ours.Surface(), half.View());
        benchmark::ClobberMemory();
    }
}

void ResizeHalfQImageSmooth(benchmark::State& state) {
    const PhotoPair photo(static_cast<int>(state.range(0)));
    const int w = photo.peer.width() / 2, h = photo.peer.height() / 2;
    for (auto _ : state) {
        QImage half = photo.peer.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(half.constBits());
    }
}
BENCHMARK(ResizeHalfOurs)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeHalfQImageSmooth)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
