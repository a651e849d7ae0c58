#!/usr/bin/python3
"""Start-up and the home window: the login page in a fixed, centred window that ends the program
when closed, a portal that must prove who it is, and no page state carried from run to run."""

import harness
from harness import (HOME_OUTER_SIZE, HOME_TITLE, LOGIN_PATH, PAGE_COLOUR, ClientTestCase,
                     Response, first_within, page, wait_until)
from harness.isolation import PORTAL_HOST

LOGIN_URL = f'https://{PORTAL_HOST}{LOGIN_PATH}'


class HomeWindowTest(ClientTestCase):

    def test_login_page_in_fixed_centred_window_that_ends_the_program(self):
        self.serve()
        client = self.start_client()
        self.log.wait(LOGIN_PATH, host=PORTAL_HOST, timeout=60)
        window = client.wait_window(HOME_TITLE)
        loaded = self.log.beacon('loaded')
        self.assertEqual(loaded.data['url'], LOGIN_URL)
        self.assertEqual(loaded.data['visibility'], 'visible')
        self.assertEventually(lambda: self.display.pixel(*self.client_centre(window)),
                              PAGE_COLOUR, msg='the login page is not what the window shows')

        geometry = self.display.geometry(window.id)
        self.assertEqual(geometry.outer[2:], HOME_OUTER_SIZE, geometry)
        self.assertEqual(geometry.outer[:2], geometry.centred_origin(), geometry)

        actions = self.display.allowed_actions(window.id)
        for action in ('RESIZE', 'MAXIMIZE_HORZ', 'MAXIMIZE_VERT'):
            self.assertNotIn(f'_NET_WM_ACTION_{action}', actions)
        self.display.maximize(window.id)
        self.display.resize(window.id, 1200, 800)
        changed = first_within(lambda: self.display.geometry(window.id) != geometry and
                               self.display.geometry(window.id), 1.5)
        self.assertIsNone(changed, 'maximizing or resizing changed the home window')

        client.close(window)
        self.assertEqual(client.exit_code(), 0)
        self.assertEqual(client.seen_titles, [HOME_TITLE])

    def test_no_cookie_storage_or_cache_survives_a_run(self):
        logins = []

        def login(request):
            logins.append(request)
            # Only the first run is given state; whatever the second run shows, it kept.
            headers = [('Set-Cookie', 'visit=1; Max-Age=86400; Path=/; Secure')] \
                if len(logins) == 1 else []
            return Response(page(head='<link rel="stylesheet" href="/Parv/site.css">', script="""
                addEventListener('load', function () {
                  beacon('state', {cookie: document.cookie,
                                   stored: localStorage.getItem('parvex-visit')});
                  localStorage.setItem('parvex-visit', '1');
                });"""), headers=headers)

        self.serve({LOGIN_PATH: login,
                    '/Parv/site.css': Response('body { color: #123; }', content_type='text/css',
                                               headers=[('Cache-Control', 'max-age=86400')])})
        user = self.world.user()
        for run in (1, 2):
            client = self.start_client(user=user)
            wait_until(lambda: len(self.log.matching('/beacon/state')) >= run, 60,
                       f'run {run} to report its state')
            state = self.log.matching('/beacon/state')[run - 1]
            if run == 1:
                self.assertEqual(state.data, {'cookie': 'visit=1', 'stored': None},
                                 'the first run did not take the state it was given')
            else:
                self.assertNotIn('cookie', logins[1].headers, 'the cookie was sent again')
                self.assertEqual(state.data, {'cookie': '', 'stored': None})
            client.close(client.wait_window(HOME_TITLE))
            self.assertEqual(client.exit_code(), 0)
        self.assertEqual(len(self.log.matching('/Parv/site.css')), 2,
                         'the second run took the stylesheet from a cache')

    def test_portal_with_untrusted_certificate_is_not_shown(self):
        self.serve(certificate=self.world.pki.untrusted_portal)
        client = self.start_client()
        window = client.wait_window(HOME_TITLE)
        wait_until(lambda: any(f.server_name == PORTAL_HOST
                               for f in self.log.handshake_failures),
                   60, 'the client to try the portal')
        self.assertIsNone(self.log.absent(LOGIN_PATH), 'the login page was requested')
        self.assertIsNone(self.log.absent('/beacon/loaded', duration=0.5))
        self.assertNotEqual(self.display.pixel(*self.client_centre(window)), PAGE_COLOUR)


if __name__ == '__main__':
    harness.main()
