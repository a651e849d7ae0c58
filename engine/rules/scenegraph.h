#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace parvex::engine {

// How Qt Quick draws the browser views: OpenGL, or its software scene graph where OpenGL runs
// on the CPU anyway and an upload and a composition of every frame are pure cost.

// Whether an OpenGL renderer's name (GL_RENDERER) is one of a rasteriser on the CPU.
bool isSoftwareRasterizer(const QByteArray &renderer);

// Whether the user picked a scene graph of their own: Qt's --device= argument, QT_QUICK_BACKEND
// or QMLSCENE_DEVICE, the same places Qt looks.
bool sceneGraphChosen(const QStringList &arguments);

// Whether the engine's command line names the switch among its parts.
bool hasSwitch(const QString &flags, const QString &name);

// The software scene graph fits where OpenGL is a software rasteriser, the user chose nothing
// and WebGL is not wanted (the GPU block list lifted), since WebGL frames are GPU textures.
bool softwareSceneGraphFits(const QByteArray &renderer, bool chosen, const QString &flags);

// The renderer of the OpenGL context Qt shares with the engine; empty without one.
QByteArray sharedOpenGLRenderer();

// The engine's switch that keeps its GPU and composes pages in memory, as the software scene
// graph shows them. Qt's own way to that scene graph turns the engine's GPU off instead, and
// with the engine in this one process a first navigation then stalls in many starts.
inline constexpr char SoftwareCompositing[] = "--disable-gpu-compositing";

// Turns Qt Quick to its software scene graph: once the engine has started, so that Qt has set
// the engine up for OpenGL, and before the first view.
void useSoftwareSceneGraph();

}  // namespace parvex::engine
