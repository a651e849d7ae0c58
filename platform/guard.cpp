#include "platform/guard.h"

#include "platform/application.h"

namespace parvex {

void handleFailure(QObject *sender, const std::exception &failure)
{
    // Without an application there is no policy to follow, and nothing may unwind further.
    if (Application)
        Application->handleException(sender, failure);
}

}  // namespace parvex
