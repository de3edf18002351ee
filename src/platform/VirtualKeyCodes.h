#pragma once

namespace dorimo::vk {

// The handheld's virtual-key codes: what its key events carry and what the key table stores, so
// that a settings file carried over from the handheld binds the same keys here. Letters, digits,
// function keys and application buttons run on from their first code in order.
inline constexpr int kBackspace = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kEnter = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kAlt = 0x12;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kDigit0 = 0x30;   // to 9 at 0x39
inline constexpr int kLetterA = 0x41;  // to Z at 0x5A
inline constexpr int kLeftWindows = 0x5B;
inline constexpr int kRightWindows = 0x5C;
inline constexpr int kF1 = 0x70;  // to F24 at 0x87
inline constexpr int kLeftShift = 0xA0;
inline constexpr int kRightShift = 0xA1;
inline constexpr int kLeftControl = 0xA2;
inline constexpr int kRightControl = 0xA3;
inline constexpr int kLeftAlt = 0xA4;
inline constexpr int kRightAlt = 0xA5;
inline constexpr int kApplication1 = 0xC1;  // the handheld's application buttons, to 6 at 0xC6

// The function key Fn (1 to 24).
constexpr int FunctionKey(int n) {
    return kF1 + n - 1;
}

}  // namespace dorimo::vk
