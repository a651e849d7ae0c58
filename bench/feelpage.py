"""The page the latency, pacing and headroom rows are measured on: what a player feels.

It fills its whole viewport with one colour (FLIP_COLOURS[0]), so that the screen probe finds it,
and runs five scenes in turn; the key `s` reports the current scene with a beacon `feel` and starts
the next, the key `a` is a measured press:
  keydown  the press flips the colour of the whole viewport in its keydown handler;
  raf      the handler asks for an animation frame, which flips it;
  canvas   a canvas game loop (a frame of moving circles every animation frame, kept to the top
           quarter) flips its background in the next frame it draws after the press;
  pacing   the real game's scene (Phaser 3, 200 circles on its canvas renderer) with a marker in
           the top-left corner that changes colour every animation frame; after a second it
           stamps every animation frame for PACING_MS and reports the stamps;
  sprites  Phaser 3 adds moving sprites, doubling their number until the frame rate falls under
           30 and then halving the gap, and reports the most that still ran at 30 or more.
Every stamp is performance.timeOrigin + performance.now(): milliseconds on the real-time clock,
the one the probe stamps with. A press's record holds `handler` (the keydown handler ran), `raf`
(the frame that flips ran, where it is not the handler) and `frame` (that frame was painted: a
message posted from the animation frame, which runs once the frame's rendering is done)."""

from harness import page

GAME_ID = '7'
FEEL_PATH = f'/Parv/Play/{GAME_ID}'
COMMAND = f'go|{GAME_ID}|Feel'
FLIP_COLOURS = ('123456', '563412')
MARKER_SIZE = 48
SCENES = ('keydown', 'raf', 'canvas', 'pacing', 'sprites')
LATENCY_SCENES = SCENES[:3]
PACING_SETTLE_MS = 1000
PACING_MS = 10000
PACING_CIRCLES = 200
SPRITES_FIRST = 200
SPRITES_MOST = 131072
SPRITES_SETTLE_MS = 300
SPRITES_MEASURE_MS = 1000
SPRITES_FPS = 30


def login_page():
    """The client's login page for these rows: it raises the page command at once, so that the
    client opens its game window on the feel page."""
    return page(title='Parvex bench portal', script=f"""
addEventListener('load', function () {{
  setTimeout(function () {{ alert({COMMAND!r}); }}, 100);
}});
""")


def feel_page(phaser_path):
    back, flipped = (f'#{c}' for c in FLIP_COLOURS)
    return page(title='Parvex bench feel', background=back, head=f"""
<style>html, body {{ overflow: hidden; }}
#flip {{ position: fixed; left: 0; top: 0; right: 0; bottom: 0; background: {back}; }}
#loop {{ position: fixed; left: 0; top: 0; display: none; }}
#marker {{ position: fixed; left: 0; top: 0; width: {MARKER_SIZE}px; height: {MARKER_SIZE}px;
           z-index: 10; display: none; background: #000; }}</style>
<script src="{phaser_path}"></script>""",
                body='<div id="flip"></div><canvas id="loop"></canvas><div id="marker"></div>',
                script=f"""
var COLOURS = [{back!r}, {flipped!r}], flipped = 0;
var flip = document.getElementById('flip'), marker = document.getElementById('marker');
var canvas = document.getElementById('loop'), board = canvas.getContext('2d');
var scenes = {list(SCENES)!r}, sceneIndex = 0, presses = [], pendingPress = null;
var looping = false, game = null;
function now() {{ return performance.timeOrigin + performance.now(); }}
function toggle() {{ flipped ^= 1; return COLOURS[flipped]; }}
function afterPaint(done) {{
  var channel = new MessageChannel();
  channel.port1.onmessage = function () {{ done(now()); }};
  channel.port2.postMessage(0);
}}
var onPress = {{
  keydown: function (record) {{
    flip.style.background = toggle();
    requestAnimationFrame(function () {{ afterPaint(function (t) {{ record.frame = t; }}); }});
  }},
  raf: function (record) {{
    requestAnimationFrame(function () {{
      record.raf = now();
      flip.style.background = toggle();
      afterPaint(function (t) {{ record.frame = t; }});
    }});
  }},
  canvas: function (record) {{ pendingPress = record; }}
}};
function loop() {{
  if (!looping) return;
  var w = innerWidth, h = innerHeight, t = performance.now();
  if (canvas.width !== w || canvas.height !== h) {{ canvas.width = w; canvas.height = h; }}
  var record = pendingPress;
  pendingPress = null;
  if (record) {{ record.raf = now(); toggle(); }}
  board.fillStyle = COLOURS[flipped];
  board.fillRect(0, 0, w, h);
  for (var i = 0; i < 48; i++) {{
    var a = t / 900 + i * Math.PI / 24;
    board.fillStyle = 'hsl(' + (i * 7.5) + ', 70%, 60%)';
    board.beginPath();
    board.arc(w / 2 + Math.cos(a) * w * 0.4, h / 8 + Math.sin(a) * h / 16, 12, 0, 2 * Math.PI);
    board.fill();
  }}
  if (record) afterPaint(function (s) {{ record.frame = s; }});
  requestAnimationFrame(loop);
}}
function startCanvas() {{
  flip.style.display = 'none';
  canvas.style.display = 'block';
  looping = true;
  requestAnimationFrame(loop);
}}
function phaserGame(scene) {{
  return new Phaser.Game({{type: Phaser.CANVAS, width: 1024, height: 600,
                          backgroundColor: '#121220', banner: false, audio: {{noAudio: true}},
                          scene: scene}});
}}
function startPacing() {{
  looping = false;
  canvas.style.display = 'none';
  if (typeof Phaser === 'undefined') {{
    beacon('feel', {{scene: 'pacing', stamps: null}});
    return;
  }}
  var circles = [];
  game = phaserGame({{
    create: function () {{
      for (var i = 0; i < {PACING_CIRCLES}; i++) {{
        var hue = Phaser.Display.Color.HSLToColor(i / {PACING_CIRCLES}, 0.7, 0.6).color;
        var c = this.add.circle(Math.random() * 1024, Math.random() * 600, 6 + i % 10, hue);
        c.vx = (Math.random() - 0.5) * 400; c.vy = (Math.random() - 0.5) * 400;
        circles.push(c);
      }}
    }},
    update: function (time, delta) {{ move(circles, delta); }}
  }});
  marker.style.display = 'block';
  var began = now(), from = null, stamps = [], shade = 0;
  function tick() {{
    var t = now();
    marker.style.background = (shade ^= 1) ? '#fff' : '#000';
    if (from === null && t - began >= {PACING_SETTLE_MS}) {{
      from = t;
      beacon('pacing-start', {{at: t}});
    }}
    if (from !== null) {{
      stamps.push(Math.round((t - from) * 100) / 100);
      if (t - from >= {PACING_MS}) {{
        beacon('feel', {{scene: 'pacing', from: from, stamps: stamps}});
        return;
      }}
    }}
    requestAnimationFrame(tick);
  }}
  requestAnimationFrame(tick);
}}
function move(things, delta) {{
  var s = delta / 1000;
  for (var i = 0; i < things.length; i++) {{
    var c = things[i];
    c.x += c.vx * s; c.y += c.vy * s;
    if (c.x < 0 || c.x > 1024) c.vx = -c.vx;
    if (c.y < 0 || c.y > 600) c.vy = -c.vy;
  }}
}}
function startSprites() {{
  marker.style.display = 'none';
  if (game) {{ game.destroy(true); game = null; }}
  if (typeof Phaser === 'undefined') {{
    beacon('feel', {{scene: 'sprites', sprites: null}});
    return;
  }}
  var sprites = [], steps = [], good = 0, bad = null, count = {SPRITES_FIRST}, scene = null;
  function grow() {{
    while (sprites.length < count) {{
      var s = scene.add.image(Math.random() * 1024, Math.random() * 600, 'dot');
      s.vx = (Math.random() - 0.5) * 400; s.vy = (Math.random() - 0.5) * 400;
      sprites.push(s);
    }}
    while (sprites.length > count) sprites.pop().destroy();
  }}
  function step() {{
    grow();
    setTimeout(function () {{
      var frames = 0, from = performance.now();
      function counted() {{
        frames++;
        var spent = performance.now() - from;
        if (spent < {SPRITES_MEASURE_MS}) requestAnimationFrame(counted);
        else judge(frames * 1000 / spent);
      }}
      requestAnimationFrame(counted);
    }}, {SPRITES_SETTLE_MS});
  }}
  function judge(fps) {{
    steps.push([count, Math.round(fps * 10) / 10]);
    if (fps >= {SPRITES_FPS}) good = count; else bad = count;
    var closeEnough = bad !== null && bad - good <= Math.max(good / 16, 1);
    if ((bad === null && count >= {SPRITES_MOST}) || closeEnough) {{
      beacon('feel', {{scene: 'sprites', sprites: good, steps: steps}});
      game.destroy(true);
      game = null;
      return;
    }}
    count = bad === null ? count * 2 : Math.round((good + bad) / 2);
    step();
  }}
  game = phaserGame({{
    create: function () {{
      scene = this;
      var dot = this.make.graphics({{x: 0, y: 0, add: false}});
      dot.fillStyle(0xffcc33, 1);
      dot.fillCircle(8, 8, 8);
      dot.generateTexture('dot', 16, 16);
      dot.destroy();
      step();
    }},
    update: function (time, delta) {{ move(sprites, delta); }}
  }});
}}
var starts = {{canvas: startCanvas, pacing: startPacing, sprites: startSprites}};
addEventListener('keydown', function (event) {{
  var at = now();
  event.preventDefault();
  if (event.repeat) return;
  var scene = scenes[sceneIndex];
  if (event.key === 'a' && onPress[scene]) {{
    var record = {{handler: at}};
    presses.push(record);
    onPress[scene](record);
  }} else if (event.key === 's' && onPress[scene]) {{
    beacon('feel', {{scene: scene, presses: presses}});
    presses = [];
    sceneIndex++;
    starts[scenes[sceneIndex]]();
  }} else if (event.key === 's' && scene === 'pacing') {{
    sceneIndex++;
    startSprites();
  }}
}}, true);
""")
