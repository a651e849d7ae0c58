// The entry points of an engine module with no engine in it, for tests of the windows in-process.
#include "fakebrowser.h"

extern "C" {

__attribute__((visibility("default"))) void parvex_engine_initialize(
    const parvex::engine::Settings &)
{
}

__attribute__((visibility("default"))) parvex::engine::Browser *parvex_engine_create_browser(
    QWidget *parent, parvex::engine::BrowserClient *client, const QString &url)
{
    return new parvex::engine::test::FakeBrowser(parent, client, url);
}

__attribute__((visibility("default"))) void parvex_engine_shutdown() {}

}
