"""The page the Flash rows are measured on, and Ruffle's files for the peer that includes Ruffle
itself.

A legacy game page: one <object> of SoundManager 2's debug movie (a real movie nobody here
wrote), 400 x 200 in the middle of a viewport of one colour (FLASH_BACKGROUND), so that the
screen probe finds the page by its colour and sees the movie's first frame (its white stage) as
the first change at the movie's centre. The page puts the movie in at its `load`, as SWFObject
pages do, and stamps that moment (performance.timeOrigin + performance.now(), the probe's clock)
in a beacon `flash-loaded`. An image the portal answers only after HOLD_SECONDS holds the
`load` back, so that the page is on the screen and the probe watching before the movie can
start: with the movie in the page's HTML, Ruffle would start before the `load`. Once
the movie has called its page through ExternalInterface, the page says so with `flash-running`;
from the key DRIVE_KEY on, it calls the movie back in every animation frame (its
`_externalInterfaceTest`, which makes the debug movie write a line onto its stage) until the
movie's text has filled its stage: no real movie on npm animates by itself, so the page gives
this one something new to draw in every frame, and the frames that reach the screen are
counted.

The same page in two kinds: as a portal serves it to a client that brings Ruffle itself (the
client, the bare view with --ruffle), and one that includes Ruffle with a <script src> and the
client's own configuration, for a browser that has no player (chromium)."""

import os
import re
import time

from harness import page
from harness.web import Response

FLASH_GAME_ID = '23'
FLASH_PATH = f'/Parv/Play/{FLASH_GAME_ID}'
FLASH_INCLUDING_PATH = '/Parv/Play/24'    # the same page including Ruffle itself
COMMAND = f'go|{FLASH_GAME_ID}|Flash'
MOVIE_PATH = '/Parv/swf/sm2-debug.swf'
RUFFLE_PATH = '/bench/ruffle/'
HOLD_PATH = '/bench/flash-hold'
HOLD_SECONDS = 2
FLASH_BACKGROUND = '214365'
MOVIE_SIZE = (960, 480)
DRIVE_KEY = 'd'
SWF_TYPE = 'application/x-shockwave-flash'

HERE = os.path.dirname(os.path.abspath(__file__))
PLAYER_SOURCE = os.path.join(os.path.dirname(HERE), 'engine', 'module', 'ruffleplayer.cpp')


def login_page():
    """The client's login page for these rows: it raises the page command at once, so that the
    client opens its game window on the Flash page."""
    return page(title='Parvex bench portal', script=f"""
addEventListener('load', function () {{
  setTimeout(function () {{ alert({COMMAND!r}); }}, 100);
}});
""")


def client_configuration():
    """The configuration the client gives Ruffle, read from the client's own source, with the
    public path where the portal serves Ruffle's files."""
    with open(PLAYER_SOURCE) as source:
        found = re.search(r'(window\.RufflePlayer\.config = \{.*?\};)', source.read(), re.S)
    if not found:
        raise RuntimeError(f"no Ruffle configuration found in {PLAYER_SOURCE}")
    return ('window.RufflePlayer = window.RufflePlayer || {};\n' +
            found.group(1).replace('publicPath: base', f'publicPath: {RUFFLE_PATH!r}'))


def flash_page(including_ruffle=False):
    width, height = MOVIE_SIZE
    movie = (f'<object id="sm2" type="{SWF_TYPE}" data="{MOVIE_PATH}" width="{width}" '
             f'height="{height}"><param name="allowScriptAccess" value="always">'
             '<param name="flashvars" value="debug=1"></object>')
    player = ''
    if including_ruffle:
        player = (f'<script>{client_configuration()}</script>'
                  f'<script src="{RUFFLE_PATH}ruffle.js"></script>')
    return page(title='Parvex bench Flash', background=f'#{FLASH_BACKGROUND}', head=f"""
<style>html, body {{ overflow: hidden; }}
#sm2 {{ position: fixed; left: 50%; top: 50%; width: {width}px; height: {height}px;
        margin: -{height // 2}px 0 0 -{width // 2}px; }}</style>{player}
<script>
window.soundManager = {{
  _externalInterfaceOK: function () {{
    beacon('flash-running', {{}});
    addEventListener('keydown', function (event) {{
      if (event.key !== {DRIVE_KEY!r}) return;
      var calls = 0;
      (function call() {{
        try {{ document.getElementById('sm2')._externalInterfaceTest(false); }} catch (e) {{}}
        if (++calls < 200) requestAnimationFrame(call);
      }})();
    }});
  }},
  _setSandboxType: function () {{}}
}};
addEventListener('load', function () {{
  var at = performance.timeOrigin + performance.now();
  document.getElementById('place').innerHTML = {movie!r};
  beacon('flash-loaded', {{at: at}});
}});
</script>""", body=f'<div id="place"></div><img src="{HOLD_PATH}" alt="" width="1" height="1">')


def _served(path):
    kind = 'application/wasm' if path.endswith('.wasm') else 'text/javascript'
    with open(path, 'rb') as data:
        return Response(data.read(), content_type=kind)


def _held(request):
    time.sleep(HOLD_SECONDS)
    return Response(b'', status=204)


def routes(build_dir, movie):
    """The Flash pages, the movie (its bytes), and Ruffle's files as the client ships them
    (BUILD/plugins/ruffle). A browser with WebAssembly's SIMD and reference types asks for the
    module built for them, which the client leaves out: it comes from the same release's
    package as the build fetched it (BUILD/ruffle-fetch/package)."""
    made = {FLASH_PATH: flash_page(), FLASH_INCLUDING_PATH: flash_page(including_ruffle=True),
            MOVIE_PATH: Response(movie, content_type=SWF_TYPE), HOLD_PATH: _held}
    shipped = os.path.join(build_dir, 'plugins', 'ruffle')
    package = os.path.join(build_dir, 'ruffle-fetch', 'package')
    for folder in (package, shipped):      # the shipped files win
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            if name.endswith(('.js', '.wasm')):
                made[RUFFLE_PATH + name] = _served(os.path.join(folder, name))
    return made
