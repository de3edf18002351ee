/*
 * Keeps edits as a row of steps with a position in it: steps before it are done, those from it on
 * can be redone. Touch gathers one rectangle, Commit copies its old pixels from the undo surface,
 * and Push appends the step and trims to the budget. Undo and Redo both go through Exchange, which
 * swaps a step's content with the picture's, so one record serves both directions. When recording
 * fails, Forget empties the history and begins again from the present picture.
 */
#include "picture/UndoHistory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "picture/Raster.h"
#include "picture/RectMath.h"

namespace dorimo {

UndoHistory::UndoHistory(Picture& picture, std::size_t budget)
    : picture_(picture), budget_(budget) {}

// The picture is held by reference and used here, so it must outlive the history.
UndoHistory::~UndoHistory() {
    picture_.ReleaseUndoSurface();
}

bool UndoHistory::Start() {
    steps_.clear();
    position_ = 0;
    dropped_ = 0;
    saved_ = 0;
    bytes_ = 0;
    open_ = false;
    // Counted on, not reset, so that a caller comparing Moves() notices the restart.
    ++moves_;
    if (!picture_.CreateUndoSurface()) return false;
    picture_.SnapshotForUndo();
    return true;
}

std::size_t UndoHistory::Step::Bytes() const {
    // What the record itself takes counts too, so that even empty steps are bounded.
    std::size_t bytes = sizeof(Step);
    if (pixels) bytes += std::size_t(area.w) * 3 * std::size_t(area.h);
    if (colours) bytes += sizeof(PictureColours);
    if (surface) bytes += sizeof(StoredSurface) + surface->Bytes();
    return bytes;
}

void UndoHistory::Begin() {
    Commit();
    open_ = true;
    touched_ = {};
}

void UndoHistory::Touch(const Rect& area) {
    const Rect part = IntersectionOf(area, {0, 0, picture_.width(), picture_.height()});
    if (!open_) {
        open_ = true;
        touched_ = {};
    }
    if (IsEmpty(part)) return;
    // The first part replaces the empty rectangle instead of being joined to it. Two distant dots
    // cost the whole rectangle around both.
    touched_ = IsEmpty(touched_) ? part : UnionOf(touched_, part);
}

void UndoHistory::Commit() {
    if (!open_) return;
    open_ = false;
    if (!Ready()) return;
    const bool coloursChanged = picture_.UndoColours() != picture_.Colours();
    if (IsEmpty(touched_) && !coloursChanged) return;
    Step step;
    step.area = touched_;
    try {
        if (!IsEmpty(step.area)) {
            const std::size_t row = std::size_t(step.area.w) * 3;
            step.pixels = std::make_unique_for_overwrite<std::uint8_t[]>(row * step.area.h);
            const PixelBuffer before = picture_.UndoSurface();
            for (int y = 0; y < step.area.h; ++y) {
                std::memcpy(step.pixels.get() + row * y,
                            before.bits + before.OffsetOf(step.area.x, step.area.y + y), row);
            }
        }
        if (coloursChanged) step.colours = std::make_unique<PictureColours>(picture_.UndoColours());
        // Only now may the undo surface take the change: any earlier, the old pixels and colours
        // copied above would be lost.
        picture_.SnapshotForUndo(step.area);
        Push(std::move(step));
    } catch (const std::bad_alloc&) {
        // Push may have raised bytes_ before the deque failed to grow; Forget sets it back to
        // zero.
        Forget();
    }
}

void UndoHistory::CommitWhole() {
    open_ = false;
    if (!Ready()) return;
    try {
        Step step;
        step.surface = std::make_unique<StoredSurface>();
        if (!picture_.TakeUndoSurface(*step.surface)) {
            Forget();
            return;
        }
        Push(std::move(step));
    } catch (const std::bad_alloc&) {
        Forget();
    }
}

void UndoHistory::CommitReplaced(StoredSurface&& before) {
    open_ = false;
    if (!Ready() || before.Empty()) return;
    try {
        Step step;
        step.surface = std::make_unique<StoredSurface>(std::move(before));
        Push(std::move(step));
    } catch (const std::bad_alloc&) {
        Forget();
    }
}

void UndoHistory::CommitTurned(Turn turn) {
    open_ = false;
    if (!Ready()) return;
    try {
        Step step;
        // The picture has already turned, so the step holds the way back.
        step.turn = Inverse(turn);
        Push(std::move(step));
    } catch (const std::bad_alloc&) {
        Forget();
    }
}

void UndoHistory::Push(Step step) {
    // A change after going back drops the steps ahead, and the saved one with them.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    // With dropped_ 2 and position_ 3, a saved mark of 6 lay among the steps just removed; 5 is
    // the state before this change and stays reachable.
    if (saved_ && *saved_ > dropped_ + position_) saved_.reset();
    bytes_ += step.Bytes();
    steps_.push_back(std::move(step));
    ++position_;
    ++moves_;
    // Raising dropped_ and lowering position_ together keeps their sum, which saved_ is compared
    // with.
    while (bytes_ > budget_ && steps_.size() > 1) {
        bytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        ++dropped_;
        --position_;
    }
}

void UndoHistory::ExchangePixels(Step& step) {
    const PixelBuffer surface = picture_.Surface();
    const std::size_t row = std::size_t(step.area.w) * 3;
    for (int y = 0; y < step.area.h; ++y) {
        SwapBytes(surface.bits + surface.OffsetOf(step.area.x, step.area.y + y),
                  step.pixels.get() + row * y, row);
    }
}

bool UndoHistory::Exchange(Step& step) {
    if (step.surface) return picture_.ExchangeSurface(*step.surface);
    if (step.turn) {
        if (!TurnPicture(picture_, *step.turn)) return false;
        // Flipped only after success, so a failed turn leaves the step as it was.
        step.turn = Inverse(*step.turn);
        return true;
    }
    if (step.pixels) ExchangePixels(step);
    if (step.colours) {
        const PictureColours shown = picture_.Colours();
        picture_.SetColours(*step.colours);
        *step.colours = shown;
    }
    // Without this the next Commit would compare with, and copy from, an outdated picture.
    picture_.SnapshotForUndo(step.area);
    return true;
}

bool UndoHistory::Undo() {
    Commit();
    if (!CanUndo() || !Exchange(steps_[position_ - 1])) return false;
    --position_;
    ++moves_;
    return true;
}

bool UndoHistory::Redo() {
    // If this records an open change, Push removes the steps ahead and nothing is left to redo.
    Commit();
    if (!CanRedo() || !Exchange(steps_[position_])) return false;
    ++position_;
    ++moves_;
    return true;
}

void UndoHistory::MarkSaved() {
    Commit();
    saved_ = dropped_ + position_;
}

void UndoHistory::Forget() {
    steps_.clear();
    dropped_ += position_ + 1;
    position_ = 0;
    bytes_ = 0;
    open_ = false;
    saved_.reset();
    ++moves_;
    picture_.SnapshotForUndo();
}

}  // namespace dorimo
