/*
 * Holds samples back so that Filter can discard a jump before the oldest goes out. Down only
 * starts a new queue, so the down event comes out of a later Move or Up. Between calls at most two
 * samples wait, which leaves room for the one Append adds.
 */
#include "canvas/PenSkipFilter.h"

#include <cstdlib>

namespace dorimo {
namespace {

constexpr int kNear = 20;

}  // namespace

void PenSkipFilter::Drop(int index) {
    for (int i = index; i + 1 < count_; ++i) queue_[i] = queue_[i + 1];
    --count_;
}

void PenSkipFilter::Filter() {
    auto near = [this](int a, int b) {
        return std::abs(queue_[a].x - queue_[b].x) <= kNear &&
               std::abs(queue_[a].y - queue_[b].y) <= kNear;
    };
    // Samples at x 0, 10, 60 on one row lose the third; three that are all apart lose none.
    if (near(0, 1)) {
        if (!near(1, 2)) Drop(2);
    } else if (near(1, 2)) {
        Drop(0);  // a new run starts at q1
    } else if (near(0, 2)) {
        Drop(1);  // q1 jumped away from both neighbours
    }
}

void PenSkipFilter::DeliverFirst(Output& out) {
    const StylusKind kind = downDelivered_ ? StylusKind::Move : StylusKind::Down;
    downDelivered_ = true;
    out.events[out.count++] = {kind, queue_[0].x, queue_[0].y};
}

PenSkipFilter::Output PenSkipFilter::Down(int x, int y) {
    count_ = 0;
    downDelivered_ = false;
    Append(x, y);
    return {};
}

PenSkipFilter::Output PenSkipFilter::Move(int x, int y) {
    Output out;
    if (count_ == 0) return out;  // a move without a down
    Append(x, y);
    if (count_ < 3) return out;
    Filter();
    if (count_ == 3) {
        DeliverFirst(out);
        Drop(0);
    }
    return out;
}

PenSkipFilter::Output PenSkipFilter::Up(int x, int y) {
    Output out;
    if (count_ == 0) return out;
    Append(x, y);
    if (count_ == 3) Filter();
    DeliverFirst(out);
    if (count_ == 3) out.events[out.count++] = {StylusKind::Move, queue_[1].x, queue_[1].y};
    // If Filter dropped the release sample itself, the pen goes up at the last sample kept.
    out.events[out.count++] = {StylusKind::Up, queue_[count_ - 1].x, queue_[count_ - 1].y};
    count_ = 0;
    return out;
}

}  // namespace dorimo
