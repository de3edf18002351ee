/*
 * Turns successive lists of the fingers on the screen into stylus, pan, zoom and undo calls on the
 * canvas. Update is a state machine: from Idle, one finger leads to Waiting and then to Drawing,
 * while two lead to TwoFingers, also out of Waiting. A gesture that ends with fingers still down
 * passes through Lifting, which ignores them until all are gone, so that a leftover finger starts
 * no stroke.
 */
#include "canvas/TouchGesture.h"

#include <cmath>
#include <cstdlib>

#include "canvas/CanvasDialog.h"

namespace dorimo {
namespace {

// Null means that the finger has lifted. The pointer goes into the caller's span and is good only
// for the current update.
const Finger* Find(std::span<const Finger> fingers, int id) {
    for (const Finger& f : fingers) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

double Spread(const Finger& a, const Finger& b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

}  // namespace

// Needs at least two fingers, which both callers check first.
void TouchGesture::StartTwoFingers(std::span<const Finger> fingers, std::uint64_t timeMs) {
    const Finger& a = fingers[0];
    const Finger& b = fingers[1];
    state_ = State::TwoFingers;
    middleX0_ = middleX_ = (a.x + b.x) / 2;
    middleY0_ = middleY_ = (a.y + b.y) / 2;
    // The floor of 1 gives the zoom steps something to multiply: from 0, stepSpread_ *
    // kZoomStepSpread would stay 0 and the widening loop would not end.
    stepSpread_ = std::max(Spread(a, b), 1.0);
    moved_ = false;
    // Coming from Waiting, the first finger's time is kept, so a two-finger tap is timed from the
    // first touch: down at 1000 and 1100, up at 1350 makes 350 ms, within kTapMs.
    if (startMs_ == 0 || timeMs < startMs_) startMs_ = timeMs;
}

void TouchGesture::FollowTwoFingers(const Finger& a, const Finger& b) {
    const int x = (a.x + b.x) / 2, y = (a.y + b.y) / 2;
    if (std::abs(x - middleX0_) >= kMoveThreshold || std::abs(y - middleY0_) >= kMoveThreshold) {
        moved_ = true;
    }
    // Pans by the change since the last update, not since the start. A middle going from 100 to
    // 105 to 110 pans nothing at first, then by 5, because middleX_ follows even below the
    // threshold.
    if (moved_ && (x != middleX_ || y != middleY_)) canvas_.WheelPan(x - middleX_, y - middleY_);
    middleX_ = x;
    middleY_ = y;
    const double spread = Spread(a, b);
    // A loop, since one update can cross several steps: starting from 100 the steps lie at 125 and
    // 156.25, so a jump to 160 zooms twice and leaves stepSpread_ at 156.25. The next step back
    // then comes only at 125, so a small tremble does not zoom to and fro.
    while (spread >= stepSpread_ * kZoomStepSpread) {
        canvas_.WheelZoom(1, x, y);
        stepSpread_ *= kZoomStepSpread;
        moved_ = true;
    }
    while (spread <= stepSpread_ / kZoomStepSpread) {
        canvas_.WheelZoom(-1, x, y);
        stepSpread_ /= kZoomStepSpread;
        moved_ = true;
    }
}

void TouchGesture::Update(std::span<const Finger> fingers, std::uint64_t timeMs) {
    switch (state_) {
        case State::Idle:
            if (fingers.size() >= 2) {
                startMs_ = timeMs;
                StartTwoFingers(fingers, timeMs);
            } else if (fingers.size() == 1) {
                state_ = State::Waiting;
                finger_ = fingers[0].id;
                startX_ = lastX_ = fingers[0].x;
                startY_ = lastY_ = fingers[0].y;
                startMs_ = timeMs;
            }
            return;
        case State::Waiting: {
            // The canvas has heard nothing of the first finger yet, so there is no stroke to end.
            if (fingers.size() >= 2) return StartTwoFingers(fingers, timeMs);
            const Finger* f = Find(fingers, finger_);
            if (f == nullptr) {  // lifted without moving: a tap
                canvas_.SetStylus({});
                canvas_.StylusDown(startX_, startY_);
                canvas_.StylusUp(startX_, startY_);
                state_ = fingers.empty() ? State::Idle : State::Lifting;
                return;
            }
            if (std::abs(f->x - startX_) < kMoveThreshold &&
                std::abs(f->y - startY_) < kMoveThreshold) {
                return;
            }
            // The stroke starts where the finger landed, not where it crossed the threshold;
            // falling through then sends the present position as the first move.
            canvas_.SetStylus({});
            canvas_.StylusDown(startX_, startY_);
            state_ = State::Drawing;
            [[fallthrough]];
        }
        case State::Drawing: {
            // Only the finger that began the stroke counts here; others that land meanwhile are
            // ignored.
            const Finger* f = Find(fingers, finger_);
            if (f == nullptr) {
                canvas_.StylusUp(lastX_, lastY_);
                state_ = fingers.empty() ? State::Idle : State::Lifting;
                return;
            }
            if (f->x != lastX_ || f->y != lastY_) canvas_.StylusMove(f->x, f->y);
            lastX_ = f->x;
            lastY_ = f->y;
            return;
        }
        case State::TwoFingers:
            if (fingers.size() >= 2) return FollowTwoFingers(fingers[0], fingers[1]);
            if (!moved_ && timeMs - startMs_ <= kTapMs) canvas_.StepBack();
            state_ = fingers.empty() ? State::Idle : State::Lifting;
            return;
        case State::Lifting:
            if (fingers.empty()) state_ = State::Idle;
            return;
    }
}

void TouchGesture::Cancel() {
    if (state_ == State::Drawing) canvas_.StylusUp(lastX_, lastY_);
    state_ = State::Idle;
}

}  // namespace dorimo
