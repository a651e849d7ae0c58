#include "platform/guard.h"

namespace parvex {

namespace {
FailureHandler installed = nullptr;
}  // namespace

void setFailureHandler(FailureHandler handler)
{
    installed = handler;
}

void handleFailure(QObject *sender, const std::exception &failure)
{
    // Without an application there is no policy to follow, and nothing may unwind further.
    if (installed)
        installed(sender, failure);
}

}  // namespace parvex
