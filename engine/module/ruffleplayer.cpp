#include "engine/module/ruffleplayer.h"

#include "engine/module/rufflefiles.h"

#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace parvex::engine {

namespace {

constexpr char FlashPlugin[] = "pepflashplayer.dll";
constexpr char RuffleFolder[] = "ruffle";
constexpr char RuffleLoader[] = "ruffle.js";
// The chunks ruffle.js would otherwise load with a script tag of its own once a movie plays.
constexpr char RuffleChunks[] = "core.ruffle.*.js";

// Runs before Ruffle, in the page's own world: ExternalInterface calls the page's functions
// and the page calls the player's, which another world would not see.
//
// The engine's fetch() refuses every custom scheme, whatever the scheme's flags, while
// XMLHttpRequest reads a CORS-enabled one; Ruffle fetches its WebAssembly module, so fetches of
// Ruffle's own files go through XMLHttpRequest. Every other fetch is the page's, untouched.
//
// The configuration keeps Ruffle quiet, as the plug-in was: it plays at once, with no splash,
// play button, unmute overlay, menu or warning of its own, and its full screen goes to the
// window, which grants or refuses it as it does the page's. Networking stays on: games talk
// to their page through ExternalInterface.
constexpr char RufflePrelude[] = R"(
(function () {
  'use strict';
  var base = %1;
  var pageFetch = window.fetch;
  window.fetch = function (input, init) {
    var url = input instanceof Request ? input.url : String(input);
    if (url.lastIndexOf(base, 0) !== 0) return pageFetch.apply(this, arguments);
    return new Promise(function (resolve, reject) {
      var request = new XMLHttpRequest();
      request.open('GET', url);
      request.responseType = 'arraybuffer';
      request.onload = function () {
        resolve(new Response(request.response, {
          status: 200,
          headers: { 'Content-Type': request.getResponseHeader('Content-Type') || '' }
        }));
      };
      request.onerror = function () { reject(new TypeError('Failed to fetch ' + url)); };
      request.send();
    });
  };
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    publicPath: base,
    autoplay: 'on',
    unmuteOverlay: 'hidden',
    splashScreen: false,
    contextMenu: 'off',
    menu: false,
    showSwfDownload: false,
    warnOnUnsupportedContent: false,
    favorFlash: false,
    allowFullscreen: true,
    allowNetworking: 'all',
    polyfills: true
  };
})();
)";

QString prelude()
{
    return QString::fromLatin1(RufflePrelude)
        .arg(QLatin1Char('"') + ruffleBaseUrl() + QLatin1Char('"'));
}

// A page's script-src that names only its own hosts refuses a script tag from the client's
// scheme, but not a script the engine puts into the page: given with the loader, the chunks
// are in place before Ruffle would ask for them, and it never makes that tag.
QString chunksOf(const QDir &folder)
{
    QString chunks;
    for (const QString &name : folder.entryList({QLatin1String(RuffleChunks)}, QDir::Files)) {
        QFile chunk(folder.filePath(name));
        if (chunk.open(QIODevice::ReadOnly))
            chunks += QLatin1Char('\n') + QString::fromUtf8(chunk.readAll());
    }
    return chunks;
}

}  // namespace

bool ruffleWanted(const QDir &plugins)
{
    return !plugins.exists(QLatin1String(FlashPlugin)) &&
           QFile::exists(plugins.filePath(QLatin1String(RuffleFolder) + QLatin1Char('/') +
                                          QLatin1String(RuffleLoader)));
}

void installRuffle(QWebEngineProfile *profile, const QDir &folder)
{
    QFile loader(folder.filePath(QLatin1String(RuffleLoader)));
    if (!loader.open(QIODevice::ReadOnly))
        return;
    profile->installUrlSchemeHandler(RuffleScheme, new RuffleFiles(folder, profile));

    QWebEngineScript script;
    script.setName(QStringLiteral("parvex-ruffle"));
    script.setSourceCode(prelude() + QString::fromUtf8(loader.readAll()) + chunksOf(folder));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
}

}  // namespace parvex::engine
