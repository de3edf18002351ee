#include "dialogs/KeyCaptureDialog.h"

#include <algorithm>
#include <array>

namespace dorimo {

bool KeyCaptureDialog::KeyDown(int keyCode, bool autoRepeat) {
    if (captured || autoRepeat || IsIgnored(keyCode)) return false;
    captured = keyCode;
    return true;
}

bool KeyCaptureDialog::IsIgnored(int keyCode) {
    // Shift, Control, Alt, left and right Windows keys, F21 and F23, then the left and right
    // forms of Shift, Control and Alt.
    constexpr std::array<int, 13> kIgnored = {0x10, 0x11, 0x12, 0x5B, 0x5C, 0x84, 0x86,
                                              0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    return keyCode == 0 || std::find(kIgnored.begin(), kIgnored.end(), keyCode) != kIgnored.end();
}

}  // namespace dorimo
