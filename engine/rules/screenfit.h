#pragma once
#include <QRect>

namespace parvex::engine {

// A window's outer bounds placed and sized to lie within the available area of a screen: no
// larger than the area, and moved in from any edge it would cross.
QRect fittedInto(const QRect &requested, const QRect &available);

}  // namespace parvex::engine
