#include "clock/timeanswer.h"
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace parvex::clock::test {
namespace {

const std::string kNotJson = "The time service's answer is not JSON";
const std::string kNoMember = "The time service's answer has no unixtime";

struct AnswerCase {
    const char *name;
    const char *answer;
    std::optional<std::int64_t> value;  // the seconds read, or else:
    const char *failureClass;
    std::string message;
};

AnswerCase reads(const char *name, const char *answer, std::int64_t value)
{
    return {name, answer, value, "", ""};
}

AnswerCase fails(const char *name, const char *answer, const char *failureClass,
                 const std::string &message)
{
    return {name, answer, std::nullopt, failureClass, message};
}

AnswerCase notInteger(const char *name, const char *answer, const std::string &text)
{
    return fails(name, answer, "parvex::ConvertError", "'" + text + "' is not a valid integer value");
}

class ReadUnixTime : public testing::TestWithParam<AnswerCase> {};

TEST_P(ReadUnixTime, ReadsTheFirstTopLevelUnixtimeOrFailsAsItShould)
{
    const AnswerCase &c = GetParam();
    const QString answer = QString::fromUtf8(c.answer);
    if (c.value) {
        EXPECT_EQ(readUnixTime(answer), *c.value);
        return;
    }
    try {
        const std::int64_t read = readUnixTime(answer);
        ADD_FAILURE() << "read " << read << " instead of failing";
    } catch (const Failure &failure) {
        EXPECT_EQ(failureClassName(failure), c.failureClass);
        EXPECT_EQ(failure.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadUnixTime,
    testing::Values(
        // numbers
        reads("Number", R"({"unixtime":1700000000})", 1700000000),
        reads("AmongOtherMembers",
              R"({"abbreviation":"+07","datetime":"2023-11-15T05:13:20+07:00","unixtime":1700000000,"utc_offset":"+07:00"})",
              1700000000),
        reads("Negative", R"({"unixtime":-86400})", -86400),
        reads("Zero", R"({"unixtime":0})", 0),
        reads("NegativeZero", R"({"unixtime":-0})", 0),
        reads("PastThe32BitRange", R"({"unixtime":2147483648})", 2147483648),
        reads("LatestSettable", R"({"unixtime":9223372036854})", 9223372036854),
        reads("EarliestSettable", R"({"unixtime":-9223372036854})", -9223372036854),
        notInteger("PastTheLatestSettable", R"({"unixtime":9223372036855})", "9223372036855"),
        notInteger("BeforeTheEarliestSettable", R"({"unixtime":-9223372036855})", "-9223372036855"),
        notInteger("Int64Max", R"({"unixtime":9223372036854775807})", "9223372036854775807"),
        notInteger("Int64Min", R"({"unixtime":-9223372036854775808})", "-9223372036854775808"),
        notInteger("PastUint64", R"({"unixtime":18446744073709551616})", "18446744073709551616"),
        notInteger("Fraction", R"({"unixtime":1700000000.5})", "1700000000.5"),
        notInteger("WholeFraction", R"({"unixtime":1700000000.0})", "1700000000.0"),
        notInteger("Exponent", R"({"unixtime":17E8})", "17E8"),
        notInteger("FractionAndExponent", R"({"unixtime":1.7e+9})", "1.7e+9"),
        // strings
        reads("String", R"({"unixtime":"1700000000"})", 1700000000),
        reads("StringWithLeadingSpacesAndPlus", R"({"unixtime":"   +1700000000"})", 1700000000),
        reads("NegativeString", R"({"unixtime":" -42"})", -42),
        reads("StringWithLeadingZeros", R"({"unixtime":"0042"})", 42),
        notInteger("StringWithTrailingSpace", R"({"unixtime":"1700000000 "})", "1700000000 "),
        notInteger("StringWithLeadingTab", "{\"unixtime\":\"\\t5\"}", "\t5"),
        notInteger("EmptyString", R"({"unixtime":""})", ""),
        notInteger("SignOnly", R"({"unixtime":" +"})", " +"),
        notInteger("TwoSigns", R"({"unixtime":"+-5"})", "+-5"),
        notInteger("HexString", R"({"unixtime":"0x10"})", "0x10"),
        notInteger("DollarHexString", R"({"unixtime":"$10"})", "$10"),
        notInteger("FractionString", R"({"unixtime":"1.5"})", "1.5"),
        notInteger("ExponentString", R"({"unixtime":"1e9"})", "1e9"),
        notInteger("StringPastTheLatestSettable", R"({"unixtime":"9223372036855"})", "9223372036855"),
        notInteger("StringFarPastInt64", R"({"unixtime":"99999999999999999999999"})",
                   "99999999999999999999999"),
        notInteger("NonAsciiString", R"({"unixtime":"١٧٠٠"})", "١٧٠٠"),
        // other kinds
        notInteger("True", R"({"unixtime":true})", "true"),
        notInteger("Null", R"({"unixtime":null})", "null"),
        notInteger("Object", R"({"unixtime":{"s": 5, "unixtime": 6}})", R"({"s":5,"unixtime":6})"),
        notInteger("Array", R"({"unixtime":[1, [2], {}]})", "[1,[2],{}]"),
        // which member
        reads("DuplicateFirstWins", R"({"unixtime":1,"unixtime":2})", 1),
        notInteger("DuplicateFirstWinsEvenWhenBad", R"({"unixtime":"soon","unixtime":2})", "soon"),
        notInteger("DuplicateAfterAnArrayValue", R"({"unixtime":[1],"unixtime":2})", "[1]"),
        reads("NestedBeforeTopLevelIgnored", R"({"data":{"unixtime":1},"unixtime":2})", 2),
        reads("NestedInArrayIgnored", R"({"list":[{"unixtime":1}],"unixtime":3})", 3),
        reads("EscapedName", R"({"unix\u0074ime":7})", 7),
        fails("NestedOnly", R"({"data":{"unixtime":5}})", "parvex::Failure", kNoMember),
        fails("NameIsCaseSensitive", R"({"UnixTime":5})", "parvex::Failure", kNoMember),
        fails("EmptyObject", "{}", "parvex::Failure", kNoMember),
        fails("NameAsValueOnly", R"({"name":"unixtime"})", "parvex::Failure", kNoMember),
        // the text as a whole
        reads("WhiteSpaceAround", " \r\n\t{ \"unixtime\" : 5 }\n ", 5),
        fails("TopLevelArray", "[1,2]", "parvex::InvalidCast", "Invalid class typecast"),
        fails("TopLevelString", R"("1700000000")", "parvex::InvalidCast", "Invalid class typecast"),
        fails("TopLevelNumber", "1700000000", "parvex::InvalidCast", "Invalid class typecast"),
        fails("TopLevelNull", "null", "parvex::InvalidCast", "Invalid class typecast"),
        fails("Html", "<html><body>502 Bad Gateway</body></html>", "parvex::Failure", kNotJson),
        fails("WhiteSpaceOnly", "  \n", "parvex::Failure", kNotJson),
        fails("Truncated", R"({"unixtime":17)", "parvex::Failure", kNotJson),
        fails("TrailingGarbage", R"({"unixtime":5} x)", "parvex::Failure", kNotJson),
        fails("SecondValue", R"({"unixtime":5}{})", "parvex::Failure", kNotJson),
        fails("BadArrayBeforeTypeCheck", "[1] x", "parvex::Failure", kNotJson),
        fails("BadValueAfterBadMember", R"({"unixtime":1.5,})", "parvex::Failure", kNotJson),
        fails("Comment", R"({"unixtime":5 /* s */})", "parvex::Failure", kNotJson),
        fails("PlusSignedNumber", R"({"unixtime":+5})", "parvex::Failure", kNotJson),
        fails("HexNumber", R"({"unixtime":0x10})", "parvex::Failure", kNotJson)),
    [](const testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvex::clock::test
