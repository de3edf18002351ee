#pragma once

#include <span>
#include <string>
#include <string_view>

#include "peneditor/EditorArt.h"
#include "peneditor/ScreenUpdate.h"
#include "peneditor/TestArea.h"
#include "pens/PenTips.h"
#include "picture/Picture.h"
#include "platform/Host.h"

namespace dorimo {

// What the pressed mouse button is doing.
enum DragMode : int {
    kDragNone = 0,
    kDragPaintSlider = 1,
    kDragDensitySlider = 2,
    kDragTestStroke = 3,
    kDragModeButtons = 4,
    kDragPaintCells = 5,
    kDragClearCells = 6,
};

struct EditorState {
    pattern_set set = BuiltInPatternSet();
    int currentTip = 0;        // the tip shown in the grid
    int paintValue = 255;      // what painting puts into a cell
    int previewDensity = 255;  // strength of the palette previews and of the test strokes
    int eraserMode = 0;        // 1: painting puts 0 instead of paintValue
    bool modified = false;     // changed since it was loaded, created or saved
    DragMode dragMode = kDragNone;
    EditorPoint lastTestPoint;
    std::u16string penPath = u"custompen.pen";
    std::u16string exportPath = u"penstructure.txt";
    int wheelTotal = 0;  // wheel delta not yet turned into a step
};

// The pen editor: one pen set being edited, everything the window shows drawn into a 640 × 480
// screen buffer, and the mouse and menu commands. Positions are window pixels. After each call
// the window copies TakeScreenUpdate() of Screen() to itself. Paths are handheld-form paths.
class PenEditor {
  public:
    // `window` receives the close request that Exit posts.
    PenEditor(Host& host, CloseClient& window);

    const EditorState& State() const { return state_; }
    PixelBuffer Screen() const { return screen_.Surface(); }
    Rect TakeScreenUpdate() { return update_.Take(); }

    void LeftButtonDown(int x, int y);  // also the double-click
    void LeftButtonUp(int x, int y);
    void RightButtonDown(int x, int y);  // also the double-click
    void RightButtonUp(int x, int y);
    void MouseMove(int x, int y);
    void MouseWheel(int delta);

    void New();
    void Open();
    void Save();
    void SaveStruct();
    void Exit();
    // Enter, Esc and closing the window: false when the user keeps unsaved changes.
    bool MayClose();
    // Files dropped on the window: the last one is opened.
    void DropFiles(std::span<const std::u16string> paths);
    // Opens a pen file as Open does once a name is chosen.
    void OpenPath(std::u16string_view path);

  private:
    bool AllowedToDiscard(std::u16string_view question);
    void FullRedraw();
    void RedrawSliders();
    void RedrawPalette();
    void RedrawTestArea();
    void SetCellAt(int x, int y, int value);
    int PaintedValue() const { return state_.eraserMode ? 0 : state_.paintValue; }

    Host& host_;
    CloseClient& window_;
    EditorState state_;
    EditorArt art_;
    Picture screen_;  // everything the window shows, in the suite's one 24-bit layout
    TestArea testArea_;
    ScreenUpdate update_;
};

}  // namespace dorimo
