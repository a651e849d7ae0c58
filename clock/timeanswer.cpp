#include "clock/timeanswer.h"

#include "clock/unixtimereader.h"
#include "platform/failure.h"

#include <limits>
#include <optional>
#include <string>

namespace parvex::clock {
namespace {

// The clock is set in microseconds held in an int64, which bounds the seconds it can take.
constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / 1000000;
constexpr std::int64_t kMinSeconds = std::numeric_limits<std::int64_t>::min() / 1000000;

bool settable(std::int64_t seconds)
{
    return seconds >= kMinSeconds && seconds <= kMaxSeconds;
}

// Decimal digits after optional leading spaces and one sign; nothing may follow them.
std::optional<std::int64_t> integerFromText(const std::string &text)
{
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    if (at == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return std::nullopt;
        if (magnitude > (kMaxSeconds - (c - '0')) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
    }
    return negative ? -magnitude : magnitude;
}

std::int64_t integerFrom(const UnixTimeReader::Member &member)
{
    const nlohmann::json &value = member.value;
    if (value.is_number_integer() && value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMaxSeconds))
            return static_cast<std::int64_t>(number);
        throw ConvertError(std::to_string(number));
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (settable(number))
            return number;
        throw ConvertError(std::to_string(number));
    }
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (const auto number = integerFromText(text))
            return *number;
        throw ConvertError(text);
    }
    if (value.is_number_float())
        throw ConvertError(member.floatText);
    throw ConvertError(value.dump());
}

// Howard Hinnant's civil_from_days: proleptic Gregorian date of a day count since 1970-01-01.
void civilFromDays(std::int64_t days, platform::SystemTime &record)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    record.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    record.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    record.year = static_cast<int>(yearOfEra + era * 400 + (record.month <= 2 ? 1 : 0));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    return a - floorDiv(a, b) * b;
}

}  // namespace

std::int64_t readUnixTime(const QString &answer)
{
    const QByteArray text = answer.toUtf8();
    UnixTimeReader reader;
    nlohmann::json::sax_parse(text.constData(), text.constData() + text.size(), &reader);
    if (!reader.wasJson())
        throw Failure("The time service's answer is not JSON");
    if (!reader.topLevelIsObject())
        throw InvalidCast();
    if (!reader.unixTime())
        throw Failure("The time service's answer has no unixtime");
    return integerFrom(*reader.unixTime());
}

platform::SystemTime systemTimeFromUnix(std::int64_t seconds)
{
    constexpr std::int64_t secondsPerDay = 86400;
    const std::int64_t days = floorDiv(seconds, secondsPerDay);
    const std::int64_t secondOfDay = floorMod(seconds, secondsPerDay);

    platform::SystemTime record;
    civilFromDays(days, record);
    constexpr std::int64_t thursday = 4;  // 1970-01-01
    record.dayOfWeek = static_cast<int>(floorMod(days + thursday, 7));
    record.hour = static_cast<int>(secondOfDay / 3600);
    record.minute = static_cast<int>(secondOfDay / 60 % 60);
    record.second = static_cast<int>(secondOfDay % 60);
    record.milliseconds = 0;
    return record;
}

}  // namespace parvex::clock
