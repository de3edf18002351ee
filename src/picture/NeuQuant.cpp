#include "picture/NeuQuant.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace dorimo {
namespace {

constexpr int kCycles = 100;
constexpr int kNetBiasShift = 4;  // colours are kept 16 times their value
constexpr int kIntBiasShift = 16;
constexpr int kIntBias = 1 << kIntBiasShift;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
constexpr int kBeta = kIntBias >> kBetaShift;
constexpr int kBetaGamma = kIntBias << (kGammaShift - kBetaShift);
constexpr int kRadiusBiasShift = 6;
constexpr int kInitRadius = (NeuQuant::kNetSize >> 3) << kRadiusBiasShift;
constexpr int kRadiusDec = 30;
constexpr int kAlphaBiasShift = 10;
constexpr int kInitAlpha = 1 << kAlphaBiasShift;
constexpr int kAlphaDec = 30;  // 30 + (sampling factor - 1) / 3
constexpr int kRadBias = 1 << 8;
constexpr int kAlphaRadBias = 1 << (kAlphaBiasShift + 8);
constexpr int kMinPictureBytes = 3 * 503;
// Whole samples only, and few enough that a step past the last one still fits in an int.
constexpr int kMaxLengthCount = (std::numeric_limits<int>::max() - kMinPictureBytes) / 3 * 3;

// The step through the samples: three bytes times the first prime that does not divide the byte
// count, so that every sample is visited once per pass.
int StepFor(int lengthCount) {
    if (lengthCount < kMinPictureBytes) return 3;
    for (const int prime : {499, 491, 487}) {
        if (lengthCount % prime != 0) return 3 * prime;
    }
    return 3 * 503;
}

int RadFor(int radius) {
    const int rad = radius >> kRadiusBiasShift;
    return rad <= 1 ? 0 : rad;
}

}  // namespace

NeuQuant::NeuQuant(std::span<const std::uint8_t> samples)
    : samples_(samples),
      lengthCount_(
          static_cast<int>(std::min<std::size_t>(samples.size() / 3 * 3, kMaxLengthCount))),
      sampleCount_(lengthCount_ / 3),
      step_(StepFor(lengthCount_)),
      delta_(std::max(1, sampleCount_ / kCycles)),
      alpha_(kInitAlpha),
      radius_(kInitRadius),
      rad_(RadFor(kInitRadius)) {
    for (int k = 0; k < kNetSize; ++k) {
        c0_[k] = c1_[k] = c2_[k] = (k << (kNetBiasShift + 8)) / kNetSize;
        freq_[k] = kIntBias / kNetSize;
    }
    SetRadPower();
}

void NeuQuant::SetRadPower() {
    weights_.fill(0);
    const int radSquared = rad_ * rad_;
    for (int m = 0; m < rad_; ++m) {
        const int power = alpha_ * (((radSquared - m * m) * kRadBias) / radSquared);
        weights_[kMaxRad + m] = weights_[kMaxRad - m] = power;
    }
}

// The runs over the 256 neurons are compiled twice, for AVX2 and for any processor, and the loader
// picks one. Only private workers are cloned, and each before its first use: clang links a cloned
// function only from its own file, and the runs it calls are inlined into the clone.
#if defined(__x86_64__)
#define DORIMO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DORIMO_VECTOR_CLONES
#endif

// Chooses the neuron to move: the nearest one after the bias against frequent winners. The
// nearest one without bias gains frequency, every neuron loses a share of its own. The search
// keys carry the neuron number in their low byte, so the smallest key is the first of the
// smallest distances, as the reference's strict comparison picks it.
[[gnu::always_inline]] inline int NeuQuant::Contest(int x0, int x1, int x2) {
    int bestKey = std::numeric_limits<int>::max();
    int bestBiasKey = std::numeric_limits<int>::max();
    for (int k = 0; k < kNetSize; ++k) {
        const int d = std::abs(c0_[k] - x0) + std::abs(c1_[k] - x1) + std::abs(c2_[k] - x2);
        const int biased = d - (bias_[k] >> (kIntBiasShift - kNetBiasShift));
        bestKey = std::min(bestKey, d << 8 | k);
        bestBiasKey = std::min(bestBiasKey, biased << 8 | k);
    }
    for (int k = 0; k < kNetSize; ++k) {
        const int share = freq_[k] >> kBetaShift;
        freq_[k] -= share;
        bias_[k] += share << kGammaShift;
    }
    const int best = bestKey & 0xFF;
    freq_[best] += kBeta;
    bias_[best] -= kBetaGamma;
    return bestBiasKey & 0xFF;
}

// Pulls the winner and its neighbours within rad (the winner alone when rad is 0) toward the
// sample, by truncating division as the reference does. The winner's own weight, 256 × alpha on
// the neighbourhood scale, moves it exactly as alpha on its own scale would.
[[gnu::always_inline]] inline void NeuQuant::Move(int x0, int x1, int x2, int winner) {
    const auto pull = [](int c, int x, int weight) { return c - weight * (c - x) / kAlphaRadBias; };
    if (rad_ == 0) {
        const int weight = alpha_ * kRadBias;
        c0_[winner] = pull(c0_[winner], x0, weight);
        c1_[winner] = pull(c1_[winner], x1, weight);
        c2_[winner] = pull(c2_[winner], x2, weight);
        return;
    }
    const int first = std::max(winner - rad_ + 1, 0);
    const int last = std::min(winner + rad_, kNetSize);
    for (int k = first; k < last; ++k) {
        const int weight = weights_[kMaxRad + k - winner];
        c0_[k] = pull(c0_[k], x0, weight);
        c1_[k] = pull(c1_[k], x1, weight);
        c2_[k] = pull(c2_[k], x2, weight);
    }
}

DORIMO_VECTOR_CLONES void NeuQuant::LearnUntil(int end) {
    const std::uint8_t* bytes = samples_.data();
    for (; learnt_ < end;) {
        const int x0 = bytes[position_] << kNetBiasShift;
        const int x1 = bytes[position_ + 1] << kNetBiasShift;
        const int x2 = bytes[position_ + 2] << kNetBiasShift;
        Move(x0, x1, x2, Contest(x0, x1, x2));
        position_ += step_;
        if (position_ >= lengthCount_) position_ -= lengthCount_;
        if (++learnt_ % delta_ == 0) Decay();
    }
}

void NeuQuant::Learn(int count) {
    LearnUntil(learnt_ + std::clamp(count, 0, sampleCount_ - learnt_));
}

void NeuQuant::Decay() {
    alpha_ -= alpha_ / kAlphaDec;
    radius_ -= radius_ / kRadiusDec;
    rad_ = RadFor(radius_);
    SetRadPower();
}

void NeuQuant::Finish() {
    learnt_ = sampleCount_;
    std::array<std::array<int, 4>, kNetSize> sorted;
    for (int k = 0; k < kNetSize; ++k) {
        const auto unbias = [](int c) {
            return std::min((c + (1 << (kNetBiasShift - 1))) >> kNetBiasShift, 255);
        };
        sorted[k] = {unbias(c0_[k]), unbias(c1_[k]), unbias(c2_[k]), k};
    }
    // A selection sort on c1, swapping as the reference does, so equal keys end in its order.
    int previous = 0;
    int start = 0;
    for (int i = 0; i < kNetSize; ++i) {
        int smallest = i;
        for (int j = i + 1; j < kNetSize; ++j) {
            if (sorted[j][1] < sorted[smallest][1]) smallest = j;
        }
        std::swap(sorted[i], sorted[smallest]);
        const int value = sorted[i][1];
        if (value != previous) {
            netIndex_[previous] = (start + i) >> 1;
            for (int v = previous + 1; v < value; ++v) netIndex_[v] = i;
            previous = value;
            start = i;
        }
    }
    netIndex_[previous] = (start + kNetSize - 1) >> 1;
    for (int v = previous + 1; v < kNetSize; ++v) netIndex_[v] = kNetSize - 1;
    for (int p = 0; p < kNetSize; ++p) {
        sorted0_[p] = sorted[p][0];
        sorted1_[p] = sorted[p][1];
        sorted2_[p] = sorted[p][2];
        sortedIndex_[p] = sorted[p][3];
    }
}

NeuQuant::ColourMap NeuQuant::Colours() const {
    ColourMap colours{};
    for (int p = 0; p < kNetSize; ++p) {
        colours[sortedIndex_[p]] = {std::uint8_t(sorted0_[p]), std::uint8_t(sorted1_[p]),
                                    std::uint8_t(sorted2_[p])};
    }
    return colours;
}

// The reference walks outward from the c1 index, one position up and one down in turn, and keeps
// an entry only when it is strictly nearer than the best so far; it stops each way once the c1
// difference alone reaches the best distance, which skips no entry that could win. So its answer
// is the nearest entry that comes first in the walk's order, and a key of the distance and the
// place in that order (up: even, down: odd) finds the same one without the walk's branches.
DORIMO_VECTOR_CLONES int NeuQuant::NearestInWalkOrder(int c0, int c1, int c2) const {
    const int start = netIndex_[c1];
    int bestKey = std::numeric_limits<int>::max();
    for (int p = 0; p < kNetSize; ++p) {
        const int d =
            std::abs(sorted0_[p] - c0) + std::abs(sorted1_[p] - c1) + std::abs(sorted2_[p] - c2);
        const int offset = p - start;
        const int order = (offset * 2) ^ (offset >> 31);
        bestKey = std::min(bestKey, d << 9 | order);
    }
    const int order = bestKey & 0x1FF;
    return sortedIndex_[order % 2 == 0 ? start + order / 2 : start - 1 - order / 2];
}

int NeuQuant::Search(int c0, int c1, int c2) const {
    return NearestInWalkOrder(c0, c1, c2);
}

}  // namespace dorimo
