/*
 * Fills the date and time codes of a mail subject from a given local time. Values are prepared as
 * text once, then replaced one code after another over the whole subject.
 */
#include "mail/SubjectCodes.h"

#include <array>
#include <utility>

#include "platform/TextReplace.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

// not translated: the subject is part of the mail, which never changes with the language
constexpr std::array<std::u16string_view, 7> kWeekdayKanji = {u"日", u"月", u"火", u"水",
                                                              u"木", u"金", u"土"};

// With `twoDigits`, 7 becomes "07"; longer numbers stay as they are.
std::u16string Number(int value, bool twoDigits) {
    std::string digits = std::to_string(value);
    if (twoDigits && digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return FromUtf8(digits);
}

}  // namespace

std::u16string ExpandSubjectCodes(std::u16string_view subject, const LocalTime& time) {
    std::u16string text(subject);
    if (text.find(u'%') == std::u16string::npos) return text;
    // The order matters for "%_": replaced earlier, it would turn "%_y" into "%y", which the year
    // would then replace. The inserted numbers and kanji hold no percent sign themselves.
    const std::pair<std::u16string_view, std::u16string> codes[] = {
        {u"%y", Number(time.year, false)},
        {u"%m", Number(time.month, false)},
        {u"%d", Number(time.day, false)},
        {u"%D", std::u16string(kWeekdayKanji[static_cast<std::size_t>(time.weekday) % 7])},
        {u"%H", Number(time.hour, true)},
        {u"%M", Number(time.minute, true)},
        {u"%S", Number(time.second, true)},
        {u"%_", u"%"},
    };
    for (const auto& [code, by] : codes) ReplaceEach(text, code, by);
    return text;
}

}  // namespace dorimo
