#pragma once

#include <array>

namespace dorimo {

enum class StylusKind { Down, Move, Up };

struct StylusEvent {
    StylusKind kind;
    int x;
    int y;
    friend bool operator==(const StylusEvent&, const StylusEvent&) = default;
};

// Pen-skip prevention: stylus samples wait in a queue of three so that one that jumps more than
// 20 pixels away from its neighbours can be dropped before the canvas sees it.
class PenSkipFilter {
  public:
    // What to deliver now, in order; at most three events.
    struct Output {
        std::array<StylusEvent, 3> events{};
        int count = 0;
    };

    Output Down(int x, int y);
    Output Move(int x, int y);
    Output Up(int x, int y);

  private:
    struct Point {
        int x, y;
    };
    void Append(int x, int y) { queue_[count_++] = {x, y}; }
    void Filter();
    void Drop(int index);
    // q0 as the down if none went out yet, else as a move.
    void DeliverFirst(Output& out);

    std::array<Point, 3> queue_{};
    int count_ = 0;
    bool downDelivered_ = false;
};

}  // namespace dorimo
