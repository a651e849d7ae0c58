#include "engine/rules/screenfit.h"

namespace parvex::engine {

QRect fittedInto(const QRect &requested, const QRect &available)
{
    QRect fitted(requested.topLeft(), requested.size().boundedTo(available.size()));
    const QPoint last = available.bottomRight() - QPoint(fitted.width(), fitted.height()) +
                        QPoint(1, 1);
    fitted.moveTo(qBound(available.left(), fitted.left(), last.x()),
                  qBound(available.top(), fitted.top(), last.y()));
    return fitted;
}

}  // namespace parvex::engine
