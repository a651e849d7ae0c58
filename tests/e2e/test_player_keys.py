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

    def wait_designed(self, window):
        """Back to its designed client size, centred as it was, out of full screen."""
        self.assertEventually(lambda: FULLSCREEN in self.display.wm_state(window.id), False,
                              msg='the window stayed full screen')
        self.assertEventually(lambda: self.display.geometry(window.id).client_size,
                              GAME_CLIENT_SIZE)
        geometry = self.display.geometry(window.id)
        self.assertEqual(geometry.outer[:2], geometry.centred_origin(), geometry)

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
                self.wait_designed(window)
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

        self.display.key(window.id, 'F11')
        self.wait_designed(window)
        self.assertEqual([r.data['key'] for r in self.log.matching('/beacon/keydown')],
                         ['Escape'], 'the page saw F11')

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


if __name__ == '__main__':
    harness.main()
