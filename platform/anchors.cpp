#include "platform/anchors.h"

#include <QStringList>

namespace parvex::platform {

Anchors Anchors::parse(const QString &text)
{
    Anchors a{false, false, false, false};
    for (const QString &part : text.split(',', Qt::SkipEmptyParts)) {
        const QString edge = part.trimmed().toLower();
        a.left |= edge == "left";
        a.top |= edge == "top";
        a.right |= edge == "right";
        a.bottom |= edge == "bottom";
    }
    return a;
}

namespace {

// One axis: start and length of the control, given its designed start/length, the designed and
// actual lengths of the client area, and the two anchors of that axis.
std::pair<int, int> anchorAxis(int start, int length, int designedClient, int client,
                               bool nearEdge, bool farEdge)
{
    const int farDistance = designedClient - (start + length);
    if (nearEdge && farEdge)
        return {start, client - farDistance - start};
    if (farEdge)
        return {client - farDistance - length, length};
    if (nearEdge)
        return {start, length};
    const int centreOffset = start + length / 2 - designedClient / 2;
    return {client / 2 + centreOffset - length / 2, length};
}

}  // namespace

QRect anchoredGeometry(const QRect &designed, const QSize &designedClient, const QSize &client,
                       Anchors anchors)
{
    const auto [x, w] = anchorAxis(designed.x(), designed.width(), designedClient.width(),
                                   client.width(), anchors.left, anchors.right);
    const auto [y, h] = anchorAxis(designed.y(), designed.height(), designedClient.height(),
                                   client.height(), anchors.top, anchors.bottom);
    return QRect(x, y, w, h);
}

}  // namespace parvex::platform
