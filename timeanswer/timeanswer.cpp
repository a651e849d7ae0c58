#include "timeanswer/timeanswer.h"

#include "base/failure.h"
#include "timeanswer/unixtimereader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace parvex::timeanswer {
namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Optional leading spaces (when allowed), one sign, then decimal digits and nothing else. A value
// past the 64-bit range is held at its end, which lies outside every plausible instant anyway.
std::optional<std::int64_t> integerFromText(const std::string &text, bool leadingSpacesAndPlus)
{
    std::size_t at = leadingSpacesAndPlus ? text.find_first_not_of(' ') : 0;
    if (at == std::string::npos)
        return std::nullopt;
    // from_chars takes a minus sign but not a plus, and a plus may not stand before a minus.
    if (leadingSpacesAndPlus && text[at] == '+' && ++at < text.size() && !isDigit(text[at]))
        return std::nullopt;
    const char *first = text.data() + at;
    const char *last = text.data() + text.size();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::invalid_argument || end != last)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return *first == '-' ? kInt64Min : kInt64Max;
    return value;
}

std::int64_t integerFrom(const UnixTimeReader::Member &member)
{
    const nlohmann::json &value = member.value;
    if (member.isContainer)
        throw ConvertError(member.text);
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(kInt64Max) ? kInt64Max
                                                                : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Digits past even 64 bits arrive as a float; written without fraction or exponent they
        // are still an integer.
        if (const auto number = integerFromText(member.text, false))
            return *number;
        throw ConvertError(member.text);
    }
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (const auto number = integerFromText(text, true))
            return *number;
        throw ConvertError(text);
    }
    throw ConvertError(member.text);
}

}  // namespace

std::optional<UnixSeconds> readUnixTime(const QString &answer)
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
    const std::int64_t seconds = integerFrom(*reader.unixTime());
    if (seconds < kEarliestInstant.time_since_epoch().count() ||
        seconds >= kEndOfInstants.time_since_epoch().count())
        return std::nullopt;
    return UnixSeconds{std::chrono::seconds{seconds}};
}

}  // namespace parvex::timeanswer
