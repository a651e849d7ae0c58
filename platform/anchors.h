#pragma once
#include <QRect>
#include <QSize>
#include <QString>

namespace parvex::platform {

// Which edges of its window a control keeps its distance to.
struct Anchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;

    // Reads "left,top,right,bottom" (any subset, any order) as stored in a layout.
    static Anchors parse(const QString &text);
};

// Where a control designed at `designed` inside a client area of `designedClient` stands once
// the client area is `client`: each anchored edge keeps its designed distance; an axis anchored
// on neither side keeps its designed offset from the centre.
QRect anchoredGeometry(const QRect &designed, const QSize &designedClient, const QSize &client,
                       Anchors anchors);

}  // namespace parvex::platform
