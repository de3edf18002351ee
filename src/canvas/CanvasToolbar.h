#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "canvas/ColourPanel.h"
#include "picture/OffscreenBuffer.h"
#include "picture/Picture.h"
#include "picture/Raster.h"
#include "picture/UndoHistory.h"
#include "settings/KeyAction.h"
#include "tools/DrawState.h"
#include "tools/DrawingTool.h"
#include "tools/ToolbarLink.h"

namespace dorimo {

// Where the toolbar sends the save command (the file tab's button and the "保存" key).
class SaveCommand {
  public:
    // `byKey`: started by the key action rather than the button.
    virtual void SaveFromCanvas(bool byKey) = 0;

  protected:
    ~SaveCommand() = default;
};

// Where the toolbar sends the commands of the colour tab's button row.
class ColourCommandRunner {
  public:
    virtual ActionResult RunColourCommand(ColourCommand command) = 0;

  protected:
    ~ColourCommandRunner() = default;
};

// The canvas's only controls: a floating strip of three cells (tool, zoom, undo) that opens a
// 200 × 160 panel with file, tool and colour tabs. It paints itself into its own 240 × 910
// image, owns the DrawState, turns taps and key actions into changes of it, and lays itself over
// the canvas's back buffer. Coordinates are the view's.
class CanvasToolbar : public ToolbarLink {
  public:
    static constexpr int kImageWidth = 240;
    static constexpr int kImageHeight = 910;
    enum Part : int { kStripPart = 1, kPanelPart = 2 };

    // Draws the image from the sprite sheet; the DrawState stays all zero until Init.
    CanvasToolbar();
    // The picture, its undo history (null for none) and the tools the tool tab shows (null for
    // none).
    void SetCanvas(Picture& picture, UndoHistory* history, DrawingTool* pen, DrawingTool* eraser,
                   DrawingTool* fill);
    void SetSaveCommand(SaveCommand* command) { save_ = command; }
    void SetColourCommands(ColourCommandRunner* runner) { colourCommands_ = runner; }

    // Lays out the toolbar for a view and gives the DrawState its first values; false (and every
    // operation a no-op) when the image could not be made.
    bool Init(int viewWidth, int viewHeight, bool editable, bool undoSurface);
    void SetPicture(std::array<PaletteEntry, 256>* palette, int paletteCount);
    void SetViewSize(int width, int height);
    void Repaint(int parts);
    // Repaints both faces and asks for the toolbar's area, as after a colour was picked.
    ActionResult RepaintAll();

    ActionResult PointerDown(int x, int y);
    ActionResult PointerMove(int x, int y);
    ActionResult PointerUp(int x, int y);
    ActionResult KeyDown(KeyAction action);
    ActionResult KeyUp(KeyAction action);
    // `steps` zoom levels in (positive) or out, stopping at the smallest and the largest; the
    // mouse wheel's and the zoom shortcuts' steps. Handled alone when the zoom stays.
    ActionResult StepZoom(int steps);
    // Any step, as for the fit and 1:1 shortcuts.
    ActionResult SetZoom(ZoomStep zoom);
    // One step back or forward through the undo history (the desktop's keys). The undo cell and
    // the "やり直し" key take back the last step instead, and tapped again right after, do it
    // again.
    ActionResult StepBack();
    ActionResult StepForward();

    // Lays the toolbar over `back` within `rect` (after the picture was drawn there).
    void Compose(const Rect& rect, const PixelBuffer& back) const;

    // ToolbarLink
    DrawState& State() override { return state_; }
    UndoHistory* History() override { return history_; }
    void RepaintStrip() override { Repaint(kStripPart); }
    PixelBuffer Image() const override { return image_.View(); }
    DigitStrip Digits() const override;
    int Left() const override { return expandedX_; }
    int Top() const override { return expandedY_; }
    Rect StripArea() const override;

    const DrawState& state() const { return state_; }
    bool ready() const { return ready_; }
    // A tap or drag on the toolbar is under way.
    bool Busy() const { return zone_ != Zone::None; }
    ZoomStep ZoomBeforeChange() const { return zoomBefore_; }
    const RedrawRequest& Request() const { return request_; }
    // The area the toolbar covers in its present form.
    Rect Area() const;

  private:
    // The faces as painted from the sprite sheet, at the top of the image: the strip below its
    // 40-row picture corner, and the panel. The image's top rows are laid out as the open
    // toolbar is, so the places below serve both painting the faces and finding what a point
    // of the open toolbar touches; the collapsed strip is the face's rows from 40 on.
    static constexpr Rect kStripFace{0, 0, 40, 160};
    static constexpr int kPictureCornerHeight = 40;
    static constexpr Rect kPanelFace{40, 0, 200, 160};
    static constexpr Rect kStripCells{0, 40, 40, 120};
    static constexpr Rect kToolCell{0, 40, 40, 40};
    static constexpr Rect kZoomCell{0, 80, 40, 40};
    static constexpr Rect kUndoCell{0, 120, 40, 40};
    static constexpr Rect kUndoArrow{5, 125, 30, 30};
    static constexpr Rect kTabBar{40, 140, 200, 20};
    static constexpr Rect kTabs{40, 140, 120, 20};  // file, tool, colour; the read-out follows
    static constexpr Rect kSaveButtonPlace{80, 50, 120, 40};
    static constexpr Rect kToolButtons{40, 100, 120, 40};  // pen, eraser, fill
    static constexpr int kButtonSize = 40;
    static constexpr Rect TabPlace(int tab) {
        return {kTabs.x + kButtonSize * tab, kTabs.y, kButtonSize, kTabs.h};
    }
    // Tool buttons by their tool (kToolPen to kToolFill).
    static constexpr Rect ToolButtonPlace(int tool) {
        return {kToolButtons.x + kButtonSize * (tool - kToolPen), kToolButtons.y, kButtonSize,
                kToolButtons.h};
    }
    static constexpr int ToolButtonAt(Point face) {
        return kToolPen + (face.x - kToolButtons.x) / kButtonSize;
    }

    enum class Zone { None, Dragging, DragHandle, Zoom, Tab, Panel, Undo, ToolCell };

    Rect CollapsedArea() const { return {collapsedX_, collapsedY_, 40, 120}; }
    Rect ExpandedArea() const { return {expandedX_, expandedY_, 240, 160}; }
    ActionResult RefreshToolbar();
    // A tool's panel or key answer: a change repaints both faces and refreshes the toolbar.
    ActionResult AfterToolChange(ActionResult result);
    ActionResult ToggleExpanded();
    ActionResult RefreshAfterFormChange(bool wasExpanded);
    void MoveBy(int dx, int dy);
    DrawingTool* CurrentTool() const;

    // A point of the view in the open toolbar's (and the faces') coordinates; the collapsed
    // strip's top-left is the face's (0, 40).
    Point FacePoint(int x, int y) const;
    ActionResult ZoneDown(int x, int y);
    ActionResult PanelZoneDown(Point face, int x, int y);
    ActionResult ZoomMove(int y);
    ActionResult ZoomUp(int y);
    ActionResult TabUp(int x, int y);
    ActionResult PanelDown(int x, int y);
    ActionResult PanelMove(int x, int y);
    ActionResult PanelUp(int x, int y);
    ActionResult UndoUp();
    bool UndoCellActs() const;
    // After the picture went back or forward: its colours, the unsaved mark, both faces.
    ActionResult AfterHistoryMove();
    ActionResult ColourPanelUp(int x, int y);

    ActionResult RunKeyAction(KeyAction action);
    ActionResult SelectTool(int tool);
    ActionResult ShowTab(int tab);

    void PaintStrip();
    void PaintPanel();
    void PaintToolTab();

    DrawState state_;
    Picture* picture_ = nullptr;
    UndoHistory* history_ = nullptr;
    // The history's moves right after the undo cell took a step back: while they stay so, the
    // next tap does the step again.
    std::optional<std::uint64_t> cellUndidAt_;
    bool ready_ = false;
    ZoomStep zoomBefore_;
    OffscreenBuffer image_;
    int collapsedX_ = 0, collapsedY_ = 0;
    int expandedX_ = 0, expandedY_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
    Zone zone_ = Zone::None;
    ZoomStep pendingZoom_;
    int pressedButton_ = -1;  // tab, tool button or save button shown pressed, −1 none
    int dragStartX_ = 0, dragStartY_ = 0;
    bool zoomChanged_ = false;
    RedrawRequest request_;

    std::array<DrawingTool*, 4> tools_{};
    SaveCommand* save_ = nullptr;
    ColourCommandRunner* colourCommands_ = nullptr;
    ColourPanel colour_;
};

}  // namespace dorimo
