// The page command as a page can write it: any UTF-16 text.
#include "base/failure.h"
#include "pages/pagecommand.h"
#include "pages/portal.h"
#include "settings.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool property)
{
    if (!property)
        std::abort();
}

QString textOf(const uint8_t *data, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(data), static_cast<int>(size / 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace parvex;
    const QString text = textOf(data, size);
    const QStringList fields = splitPageCommand(text);

    for (const QString &field : fields)
        check(!field.isEmpty() && !field.contains(QChar(0)));

    // Whatever follows the first null character is not part of the command.
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        check(splitPageCommand(text.left(nul)) == fields);
        check(splitPageCommand(text.left(nul) + QChar(0) + QStringLiteral("|x|y")) == fields);
    }

    for (int index = -1; index <= fields.size(); ++index) {
        try {
            const QString field = pageCommandField(fields, index);
            check(index >= 0 && index < fields.size() && field == fields[index]);
        } catch (const ListIndexError &) {
            check(index < 0 || index >= fields.size());
        }
    }

    // The game page never leaves the portal, whatever the identifier holds.
    if (fields.size() > 1) {
        const QString portal = QString::fromUtf8(settings::PortalBaseUrl);
        const QString game = gamePageUrl(fields[1]);
        check(game.startsWith(portal + QStringLiteral("Play/")));
        // Read the way the engine reads an address it is given: tolerantly.
        const QUrl url(game);
        const QUrl base(portal);
        check(!url.isValid() ||
              (url.scheme() == base.scheme() && url.host() == base.host() &&
               url.port(443) == base.port(443) && url.userInfo().isEmpty() &&
               url.path().startsWith(QStringLiteral("/Parv/Play/"))));
    }
    return 0;
}
