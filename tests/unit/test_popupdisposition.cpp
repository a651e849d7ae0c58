#include "platform/popupdisposition.h"

#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace parvex::platform {
namespace {

// The engine library casts Qt's window type straight into WindowKind.
static_assert(int(WindowKind::BrowserWindow) == QWebEnginePage::WebBrowserWindow);
static_assert(int(WindowKind::BrowserTab) == QWebEnginePage::WebBrowserTab);
static_assert(int(WindowKind::Dialog) == QWebEnginePage::WebDialog);
static_assert(int(WindowKind::BackgroundTab) == QWebEnginePage::WebBrowserBackgroundTab);

TEST(DispositionForTest, MapsEveryKindOfNewWindow)
{
    EXPECT_EQ(DispositionFor(WindowKind::BrowserTab), WOD_NEW_FOREGROUND_TAB);
    EXPECT_EQ(DispositionFor(WindowKind::BackgroundTab), WOD_NEW_BACKGROUND_TAB);
    EXPECT_EQ(DispositionFor(WindowKind::Dialog), WOD_NEW_POPUP);
    EXPECT_EQ(DispositionFor(WindowKind::BrowserWindow), WOD_NEW_WINDOW);
    EXPECT_EQ(DispositionFor(static_cast<WindowKind>(99)), WOD_UNKNOWN);
}

}  // namespace
}  // namespace parvex::platform
