#pragma once

#include <cstdint>

namespace dorimo {

// What a hardware key can be assigned to do on the canvas, as the key table stores it. The
// numbers are those of settings files: they never change.
enum class KeyAction : std::int32_t {
    None = 0,  // "無効"
    ZoomIn = 1,
    ZoomOut = 2,
    NextColour = 3,
    PreviousColour = 4,
    Save = 5,
    Undo = 6,
    NextTool = 7,
    PreviousTool = 8,
    EraserToggle = 9,
    ViewToggle = 10,
    Eyedropper = 11,
    FileMenu = 12,
    ToolMenu = 13,
    ColourMenu = 14,
    NextItem = 15,
    PreviousItem = 16,
    ToolA = 17,
    ToolB = 18,
    Preview = 19,
};

inline constexpr int kKeyActionCount = 20;

}  // namespace dorimo
