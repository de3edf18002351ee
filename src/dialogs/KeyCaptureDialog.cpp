/*
 * Captures the first key-down that is neither a repeat nor ignored, and refuses those after it.
 */
#include "dialogs/KeyCaptureDialog.h"

#include <algorithm>
#include <array>

#include "platform/VirtualKeyCodes.h"

namespace dorimo {

bool KeyCaptureDialog::KeyDown(int keyCode, bool autoRepeat) {
    // Tests whether a code is held, not its value; a refused key returns false and leaves the
    // capture open for the next one.
    if (captured || autoRepeat || IsIgnored(keyCode)) return false;
    captured = keyCode;
    return true;
}

bool KeyCaptureDialog::IsIgnored(int keyCode) {
    constexpr std::array<int, 13> kIgnored = {
        vk::kShift,          vk::kControl,      vk::kAlt,
        vk::kLeftWindows,    vk::kRightWindows, vk::FunctionKey(21),
        vk::FunctionKey(23), vk::kLeftShift,    vk::kRightShift,
        vk::kLeftControl,    vk::kRightControl, vk::kLeftAlt,
        vk::kRightAlt};
    return keyCode == 0 || std::find(kIgnored.begin(), kIgnored.end(), keyCode) != kIgnored.end();
}

}  // namespace dorimo
