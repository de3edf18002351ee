#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "picture/Picture.h"
#include "picture/PictureTurns.h"

namespace dorimo {

// The steps a picture can be taken back and forward through while it is edited. A step keeps
// only what its change touched: the rectangle of pixels a stroke or fill reached, the colours
// when they changed, the whole surface only for a change to the whole picture. The history is
// bounded by the bytes its steps keep: the oldest steps are dropped first, never the newest.
//
// A change is recorded after it was made. The picture's undo surface holds the picture as the
// history last recorded it, so the pixels a change touched are still there as they were; the
// step copies them from there, and the undo surface then takes the change too. Undoing a step
// exchanges what it keeps with the picture, and so does redoing it.
class UndoHistory {
  public:
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

    explicit UndoHistory(Picture& picture, std::size_t budget = kDefaultBudget);
    // The picture's undo surface goes with the history.
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Makes the undo surface, a copy of the picture as it is; false when it cannot be made, and
    // then nothing is recorded.
    bool Start();
    bool Ready() const { return picture_.HasUndoSurface(); }

    // A change begins, touching nothing yet; one left open is recorded first.
    void Begin();
    // The open change has touched (or will touch) the pixels of `area`, in picture coordinates;
    // parts outside the picture do not count. Touching opens a change when none is.
    void Touch(const Rect& area);
    // Records the open change as one step: the pixels it touched and, where they changed, the
    // colours. A change that touched no pixel and left the colours as they were is no step.
    void Commit();
    // Records the change just made (open or not) as a change to the whole picture, its pixels and
    // colours but not its size: one step that keeps the whole surface as it was.
    void CommitWhole();
    // Records the change just made (open or not) that gave the picture another surface: `before`
    // holds the one it had, with its colours, as Picture::ExchangeSurface left it.
    void CommitReplaced(StoredSurface&& before);
    // Records the change just made (open or not) that was `turn`, made by TurnPicture: the step
    // keeps no pixels, since the inverse turn takes it back exactly.
    void CommitTurned(Turn turn);

    // One step back or forward; false when there is none or no memory is left to take it (the
    // picture is then as it was). An open change is recorded first.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }

    // The picture as it is now is the one saved in its file; back at this step it counts as
    // unchanged again. ForgetSaved: no step is the saved one any more.
    void MarkSaved();
    void ForgetSaved() { saved_.reset(); }
    bool AtSaved() const { return saved_ == dropped_ + position_; }

    // Grows with every step recorded, undone or redone, so that a caller can tell whether
    // anything moved since it looked.
    std::uint64_t Moves() const { return moves_; }
    std::size_t StepCount() const { return steps_.size(); }
    // What the steps keep, as counted against the budget.
    std::size_t Bytes() const { return bytes_; }

  private:
    // Kept on the heap, each part only when the step has it, so that a small step is small.
    struct Step {
        Rect area;                                // the pixels kept, for a step of part
        std::unique_ptr<std::uint8_t[]> pixels;   // their rows, top-down, without padding
        std::unique_ptr<PictureColours> colours;  // the other colours, when the step changed them
        std::unique_ptr<StoredSurface> surface;   // the other surface, for a step of the whole
        std::optional<Turn> turn;                 // the turn to make, for a step that turned
        std::size_t Bytes() const;
    };

    void Push(Step step);
    // Exchanges what the step keeps with the picture: undoes it, or redoes it once undone.
    bool Exchange(Step& step);
    void ExchangePixels(Step& step);
    // After memory ran out while recording a change: nothing can be taken back any more, and the
    // picture is at no step the history knows.
    void Forget();

    Picture& picture_;
    const std::size_t budget_;
    std::deque<Step> steps_;
    std::size_t position_ = 0;   // steps before it are done, from it on undone
    std::uint64_t dropped_ = 0;  // steps dropped from the front, so positions stay comparable
    std::optional<std::uint64_t> saved_ = 0;  // the saved position counted from the first step
    std::size_t bytes_ = 0;
    std::uint64_t moves_ = 0;
    bool open_ = false;
    Rect touched_;
};

}  // namespace dorimo
