#!/usr/bin/python3
"""What a player of browser games expects of the windows: the game's full-screen button and F11
fill the screen and Escape brings the window back, 3D games capture the mouse, F5 and Ctrl+R
reload, and every permission a page asks for is answered, refused, at once."""

import time

import harness
from harness import HOME_OUTER_SIZE, LOGIN_PATH, ClientTestCase, first_within, js, page
from harness.display import SCREEN
from harness.isolation import OTHER_HOST, PORTAL_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_CLIENT_SIZE = (1024, 600)
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
FULLSCREEN = '_NET_WM_STATE_FULLSCREEN'

# Every page reports its size and where its targets are whenever the browser changes size.
_LAYOUT = """
function reportLayout(what) {
  var layout = {width: innerWidth, height: innerHeight,
                fullscreen: !!document.fullscreenElement};
  document.querySelectorAll('.target').forEach(function (t) { layout[t.id] = rectOf(t.id); });
  beacon(what, layout);
}
addEventListener('load', function () { reportLayout('layout'); });
addEventListener('resize', function () { reportLayout('resized'); });
document.addEventListener('keydown', function (e) { beacon('keydown', {key: e.key}); });
"""

FULLSCREEN_BUTTON = """
document.getElementById('full').addEventListener('click', function () {
  beacon('full-clicked');
  if (document.fullscreenElement) {
    document.exitFullscreen().then(function () { beacon('exit-resolved'); },
                                   function (e) { beacon('exit-rejected', {error: e.name}); });
  } else {
    document.documentElement.requestFullscreen().then(
        function () { beacon('fullscreen-resolved'); },
        function (e) { beacon('fullscreen-rejected', {error: e.name}); });
  }
});
document.addEventListener('fullscreenchange', function () {
  beacon('fullscreenchange', {full: !!document.fullscreenElement});
});
"""

POINTER_LOCK = """
var pad = document.getElementById('pad');
pad.addEventListener('click', function () { pad.requestPointerLock(); });
document.addEventListener('pointerlockchange', function () {
  beacon('pointerlockchange', {locked: document.pointerLockElement === pad});
});
document.addEventListener('pointerlockerror', function () { beacon('pointerlockerror'); });
"""


def player_page(title='Player page', script=''):
    return page(title=title, body="""
    <div id="full" class="target" style="left:40px;top:60px">full screen</div>
    <div id="pad" class="target" style="left:200px;top:60px">mouse pad</div>""",
                script=_LAYOUT + FULLSCREEN_BUTTON + POINTER_LOCK + script)


def commanding_login():
    """A login page that opens the game at once."""
    return page(script=f"""
    addEventListener('load', function () {{ alert({js(f'go|42|{GAME_TITLE}')}); }});""")


class PlayerTestCase(ClientTestCase):

    def open_game(self, game_page=None, extra=None, env=None):
        """The client on a portal whose login page opens the game; the game window and the
        game page's first layout."""
        routes = {LOGIN_PATH: commanding_login(), GAME_PATH: game_page or player_page('Game')}
        routes.update(extra or {})
        self.serve(routes)
        self.client = self.start_client(env=env)
        window = self.client.wait_window(GAME_TITLE)
        return window, self.log.beacon('layout', timeout=60)

    def open_home(self, login_page=None, env=None):
        self.serve({LOGIN_PATH: login_page or player_page()})
        self.client = self.start_client(env=env)
        window = self.client.wait_home_window()
        return window, self.log.beacon('layout', timeout=60)

    def after(self, what, since, timeout=30, where=lambda r: True):
        """The first beacon `what` that arrived after the monotonic time `since`."""
        return self.log.beacon(what, timeout, where=lambda r: r.monotonic > since and where(r))


class FullScreenTest(PlayerTestCase):

    def press_full_screen_button(self, window, offset=GAME_BROWSER_OFFSET):
        layout = self.log.matching('/beacon/layout')[-1]
        resized = self.log.matching('/beacon/resized')
        rect = (resized[-1] if resized else layout).data['full']
        self.display.click(*self.page_point(window, rect, offset))

    def wait_full_screen(self, window, since):
        """The window fills the screen without a frame and the page fills the window."""
        self.assertEventually(lambda: FULLSCREEN in self.display.wm_state(window.id), True,
                              msg='the window did not go full screen')
        self.assertEventually(lambda: self.display.geometry(window.id).outer,
                              (0, 0) + SCREEN, msg='the full-screen window is not the screen')
        resized = self.after('resized', since, where=lambda r: (r.data['width'],
                                                                r.data['height']) == SCREEN)
        return resized

    def wait_designed(self, window, since):
        """Back to its designed client size, centred as it was, out of full screen."""
        self.assertEventually(lambda: FULLSCREEN in self.display.wm_state(window.id), False,
                              msg='the window stayed full screen')
        self.assertEventually(lambda: self.display.geometry(window.id).client_size,
                              GAME_CLIENT_SIZE)
        geometry = self.display.geometry(window.id)
        self.assertEqual(geometry.outer[:2], geometry.centred_origin(), geometry)
        self.wait_page_fits(GAME_CLIENT_SIZE, since)

    def wait_page_fits(self, client_size, since):
        """The game page is as large as the browser laid out in a client area of that size: it
        does not stay at its full-screen size."""
        browser = (client_size[0] + 1, client_size[1] - GAME_BROWSER_OFFSET[1] + 1)
        self.after('resized', since,
                   where=lambda r: (r.data['width'], r.data['height']) == browser)

    def test_page_full_screen_fills_the_screen_until_escape_f11_or_the_page_ends_it(self):
        window, _ = self.open_game()
        for leave in ('Escape', 'F11', 'exitFullscreen'):
            with self.subTest(leave=leave):
                since = time.monotonic()
                self.press_full_screen_button(window)
                self.after('fullscreen-resolved', since)
                self.assertTrue(self.after('fullscreenchange', since).data['full'])
                resized = self.wait_full_screen(window, since)
                self.assertTrue(resized.data['fullscreen'])

                since = time.monotonic()
                if leave == 'exitFullscreen':
                    self.display.click(*self.page_point(window, resized.data['full'], (0, 0)))
                    self.after('exit-resolved', since)
                else:
                    self.display.key(window.id, leave)
                self.assertFalse(self.after('fullscreenchange', since).data['full'])
                self.wait_designed(window, since)
                self.assertIsNone(first_within(lambda: self.log.matching('/beacon/keydown'), 0.5),
                                  'the page saw the key that ended its full screen')

    def test_f11_fills_the_screen_without_the_page_asking_and_escape_is_the_page_s(self):
        window, _ = self.open_game()
        since = time.monotonic()
        self.display.key(window.id, 'F11')
        resized = self.wait_full_screen(window, since)
        self.assertFalse(resized.data['fullscreen'], 'F11 put the page itself in full screen')

        since = time.monotonic()
        self.display.key(window.id, 'Escape')
        self.assertEqual(self.after('keydown', since).data['key'], 'Escape')
        self.assertIsNone(first_within(lambda: FULLSCREEN not in self.display.wm_state(window.id),
                                       1), 'Escape ended the full screen F11 began')

        # The page's own full screen inside it ends with Escape, and F11's stays.
        since = time.monotonic()
        self.display.click(*self.page_point(window, resized.data['full'], (0, 0)))
        self.assertTrue(self.after('fullscreenchange', since).data['full'])
        since = time.monotonic()
        self.display.key(window.id, 'Escape')
        self.assertFalse(self.after('fullscreenchange', since).data['full'])
        self.assertIsNone(first_within(lambda: FULLSCREEN not in self.display.wm_state(window.id),
                                       1), 'the page took the full screen F11 began with it')

        since = time.monotonic()
        self.display.key(window.id, 'F11')
        self.wait_designed(window, since)
        self.assertEqual([r.data['key'] for r in self.log.matching('/beacon/keydown')],
                         ['Escape'], 'the page saw F11, or the Escape that ended its full screen')

    def test_leaving_full_screen_puts_a_moved_window_back_as_the_player_left_it(self):
        window, _ = self.open_game()
        self.display.move(window.id, 60, 40)
        self.display.resize(window.id, 900, 560)
        self.assertEventually(lambda: self.display.geometry(window.id).client_size, (900, 560))
        placed = self.display.geometry(window.id)
        for enter, leave in (('button', 'Escape'), ('F11', 'F11')):
            with self.subTest(enter=enter, leave=leave):
                since = time.monotonic()
                if enter == 'button':
                    self.press_full_screen_button(window)
                else:
                    self.display.key(window.id, enter)
                self.wait_full_screen(window, since)
                since = time.monotonic()
                self.display.key(window.id, leave)
                self.assertEventually(lambda: FULLSCREEN in self.display.wm_state(window.id),
                                      False, msg='the window stayed full screen')
                self.assertEventually(lambda: self.display.geometry(window.id), placed)
                self.wait_page_fits(placed.client_size, since)

    def test_home_window_refuses_full_screen(self):
        window, _ = self.open_home()
        geometry = self.display.geometry(window.id)
        since = time.monotonic()
        self.press_full_screen_button(window, (0, 0))
        self.assertEqual(self.after('fullscreen-rejected', since).data['error'], 'TypeError')
        self.display.key(window.id, 'F11')
        changed = first_within(lambda: FULLSCREEN in self.display.wm_state(window.id) or
                               self.display.geometry(window.id) != geometry, 1.5)
        self.assertIsNone(changed, 'the home window changed')
        self.assertEqual(self.display.geometry(window.id).outer[2:], HOME_OUTER_SIZE)
        self.assertEqual(self.log.matching('/beacon/fullscreenchange'), [])


class PointerLockTest(PlayerTestCase):

    def click_pad(self, window, layout, offset):
        self.display.click(*self.page_point(window, layout.data['pad'], offset))

    def test_game_page_of_the_portal_captures_the_mouse_until_escape(self):
        window, layout = self.open_game()
        since = time.monotonic()
        self.click_pad(window, layout, GAME_BROWSER_OFFSET)
        self.assertTrue(self.after('pointerlockchange', since).data['locked'])
        since = time.monotonic()
        self.display.key(window.id, 'Escape')
        self.assertFalse(self.after('pointerlockchange', since).data['locked'])

        # In full screen, one Escape ends both, as in a browser.
        since = time.monotonic()
        self.display.click(*self.page_point(window, layout.data['full'], GAME_BROWSER_OFFSET))
        full = self.after('resized', since, where=lambda r: r.data['fullscreen'])
        self.assertEventually(lambda: self.display.geometry(window.id).outer, (0, 0) + SCREEN)
        since = time.monotonic()
        self.display.click(*self.page_point(window, full.data['pad'], (0, 0)))
        self.assertTrue(self.after('pointerlockchange', since).data['locked'])
        since = time.monotonic()
        self.display.key(window.id, 'Escape')
        self.assertFalse(self.after('pointerlockchange', since).data['locked'])
        self.assertFalse(self.after('fullscreenchange', since).data['full'])
        self.assertEqual(self.log.matching('/beacon/pointerlockerror'), [])

    def test_mouse_capture_needs_a_click_and_escape_frees_it_from_a_page_that_asks_again(self):
        insistent = player_page('Game', script="""
        pad.requestPointerLock();
        document.addEventListener('pointerlockchange', function () {
          if (!document.pointerLockElement) pad.requestPointerLock();
        });""")
        window, layout = self.open_game(insistent)
        self.log.beacon('pointerlockerror')
        self.assertEqual(self.log.matching('/beacon/pointerlockchange'), [],
                         'the page captured the mouse without a click')
        for attempt in range(2):
            since = time.monotonic()
            self.click_pad(window, layout, GAME_BROWSER_OFFSET)
            self.assertTrue(self.after('pointerlockchange', since).data['locked'])
            since = time.monotonic()
            self.display.key(window.id, 'Escape')
            self.assertFalse(self.after('pointerlockchange', since).data['locked'])
            self.after('pointerlockerror', since)
            locked = first_within(lambda: [r for r in self.log.matching('/beacon/pointerlockchange')
                                           if r.monotonic > since and r.data['locked']], 1.5)
            self.assertIsNone(locked, 'the page took the mouse back after Escape')

    def test_a_frame_of_another_origin_in_the_game_page_does_not_keep_the_mouse(self):
        frame = player_page('Frame', script="""
        pad.addEventListener('click', function () {
          setTimeout(function () {
            beacon('held', {locked: !!document.pointerLockElement});
          }, 1000);
        });""")
        game = page(title='Game', body=f"""
        <iframe src="https://{OTHER_HOST}/Parv/frame" style="position:absolute;left:0;top:0;
                width:600px;height:300px;border:0"></iframe>""")
        window, _ = self.open_game(game, {(OTHER_HOST, '/Parv/frame'): frame})
        layout = self.log.beacon('layout', 60, where=lambda r: r.host == OTHER_HOST)
        self.click_pad(window, layout, GAME_BROWSER_OFFSET)
        self.assertFalse(self.log.beacon('held').data['locked'],
                         'a frame of another origin kept the mouse')

    def test_mouse_capture_is_refused_elsewhere(self):
        other_game = page(script=f"location.replace('https://{OTHER_HOST}/Parv/game');")
        for where in ('home window', 'game window, page of another origin'):
            with self.subTest(where=where):
                self.fresh_world()
                if where == 'home window':
                    window, layout = self.open_home()
                    offset = (0, 0)
                else:
                    window, _ = self.open_game(other_game,
                                               {(OTHER_HOST, '/Parv/game'): player_page()})
                    layout = self.log.beacon('layout', 60, where=lambda r: r.host == OTHER_HOST)
                    offset = GAME_BROWSER_OFFSET
                since = time.monotonic()
                self.click_pad(window, layout, offset)
                self.after('pointerlockerror', since)
                self.assertEqual(self.log.matching('/beacon/pointerlockchange'), [])


# What a page asks for, and how the engine tells it the answer; each runs on the same click.
PERMISSION_REQUESTS = """
function outcome(promise) {
  return promise.then(function (value) { return 'resolved ' + value; },
                      function (error) { return 'rejected ' + error.name; });
}
function media(constraints) {
  return outcome(navigator.mediaDevices.getUserMedia(constraints).then(function () {
    return 'a stream';
  }));
}
function screen(constraints) {
  return outcome(navigator.mediaDevices.getDisplayMedia(constraints).then(function () {
    return 'a stream';
  }));
}
var requests = {
  location: function () {
    return new Promise(function (answer) {
      navigator.geolocation.getCurrentPosition(function () { answer('a position'); },
                                               function (e) { answer('error ' + e.code); });
    });
  },
  notifications: function () { return outcome(Notification.requestPermission()); },
  microphone: function () { return media({audio: true}); },
  camera: function () { return media({video: true}); },
  'camera and microphone': function () { return media({audio: true, video: true}); },
  'screen capture': function () { return screen({video: true}); },
  'screen and audio capture': function () { return screen({video: true, audio: true}); },
  midi: function () { return outcome(navigator.requestMIDIAccess({sysex: true})); },
  'persistent storage': function () { return outcome(navigator.storage.persist()); },
  'storage quota': function () {
    return new Promise(function (answer) {
      navigator.webkitPersistentStorage.requestQuota(1 << 30,
          function (bytes) { answer('granted ' + bytes); },
          function (e) { answer('error ' + e.name); });
    });
  },
  clipboard: function () { return outcome(navigator.clipboard.readText()); },
};
document.getElementById('ask').addEventListener('click', function () {
  Object.keys(requests).forEach(function (name) {
    var asked = performance.now();
    requests[name]().then(function (answer) {
      beacon('answered', {name: name, answer: answer,
                          ms: Math.round(performance.now() - asked)});
    });
  });
});
"""

# Each request and the answer that refuses it.
REFUSED = {
    'location': 'error 1',                                     # PERMISSION_DENIED
    'notifications': 'resolved denied',
    'microphone': 'rejected NotAllowedError',
    'camera': 'rejected NotAllowedError',
    'camera and microphone': 'rejected NotAllowedError',
    'screen capture': 'rejected NotAllowedError',
    'screen and audio capture': 'rejected NotAllowedError',
    'midi': 'rejected SecurityError',
    'persistent storage': 'resolved false',
    'storage quota': 'granted 0',
    'clipboard': 'rejected NotAllowedError',
}

# Devices that stand in for a camera and a microphone, so that asking for them reaches the
# client's answer instead of failing for want of a device.
FAKE_DEVICES = {'QTWEBENGINE_CHROMIUM_FLAGS': '--use-fake-device-for-media-stream'}


def asking_page():
    return page(title='Asking page', body="""
    <div id="ask" class="target" style="left:40px;top:60px">ask</div>""",
                script=_LAYOUT + PERMISSION_REQUESTS)


class PermissionTest(PlayerTestCase):

    def test_every_request_is_answered_as_refused_in_both_windows(self):
        for where in ('home window', 'game window'):
            with self.subTest(where=where):
                self.fresh_world()
                if where == 'home window':
                    window, layout = self.open_home(asking_page(), env=FAKE_DEVICES)
                    offset = (0, 0)
                else:
                    window, layout = self.open_game(asking_page(), env=FAKE_DEVICES)
                    offset = GAME_BROWSER_OFFSET
                self.display.click(*self.page_point(window, layout.data['ask'], offset))
                answers, waited = {}, {}

                def all_answered():
                    for r in self.log.matching('/beacon/answered'):
                        answers[r.data['name']] = r.data['answer']
                        waited[r.data['name']] = r.data['ms']
                    return len(answers) == len(REFUSED)
                # A request left unanswered waits for ever; any deadline tells it apart.
                first_within(all_answered, 20)
                self.assertEqual(answers, REFUSED, f'answers after (ms): {waited}')


class ReloadTest(PlayerTestCase):

    def test_f5_and_ctrl_r_load_the_page_again_in_either_window(self):
        for where, path in (('home window', LOGIN_PATH), ('game window', GAME_PATH)):
            with self.subTest(where=where):
                self.fresh_world()
                window, _ = self.open_home() if where == 'home window' else self.open_game()
                for n, keys in enumerate(('F5', 'ctrl+r'), start=2):
                    self.display.key(window.id, keys)
                    self.log.wait(path, where=lambda r, n=n: len(self.log.matching(path)) >= n)
                    self.assertEventually(lambda: len(self.log.matching('/beacon/layout')), n)

    def test_a_held_f5_reloads_once_with_focus_in_a_field(self):
        typing_page = player_page('Typing page', script="""
        var field = document.createElement('input');
        field.id = 'field';
        field.className = 'target';
        field.style.cssText = 'left:360px;top:60px';
        document.body.appendChild(field);
        addEventListener('load', function () { field.focus(); });""")
        for where, path in (('home window', LOGIN_PATH), ('game window', GAME_PATH)):
            with self.subTest(where=where):
                self.fresh_world()
                if where == 'home window':
                    window, layout = self.open_home(typing_page)
                    offset = (0, 0)
                else:
                    window, layout = self.open_game(typing_page)
                    offset = GAME_BROWSER_OFFSET
                self.assertTrue(self.display.autorepeat(), 'the X server does not repeat keys')
                self.display.click(*self.page_point(window, layout.data['field'], offset))
                self.display.hold(window.id, 'F5', 4)
                self.log.wait(path, where=lambda r: len(self.log.matching(path)) >= 2)
                first_within(lambda: len(self.log.matching(path)) > 2, 3)
                self.assertEqual(len(self.log.matching(path)), 2, 'loads of the page')

    def test_f5_brings_the_login_page_after_the_network_was_down_at_start(self):
        self.world.serve_time(harness.time_answer(harness.DEFAULT_INSTANT))
        client = self.start_client()
        window = client.wait_home_window()
        # Nothing listens for the portal: the login page fails at once.
        self.assertIsNone(first_within(lambda: self.log.matching(LOGIN_PATH), 2))
        self.world.serve_portal({LOGIN_PATH: player_page()})
        self.display.key(window.id, 'F5')
        loaded = self.log.beacon('layout', timeout=30)
        self.assertEqual(loaded.host, PORTAL_HOST)
        self.assertEqual(len(self.log.matching(LOGIN_PATH)), 1)


if __name__ == '__main__':
    harness.main()
