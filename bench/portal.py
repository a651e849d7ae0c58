"""The pages every peer is measured on, and the servers behind them.

The login page reports its `load` with the harness's beacon, and a little more than the idle
time later raises the page command: with `alert` and the command text by default (the client's
command channel), by going to the game page itself when its address asks so (`?navigate`, for
the peers that have no command channel). Nothing of the page runs in between, and no request
stays open. The moment of raising goes into localStorage, which the game page reads when it has
loaded. The game page runs a canvas animation and reports how many frames it drew in 5 s; then
it starts a real game engine's scene in its place (Phaser 3, when the benchmark could fetch it:
200 moving circles at 1024 x 600 on its canvas renderer) and reports the engine's own frame rate
after 5 s."""

import socket
import ssl
import sys
import threading

from harness import LOGIN_PATH, page
from harness.web import Response
from harness.isolation import PORTAL_HOST, TIME_ADDRESS

GAME_PATH = '/Parv/Play/42'
PHASER_PATH = '/bench/phaser.min.js'
LOGIN_URL = f'https://{PORTAL_HOST}{LOGIN_PATH}'
NAVIGATING_LOGIN_URL = LOGIN_URL + '?navigate'
GAME_URL = f'https://{PORTAL_HOST}{GAME_PATH}'
COMMAND = 'go|42|Server 1'
SETTLE_MS = 500      # the first frames after the load are not the animation's pace yet
COUNT_MS = 5000
PHASER_MS = 5000
PHASER_CIRCLES = 200
# After the idle time, when the benchmark has read its figures (which takes it some milliseconds)
# and the floor has taken the game window's size.
COMMAND_AFTER_IDLE_MS = 900


def login_page(idle_seconds):
    return page(title='Parvex bench portal', script=f"""
addEventListener('load', function () {{
  setTimeout(function () {{
    localStorage.setItem('commandAt', String(Date.now()));
    if (location.search === '?navigate') location.href = {GAME_PATH!r};
    else alert({COMMAND!r});
  }}, {int(idle_seconds * 1000) + COMMAND_AFTER_IDLE_MS});
}});
""")


GAME_PAGE = page(title='Parvex bench game', background='#121220', head="""
<style>html, body { overflow: hidden; } canvas { position: fixed; left: 0; top: 0; }</style>""",
                 body='<canvas id="board"></canvas>', script=f"""
var canvas = document.getElementById('board'), board = canvas.getContext('2d');
var loadedAt = null, countFrom = null, frames = 0;
function draw(t) {{
  var w = innerWidth, h = innerHeight;
  if (canvas.width !== w || canvas.height !== h) {{ canvas.width = w; canvas.height = h; }}
  board.fillStyle = '#121220'; board.fillRect(0, 0, w, h);
  for (var i = 0; i < 24; i++) {{
    var a = t / 900 + i * Math.PI / 12;
    board.fillStyle = 'hsl(' + (i * 15) + ', 70%, 60%)';
    board.beginPath();
    board.arc(w / 2 + Math.cos(a) * 220, h / 2 + Math.sin(a) * 220, 20, 0, 2 * Math.PI);
    board.fill();
  }}
  if (loadedAt !== null) {{
    if (countFrom === null && t - loadedAt >= {SETTLE_MS}) countFrom = t;
    else if (countFrom !== null) {{
      frames++;
      if (t - countFrom >= {COUNT_MS}) {{
        beacon('fps', {{frames: frames, ms: t - countFrom}}).then(startPhaser);
        return;
      }}
    }}
  }}
  requestAnimationFrame(draw);
}}
requestAnimationFrame(draw);
function startPhaser() {{
  var script = document.createElement('script');
  script.onerror = function () {{ beacon('phaser', {{fps: null}}); }};
  script.onload = function () {{
    canvas.remove();
    var circles = [];
    new Phaser.Game({{
      type: Phaser.CANVAS, width: 1024, height: 600, backgroundColor: '#121220',
      banner: false, audio: {{noAudio: true}},
      scene: {{
        create: function () {{
          for (var i = 0; i < {PHASER_CIRCLES}; i++) {{
            var hue = Phaser.Display.Color.HSLToColor(i / {PHASER_CIRCLES}, 0.7, 0.6).color;
            var c = this.add.circle(Math.random() * 1024, Math.random() * 600, 6 + i % 10, hue);
            c.vx = (Math.random() - 0.5) * 400; c.vy = (Math.random() - 0.5) * 400;
            circles.push(c);
          }}
          var game = this.game;
          setTimeout(function () {{
            beacon('phaser', {{fps: game.loop.actualFps}});
            game.destroy(true);
          }}, {PHASER_MS});
        }},
        update: function (time, delta) {{
          var s = delta / 1000;
          for (var i = 0; i < circles.length; i++) {{
            var c = circles[i];
            c.x += c.vx * s; c.y += c.vy * s;
            if (c.x < 0 || c.x > 1024) c.vx = -c.vx;
            if (c.y < 0 || c.y > 600) c.vy = -c.vy;
          }}
        }}
      }}
    }});
  }};
  script.src = {PHASER_PATH!r};
  document.head.appendChild(script);
}}
addEventListener('load', function () {{
  var commandAt = Number(localStorage.getItem('commandAt'));
  loadedAt = performance.now();
  beacon('game', {{command: commandAt ? Date.now() - commandAt : null}});
}});
""")


def quiet_about_gone_clients(server):
    """A peer is stopped while its page may still have a request under way; answering it then
    finds the connection gone, which is no news."""
    def handle_error(request, client_address):
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            default(request, client_address)
    default = server._server.handle_error
    server._server.handle_error = handle_error
    return server


def portal_routes(idle_seconds, phaser=None):
    """The pages; `phaser` the game engine's script, without which its scene reports no
    figure."""
    routes = {LOGIN_PATH: login_page(idle_seconds), GAME_PATH: GAME_PAGE}
    if phaser is not None:
        routes[PHASER_PATH] = Response(phaser, content_type='application/javascript')
    return routes


class SilentTimeService:
    """Accepts connections on the time service's address and never says a word."""

    def __init__(self, port=443):
        self._socket = socket.create_server((TIME_ADDRESS, port), backlog=256)
        self._held = []
        self._stopped = threading.Event()
        self._thread = threading.Thread(target=self._accept, name='silent-time', daemon=True)

    def start(self):
        self._thread.start()
        return self

    def _accept(self):
        self._socket.settimeout(0.2)
        while not self._stopped.is_set():
            try:
                connection, _ = self._socket.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            self._held.append(connection)

    def stop(self):
        self._stopped.set()
        self._thread.join(5)
        self._socket.close()
        for connection in self._held:
            connection.close()
