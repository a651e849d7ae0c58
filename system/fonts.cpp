#include "system/fonts.h"

#include <QFile>
#include <fontconfig/fontconfig.h>

namespace parvex::system {

void registerFont(const QString &path)
{
    // Added to the process's current configuration, which the toolkit and the engine both use;
    // nothing outside the process sees it.
    const QByteArray file = QFile::encodeName(path);
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file.constData()));
}

}  // namespace parvex::system
