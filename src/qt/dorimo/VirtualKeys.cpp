#include "qt/dorimo/VirtualKeys.h"

#include <Qt>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/VirtualKeyCodes.h"

namespace dorimo {
namespace {

// The keys that stand alone: Qt's key and the handheld's code for it.
constexpr std::array<std::pair<int, int>, 28> kSingleKeys = {{
    {Qt::Key_Backspace, vk::kBackspace},
    {Qt::Key_Tab, vk::kTab},
    {Qt::Key_Return, vk::kEnter},
    {Qt::Key_Enter, vk::kEnter},
    {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl},
    {Qt::Key_Alt, vk::kAlt},
    {Qt::Key_Escape, vk::kEscape},
    {Qt::Key_Space, vk::kSpace},
    {Qt::Key_PageUp, vk::kPageUp},
    {Qt::Key_PageDown, vk::kPageDown},
    {Qt::Key_End, vk::kEnd},
    {Qt::Key_Home, vk::kHome},
    {Qt::Key_Left, vk::kLeft},
    {Qt::Key_Up, vk::kUp},
    {Qt::Key_Right, vk::kRight},
    {Qt::Key_Down, vk::kDown},
    {Qt::Key_Insert, vk::kInsert},
    {Qt::Key_Delete, vk::kDelete},
    {Qt::Key_Meta, vk::kLeftWindows},
    {Qt::Key_Super_L, vk::kLeftWindows},
    {Qt::Key_Super_R, vk::kRightWindows},
    // The handheld's application buttons; media launch keys stand in.
    {Qt::Key_Launch1, vk::kApplication1},
    {Qt::Key_Launch2, vk::kApplication1 + 1},
    {Qt::Key_Launch3, vk::kApplication1 + 2},
    {Qt::Key_Launch4, vk::kApplication1 + 3},
    {Qt::Key_Launch5, vk::kApplication1 + 4},
    {Qt::Key_Launch6, vk::kApplication1 + 5},
}};

// Keys whose codes run in order as Qt's do: the first of each run and its length.
struct KeyRun {
    int firstQtKey;
    int firstCode;
    int length;
};
constexpr std::array<KeyRun, 3> kKeyRuns = {{
    {Qt::Key_A, vk::kLetterA, 26},
    {Qt::Key_0, vk::kDigit0, 10},
    {Qt::Key_F1, vk::kF1, 24},
}};

}  // namespace

int VirtualKeyFor(int qtKey) {
    for (const KeyRun& run : kKeyRuns) {
        if (qtKey >= run.firstQtKey && qtKey < run.firstQtKey + run.length) {
            return run.firstCode + (qtKey - run.firstQtKey);
        }
    }
    const auto single = std::find_if(kSingleKeys.begin(), kSingleKeys.end(),
                                     [qtKey](const auto& entry) { return entry.first == qtKey; });
    return single != kSingleKeys.end() ? single->second : 0;
}

}  // namespace dorimo
