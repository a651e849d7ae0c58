// The entry points of an engine module with no engine in it, for tests of the windows in-process.
#include "fakebrowser.h"
#include "startedwith.h"

namespace {
// What the host handed over when it last started the engine.
parvex::engine::Settings startedWith;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void parvex_engine_initialize(
    const parvex::engine::Settings &settings)
{
    startedWith = settings;
}

__attribute__((visibility("default"))) parvex::engine::Browser *parvex_engine_create_browser(
    QWidget *parent, parvex::engine::BrowserClient *client, const QString &url)
{
    return new parvex::engine::test::FakeBrowser(parent, client, url);
}

__attribute__((visibility("default"))) void parvex_engine_shutdown() {}

__attribute__((visibility("default"))) const parvex::engine::Settings *
parvex_fake_engine_started_with()
{
    return &startedWith;
}

}
