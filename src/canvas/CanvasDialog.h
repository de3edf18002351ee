#pragma once

#include <functional>
#include <optional>
#include <span>

#include "canvas/CanvasFile.h"
#include "canvas/CanvasSave.h"
#include "canvas/CanvasScreen.h"
#include "canvas/CanvasToolbar.h"
#include "canvas/CanvasView.h"
#include "canvas/ColourCommands.h"
#include "canvas/PenSkipFilter.h"
#include "canvas/PictureCommands.h"
#include "canvas/PictureReader.h"
#include "canvas/TouchGesture.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"
#include "tools/BucketTool.h"
#include "tools/PenTool.h"

namespace dorimo {

// The full-screen canvas window's logic: it owns the three tools, the toolbar and the view,
// routes stylus events to the toolbar, the current tool or panning, turns keys into key
// actions through the key table, steps animations with timer 1, and asks before unsaved
// changes are thrown away. The window around it delivers events and shows the back buffer.
class CanvasDialog final : public TimerClient, public CloseClient {
  public:
    static constexpr int kAnimationTimer = 1;
    static constexpr const char16_t* kTitle = u"Dorimo";
    static constexpr ScreenText kHelpText = Tr(
        u"ツールバーはドラッグして場所を移動できます。\r\n\r\nズームは「x1」の所を押したまま上下に"
        u"ドラッグする事で倍率の変更が出来ます。ズームの「x1」の所をタップするとメニューの拡張・縮"
        u"小"
        u"が出来ます。");

    // The picture and the settings record are borrowed from the browser for the window's life.
    CanvasDialog(Host& host, CanvasScreen& screen, PictureReader& reader, Picture& picture,
                 SettingsRecord& settings);
    ~CanvasDialog();
    CanvasDialog(const CanvasDialog&) = delete;
    CanvasDialog& operator=(const CanvasDialog&) = delete;

    // Called with the view's size once the window exists.
    void Initialise(int viewWidth, int viewHeight);
    // The window has ended once a close went through; the front end then closes it.
    void SetCloseWindow(std::function<void()> closeWindow) {
        closeWindow_ = std::move(closeWindow);
    }

    // What draws the samples that follow: a pen tablet's pressure (0 to 1, see PenPressure.h) and
    // whether its eraser end is down, which erases whatever the tool; a mouse or a finger gives
    // neither. The end is taken when a stroke begins.
    struct StylusTool {
        std::optional<float> pressure;
        bool eraserEnd = false;
    };
    void SetStylus(const StylusTool& stylus);
    // Stylus samples in window coordinates (pen-skip prevention applies when it is on).
    void StylusDown(int x, int y);
    void StylusMove(int x, int y);
    void StylusUp(int x, int y);
    // The fingers on a touchscreen after each touch event (see TouchGesture), and the system
    // taking the touch away.
    void Touch(std::span<const Finger> fingers, std::uint64_t timeMs) {
        touch_.Update(fingers, timeMs);
    }
    void CancelTouch() { touch_.Cancel(); }
    // Keys by their virtual-key code.
    void KeyDown(int keyCode);
    void KeyUp(int keyCode);
    void Paint();
    void Resize(int viewWidth, int viewHeight);

    // Menu "閉じる", and the dialog's OK and Cancel: asks about unsaved changes (save, discard,
    // cancel), then posts the close. Returns false when the window stays open: cancelled, or the
    // save failed.
    bool CloseWithConfirmation();
    // Menu "ヘルプ(&H)".
    void ShowHelp();
    // Menu "キー設定(&K)": the key settings dialog on a copy of the key table and the pen-skip
    // flag; OK copies both back and writes the settings file.
    void EditKeys();

    // Desktop habits on top of the handheld's keys: whether the key table gives a key an
    // action (a bound key keeps it), an action run as a bound key pressed and released, and the
    // mouse wheel panning the view by window pixels or stepping the zoom around a window point.
    // The wheel does nothing while a stroke, a pan or a toolbar drag is under way.
    bool BindsKey(int keyCode) const;
    void RunAction(KeyAction action);
    // Ctrl+S and Ctrl+Shift+S (CanvasFile.h); nothing while the stylus is down. True when saved.
    bool SaveToOwnFile();
    bool SaveAs();
    // A picture without a file (one pasted from the clipboard): it counts as changed from the
    // start, and Save As offers `name` for it.
    void StartAsNewPicture(std::u16string name);
    // The canvas menu's "画像": a turn, a flip or a new size of the whole picture, on an editable
    // picture; nothing while the stylus is down.
    void RunPictureCommand(PictureCommand command);
    // One step back or forward through the undo history; nothing while the stylus is down.
    void StepBack();
    void StepForward();
    void WheelPan(int dx, int dy);
    void WheelZoom(int steps, int x, int y);
    // The zoom keys: `steps` zooms in or out around the middle, the largest zoom that shows the
    // whole picture (1:1 at most), and 1:1.
    void StepZoom(int steps);
    void ZoomToFit();
    void ZoomOneToOne();
    // A close of the window itself (the window manager's close button, the front end's end, a
    // picture dropped on it): asks like the menu and, when confirmed, cleans up at once. False
    // keeps the window open.
    bool ConfirmWindowClose();

    void OnTimer(int timerId) override;
    void OnCloseRequest() override;

    const DrawState& state() const { return toolbar_.state(); }
    const CanvasView& view() const { return view_; }
    const CanvasToolbar& toolbar() const { return toolbar_; }
    const PenTool& pen() const { return pen_; }
    const PenTool& eraser() const { return eraser_; }
    const BucketTool& fill() const { return fill_; }
    const UndoHistory& history() const { return history_; }
    bool initialised() const { return initialised_; }
    int pointerMode() const { return static_cast<int>(mode_); }

  private:
    enum class PointerMode { Idle = 0, Panning = 1, Toolbar = 2, Drawing = 3 };
    // A stroke's sample in the window and in the picture.
    struct StrokePoint {
        int screenX, screenY, pictureX, pictureY;
    };

    void PointerDown(int x, int y);
    void PointerMove(int x, int y);
    void PointerUp(int x, int y);
    void Deliver(const PenSkipFilter::Output& events);
    DrawingTool* CurrentTool();
    // The picture point the pointer is on at the present zoom; nothing off the picture.
    std::optional<Point> PicturePointAt(int x, int y) const;
    void PickColour(Point at);
    void PanTo(int x, int y);
    void AfterTool(ActionResult result);
    void AfterToolbar(ActionResult result);
    void RedrawAll(bool indicators = false);
    // Lays the view out afresh for the picture as it is now, at the present zoom.
    void LayOutPicture();
    void RestartAnimation();
    KeyAction LookUpAction(int keyCode) const;
    bool WheelMayAct() const;
    void FitToView();
    void Cleanup();
    // The pen list, for the LOAD buttons of the pen and eraser panels; empty when nothing chosen.
    std::u16string ChoosePenFile();

    Host& host_;
    CanvasScreen& screen_;
    PictureReader& reader_;
    PenTool pen_;
    PenTool eraser_;
    BucketTool fill_;
    CanvasToolbar toolbar_;
    RedrawRequest toolRequest_;
    PenSkipFilter penSkip_;
    Picture& picture_;
    SettingsRecord& settings_;
    UndoHistory history_;
    CanvasSave save_;
    CanvasFile file_;
    ColourCommands colours_;
    PictureCommands pictureCommands_;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;  // the picture's size the view was laid out for
    bool initialised_ = false;
    PointerMode mode_ = PointerMode::Idle;
    int lastX_ = 0, lastY_ = 0;
    StrokePoint lastInside_{};           // the tool's last sample inside the picture
    DrawingTool* strokeTool_ = nullptr;  // the tool drawing the stroke under way
    StylusTool stylus_;
    TouchGesture touch_{*this};
    CanvasView view_;
    bool toolsAttached_ = false;
    bool newPicture_ = false;  // no file behind the picture: changed from the start
    bool cleanedUp_ = false;
    std::function<void()> closeWindow_;
};

}  // namespace dorimo
