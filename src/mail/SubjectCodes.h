#pragma once

#include <string>
#include <string_view>

#include "platform/LocalTime.h"
#include "platform/Translation.h"

namespace dorimo {

// The subject with its date codes replaced, each everywhere, in this order: %y year, %m month,
// %d day (no padding), %D weekday kanji, %H %M %S (two digits), and last %_ by "%" (so "%_y"
// stays a literal "%y").
std::u16string ExpandSubjectCodes(std::u16string_view subject, const LocalTime& time);

// What the subject editor's "？" button shows.
inline constexpr ScreenText kSubjectCodesHelp = Tr(
    u"半角の「%」との組み合わせで件名に送信日時を代入する事が出来ます。\n\n　%y\t年\n　%m\t月\n"
    u"　%d\t日\n　%H\t時\n　%M\t分\n　%S\t秒\n　%_\t%\n\n%y等、そのまま「%y」として入力したい場合は"
    u"「%_y」と入力して下さい。");

}  // namespace dorimo
