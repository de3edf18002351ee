#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dorimo {

// Dekker's NeuQuant colour quantiser (the later C release: rounding and clamping unbias), with
// 256 neurons and sampling factor 1, in integer arithmetic that gives the reference's output bit
// for bit. The three bytes of a sample keep their roles throughout: c1 is the sort and search
// key (green when the samples are blue, green, red triples).
//
// Below 1509 bytes of samples the reference walks past its buffer or divides by zero; there the
// common GIF encoders' guards hold: every sample in order (step 3) and at least one sample per
// learning cycle.
class NeuQuant {
  public:
    static constexpr int kNetSize = 256;

    struct Neuron {
        int c0 = 0;
        int c1 = 0;
        int c2 = 0;
    };
    using ColourMap = std::array<std::array<std::uint8_t, 3>, kNetSize>;

    // `samples`: packed three-byte samples (a trailing partial one is ignored). They are read,
    // not copied, so they must outlive the learning.
    explicit NeuQuant(std::span<const std::uint8_t> samples);

    // Learning goes in pieces so that a caller can show its progress between them.
    int SampleCount() const { return sampleCount_; }
    int SamplesLearnt() const { return learnt_; }
    // Learns the next `count` samples (fewer when the picture has no more).
    void Learn(int count);

    // The learning state, 16 times the colour values.
    Neuron NeuronAt(int k) const { return {c0_[k], c1_[k], c2_[k]}; }
    int Frequency(int k) const { return freq_[k]; }
    int Bias(int k) const { return bias_[k]; }
    int Alpha() const { return alpha_; }
    int Radius() const { return radius_; }
    int Rad() const { return rad_; }
    int Step() const { return step_; }
    int Delta() const { return delta_; }

    // Ends the learning (whatever is left of it is skipped): rounds the neurons to bytes and
    // builds the search index. The rest below is for after it.
    void Finish();
    // Entry k is neuron k: the colour index the search returns for it.
    ColourMap Colours() const;
    // The first sorted position to try for a c1 value.
    int NetIndex(int c1) const { return netIndex_[c1]; }
    // The index of the nearest entry by the sum of absolute differences, ties decided as by the
    // reference's walk outward from NetIndex(c1).
    int Search(int c0, int c1, int c2) const;

  private:
    void LearnUntil(int end);
    int NearestInWalkOrder(int c0, int c1, int c2) const;
    int Contest(int x0, int x1, int x2);
    void Move(int x0, int x1, int x2, int winner);
    void Decay();
    void SetRadPower();

    std::span<const std::uint8_t> samples_;
    int lengthCount_ = 0;
    int sampleCount_ = 0;
    int learnt_ = 0;
    int step_ = 0;
    int delta_ = 0;
    int position_ = 0;
    int alpha_ = 0;
    int radius_ = 0;
    int rad_ = 0;

    // Learning: structure of arrays, each a plain run of 256 the compiler turns into vector code.
    alignas(64) std::array<std::int32_t, kNetSize> c0_{};
    alignas(64) std::array<std::int32_t, kNetSize> c1_{};
    alignas(64) std::array<std::int32_t, kNetSize> c2_{};
    alignas(64) std::array<std::int32_t, kNetSize> freq_{};
    alignas(64) std::array<std::int32_t, kNetSize> bias_{};
    // The neighbourhood weight of every offset from the winner, -kMaxRad..kMaxRad, so that a
    // neighbourhood is one contiguous run of weights.
    static constexpr int kMaxRad = kNetSize >> 3;
    std::array<std::int32_t, 2 * kMaxRad + 1> weights_{};

    // Search: the rounded neurons sorted by c1, with their indices.
    alignas(64) std::array<std::int32_t, kNetSize> sorted0_{};
    alignas(64) std::array<std::int32_t, kNetSize> sorted1_{};
    alignas(64) std::array<std::int32_t, kNetSize> sorted2_{};
    std::array<int, kNetSize> sortedIndex_{};
    std::array<int, kNetSize> netIndex_{};
};

}  // namespace dorimo
