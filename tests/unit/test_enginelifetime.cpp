#include "app/engine.h"
#include "platform/enginehost.h"
#include "platform/failure.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(EngineLifetimeTest, AnEngineWithoutItsEntryPointsFailsOnEveryAttempt)
{
    BrowserEngine engine(QStringLiteral(PARVEX_STUB_ENGINE_DIR));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            engine.load();
            ADD_FAILURE() << "the engine loaded";
        } catch (const Failure &failure) {
            EXPECT_STREQ(failure.what(), "Invalid CEF Library version");
        }
    }
}

TEST(EngineLifetimeTest, TheLoaderAndWhatItLoadedAreForgottenWithItsScope)
{
    const engine::EntryPoints entry;
    int loads = 0;
    {
        const platform::ScopedEngineLoader loader([&]() -> const engine::EntryPoints & {
            ++loads;
            return entry;
        });
        EXPECT_FALSE(platform::engineLoaded());
        EXPECT_EQ(&platform::engineEntryPoints(), &entry);
        EXPECT_EQ(&platform::engineEntryPoints(), &entry);
        EXPECT_TRUE(platform::engineLoaded());
    }
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(platform::engineLoaded());
    EXPECT_THROW(platform::engineEntryPoints(), Failure);
}

}  // namespace
}  // namespace parvex
