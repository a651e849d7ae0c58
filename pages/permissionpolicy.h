#pragma once
#include "engine/api/engineapi.h"

#include <QString>

namespace parvex {

// The windows a page can be shown in.
enum class PageWindow { Home, Game };

// Whether a page of securityOrigin, shown in that window, gets what it asked for. Everything is
// refused, except that the game window lets pages of the portal's own origin capture the mouse,
// as 3D games do.
bool permissionGranted(PageWindow window, engine::Permission permission,
                       const QString &securityOrigin, const QString &portalBaseUrl);

// The same, for the portal this client was built for.
bool permissionGranted(PageWindow window, engine::Permission permission,
                       const QString &securityOrigin);

}  // namespace parvex
