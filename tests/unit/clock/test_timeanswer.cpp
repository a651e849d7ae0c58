/*
 * Tests readUnixTime against a wide range of service answers. Each AnswerCase expects one of three
 * outcomes: plausible seconds, an empty result for an implausible integer, or a Failure of a given
 * class and message. The builders reads, implausible, fails and notInteger each fill in one of
 * these shapes. The cases cover numbers and strings, other JSON kinds, huge or deeply nested
 * values whose quoted text is cut short, repeated and nested member names, and text that is not
 * well-formed JSON.
 */
#include "base/failure.h"
#include "timeanswer/timeanswer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace parvex::timeanswer::test {
namespace {

// The messages of a plain parvex::Failure: one for text that does not parse, one for an object
// with no top-level unixtime.
const std::string kNotJson = "The time service's answer is not JSON";
const std::string kNoMember = "The time service's answer has no unixtime";

// Only one outcome applies per case. The test checks value first, then implausible, and otherwise
// expects the failure.
struct AnswerCase {
    const char *name;
    std::string answer;
    std::optional<std::int64_t> value;  // the seconds read, or when there are none:
    bool implausible;                   // an integer outside the plausible instants, or else
    const char *failureClass;           // the failure
    std::string message;
};

AnswerCase reads(const char *name, const std::string &answer, std::int64_t value)
{
    return {name, answer, value, false, "", ""};
}

AnswerCase implausible(const char *name, const std::string &answer)
{
    return {name, answer, std::nullopt, true, "", ""};
}

AnswerCase fails(const char *name, const std::string &answer, const char *failureClass,
                 const std::string &message)
{
    return {name, answer, std::nullopt, false, failureClass, message};
}

// Builds the ConvertError message around the value's text, so 1.5 gives '1.5' is not a valid
// integer value.
AnswerCase notInteger(const char *name, const std::string &answer, const std::string &text)
{
    return fails(name, answer, "parvex::ConvertError", "'" + text + "' is not a valid integer value");
}

class ReadUnixTime : public testing::TestWithParam<AnswerCase> {};

// In the reading branches, an unexpected throw fails the test through gtest itself. In the failing
// branch, a normal return is reported with the value read, or -1 when nothing was read.
TEST_P(ReadUnixTime, ReadsTheFirstTopLevelUnixtimeOrFailsAsItShould)
{
    const AnswerCase &c = GetParam();
    const QString answer = QString::fromStdString(c.answer);
    if (c.value || c.implausible) {
        const auto read = readUnixTime(answer);
        if (c.implausible) {
            // The streamed message is evaluated only when the assertion fails, that is when read
            // holds a value, so the dereference cannot be empty.
            EXPECT_FALSE(read) << "read " << read->time_since_epoch().count();
        } else {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->time_since_epoch().count(), *c.value);
        }
        return;
    }
    try {
        const auto read = readUnixTime(answer);
        ADD_FAILURE() << "read " << (read ? read->time_since_epoch().count() : -1)
                      << " instead of failing";
    } catch (const Failure &failure) {
        // Checks both the dynamic class name of the thrown Failure and its exact text.
        EXPECT_EQ(failureClassName(failure), c.failureClass);
        EXPECT_EQ(failure.what(), c.message);
    }
}

// Deep or long values, as a hostile service could send them.
std::string nested(int depth)
{
    // For example, nested(3) gives [[[]]].
    return std::string(depth, '[') + std::string(depth, ']');
}

// 1 << 20 is 1048576 characters, one megabyte of ASCII.
const std::string kLongDigits(1 << 20, '7');
const std::string kLongText(1 << 20, 'x');
const std::string k200x(200, 'x');
std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
// Two-byte characters: the bound on a written value's bytes falls inside one of them.
const std::string kLongAccents = repeated("\u00e9", 1 << 19);
// The quote opens with [ and a double quote and then 198 accented letters, which is 200 characters
// but 398 bytes.
const std::string kAccents198 = repeated("\u00e9", 198);

// Strings read as integers after leading spaces and one plus sign. A tab, trailing space, hex,
// fraction or non-ASCII digit makes them fail. Numbers with a fraction or exponent fail even when
// whole. Integers beyond 64 bits are implausible rather than errors. Values that are not integers
// are quoted as compact JSON and cut after 200 characters with an ellipsis, so 199 x followed by
// two é gives 199 x, one é and the ellipsis. Only the first top-level unixtime counts, and a top
// level that is not an object fails with InvalidCast.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReadUnixTime,
    testing::Values(
        // numbers
        reads("Number", R"({"unixtime":1790000000})", 1790000000),
        reads("AmongOtherMembers",
              R"({"abbreviation":"+07","datetime":"2026-09-21T21:13:20+07:00","unixtime":1790000000,"utc_offset":"+07:00"})",
              1790000000),
        // the plausible instants: from 2026 up to, not including, 2200
        reads("EarliestPlausible", R"({"unixtime":1767225600})", 1767225600),
        reads("LatestPlausible", R"({"unixtime":7258118399})", 7258118399),
        reads("PastThe32BitRange", R"({"unixtime":2147483648})", 2147483648),
        implausible("JustBefore2026", R"({"unixtime":1767225599})"),
        implausible("From2200On", R"({"unixtime":7258118400})"),
        implausible("Zero", R"({"unixtime":0})"),
        implausible("NegativeZero", R"({"unixtime":-0})"),
        implausible("Negative", R"({"unixtime":-86400})"),
        implausible("Year294247", R"({"unixtime":9223372036854})"),
        implausible("Int64Max", R"({"unixtime":9223372036854775807})"),
        implausible("Int64Min", R"({"unixtime":-9223372036854775808})"),
        implausible("PastUint64", R"({"unixtime":18446744073709551616})"),
        implausible("FarPastInt64Negative", R"({"unixtime":-99999999999999999999999})"),
        implausible("ThreeHundredDigits", R"({"unixtime":)" + std::string(300, '9') + "}"),
        // past what a double holds, the JSON reader gives up on the number
        fails("AMegabyteOfDigits", R"({"unixtime":)" + kLongDigits + "}", "parvex::Failure",
              kNotJson),
        notInteger("Fraction", R"({"unixtime":1700000000.5})", "1700000000.5"),
        notInteger("WholeFraction", R"({"unixtime":1700000000.0})", "1700000000.0"),
        notInteger("Exponent", R"({"unixtime":17E8})", "17E8"),
        notInteger("FractionAndExponent", R"({"unixtime":1.7e+9})", "1.7e+9"),
        // strings
        reads("String", R"({"unixtime":"1790000000"})", 1790000000),
        reads("StringWithLeadingSpacesAndPlus", R"({"unixtime":"   +1790000000"})", 1790000000),
        implausible("NegativeString", R"({"unixtime":" -42"})"),
        reads("StringWithLeadingZeros", R"({"unixtime":"001790000000"})", 1790000000),
        notInteger("StringWithTrailingSpace", R"({"unixtime":"1790000000 "})", "1790000000 "),
        notInteger("StringWithLeadingTab", "{\"unixtime\":\"\\t5\"}", "\t5"),
        notInteger("EmptyString", R"({"unixtime":""})", ""),
        notInteger("SignOnly", R"({"unixtime":" +"})", " +"),
        notInteger("TwoSigns", R"({"unixtime":"+-5"})", "+-5"),
        notInteger("HexString", R"({"unixtime":"0x10"})", "0x10"),
        notInteger("DollarHexString", R"({"unixtime":"$10"})", "$10"),
        notInteger("FractionString", R"({"unixtime":"1.5"})", "1.5"),
        notInteger("ExponentString", R"({"unixtime":"1e9"})", "1e9"),
                implausible("StringFarPastInt64", R"({"unixtime":"99999999999999999999999"})"),
        notInteger("NonAsciiString", R"({"unixtime":"١٧٠٠"})", "١٧٠٠"),
        // other kinds
        notInteger("True", R"({"unixtime":true})", "true"),
        notInteger("Null", R"({"unixtime":null})", "null"),
        notInteger("Object", R"({"unixtime":{"s": 5, "unixtime": 6}})", R"({"s":5,"unixtime":6})"),
        notInteger("Array", R"({"unixtime":[1, [2], {}]})", "[1,[2],{}]"),
        notInteger("StringsInAContainer", R"({"unixtime":{"a\"b":["x", 1.50, null]}})",
                   R"({"a\"b":["x",1.50,null]})"),
        // what a hostile service could send: the message quotes only the start of it
        notInteger("NinetyThousandNestedArrays", R"({"unixtime":)" + nested(90000) + "}",
                   std::string(200, '[') + "\u2026"),
        notInteger("AMegabyteString", R"({"unixtime":")" + kLongText + "\"}", k200x + "\u2026"),
        notInteger("AMegabyteStringInAnArray", R"({"unixtime":[")" + kLongText + "\"]}",
                   "[\"" + std::string(198, 'x') + "\u2026"),
        notInteger("AMegabyteOfAccentsInAnArray", R"({"unixtime":[")" + kLongAccents + "\"]}",
                   "[\"" + kAccents198 + "\u2026"),
        notInteger("ExactlyTheQuotedLength", R"({"unixtime":")" + k200x + "\"}", k200x),
        notInteger("CutBetweenCharacters", R"({"unixtime":")" + std::string(199, 'x') + "\u00e9\u00e9\"}",
                   std::string(199, 'x') + "\u00e9\u2026"),
        // which member
        reads("DuplicateFirstWins", R"({"unixtime":1790000001,"unixtime":1790000002})", 1790000001),
        notInteger("DuplicateFirstWinsEvenWhenBad", R"({"unixtime":"soon","unixtime":1790000000})", "soon"),
        notInteger("DuplicateAfterAnArrayValue", R"({"unixtime":[1],"unixtime":1790000000})", "[1]"),
        reads("NestedBeforeTopLevelIgnored", R"({"data":{"unixtime":1790000001},"unixtime":1790000002})", 1790000002),
        reads("NestedInArrayIgnored", R"({"list":[{"unixtime":1790000001}],"unixtime":1790000003})", 1790000003),
        reads("EscapedName", R"({"unix\u0074ime":1790000007})", 1790000007),
        fails("NestedOnly", R"({"data":{"unixtime":5}})", "parvex::Failure", kNoMember),
        fails("NameIsCaseSensitive", R"({"UnixTime":5})", "parvex::Failure", kNoMember),
        fails("EmptyObject", "{}", "parvex::Failure", kNoMember),
        fails("NameAsValueOnly", R"({"name":"unixtime"})", "parvex::Failure", kNoMember),
        // the text as a whole
        reads("WhiteSpaceAround", " \r\n\t{ \"unixtime\" : 1790000000 }\n ", 1790000000),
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
}  // namespace parvex::timeanswer::test
