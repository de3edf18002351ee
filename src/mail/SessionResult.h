#pragma once

#include <string_view>

namespace dorimo {

inline constexpr std::u16string_view kDelivered = u"送信完了";
inline constexpr std::u16string_view kIdle = u"待機中";

// What the send-mail dialog's status line says after a session that ended at `stage`: 13 is
// delivered; other stages name the step that failed.
std::u16string_view SessionResultText(int stage);

}  // namespace dorimo
