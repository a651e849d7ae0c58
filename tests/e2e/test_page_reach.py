#!/usr/bin/python3
"""Where pages can go and what they can load beyond the portal's HTTPS: no page of either window
reaches the client's own resources (qrc:), neither by navigating its top frame there (by script
or by a link) nor as an image or a fetch, and no top frame leaves HTTPS for plain HTTP. A page
that tries stays where it is."""

import time

import harness
from harness import (HOME_TITLE, LOGIN_PATH, PAGE_COLOUR, ClientTestCase, Response, js, page,
                     wait_until)
from harness.isolation import PORTAL_ADDRESS, PORTAL_HOST
from harness.web import HttpServer

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
ICON = 'qrc:/parvex/icon/256.png'
PLAIN_PAGE = f'http://{PORTAL_HOST}/Parv/plain'
PLAIN_POPUP = f'http://{PORTAL_HOST}/Parv/plain-popup'
REDIRECT_PATH = '/Parv/to-plain'
SPOT = {'x': 600, 'y': 400}      # a point of the page clear of its targets


def leaving_page(target, load_it=True):
    """A page with a link to `target` that goes there by script on the key 'n', opens it in a
    window of its own on 'w', goes to a redirect to plain HTTP on 'r', reports four times a second that it is still the one shown, and
    (with `load_it`) reports what an image and a fetch of `target` gave."""
    return page(title='Leaving', body=f"""
    <a id="link" class="target" style="left:40px;top:60px" href={js(target)}>link</a>""",
                script=f"""
    var target = {js(target)};
    document.addEventListener('keydown', function (e) {{
      beacon('key', {{key: e.key}});
      if (e.key == 'n') location.href = target;
      if (e.key == 'r') location.href = {js(REDIRECT_PATH)};
      if (e.key == 'w') window.open(target);
    }});
    setInterval(function () {{ beacon('alive'); }}, 250);
    function tryImage() {{
      return new Promise(function (resolve) {{
        var img = new Image();
        img.onload = function () {{
          var readable = false;
          try {{
            var canvas = document.createElement('canvas');
            canvas.width = img.width; canvas.height = img.height;
            var context = canvas.getContext('2d');
            context.drawImage(img, 0, 0);
            context.getImageData(0, 0, 1, 1);
            readable = true;
          }} catch (tainted) {{}}
          resolve({{loaded: true, width: img.width, readable: readable}});
        }};
        img.onerror = function () {{ resolve({{loaded: false}}); }};
        img.src = target;
      }});
    }}
    function tryFetch() {{
      return fetch(target).then(function (r) {{ return r.blob(); }}).then(
        function (b) {{ return {{loaded: true, size: b.size}}; }},
        function () {{ return {{loaded: false}}; }});
    }}
    addEventListener('load', function () {{
      if ({js(load_it)}) Promise.all([tryImage(), tryFetch()]).then(function (got) {{
        beacon('subresources', {{image: got[0], fetch: got[1]}});
      }});
      beacon('layout', {{link: rectOf('link')}});
    }});""")


def starts_game_on(game_page):
    return {LOGIN_PATH: page(script=f"""
    addEventListener('load', function () {{
      setTimeout(function () {{ alert({js('go|42|' + GAME_TITLE)}); }}, 200);
    }});"""), GAME_PATH: game_page}


class PageReachTest(ClientTestCase):

    def open_window(self, where, routes_for):
        """The client with `routes_for(path)` serving the page under test at `path`, in the
        home window or the game window; (client, window, browser offset)."""
        if where == 'home window':
            self.serve(routes_for(LOGIN_PATH))
            client = self.start_client()
            return client, client.wait_home_window(), (0, 0)
        routes = starts_game_on(None)
        routes.update(routes_for(GAME_PATH))
        self.serve(routes)
        client = self.start_client()
        return client, client.wait_window(GAME_TITLE), GAME_BROWSER_OFFSET

    def leave_by_script_and_by_link(self, client, window, offset, layout, title):
        """The page tries to leave on a key ('n'), then the player clicks its link: it stays."""
        load = layout.query['load']
        self.display.key(window.id, 'n')
        self.log.beacon('key', where=lambda r: r.data['key'] == 'n')
        self.assert_page_stays(client, window, offset, load, title)
        self.display.click(*self.page_point(window, layout.data['link'], offset))
        self.assert_page_stays(client, window, offset, load, title)

    def assert_page_stays(self, client, window, offset, load, title):
        """The page that loaded first is still the one shown, a second and a half on."""
        since = time.time()
        wait_until(lambda: any(r.wall > since + 1.5 for r in self.log.matching('/beacon/alive')
                               if r.query['load'] == load), 10,
                   'the page to show it is still there')
        gone = [r for r in self.log.matching('/beacon/alive')
                if r.wall > since + 1 and r.query['load'] != load]
        self.assertEqual(gone, [], 'the page was replaced')
        self.assertTrue(client.running())
        self.assertEqual(self.display.find(title)[0].id, window.id)
        self.assertEqual(self.display.pixel(*self.page_point(window, SPOT, offset)), PAGE_COLOUR,
                         'something else is shown in the page')

    def test_no_page_reaches_the_clients_own_resources(self):
        for where in ('home window', 'game window'):
            with self.subTest(where):
                self.fresh_world()
                client, window, offset = self.open_window(
                    where, lambda path: {path: leaving_page(ICON)})
                title = HOME_TITLE if where == 'home window' else GAME_TITLE
                layout = self.log.beacon('layout', timeout=60)
                self.leave_by_script_and_by_link(client, window, offset, layout, title)
                got = self.log.beacon('subresources').data
                self.assertEqual(got, {'image': {'loaded': False}, 'fetch': {'loaded': False}})
                if where == 'game window':
                    self.check_popup_shows_no_icon(window)
                client.close(window)
                self.assertEqual(client.exit_code(), 0)

    def check_popup_shows_no_icon(self, window):
        """A window the page opens on the icon stays blank: the engine's own white page."""
        known = {w.id for w in self.display.windows()}
        self.display.key(window.id, 'w')
        popup = wait_until(lambda: [w for w in self.display.windows() if w.id not in known], 20,
                           'the popup window')[0]
        time.sleep(1.5)     # time for the icon to show, where it would
        geometry = self.display.geometry(popup.id)
        for dx, dy in ((0, 0), (-60, -60), (60, 60)):
            point = (geometry.x + geometry.width // 2 + dx, geometry.y + geometry.height // 2 + dy)
            self.assertEqual(self.display.pixel(*point), (255, 255, 255),
                             f'the popup shows something at {point}')

    def test_no_top_frame_leaves_https_for_plain_http(self):
        for where in ('home window', 'game window'):
            with self.subTest(where):
                self.fresh_world()
                plain = HttpServer('plain', PORTAL_ADDRESS, self.log, {
                    '/Parv/plain': page(title='Plain'),
                    '/Parv/plain-popup': page(title='Plain popup')}).start()
                try:
                    self.check_stays_on_https(where)
                finally:
                    plain.stop()

    def check_stays_on_https(self, where):
        to_plain = Response('', status=302, headers=[('Location', PLAIN_PAGE)])
        client, window, offset = self.open_window(
            where, lambda path: {path: leaving_page(PLAIN_PAGE, load_it=False),
                                 REDIRECT_PATH: to_plain})
        title = HOME_TITLE if where == 'home window' else GAME_TITLE
        layout = self.log.beacon('layout', timeout=60)
        load = layout.query['load']

        self.leave_by_script_and_by_link(client, window, offset, layout, title)

        self.display.key(window.id, 'r')
        self.log.wait(REDIRECT_PATH)
        self.assert_page_stays(client, window, offset, load, title)
        self.assertEqual([str(r) for r in self.log.matching(prefix='/Parv/plain')], [])
        client.close(window)
        self.assertEqual(client.exit_code(), 0)

    def test_no_popup_leaves_https_for_plain_http(self):
        plain = HttpServer('plain', PORTAL_ADDRESS, self.log,
                           {'/Parv/plain-popup': page(title='Plain popup')}).start()
        self.addCleanup(plain.stop)
        popup = page(title='Popup', script=f"""
        addEventListener('load', function () {{
          beacon('popup-loaded');
          setTimeout(function () {{ location.href = {js(PLAIN_POPUP)}; }}, 200);
        }});""")
        client, window, offset = self.open_window(
            'game window', lambda path: {path: leaving_page('/Parv/popup', load_it=False),
                                         '/Parv/popup': popup})
        self.log.beacon('layout', timeout=60)
        self.display.key(window.id, 'w')
        self.log.beacon('popup-loaded')
        self.assertIsNone(self.log.absent(prefix='/Parv/plain', duration=2.5),
                          'the popup left HTTPS')
        self.assertEqual(len([w for w in self.display.windows() if w.title.endswith('Popup')]), 1,
                         'the popup is no longer shown')
        client.close(window)
        self.assertEqual(client.exit_code(), 0)


if __name__ == '__main__':
    harness.main()
