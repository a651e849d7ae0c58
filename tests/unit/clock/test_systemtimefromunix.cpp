/*
 * Tests systemTimeFromUnix, which breaks signed seconds since the epoch into UTC fields: year,
 * month, weekday, day, hour, minute, second and milliseconds. An equality operator and PrintTo for
 * platform::SystemTime sit in that type's namespace, so EXPECT_EQ and its failure messages find
 * them by argument-dependent lookup. Each case pairs an instant with the fields it must produce.
 */
#include "clock/timeanswer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <tuple>

namespace parvex::platform {

bool operator==(const SystemTime &a, const SystemTime &b)
{
    // std::tie compares all eight fields in order, so a difference in any one of them fails the
    // test.
    return std::tie(a.year, a.month, a.dayOfWeek, a.day, a.hour, a.minute, a.second, a.milliseconds)
           == std::tie(b.year, b.month, b.dayOfWeek, b.day, b.hour, b.minute, b.second, b.milliseconds);
}

void PrintTo(const SystemTime &t, std::ostream *out)
{
    *out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
         << t.second << '.' << t.milliseconds << " weekday " << t.dayOfWeek;
}

}  // namespace parvex::platform

namespace parvex::clock::test {
namespace {

// Sunday is 0 through Saturday 6, so the cases can give dayOfWeek by name.
enum Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct InstantCase {
    const char *name;
    std::int64_t seconds;
    platform::SystemTime expected;  // year, month, dayOfWeek, day, hour, minute, second, ms
};

class SystemTimeFromUnix : public testing::TestWithParam<InstantCase> {};

TEST_P(SystemTimeFromUnix, BreaksTheInstantIntoItsUtcFields)
{
    EXPECT_EQ(systemTimeFromUnix(GetParam().seconds), GetParam().expected);
}

// The cases cover the epoch and the second before it, both sides of the 32-bit limit, and the leap
// rules of 2000, 1900 and 2100. They also cover the extremes whose microseconds still fit 64 bits.
// The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Instants, SystemTimeFromUnix,
    testing::Values(
        InstantCase{"Epoch", 0, {1970, 1, Thursday, 1, 0, 0, 0, 0}},
        InstantCase{"LastSecondBefore2038", 2147483647, {2038, 1, Tuesday, 19, 3, 14, 7, 0}},
        InstantCase{"FirstSecondPast32Bits", 2147483648, {2038, 1, Tuesday, 19, 3, 14, 8, 0}},
        InstantCase{"OneSecondBeforeEpoch", -1, {1969, 12, Wednesday, 31, 23, 59, 59, 0}},
        InstantCase{"LeapDay2000", 951782400, {2000, 2, Tuesday, 29, 0, 0, 0, 0}},
        InstantCase{"AfterFebruaryOf1900", -2203891200, {1900, 3, Thursday, 1, 0, 0, 0, 0}},
        InstantCase{"AfterFebruaryOf2100", 4107542400, {2100, 3, Monday, 1, 0, 0, 0, 0}},
        InstantCase{"LastSecondOf1999", 946684799, {1999, 12, Friday, 31, 23, 59, 59, 0}},
        InstantCase{"LatestSettable", 9223372036854, {294247, 1, Sunday, 10, 4, 0, 54, 0}},
        InstantCase{"EarliestSettable", -9223372036854, {-290308, 12, Sunday, 21, 19, 59, 6, 0}}),
    [](const testing::TestParamInfo<InstantCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvex::clock::test
