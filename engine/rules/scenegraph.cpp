#include "engine/rules/scenegraph.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <algorithm>

namespace parvex::engine {

bool isSoftwareRasterizer(const QByteArray &renderer)
{
    // Mesa's llvmpipe, softpipe, swrast and SWR, its old X11 driver, Google's SwiftShader, and
    // the fallbacks of Windows and macOS, as their drivers name themselves.
    static const QRegularExpression names(
        QStringLiteral("\\b(llvmpipe|softpipe|swrast|swr|software rasterizer|mesa x11|"
                       "swiftshader|microsoft basic render driver|gdi generic|"
                       "apple software renderer)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return names.match(QString::fromUtf8(renderer)).hasMatch();
}

bool sceneGraphChosen(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        if (argument.startsWith(QLatin1String("--device=")))
            return true;
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
           !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE") ||
           !QQuickWindow::sceneGraphBackend().isEmpty();
}

bool hasSwitch(const QString &flags, const QString &name)
{
    QString unquoted = flags;
    unquoted.remove('"');
    const QStringList parts = unquoted.split(' ', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [&name](const QString &part) {
        return part == name || part.startsWith(name + '=');
    });
}

bool softwareSceneGraphFits(const QByteArray &renderer, bool chosen, const QString &flags)
{
    const bool webGLWanted = hasSwitch(flags, QStringLiteral("--ignore-gpu-blocklist")) ||
                             hasSwitch(flags, QStringLiteral("--ignore-gpu-blacklist"));
    return isSoftwareRasterizer(renderer) && !chosen && !webGLWanted;
}

QByteArray sharedOpenGLRenderer()
{
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared)
        return {};
    // A context of our own in the shared one's group, so that the shared one is never current
    // on this thread when the engine takes it up.
    QOpenGLContext context;
    context.setShareContext(shared);
    context.setFormat(shared->format());
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto *name = context.functions()->glGetString(GL_RENDERER);
    QByteArray renderer = name ? QByteArray(reinterpret_cast<const char *>(name)) : QByteArray();
    context.doneCurrent();
    return renderer;
}

void useSoftwareSceneGraph()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

}  // namespace parvex::engine
