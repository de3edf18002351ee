/*
 * Checks how percent codes in a subject are replaced from a given local time, and how that local
 * time is worked out from a Unix time and the zone in TZ.
 */
#include <string>

#include <gtest/gtest.h>

#include "mail/SubjectCodes.h"
#include "platform/LocalTime.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Sunday, 5 March 2006, 09:05:07.
constexpr LocalTime kSunday{2006, 3, 5, 0, 9, 5, 7, 9 * 3600};

TEST(ExpandSubjectCodes, ReplacesEveryCodeInItsOrder) {
    // Month and day have no leading zero, so 2006, 3 and 5 give "200635", while times have two
    // digits. The percent sign made from "%_" is not read again as the start of a code.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"%y%m%d", u"200635"},
        {u"%_y", u"%y"},
        {u"%D", u"日"},
        {u"%H:%M:%S", u"09:05:07"},
        {u"写真 %y/%m/%d (%D)", u"写真 2006/3/5 (日)"},
        {u"%y and %y", u"2006 and 2006"},
        {u"100%", u"100%"},
        {u"%_%_", u"%%"},
        {u"no codes", u"no codes"},
    };
    for (const auto& [subject, expanded] : cases) {
        EXPECT_EQ(ExpandSubjectCodes(subject, kSunday), expanded);
    }
}

TEST(ExpandSubjectCodes, WeekdaysRunFromSundayToSaturday) {
    std::u16string days;
    for (int weekday = 0; weekday < 7; ++weekday) {
        LocalTime time = kSunday;
        // Only this field changes, so the name must come from it and not from the date.
        time.weekday = weekday;
        days += ExpandSubjectCodes(u"%D", time);
    }
    EXPECT_EQ(days, u"日月火水木金土");
}

TEST(LocalTime, ReadsTheZoneOfTz) {
    LocalTime time;
    {
        TestPlaces places;
        places.SetEnvironment("TZ", "Asia/Tokyo");
        // The C library keeps the zone it last read, so tzset follows each change of TZ.
        tzset();
        // Tokyo is nine hours ahead, which gives 09:05:07 on the same day.
        time = LocalTimeOf(1141517107);  // 2006-03-05 00:05:07 UTC
    }
    tzset();
    EXPECT_EQ(time.year, 2006);
    EXPECT_EQ(time.month, 3);
    EXPECT_EQ(time.day, 5);
    EXPECT_EQ(time.weekday, 0);
    EXPECT_EQ(time.hour, 9);
    EXPECT_EQ(time.utcOffsetSeconds, 9 * 3600);
}

}  // namespace
}  // namespace dorimo
