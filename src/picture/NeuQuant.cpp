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
constexpr int kSearchStart = 1000;  // beyond the largest distance, 3 × 255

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
      lengthCount_(static_cast<int>(
          std::min<std::size_t>(samples.size() / 3 * 3, std::numeric_limits<int>::max() / 3 * 3))),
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

void NeuQuant::Learn(int count) {
    const int end = learnt_ + std::clamp(count, 0, sampleCount_ - learnt_);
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

// Chooses the neuron to move: the nearest one after the bias against frequent winners. The
// nearest one without bias gains frequency, every neuron loses a share of its own. The search
// keys carry the neuron number in their low byte, so the smallest key is the first of the
// smallest distances, as the reference's strict comparison picks it.
int NeuQuant::Contest(int x0, int x1, int x2) {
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
void NeuQuant::Move(int x0, int x1, int x2, int winner) {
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

void NeuQuant::Decay() {
    alpha_ -= alpha_ / kAlphaDec;
    radius_ -= radius_ / kRadiusDec;
    rad_ = RadFor(radius_);
    SetRadPower();
}

void NeuQuant::Finish() {
    learnt_ = sampleCount_;
    for (int k = 0; k < kNetSize; ++k) {
        const auto unbias = [](int c) {
            return std::min((c + (1 << (kNetBiasShift - 1))) >> kNetBiasShift, 255);
        };
        sorted_[k] = {unbias(c0_[k]), unbias(c1_[k]), unbias(c2_[k]), k};
    }
    // A selection sort on c1, swapping as the reference does, so equal keys end in its order.
    int previous = 0;
    int start = 0;
    for (int i = 0; i < kNetSize; ++i) {
        int smallest = i;
        for (int j = i + 1; j < kNetSize; ++j) {
            if (sorted_[j][1] < sorted_[smallest][1]) smallest = j;
        }
        std::swap(sorted_[i], sorted_[smallest]);
        const int value = sorted_[i][1];
        if (value != previous) {
            netIndex_[previous] = (start + i) >> 1;
            for (int v = previous + 1; v < value; ++v) netIndex_[v] = i;
            previous = value;
            start = i;
        }
    }
    netIndex_[previous] = (start + kNetSize - 1) >> 1;
    for (int v = previous + 1; v < kNetSize; ++v) netIndex_[v] = kNetSize - 1;
}

NeuQuant::ColourMap NeuQuant::Colours() const {
    ColourMap colours{};
    for (const auto& [s0, s1, s2, index] : sorted_) {
        colours[index] = {std::uint8_t(s0), std::uint8_t(s1), std::uint8_t(s2)};
    }
    return colours;
}

// Walks outward from the c1 index, one step up and one step down in turn, and stops each way
// once the c1 difference alone reaches the best distance found.
int NeuQuant::Search(int c0, int c1, int c2) const {
    int bestDistance = kSearchStart;
    int best = -1;
    const auto consider = [&](const std::array<int, 4>& entry, int d) {
        d = std::abs(d) + std::abs(entry[0] - c0);
        if (d >= bestDistance) return;
        d += std::abs(entry[2] - c2);
        if (d >= bestDistance) return;
        bestDistance = d;
        best = entry[3];
    };
    int up = netIndex_[c1];
    int down = up - 1;
    while (up < kNetSize || down >= 0) {
        if (up < kNetSize) {
            const int d = sorted_[up][1] - c1;
            if (d >= bestDistance) {
                up = kNetSize;
            } else {
                consider(sorted_[up++], d);
            }
        }
        if (down >= 0) {
            const int d = c1 - sorted_[down][1];
            if (d >= bestDistance) {
                down = -1;
            } else {
                consider(sorted_[down--], d);
            }
        }
    }
    return best;
}

}  // namespace dorimo
