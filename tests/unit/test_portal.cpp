#include "pages/portal.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

struct OriginCase {
    const char *name;
    QString url;
    bool same;
};

class IsSameOriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(IsSameOriginTest, ComparesWithThePortal)
{
    EXPECT_EQ(isSameOrigin(GetParam().url, "https://portal.parvex.example/Parv/"),
              GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsSameOriginTest,
    testing::Values(OriginCase{"engine_origin_form", "https://portal.parvex.example/", true},
                    OriginCase{"no_trailing_slash", "https://portal.parvex.example", true},
                    OriginCase{"other_path", "https://portal.parvex.example/elsewhere?x#y", true},
                    OriginCase{"case_ignored", "HTTPS://Portal.PARVEX.example/", true},
                    OriginCase{"default_port_written", "https://portal.parvex.example:443/", true},
                    OriginCase{"other_port", "https://portal.parvex.example:8443/", false},
                    OriginCase{"other_scheme", "http://portal.parvex.example/", false},
                    OriginCase{"http_on_443", "http://portal.parvex.example:443/", false},
                    OriginCase{"other_host", "https://other.parvex.example/", false},
                    OriginCase{"suffix_host", "https://portal.parvex.example.evil/", false},
                    OriginCase{"userinfo_trick", "https://portal.parvex.example@evil.example/",
                               false},
                    OriginCase{"empty", "", false},
                    OriginCase{"opaque_origin", "null", false},
                    OriginCase{"not_a_url", "portal.parvex.example", false},
                    OriginCase{"data_url", "data:text/html,hi", false}),
    [](const testing::TestParamInfo<OriginCase> &info) { return std::string(info.param.name); });

TEST(GamePageUrlTest, JoinsTheIdentifierAsItStands)
{
    EXPECT_EQ(gamePageUrl("42"), "https://portal.parvex.example/Parv/Play/42");
    EXPECT_EQ(gamePageUrl(" 4 2 "), "https://portal.parvex.example/Parv/Play/ 4 2 ");
    EXPECT_EQ(loginPageUrl(), "https://portal.parvex.example/Parv/Login");
}

}  // namespace
}  // namespace parvex
