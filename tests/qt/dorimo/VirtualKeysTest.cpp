#include "qt/dorimo/VirtualKeys.h"

#include <gtest/gtest.h>
#include <Qt>

namespace dorimo {
namespace {

// The codes a key table from the handheld stores, written out: a code that moved would bind
// another key than the one the user chose there.
TEST(VirtualKeys, TheKeyboardGivesTheHandheldsCodes) {
    const struct {
        int qtKey;
        int code;
    } cases[] = {
        {Qt::Key_A, 0x41},      {Qt::Key_Z, 0x5A},       {Qt::Key_0, 0x30},
        {Qt::Key_9, 0x39},      {Qt::Key_F1, 0x70},      {Qt::Key_F24, 0x87},
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},      {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
        {Qt::Key_Home, 36},     {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},      {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},   {Qt::Key_Meta, 91},      {Qt::Key_Super_L, 91},
        {Qt::Key_Super_R, 92},  {Qt::Key_Launch1, 0xC1}, {Qt::Key_Launch6, 0xC6},
        {Qt::Key_F25, 0},       {Qt::Key_Launch7, 0},    {Qt::Key_Print, 0},
        {Qt::Key_unknown, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFor(c.qtKey), c.code) << std::hex << c.qtKey;
}

}  // namespace
}  // namespace dorimo
