#include "base/failure.h"
#include "engine/host/enginehost.h"

#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

TEST(EngineLifetimeTest, AnEngineWithoutItsEntryPointsFailsOnEveryAttempt)
{
    EngineHost host(QStringLiteral(PARVEX_STUB_ENGINE_DIR));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            host.load();
            ADD_FAILURE() << "the engine loaded";
        } catch (const Failure &failure) {
            EXPECT_STREQ(failure.what(), "Invalid CEF Library version");
        }
        EXPECT_FALSE(host.loaded());
    }
}

TEST(EngineLifetimeTest, TheHostIsForgottenWithItsScope)
{
    {
        EngineHost host(QStringLiteral(PARVEX_STUB_ENGINE_DIR));
        EXPECT_EQ(&EngineHost::current(), &host);
    }
    EXPECT_THROW(EngineHost::current(), Failure);
}

}  // namespace
}  // namespace parvex::engine
