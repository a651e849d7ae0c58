#include "base/failure.h"
#include "platform/errorbox.h"

#include <gtest/gtest.h>

namespace parvex::platform {
namespace {

struct MessageCase {
    const char *name;
    std::string message;
    QString shown;
};

class ErrorBoxMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ErrorBoxMessageTest, AddsAFullStopAfterCharactersPastTheDot)
{
    EXPECT_EQ(errorBoxMessage(Failure(GetParam().message)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorBoxMessageTest,
    testing::Values(
        MessageCase{"letter", "'abc' is not a valid integer value",
                    "'abc' is not a valid integer value."},
        MessageCase{"closing_parenthesis_below_dot", "List index out of bounds (2)",
                    "List index out of bounds (2)"},
        MessageCase{"dot_itself", "Done.", "Done."},
        MessageCase{"digit_above_dot", "Code 7", "Code 7."},
        MessageCase{"slash_above_dot", "a/", "a/."},
        MessageCase{"comma_below_dot", "a,", "a,"},
        MessageCase{"space_below_dot", "a ", "a "},
        MessageCase{"non_ascii_above_dot", "caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9.")},
        MessageCase{"empty", "", ""}),
    [](const testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

TEST(FailureTest, SystemFailureCarriesCodeAndTextOnTheNextLine)
{
    const SystemFailure failure(2, "No such file or directory");
    EXPECT_STREQ(failure.what(), "System Error.  Code: 2.\nNo such file or directory");
    EXPECT_EQ(failureClassName(failure), "parvex::SystemFailure");
}

}  // namespace
}  // namespace parvex::platform
