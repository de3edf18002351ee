#pragma once

#include <cstdint>
#include <span>

namespace dorimo {

class CanvasDialog;

// A finger on the screen: its touch point's identity and where it is, in window coordinates.
struct Finger {
    int id;
    int x, y;
};

// Fingers on the canvas: one finger draws as the stylus does, once it has moved or lifted (so
// that a second finger landing right after it draws nothing); two fingers pan with their
// middle and zoom through the zoom steps around it as they spread or close; two fingers lifted
// again without having moved, within a moment, take back the last step.
class TouchGesture {
  public:
    // How far a finger moves before it counts as moving, and the spread that takes one zoom step.
    static constexpr int kMoveThreshold = 8;
    static constexpr double kZoomStepSpread = 1.25;
    static constexpr std::uint64_t kTapMs = 400;

    explicit TouchGesture(CanvasDialog& canvas) : canvas_(canvas) {}

    // The fingers down after a touch event, at `timeMs`; none when the last one lifted.
    void Update(std::span<const Finger> fingers, std::uint64_t timeMs);
    // The system took the touch away: a stroke ends where it was, nothing else happens.
    void Cancel();

  private:
    enum class State { Idle, Waiting, Drawing, TwoFingers, Lifting };

    void StartTwoFingers(std::span<const Finger> fingers, std::uint64_t timeMs);
    void FollowTwoFingers(const Finger& a, const Finger& b);

    CanvasDialog& canvas_;
    State state_ = State::Idle;
    int finger_ = 0;  // the finger that draws, or waits to
    int startX_ = 0, startY_ = 0;
    int lastX_ = 0, lastY_ = 0;
    // Two fingers: their middle at the start and now, their spread at the last zoom step.
    int middleX0_ = 0, middleY0_ = 0;
    int middleX_ = 0, middleY_ = 0;
    double stepSpread_ = 0;
    bool moved_ = false;
    std::uint64_t startMs_ = 0;
};

}  // namespace dorimo
