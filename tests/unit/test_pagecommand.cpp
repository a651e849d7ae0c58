#include "base/failure.h"
#include "pages/pagecommand.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

struct SplitCase {
    const char *name;
    QString text;
    QStringList fields;
};

class SplitPageCommandTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPageCommandTest, Splits)
{
    EXPECT_EQ(splitPageCommand(GetParam().text), GetParam().fields);
}

const QString kNulInside = QStringLiteral("go|42|S") + QChar(0) + QStringLiteral("|more");

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPageCommandTest,
    testing::Values(
        SplitCase{"plain", "go|42|Server 1", {"go", "42", "Server 1"}},
        SplitCase{"empty_fields_dropped", "go||42||Server 1", {"go", "42", "Server 1"}},
        SplitCase{"leading_and_trailing_bars", "||go|42|", {"go", "42"}},
        SplitCase{"spaces_kept", " go | 42 | S ", {" go ", " 42 ", " S "}},
        SplitCase{"tabs_kept", "\tgo\t|42", {"\tgo\t", "42"}},
        SplitCase{"single_quotes_keep_bar", "go|'4|2'|S", {"go", "'4|2'", "S"}},
        SplitCase{"double_quotes_keep_newline", "go|\"4\n2\"|S", {"go", "\"4\n2\"", "S"}},
        SplitCase{"other_quote_is_plain_inside", "go|'a\"b|c'|S", {"go", "'a\"b|c'", "S"}},
        SplitCase{"quote_mid_field", "go|4'|'2|S", {"go", "4'|'2", "S"}},
        SplitCase{"unclosed_quote_runs_to_end", "go|'42|S", {"go", "'42|S"}},
        SplitCase{"cr_and_lf_end_fields", "go\r42\nS", {"go", "42", "S"}},
        SplitCase{"crlf_runs_skipped", "go|\r\n\r\n42\r\n|S", {"go", "42", "S"}},
        SplitCase{"nul_ends_text", kNulInside, {"go", "42", "S"}},
        SplitCase{"empty_text", "", {}},
        SplitCase{"only_separators", "|\r\n|", {}}),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

TEST(PageCommandFieldTest, IndexPastTheEndIsAListError)
{
    const QStringList fields{"go", "42"};
    EXPECT_EQ(pageCommandField(fields, 1), "42");
    try {
        pageCommandField(fields, 2);
        FAIL() << "no failure";
    } catch (const ListIndexError &e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
    EXPECT_THROW(pageCommandField({"go"}, 1), ListIndexError);
}

}  // namespace
}  // namespace parvex
