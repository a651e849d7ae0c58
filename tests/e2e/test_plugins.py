#!/usr/bin/python3
"""Content for the shipped Pepper plug-ins: a page (or a frame of another origin) that embeds
either plug-in keeps the client alive, the plug-in gets its instance, the page loads, and closing
still ends the program with exit code 0 and leaves no process behind (the harness checks that
at every exit), also when a page's loop
cuts the shut-down short; with the 3D plug-in alone, all of it in the one process. A page whose
renderer is killed shows an error page in its window, and F5 serves the page again; a window
the game opened shows one too, which the player closes."""

import os
import signal
import time

import harness
from harness import (LOGIN_PATH, PAGE_COLOUR, ClientTestCase, first_within, js, page,
                     starts_the_game, wait_until)
from harness.isolation import OTHER_HOST, PORTAL_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
POPUP_PATH = '/Parv/popup'
# The background of the page that stands in for one whose renderer is gone.
STOPPED_COLOUR = (0xf2, 0xf2, 0xf2)
FRAME_PATH = '/ad'
# The page is asked for about two seconds, the shut-down gets about two more: a few seconds.
CLOSE_BOUND = 8
PLUGIN_TYPES = {'flash': 'application/x-shockwave-flash',
                'fancy': 'application/fancy-npruntime-fancy3d-plugin'}


def embeds(*names, script=''):
    """A page with an <embed> for each named fake plug-in."""
    tags = ''.join(f'<embed type="{PLUGIN_TYPES[name]}" src="/g.swf" width="200" height="100">'
                   for name in names)
    return page(body=tags, script=script)


SPIN_AFTER_LOAD = """
    addEventListener('load', function () { setTimeout(function () { while (true) {} }, 300); });"""


class PluginContentTest(ClientTestCase):
    plugins_shipped = True

    def test_plugin_content_keeps_the_client_alive_and_closing_ends_it(self):
        """Both plug-ins shipped."""
        # window -> the routes, the page (host, path) that holds the plug-ins, the plug-ins
        cases = {
            'Flash in the game page': (
                'game', {GAME_PATH: embeds('flash')}, (PORTAL_HOST, GAME_PATH), {'flash'}),
            '3D plug-in in the game page': (
                'game', {GAME_PATH: embeds('fancy')}, (PORTAL_HOST, GAME_PATH), {'fancy'}),
            'both in a frame of another origin in the home page': (
                'home', {LOGIN_PATH: page(body=f'<iframe src="https://{OTHER_HOST}{FRAME_PATH}" '
                                               'width="500" height="300"></iframe>'),
                         (OTHER_HOST, FRAME_PATH): embeds('flash', 'fancy')},
                (OTHER_HOST, FRAME_PATH), {'flash', 'fancy'}),
            'both in a game page that spins once loaded': (
                'game', {GAME_PATH: embeds('flash', 'fancy', script=SPIN_AFTER_LOAD)},
                (PORTAL_HOST, GAME_PATH), {'flash', 'fancy'}),
        }
        for case, (window, routes, holder, plugins) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                portal = {LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: page()}
                portal.update(routes)
                self.serve(portal)
                client = self.start_client()
                if window == 'home':
                    target = client.wait_home_window()
                else:
                    target = client.wait_window(GAME_TITLE, timeout=60)
                host, path = holder
                self.log.beacon('loaded', timeout=60, where=lambda r: r.host == host and
                                r.data['url'].endswith(path))
                wait_until(lambda: plugins <= {name for name, _ in
                                               self.world.plugin_instances()},
                           30, f'instances of {sorted(plugins)}')
                time.sleep(1)    # a plug-in that ends the client does so at once
                self.assertTrue(client.running(), 'the plug-in content ended the client')
                self.assertIn(target.id, {w.id for w in self.display.windows()})

                closed = time.monotonic()
                client.close(target)
                self.assertEqual(client.exit_code(timeout=30), 0)
                self.assertLess(time.monotonic() - closed, CLOSE_BOUND,
                                'the process outlived its windows')

    def test_the_3d_plugin_alone_runs_in_the_one_process(self):
        frame = page(body=f'<iframe src="https://{OTHER_HOST}{FRAME_PATH}" width="500" '
                          'height="300"></iframe>')
        cases = {
            'in the game page': ('game', {GAME_PATH: embeds('fancy')}, (PORTAL_HOST, GAME_PATH)),
            'in a game page that spins once loaded': (
                'game', {GAME_PATH: embeds('fancy', script=SPIN_AFTER_LOAD)},
                (PORTAL_HOST, GAME_PATH)),
            'in a frame of another origin in the home page': (
                'home', {LOGIN_PATH: frame, (OTHER_HOST, FRAME_PATH): embeds('fancy')},
                (OTHER_HOST, FRAME_PATH)),
        }
        for case, (window, routes, (host, path)) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                portal = {LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: page()}
                portal.update(routes)
                self.serve(portal)
                executable = self.client_copy(plugins={
                    'npfancygame.dll': self.helper('plugins/libfake-fancy.so')})
                client = self.start_client(executable)
                if window == 'home':
                    target = client.wait_home_window()
                else:
                    target = client.wait_window(GAME_TITLE, timeout=60)
                self.log.beacon('loaded', timeout=60, where=lambda r: r.host == host and
                                r.data['url'].endswith(path))
                wait_until(lambda: self.world.plugin_instances(), 30, 'an instance')
                time.sleep(1)
                self.assertTrue(client.running(), 'the plug-in content ended the client')
                self.assertEqual(self.world.plugin_instances(),
                                 [('fancy', str(client.process.pid))])
                self.assertEqual(client.helper_processes(), [])
                closed = time.monotonic()
                client.close(target)
                self.assertEqual(client.exit_code(timeout=30), 0)
                self.assertLess(time.monotonic() - closed, CLOSE_BOUND,
                                'the process outlived its windows')

    def test_a_client_killed_outright_leaves_no_process_behind(self):
        # The hardest way a shut-down is cut short: nothing of the client runs any more.
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE),
                    GAME_PATH: embeds('flash', 'fancy', script=SPIN_AFTER_LOAD)})
        client = self.start_client()
        client.wait_window(GAME_TITLE, timeout=60)
        wait_until(lambda: len(self.world.plugin_instances()) == 2, 30, 'both instances')
        self.assertTrue(client.helper_processes('renderer'))
        os.kill(client.process.pid, signal.SIGKILL)
        client.process.wait(10)
        client.check_nothing_left()

    def test_a_killed_renderer_shows_an_error_page_and_f5_serves_the_page_again(self):
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE),
                    GAME_PATH: embeds('flash', 'fancy')})
        client = self.start_client()
        game = client.wait_window(GAME_TITLE, timeout=60)
        first = self.log.beacon('loaded', timeout=60,
                                where=lambda r: r.data['url'].endswith(GAME_PATH))
        centre = self.client_centre(game)
        wait_until(lambda: self.display.pixel(*centre) == PAGE_COLOUR, 20, 'the game page shown')

        renderers = client.helper_processes('renderer')
        self.assertTrue(renderers, 'no renderer process of its own to kill')
        for pid in renderers:
            os.kill(pid, signal.SIGKILL)
        wait_until(lambda: self.display.pixel(*centre) != PAGE_COLOUR, 20,
                   'the dead page to give way to an error page')
        time.sleep(1)
        self.assertTrue(client.running(), 'the killed renderer ended the client')
        self.assertEqual(self.display.titles(), [GAME_TITLE])
        served = len(self.log.matching(GAME_PATH))

        self.display.key(game.id, 'F5')
        self.log.beacon('loaded', timeout=30, where=lambda r: r.data['url'].endswith(GAME_PATH)
                        and r.query['load'] != first.query['load'])
        self.assertGreater(len(self.log.matching(GAME_PATH)), served)
        wait_until(lambda: self.display.pixel(*centre) == PAGE_COLOUR, 20,
                   'the game page shown again')

        client.close(game)
        self.assertEqual(client.exit_code(timeout=30), 0)

    def test_a_window_the_game_opened_shows_an_error_page_when_its_renderer_is_killed(self):
        # The popup's renderer is the game page's or one of its own: every renderer goes.
        opener = page(body='<div id="go" class="target" style="left:40px;top:60px">go</div>',
                      script=f"""
        document.getElementById('go').addEventListener('click', function () {{
          window.open({js(POPUP_PATH)});
        }});
        addEventListener('load', function () {{ beacon('button', rectOf('go')); }});""")
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: opener,
                    POPUP_PATH: page(title='Popup')})
        client = self.start_client()
        game = client.wait_window(GAME_TITLE, timeout=60)
        button = self.log.beacon('button', timeout=60).data
        geometry = self.display.geometry(game.id)
        self.display.click(geometry.x + GAME_BROWSER_OFFSET[0] + button['x'],
                           geometry.y + GAME_BROWSER_OFFSET[1] + button['y'])
        popup = wait_until(lambda: [w for w in self.display.windows() if w.id != game.id], 20,
                           'window.open to open a window')[0]
        self.log.beacon('loaded', timeout=30, where=lambda r: r.data['url'].endswith(POPUP_PATH))
        # A corner of the client area: the notice's text stands in its middle.
        inside = self.display.geometry(popup.id)
        corner = (inside.x + 10, inside.y + 10)
        wait_until(lambda: self.display.pixel(*corner) == PAGE_COLOUR, 20, 'the popup shown')

        for pid in client.helper_processes('renderer'):
            os.kill(pid, signal.SIGKILL)
        self.assertEventually(lambda: self.display.pixel(*corner), STOPPED_COLOUR, timeout=20,
                              msg='the popup shows no error page')
        self.assertTrue(client.running(), 'the killed renderer ended the client')
        self.assertEqual(sorted(w.id for w in self.display.windows()), sorted([game.id, popup.id]))

        # The popup has no player keys: F5 brings nothing back, and the notice stays.
        served = len(self.log.matching(POPUP_PATH))
        self.display.key(popup.id, 'F5')
        self.assertIsNone(first_within(lambda: len(self.log.matching(POPUP_PATH)) > served, 2),
                          'F5 reloaded the popup')
        self.assertEqual(self.display.pixel(*corner), STOPPED_COLOUR)

        client.close(popup)
        client.wait_gone(popup.id)
        time.sleep(1)
        self.assertTrue(client.running(), 'closing the popup ended the client')
        self.assertEqual(self.display.titles(), [GAME_TITLE])
        client.close(game)
        self.assertEqual(client.exit_code(timeout=30), 0)


if __name__ == '__main__':
    harness.main()
