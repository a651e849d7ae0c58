#include "pages/permissionpolicy.h"

#include "pages/portal.h"
#include "settings.h"

namespace parvex {

bool permissionGranted(PageWindow window, engine::Permission permission,
                       const QString &securityOrigin, const QString &portalBaseUrl)
{
    return window == PageWindow::Game && permission == engine::Permission::PointerLock &&
           isSameOrigin(securityOrigin, portalBaseUrl);
}

bool permissionGranted(PageWindow window, engine::Permission permission,
                       const QString &securityOrigin)
{
    return permissionGranted(window, permission, securityOrigin,
                             QString::fromUtf8(settings::PortalBaseUrl));
}

}  // namespace parvex
