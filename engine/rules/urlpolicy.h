#pragma once
#include <QUrl>

namespace parvex::engine {

// What a page asks to load: its top frame's page, a frame's page, or something the page loads
// into itself (an image, a script, a style, a fetch, a worker).
enum class Load { TopFrame, Frame, Subresource };

// No page reaches the client's own resources (qrc:), and the top frame, whose page the player
// takes for the portal's, never shows a data: page or leaves HTTPS for plain HTTP.
bool mayLoad(const QUrl &url, Load load);

}  // namespace parvex::engine
