#include "engine/module/chromiumflags.h"

#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

TEST(ChromiumFlagsTest, KeepsWhatTheUserGaveThenAddsOursInOrder)
{
    EXPECT_EQ(chromiumFlags("  --enable-foo --bar=1 ", {"--user-switch", "not-a-switch", "-v"},
                            {"--single-process", "--ppapi-flash-path=/my games/x.dll"}),
              "--enable-foo --bar=1 \"--user-switch\" \"-v\" \"--single-process\" "
              "\"--ppapi-flash-path=/my games/x.dll\"");
}

TEST(ChromiumFlagsTest, OnlyOursWhenTheUserGaveNothing)
{
    EXPECT_EQ(chromiumFlags("", {}, {"--a", "--b=x;y"}), "\"--a\" \"--b=x;y\"");
}

TEST(ChromiumFlagsTest, AQuoteCannotBreakAnArgumentApart)
{
    EXPECT_EQ(chromiumFlags("", {"--x=a\" --evil"}, {}), "\"--x=a --evil\"");
}

}  // namespace
}  // namespace parvex::engine
