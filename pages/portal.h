#pragma once
#include <QString>

namespace parvex {

// Whether url has the origin of reference: scheme and host alike without regard to case, and
// the same port, a missing one counting as the scheme's default. An empty text, or one that is
// no URL, matches nothing.
bool isSameOrigin(const QString &url, const QString &reference);

// The portal page that plays the game with this identifier, joined as it stands.
QString gamePageUrl(const QString &gameId);

// The portal's login page.
QString loginPageUrl();

}  // namespace parvex
