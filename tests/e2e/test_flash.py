#!/usr/bin/python3
"""Flash content where no Flash plug-in is shipped: the Ruffle shipped with the client, served
by the client itself, plays unchanged legacy pages in both windows. The movies are real ones
that nobody here wrote, which the build fetches from npm: SoundManager 2's, which call their
page through ExternalInterface as soon as they run and answer the page's calls, and
MediaElement.js's video player, which plays a video, tells its page the keys it is given and
goes full screen from its own button."""

import html
import os
import struct
import time
import zlib

import harness
from harness import (LOGIN_PATH, ClientTestCase, Response, first_within, js, page,
                     starts_the_game, wait_until)
from harness.display import SCREEN
from harness.isolation import PORTAL_HOST, TIME_HOST

SWF_TYPE = 'application/x-shockwave-flash'
FLASH_CLASSID = 'clsid:D27CDB6E-AE6D-11cf-96B8-444553540000'
MOVIE_PATH = '/Parv/swf/sm2.swf'
GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
MOVIE_SIZE = (400, 200)
FULLSCREEN = '_NET_WM_STATE_FULLSCREEN'
# Every host the engine looks up is sent to the portal's server, which logs it by its name:
# a request to any host but the portal's shows in the log.
EVERY_HOST_TO_THE_PORTAL = {'QTWEBENGINE_CHROMIUM_FLAGS': '--host-resolver-rules=MAP * 127.0.0.1:443'}

# The movie's side of ExternalInterface, as SoundManager 2's script has it: the movie calls
# soundManager._externalInterfaceOK once it runs; the page then calls the movie's
# _externalInterfaceTest, which calls back soundManager._setSandboxType and answers true.
# A page that answers on a click calls the movie only once the player clicks the page.
def talking_page(answer_on_click=False):
    return f'<script>{talking_script(answer_on_click)}</script>'


def talking_script(answer_on_click=False):
    call = "document.addEventListener('click', callMovie)" if answer_on_click else \
        'setTimeout(callMovie, 0)'
    return """
function callMovie() {
  var answer;
  try { answer = document.getElementById('sm2')._externalInterfaceTest(false); }
  catch (e) { answer = 'threw ' + e; }
  beacon('page-called-movie', {answer: String(answer)});
}
window.soundManager = {
  _externalInterfaceOK: function (version) {
    beacon('movie-called-page', {version: String(version)});
    %s;
  },
  _setSandboxType: function (type) { beacon('movie-called-back', {type: String(type)}); }
};
""" % call


TALKING_PAGE = talking_page()

W, H = MOVIE_SIZE
# The ways legacy pages put a movie on the page, unchanged.
FORMS = {
    'object': f"""<object id="sm2" type="{SWF_TYPE}" data="{MOVIE_PATH}" width="{W}" height="{H}">
      <param name="allowScriptAccess" value="always">Get Flash</object>""",
    # The debug movie writes what it does onto its stage with this.
    'object-debug': f"""<object id="sm2" type="{SWF_TYPE}" data="{MOVIE_PATH}" width="{W}"
      height="{H}"><param name="allowScriptAccess" value="always">
      <param name="flashvars" value="debug=1">Get Flash</object>""",
    'embed': f"""<embed id="sm2" name="sm2" type="{SWF_TYPE}" src="{MOVIE_PATH}" width="{W}"
      height="{H}" allowScriptAccess="always">""",
    'classid': f"""<object id="sm2" classid="{FLASH_CLASSID}" width="{W}" height="{H}">
      <param name="movie" value="{MOVIE_PATH}"><param name="allowScriptAccess" value="always">
      Get Flash</object>""",
    'swfobject': f"""<div id="sm2">Get Flash</div>
      <script src="/Parv/swfobject.js"></script>
      <script>swfobject.embedSWF({js(MOVIE_PATH)}, 'sm2', '{W}', '{H}', '9.0.0', false, {{}},
                                 {{allowScriptAccess: 'always'}}, {{id: 'sm2'}});</script>""",
}

# Tells the state of every audio context made in the page, the player's among them, once it has
# had a moment to start.
AUDIO_STATES = """
<script>
(function () {
  var Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(options) {
      super(options);
      var context = this;
      setTimeout(function () { beacon('audio', {state: context.state}); }, 1500);
    }
  };
})();
</script>"""

MOVIE_AT_TOP_LEFT = """<style>#sm2 { position: absolute; left: 40px; top: 40px; }</style>"""

# MediaElement.js's video movie as its own script embeds it, at the same place: it calls
# me_init once it runs and me_event with every event of its own, among them each key it is
# given and each change of its full screen. Its full-screen button is an invisible one that its
# script puts over the page's own button; this page puts it at 300,150 of the movie.
VIDEO_MOVIE_PATH = '/Parv/swf/flashmediaelement.swf'
VIDEO_PAGE = f"""<style>#me {{ position: absolute; left: 40px; top: 40px; }}</style>
<script>
window.me_init = function () {{
  setTimeout(function () {{
    var placed;
    try {{
      document.getElementById('me').positionFullscreenButton(300, 150, false);
      placed = 'yes';
    }} catch (e) {{ placed = 'threw ' + e; }}
    beacon('movie-ready', {{placed: placed}});
  }}, 0);
}};
window.me_event = function (name, values) {{
  if (name === 'keydown' || name === 'fullscreenchange' || name === 'playing')
    beacon('movie-' + name, values || {{}});
}};
</script>"""
CLIP_PATH = '/Parv/media/clip.flv'


def inline_js(text):
    """A JavaScript string literal for `text` that can stand inside a script element."""
    return js(text).replace('</', '<\\/')


# What ad and game loaders do: write the movie into a frame of their own making, of the page's
# origin, whose document they write themselves.
FRAMED_FORMS = {
    'about:blank frame its page writes': lambda inner: page(
        body='<iframe id="loader" width="500" height="300"></iframe>', script=f"""
    var written = document.getElementById('loader').contentDocument;
    written.open();
    written.write({inline_js(inner)});
    written.close();"""),
    'srcdoc frame': lambda inner: page(
        body=f'<iframe srcdoc="{html.escape(inner)}" width="500" height="300"></iframe>'),
}

# A page whose policy lets only its own hosts give it scripts: its own scripts come from files
# of its own, the movie's ExternalInterface side among them.
POLICED_SCRIPT_PATH = '/Parv/policed.js'
POLICED_SCRIPT = """
function beacon(what, data) {
  var url = '/beacon/' + what + (data === undefined ? '' :
                                 '?d=' + encodeURIComponent(JSON.stringify(data)));
  return fetch(url, {cache: 'no-store', mode: 'no-cors'}).catch(function () {});
}
addEventListener('load', function () { beacon('page-script-ran'); });
""" + talking_script()
POLICED_PAGE = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Policed</title>
<script src="{POLICED_SCRIPT_PATH}"></script></head>
<body>{FORMS['object']}</body></html>"""


def video_movie(flashvars='autoplay=false&amp;preload=none'):
    return f"""<embed id="me" name="me" type="{SWF_TYPE}" src="{VIDEO_MOVIE_PATH}"
      width="{W}" height="{H}" allowScriptAccess="always" allowFullScreen="true"
      bgcolor="#000000"
      flashvars="id=me&amp;isvideo=true&amp;width={W}&amp;height={H}&amp;{flashvars}">"""


def _amf_string(text):
    data = text.encode()
    return struct.pack('>H', len(data)) + data


def _flv_tag(kind, timestamp, data):
    return (struct.pack('>B', kind) + struct.pack('>I', len(data))[1:] +
            struct.pack('>I', timestamp & 0xffffff)[1:] + struct.pack('>B', timestamp >> 24) +
            b'\0\0\0' + data + struct.pack('>I', 11 + len(data)))


def screen_video_clip(width=160, height=80, fps=10, seconds=120):
    """A video for the player to play: an FLV of Screen Video key frames in which a white bar
    sweeps across a field whose colour turns, so that every frame differs from the last."""
    metadata = b'\x02' + _amf_string('onMetaData') + b'\x08' + struct.pack('>I', 5)
    for key, value in (('duration', seconds), ('width', width), ('height', height),
                       ('framerate', fps), ('videocodecid', 3)):
        metadata += _amf_string(key) + b'\x00' + struct.pack('>d', value)
    clip = (b'FLV\x01\x01' + struct.pack('>I', 9) + struct.pack('>I', 0) +
            _flv_tag(18, 0, metadata + b'\0\0\x09'))
    # One block as large as the picture; its pixels are BGR, rows from the bottom up.
    size = struct.pack('>HH', ((width // 16 - 1) << 12) | width,
                       ((height // 16 - 1) << 12) | height)
    for frame in range(fps * seconds):
        field = bytes(((frame * 40) % 256, (frame * 90) % 256, 255 - (frame * 40) % 256))
        bar = frame * 8 % width
        row = b''.join(b'\xff\xff\xff' if bar <= x < bar + 16 else field for x in range(width))
        block = zlib.compress(row * height)
        key_frame_of_screen_video = b'\x13'
        clip += _flv_tag(9, frame * 1000 // fps, key_frame_of_screen_video + size +
                         struct.pack('>H', len(block)) + block)
    return clip


class FlashTest(ClientTestCase):

    def fixture(self, package, name, content_type=SWF_TYPE):
        path = os.path.join(self.helpers_dir, 'swf', package, name)
        if not os.path.exists(path):
            self.fail(f'{path} is missing: build the e2e fixture targets (npm)')
        with open(path, 'rb') as data:
            return Response(data.read(), content_type=content_type)

    def movie_routes(self, movie='soundmanager2.swf'):
        return {MOVIE_PATH: self.fixture('soundmanager2', movie),
                '/Parv/swfobject.js': self.fixture('swfobject', 'index.js',
                                                   'text/javascript')}

    def assertMovieTalksWithItsPage(self):
        called = self.log.beacon('movie-called-page', timeout=90)
        self.assertTrue(called.data['version'].startswith('V2.97'), called.data)
        self.assertEqual(self.log.beacon('movie-called-back').data, {'type': 'remote'})
        self.assertEqual(self.log.beacon('page-called-movie').data, {'answer': 'true'})

    def assertOnlyThePortalAsked(self):
        hosts = {r.host for r in self.log.requests}
        self.assertLessEqual(hosts, {PORTAL_HOST, TIME_HOST}, self.log.summary())
        self.assertEqual(self.log.handshake_failures, [], self.log.summary())

    def movie_area(self, window, name, offset=(0, 0)):
        """A screenshot of the movie's place on the screen (the page puts it at 40,40), for a
        browser at `offset` in the window's client area."""
        geometry = self.display.geometry(window.id)
        x, y = geometry.x + offset[0] + 40, geometry.y + offset[1] + 40
        path = os.path.join(self.world.run_dir, f'{name}.png')
        self.display.run('import', '-window', 'root', '-crop', f'{W}x{H}+{x}+{y}', '+repage',
                         path)
        with open(path, 'rb') as shot:
            return shot.read()

    def test_legacy_forms_play_and_talk_to_their_page_both_ways(self):
        for form, content in FORMS.items():
            if form == 'object-debug':
                continue
            with self.subTest(form=form):
                self.fresh_world()
                self.serve({LOGIN_PATH: page(head=TALKING_PAGE, body=content),
                            **self.movie_routes()})
                client = self.start_client(env=EVERY_HOST_TO_THE_PORTAL)
                client.wait_home_window()
                self.assertMovieTalksWithItsPage()
                self.assertOnlyThePortalAsked()

    def test_movie_in_a_frame_its_page_wrote_plays_and_talks_to_that_frame(self):
        for form, framed in FRAMED_FORMS.items():
            with self.subTest(form=form):
                self.fresh_world()
                inner = page(head=TALKING_PAGE, body=FORMS['object'])
                self.serve({LOGIN_PATH: framed(inner), **self.movie_routes()})
                client = self.start_client(env=EVERY_HOST_TO_THE_PORTAL)
                client.wait_home_window()
                self.assertMovieTalksWithItsPage()
                self.assertOnlyThePortalAsked()

    def test_page_whose_policy_names_only_its_own_scripts(self):
        # The player comes with the page, not as a script the page's policy would have to let
        # in; WebAssembly still needs the policy's leave to compile, which is 'unsafe-eval' in
        # this engine, and the player's files a connection the policy lets out. The page's own
        # content works on without them.
        for policy, plays in (("script-src 'self' 'unsafe-eval'", True),
                              ("script-src 'self'", False),
                              ("default-src 'self' 'unsafe-eval'", False)):
            with self.subTest(policy=policy):
                self.fresh_world()
                self.serve({LOGIN_PATH: Response(POLICED_PAGE, headers=[
                                ('Content-Security-Policy', policy)]),
                            POLICED_SCRIPT_PATH: Response(POLICED_SCRIPT,
                                                          content_type='text/javascript'),
                            **self.movie_routes()})
                client = self.start_client(env=EVERY_HOST_TO_THE_PORTAL)
                client.wait_home_window()
                self.log.beacon('page-script-ran', timeout=60)
                if plays:
                    self.assertMovieTalksWithItsPage()
                else:
                    self.assertIsNone(self.log.absent('/beacon/movie-called-page', 30),
                                      'the movie played')
                    self.assertTrue(client.running())
                self.assertOnlyThePortalAsked()

    def test_game_page_movie_draws_and_changes_on_screen(self):
        # The debug movie writes what it does onto its stage, line by line: its picture
        # changes as it runs and as its page calls it, here on the player's click.
        game = page(title='Game 42', head=talking_page(answer_on_click=True) + MOVIE_AT_TOP_LEFT,
                    body=FORMS['object-debug'], background='#000000')
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: game,
                    **self.movie_routes('soundmanager2_flash9_debug.swf')})
        client = self.start_client(env=EVERY_HOST_TO_THE_PORTAL)
        window = client.wait_window(GAME_TITLE, timeout=90)
        self.log.beacon('movie-called-page', timeout=90)
        shots = [self.movie_area(window, 'shot0', GAME_BROWSER_OFFSET)]

        def next_shot():
            time.sleep(0.5)
            shots.append(self.movie_area(window, f'shot{len(shots)}', GAME_BROWSER_OFFSET))
            return shots[-1]
        wait_until(lambda: next_shot() == shots[-2], 60, 'the movie to settle')
        settled = shots[-1]
        geometry = self.display.geometry(window.id)
        self.display.click(geometry.x + 600, geometry.y + 400)
        self.assertEqual(self.log.beacon('page-called-movie').data, {'answer': 'true'})
        wait_until(lambda: next_shot() != settled, 60, "the movie's picture to change")
        self.assertOnlyThePortalAsked()

    def test_player_keys_work_with_the_focus_in_the_movie(self):
        # A movie that has the focus does not swallow the client's own keys: F5 reloads the
        # game page, whose movie then plays again.
        game = page(title='Game 42', head=TALKING_PAGE + MOVIE_AT_TOP_LEFT, body=FORMS['object'])
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: game,
                    **self.movie_routes()})
        client = self.start_client()
        window = client.wait_window(GAME_TITLE, timeout=90)
        first = self.log.beacon('page-called-movie', timeout=90).query['load']
        geometry = self.display.geometry(window.id)
        self.display.click(geometry.x + GAME_BROWSER_OFFSET[0] + 40 + W // 2,
                           geometry.y + GAME_BROWSER_OFFSET[1] + 40 + H // 2)
        self.display.key(window.id, 'F5')
        again = self.log.beacon('page-called-movie', timeout=90,
                                where=lambda r: r.query['load'] != first)
        self.assertEqual(again.data, {'answer': 'true'})

    def start_video_game(self, movie=video_movie(), routes=None):
        self.serve({**(routes or {}), LOGIN_PATH: starts_the_game(GAME_TITLE),
                    GAME_PATH: page(title='Game 42', head=VIDEO_PAGE, body=movie,
                                    background='#000000'),
                    VIDEO_MOVIE_PATH: self.fixture('mediaelement', 'flashmediaelement.swf')})
        client = self.start_client(env=EVERY_HOST_TO_THE_PORTAL)
        window = client.wait_window(GAME_TITLE, timeout=90)
        self.log.beacon('movie-ready', timeout=90)
        return window

    def click_movie(self, window, x, y):
        geometry = self.display.geometry(window.id)
        self.display.click(geometry.x + GAME_BROWSER_OFFSET[0] + 40 + x,
                           geometry.y + GAME_BROWSER_OFFSET[1] + 40 + y)

    def test_game_page_movie_plays_its_video_by_itself(self):
        # A legacy game page whose movie starts its video at once: the picture moves with no
        # input from the player.
        window = self.start_video_game(
            video_movie(f'autoplay=true&amp;preload=none&amp;file={CLIP_PATH}'),
            {CLIP_PATH: Response(screen_video_clip(), content_type='video/x-flv')})
        self.log.beacon('movie-playing', timeout=60)
        shots = [self.movie_area(window, 'shot0', GAME_BROWSER_OFFSET)]

        def moved():
            time.sleep(0.5)
            shots.append(self.movie_area(window, f'shot{len(shots)}', GAME_BROWSER_OFFSET))
            return shots[-1] != shots[-2]
        for moves in range(3):
            wait_until(moved, 60, f'the picture to move ({moves} times so far)')
        self.assertOnlyThePortalAsked()

    def test_movie_in_the_game_window_takes_the_players_keys(self):
        # Once the player clicks it, the movie gets the keys, as its own Flash code sees them.
        window = self.start_video_game()
        self.click_movie(window, W // 2, H // 2)
        keys = {'space': '32', 'Left': '37', 'Up': '38', 'a': '65'}
        for key, code in keys.items():
            with self.subTest(key=key):
                self.display.key(window.id, key)
                pressed = self.log.beacon('movie-keydown', timeout=60,
                                          where=lambda r: r.data.get('keyCode') == code)
                self.assertIs(pressed.data['isFullScreen'], False)
        self.assertOnlyThePortalAsked()

    def test_movie_full_screen_is_the_game_windows_full_screen(self):
        # A click on the movie's full-screen button asks its stage for full screen, which
        # fills the screen as the page's own full-screen button does, until Escape.
        window = self.start_video_game()
        self.assertEqual(self.log.beacon('movie-ready').data, {'placed': 'yes'})
        designed = self.display.geometry(window.id).outer
        self.click_movie(window, 303, 153)
        self.log.beacon('movie-fullscreenchange', timeout=60,
                        where=lambda r: r.data.get('isFullScreen') is True)
        self.assertEventually(lambda: FULLSCREEN in self.display.wm_state(window.id), True,
                              timeout=30, msg='the window did not go full screen')
        self.assertEventually(lambda: self.display.geometry(window.id).outer, (0, 0) + SCREEN,
                              msg='the full-screen window is not the screen')
        self.display.key(window.id, 'Escape')
        self.assertEventually(lambda: FULLSCREEN in self.display.wm_state(window.id), False,
                              timeout=30, msg='the window stayed full screen')
        self.log.beacon('movie-fullscreenchange', timeout=30,
                        where=lambda r: r.data.get('isFullScreen') is False)
        self.assertEventually(lambda: self.display.geometry(window.id).outer, designed)
        self.assertOnlyThePortalAsked()

    def test_movie_sound_starts_without_a_click_in_the_game_window_only(self):
        # The player plays its movies' sound through an audio context of the page's, which the
        # game page lets start by itself, as it does the page's own media; the home page keeps
        # the engine's rule and waits for a click.
        routes = self.movie_routes()
        content = AUDIO_STATES + TALKING_PAGE
        for window, expected in (('game', 'running'), ('home', 'suspended')):
            with self.subTest(window=window):
                self.fresh_world()
                if window == 'game':
                    self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE),
                                GAME_PATH: page(title='Game 42', head=content,
                                                body=FORMS['object']), **routes})
                else:
                    self.serve({LOGIN_PATH: page(head=content, body=FORMS['object']), **routes})
                self.start_client()
                self.log.beacon('movie-called-page', timeout=90)
                self.assertEqual(self.log.beacon('audio', timeout=30).data, {'state': expected})

    def test_home_window_shows_no_menu_of_the_player_on_a_right_click(self):
        self.serve({LOGIN_PATH: page(head=TALKING_PAGE + MOVIE_AT_TOP_LEFT,
                                     body=FORMS['object']),
                    **self.movie_routes()})
        client = self.start_client()
        home = client.wait_home_window()
        self.assertMovieTalksWithItsPage()
        geometry = self.display.geometry(home.id)
        before_windows = self.display.popups()
        before = self.movie_area(home, 'before')
        self.display.click(geometry.x + 40 + W // 2, geometry.y + 40 + H // 2, button=3)
        self.assertIsNone(first_within(lambda: self.display.popups() - before_windows, 1.5),
                          'a menu window appeared')
        self.assertEqual(self.movie_area(home, 'after'), before,
                         "the player drew something over its movie: a menu of its own")
        self.assertEqual(self.display.titles(), [home.title])

    def test_client_serves_ruffle_files_only(self):
        # What any page may ask the client's own scheme for: Ruffle's files by their names, the
        # WebAssembly module typed so that it compiles as it streams in; nothing beside them.
        base = 'parvex-ruffle://files/'
        asks = {
            'loader': ('GET', base + 'ruffle.js'),
            'module': ('GET', base + '72a20ef1c0b8ceb37720.wasm'),
            'font beside it': ('GET', base + '../Font.ttf'),
            'escaped dots': ('GET', base + '%2e%2e/Font.ttf'),
            'escaped slash': ('GET', base + '..%2fFont.ttf'),
            'source map left out': ('GET', base + 'ruffle.js.map'),
            'other module left out': ('GET', base + '826bb0938097485a2c9d.wasm'),
            'another host': ('GET', 'parvex-ruffle://other/ruffle.js'),
            'a post': ('POST', base + 'ruffle.js'),
        }
        script = f"""
        var asks = {js(asks)};
        Object.keys(asks).forEach(function (name) {{
          var request = new XMLHttpRequest();
          request.open(asks[name][0], asks[name][1]);
          request.responseType = 'arraybuffer';
          request.onload = function () {{
            beacon('asked', {{name: name, status: request.status,
                             type: request.getResponseHeader('Content-Type'),
                             size: request.response.byteLength}});
          }};
          request.onerror = function () {{ beacon('asked', {{name: name, status: 'refused'}}); }};
          request.send();
        }});"""
        self.serve({LOGIN_PATH: page(script=script)})
        client = self.start_client()
        client.wait_home_window()
        wait_until(lambda: len(self.log.matching('/beacon/asked')) == len(asks), 60,
                   'every answer')
        answers = {r.data['name']: r.data for r in self.log.matching('/beacon/asked')}
        ruffle = os.path.join(self.build_dir, 'plugins', 'ruffle')
        self.assertEqual(answers.pop('loader'), {
            'name': 'loader', 'status': 200, 'type': 'text/javascript',
            'size': os.path.getsize(os.path.join(ruffle, 'ruffle.js'))})
        self.assertEqual(answers.pop('module'), {
            'name': 'module', 'status': 200, 'type': 'application/wasm',
            'size': os.path.getsize(os.path.join(ruffle, '72a20ef1c0b8ceb37720.wasm'))})
        self.assertEqual({name: answer['status'] for name, answer in answers.items()},
                         {name: 'refused' for name in answers})

    def test_player_loads_only_once_a_page_has_content_for_it(self):
        # Until a movie is put in, a page has the Flash entry that pages test for, but not the
        # player itself: it costs every page without Flash its start and its memory. Once one
        # is put in, the player takes it over before the page is drawn again: the player never
        # sees what the page holds for a browser without Flash.
        found = """{mime: !!(navigator.mimeTypes[%s] || {}).enabledPlugin,
                    plugin: String((navigator.plugins['Shockwave Flash'] || {}).description),
                    player: typeof (window.RufflePlayer || {}).newest}""" % js(SWF_TYPE)
        late_movie = page(head=TALKING_PAGE, script=f"""
            addEventListener('load', function () {{
              setTimeout(function () {{
                beacon('before', {found});
                document.body.insertAdjacentHTML('beforeend', {js(FORMS['object'])});
                var movie = document.body.lastElementChild;
                requestAnimationFrame(function () {{
                  beacon('next-frame', {{fallbackDrawn: movie.isConnected}});
                }});
                setTimeout(function () {{ beacon('after', {found}); }}, 3000);
              }}, 1000);
            }});""")
        self.serve({LOGIN_PATH: late_movie, **self.movie_routes()})
        self.start_client().wait_home_window()
        flash = {'mime': True, 'plugin': 'Shockwave Flash 32.0 r0'}
        self.assertEqual(self.log.beacon('before', timeout=60).data,
                         {**flash, 'player': 'undefined'})
        self.assertEqual(self.log.beacon('next-frame').data, {'fallbackDrawn': False},
                         'the movie\'s "Get Flash" was drawn before the player took it over')
        self.assertMovieTalksWithItsPage()
        self.assertEqual(self.log.beacon('after', timeout=30).data, {**flash, 'player': 'function'})

    def test_player_comes_only_where_no_flash_plug_in_is_shipped(self):
        probe = page(script="beacon('player', {type: typeof window.RufflePlayer});")
        for flash_shipped, expected in ((False, 'object'), (True, 'undefined')):
            with self.subTest(flash_shipped=flash_shipped):
                self.fresh_world()
                self.serve({LOGIN_PATH: probe})
                plugins = ({'pepflashplayer.dll': self.helper('plugins/libfake-flash.so')}
                           if flash_shipped else {})
                client = self.start_client(self.client_copy(plugins=plugins, ruffle=True))
                client.wait_home_window()
                self.assertEqual(self.log.beacon('player', timeout=60).data, {'type': expected})


if __name__ == '__main__':
    harness.main()
