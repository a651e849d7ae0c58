#include "engine/module/ruffleplayer.h"

#include "engine/module/rufflefiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace parvex::engine {

namespace {

constexpr char FlashPlugin[] = "pepflashplayer.dll";
constexpr char RuffleFolder[] = "ruffle";
constexpr char RuffleLoader[] = "ruffle.js";
constexpr char RuffleChunks[] = "core.ruffle.*.js";

// Runs in every page and frame as it is created, in the page's own world: ExternalInterface
// calls the page's functions and the page calls the player's, which another world would not see.
//
// Ruffle itself is some 450 kB of script: compiled into every page, it costs every page its
// start, its memory and idle time, Flash content or not. So only this much runs at first: the
// player's configuration, the Flash entry in navigator.plugins and navigator.mimeTypes (pages
// that test for Flash before they put their movie in must find it, as they found the plug-in),
// and a watch for the first <embed> or <object> in the page, which loads Ruffle; Ruffle then
// takes over every movie there is and watches for more itself.
//
// The engine's fetch() refuses every custom scheme, whatever the scheme's flags, while
// XMLHttpRequest reads a CORS-enabled one; Ruffle fetches its WebAssembly module, so fetches of
// Ruffle's own files go through XMLHttpRequest. Every other fetch is the page's, untouched.
//
// The configuration keeps Ruffle quiet, as the plug-in was: it plays at once, with no splash,
// play button, unmute overlay, menu or warning of its own, and its full screen goes to the
// window, which grants or refuses it as it does the page's. Networking stays on: games talk
// to their page through ExternalInterface.
constexpr char RuffleBootstrap[] = R"(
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

  // An array-like list as the engine's own PluginArray and MimeTypeArray are: by index, by
  // name, item(), namedItem(), iterable. Ruffle finds the Flash entry there and adds none.
  function listWith(real, added, key) {
    var items = Array.prototype.slice.call(real).concat(added);
    var list = {
      length: items.length,
      item: function (i) { return items[i] || null; },
      namedItem: function (name) {
        for (var i = 0; i < items.length; ++i) if (items[i][key] === name) return items[i];
        return null;
      },
      refresh: function () {}
    };
    items.forEach(function (item, i) { list[i] = item; list[item[key]] = item; });
    list[Symbol.iterator] = function () { return items[Symbol.iterator](); };
    return list;
  }
  if (!navigator.plugins.namedItem('Shockwave Flash')) {
    var flash = { name: 'Shockwave Flash', description: 'Shockwave Flash 32.0 r0',
                  filename: 'ruffle.js' };
    var types = [['application/futuresplash', 'spl'], ['application/x-shockwave-flash', 'swf'],
                 ['application/x-shockwave-flash2-preview', 'swf'],
                 ['application/vnd.adobe.flash.movie', 'swf']].map(function (type) {
      return { type: type[0], suffixes: type[1], description: 'Shockwave Flash',
               enabledPlugin: flash };
    });
    types.forEach(function (type, i) { flash[i] = type; flash[type.type] = type; });
    flash.length = types.length;
    Object.defineProperty(navigator, 'plugins',
                          { value: listWith(navigator.plugins, [flash], 'name'), configurable: true });
    Object.defineProperty(navigator, 'mimeTypes',
                          { value: listWith(navigator.mimeTypes, types, 'type'), configurable: true });
  }

  // Read and run as the page's own scripts, not through script tags: a page whose policy lets
  // only its own hosts give it scripts refuses a tag from the client's scheme. The chunks come
  // after the loader, which takes them as its own instead of asking for them.
  //
  // All at once, in the turn the movie came in: until Ruffle has taken a movie over, the page
  // is drawn with what it holds for a browser without Flash (a legacy page's "Get Flash").
  // Ruffle, once run, would take the page's movies over only a task later (or, in a page still
  // loading, once its document is parsed), and watches for more itself from then on.
  var files = %2;
  var Reader = XMLHttpRequest;
  var run = window.eval;
  function loadPlayer() {
    try {
      files.forEach(function (name) {
        var request = new Reader();
        request.open('GET', base + name, false);
        request.send();
        run(request.responseText);
      });
      var player = window.RufflePlayer;
      if (player && typeof player.init === 'function')
        player.init();
    } catch (e) {
      // A player that cannot be read leaves the page as it is.
    }
  }
  function holdsContent(node) {
    return node.nodeName === 'EMBED' || node.nodeName === 'OBJECT' ||
           (node instanceof Element && node.querySelector('embed, object') !== null);
  }
  var watch = new MutationObserver(function (changes) {
    for (var i = 0; i < changes.length; ++i) {
      if (Array.prototype.some.call(changes[i].addedNodes, holdsContent)) {
        watch.disconnect();
        loadPlayer();
        return;
      }
    }
  });
  // A frame whose page wrote it gets this only once written, its movie already in.
  if (document.querySelector('embed, object'))
    loadPlayer();
  else
    watch.observe(document, { childList: true, subtree: true });
})();
)";

// The loader first, then the chunks it would otherwise fetch once a movie plays.
QStringList playerFiles(const QDir &folder)
{
    return QStringList{QLatin1String(RuffleLoader)} +
           folder.entryList({QLatin1String(RuffleChunks)}, QDir::Files, QDir::Name);
}

QString bootstrap(const QDir &folder)
{
    const QByteArray files =
        QJsonDocument(QJsonArray::fromStringList(playerFiles(folder))).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(RuffleBootstrap)
        .arg(QLatin1Char('"') + ruffleBaseUrl() + QLatin1Char('"'), QString::fromUtf8(files));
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
    if (!QFile::exists(folder.filePath(QLatin1String(RuffleLoader))))
        return;
    profile->installUrlSchemeHandler(RuffleScheme, new RuffleFiles(folder, profile));

    QWebEngineScript script;
    script.setName(QStringLiteral("parvex-ruffle"));
    script.setSourceCode(bootstrap(folder));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
}

}  // namespace parvex::engine
