#include "home/permissionpolicy.h"

#include "home/pagecommand.h"
#include "settings.h"

namespace parvex {

bool PermissionGranted(PageWindow window, engine::Permission permission,
                       const QString &securityOrigin, const QString &portalBaseUrl)
{
    return window == PageWindow::Game && permission == engine::Permission::PointerLock &&
           IsSameOrigin(securityOrigin, portalBaseUrl);
}

bool PermissionGranted(PageWindow window, engine::Permission permission,
                       const QString &securityOrigin)
{
    return PermissionGranted(window, permission, securityOrigin,
                             QString::fromUtf8(settings::PortalBaseUrl));
}

}  // namespace parvex
