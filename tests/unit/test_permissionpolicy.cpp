#include "pages/permissionpolicy.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

using engine::Permission;

const QString portal = QStringLiteral("https://portal.parvex.example/Parv/");

struct PolicyCase {
    const char *name;
    PageWindow window;
    Permission permission;
    QString origin;
    bool granted;
};

class PermissionPolicyTest : public testing::TestWithParam<PolicyCase> {};

TEST_P(PermissionPolicyTest, Decides)
{
    const PolicyCase &c = GetParam();
    EXPECT_EQ(permissionGranted(c.window, c.permission, c.origin, portal), c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    PointerLock, PermissionPolicyTest,
    testing::Values(
        PolicyCase{"game_page_of_the_portal", PageWindow::Game, Permission::PointerLock,
                   "https://portal.parvex.example/Parv/Play/42", true},
        PolicyCase{"portal_origin", PageWindow::Game, Permission::PointerLock,
                   "https://portal.parvex.example/", true},
        PolicyCase{"host_in_capitals", PageWindow::Game, Permission::PointerLock,
                   "https://PORTAL.parvex.example/Parv/Play/42", true},
        PolicyCase{"default_port_spelt_out", PageWindow::Game, Permission::PointerLock,
                   "https://portal.parvex.example:443/Parv/Play/42", true},
        PolicyCase{"another_host", PageWindow::Game, Permission::PointerLock,
                   "https://other.parvex.example/Parv/Play/42", false},
        PolicyCase{"a_subdomain", PageWindow::Game, Permission::PointerLock,
                   "https://ads.portal.parvex.example/", false},
        PolicyCase{"plain_http", PageWindow::Game, Permission::PointerLock,
                   "http://portal.parvex.example/Parv/Play/42", false},
        PolicyCase{"another_port", PageWindow::Game, Permission::PointerLock,
                   "https://portal.parvex.example:8443/", false},
        PolicyCase{"no_origin", PageWindow::Game, Permission::PointerLock, "", false},
        PolicyCase{"opaque_origin", PageWindow::Game, Permission::PointerLock, "null", false},
        PolicyCase{"home_window", PageWindow::Home, Permission::PointerLock,
                   "https://portal.parvex.example/Parv/Login", false}),
    [](const testing::TestParamInfo<PolicyCase> &info) { return std::string(info.param.name); });

TEST(PermissionPolicyTest, RefusesEverythingElseToEveryPageInEitherWindow)
{
    const Permission others[] = {Permission::Geolocation,    Permission::Notifications,
                                 Permission::Microphone,     Permission::Camera,
                                 Permission::CameraAndMicrophone,
                                 Permission::ScreenCapture,  Permission::ScreenAndAudioCapture,
                                 Permission::StorageQuota,   Permission::ProtocolHandler,
                                 Permission::Other};
    for (PageWindow window : {PageWindow::Home, PageWindow::Game})
        for (Permission permission : others)
            for (const QString &origin : {portal + "Play/42", QString("https://other.example/")})
                EXPECT_FALSE(permissionGranted(window, permission, origin, portal))
                    << "window " << int(window) << ", permission " << int(permission) << ", "
                    << origin.toStdString();
}

}  // namespace
}  // namespace parvex
