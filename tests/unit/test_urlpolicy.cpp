#include "engine/rules/urlpolicy.h"

#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

struct Case {
    const char *url;
    bool topFrame;
    bool frame;
    bool subresource;
};

const Case cases[] = {
    // url                                  top    frame  subresource
    {"https://portal.parvex.example/Parv/", true, true, true},
    {"about:blank", true, true, true},
    {"blob:https://portal.parvex.example/1", true, true, true},
    // the client's own resources, however the scheme is spelt
    {"qrc:/parvex/icon/256.png", false, false, false},
    {"QRC:/parvex/icon/256.png", false, false, false},
    {"qrc:///parvex/icon/256.png", false, false, false},
    // pages that could pass for the portal's under its caption
    {"http://portal.parvex.example/Parv/", false, true, true},
    {"HTTP://portal.parvex.example/Parv/", false, true, true},
    {"data:text/html,<title>Login</title>", false, true, true},
    // a scheme the client does not know is no business of this rule
    {"parvex-test:/ruffle.js", true, true, true},
};

TEST(UrlPolicyTest, WhereEachLoadMayGo)
{
    for (const Case &c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(mayLoad(url, Load::TopFrame), c.topFrame) << c.url;
        EXPECT_EQ(mayLoad(url, Load::Frame), c.frame) << c.url;
        EXPECT_EQ(mayLoad(url, Load::Subresource), c.subresource) << c.url;
    }
}

}  // namespace
}  // namespace parvex::engine
