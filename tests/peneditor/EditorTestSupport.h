#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "peneditor/PenEditor.h"
#include "peneditor/SliderScale.h"
#include "picture/PixelTesting.h"
#include "picture/Raster.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo::testing {

struct RecordingWindow : CloseClient {
    int closeRequests = 0;
    void OnCloseRequest() override { ++closeRequests; }
};

// An editor on a scripted host, in a fresh set of folders.
class EditorTest : public ::testing::Test {
  protected:
    TestPlaces places_;
    ScriptedHost host_;
    RecordingWindow window_;
    PenEditor editor_{host_, window_};

    const EditorState& state() const { return editor_.State(); }
    COLORREF Pixel(int x, int y) const { return ReadPixel(editor_.Screen(), x, y); }

    // A press and release on the paint-value slider where it gives `value`.
    void ChoosePaintValue(int value) {
        for (int y = 10; y <= 418; ++y) {
            if (SliderValueAt(y) == value) {
                editor_.LeftButtonDown(410, y);
                editor_.LeftButtonUp(410, y);
                return;
            }
        }
        FAIL() << "no slider position gives " << value;
    }
    // A click in the middle of cell (row, col) of the grid.
    void ClickCell(int row, int col) {
        editor_.LeftButtonDown(20 + 20 * col, 20 + 20 * row);
        editor_.LeftButtonUp(20 + 20 * col, 20 + 20 * row);
    }
    // A click on the pen (0) or eraser (1) button.
    void ChooseMode(int eraserMode) {
        editor_.LeftButtonDown(330 + 40 * eraserMode, 420);
        editor_.LeftButtonUp(330 + 40 * eraserMode, 420);
    }
};

inline COLORREF Grey(int v) {
    return MakeColour(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
}
constexpr COLORREF kWhite = 0xffffff;
constexpr COLORREF kBlack = 0;

// Where a rectangle of `screen` first differs from what `expected(x, y)` says, as text.
template <class Expected>
std::optional<std::string> FirstWrongPixel(const PixelBuffer& screen, const Rect& area,
                                           Expected expected) {
    std::string wrong = FirstWrongPixel(
        area, [&](int x, int y) { return ReadPixel(screen, x, y); }, expected);
    if (wrong.empty()) return std::nullopt;
    return wrong;
}

}  // namespace dorimo::testing
