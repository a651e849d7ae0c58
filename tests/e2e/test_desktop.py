#!/usr/bin/python3
"""The client on the desktops players have: in a Wayland session it still runs on X11, where it
can place its windows; on a high-density screen, at a Qt scale factor, its windows keep their
designed size in Qt's scaled pixels and stay centred."""

import math

import harness
from harness import (HOME_OUTER_SIZE, HOME_TITLE, LOGIN_PATH, PAGE_COLOUR, ClientTestCase, page)
from harness.isolation import PORTAL_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_CLIENT_SIZE = (1024, 600)

# A 4K screen: room for the game window at a scale factor of 2.
SCREEN_4K = (3840, 2160)

# What a Wayland session gives its programs; left alone, Qt 5 follows it outside GNOME.
WAYLAND_SESSION = {'XDG_SESSION_TYPE': 'wayland', 'WAYLAND_DISPLAY': 'wayland-0',
                   'XDG_CURRENT_DESKTOP': 'KDE', 'XDG_SESSION_DESKTOP': 'KDE'}

# The login page raises the page command when clicked, so that the home window can be looked at
# for as long as needed first.
LOGIN_PAGE = page(script=f"""
document.addEventListener('click', function () {{ alert('go|42|{GAME_TITLE}'); }});""")


def scaled(size, factor):
    return tuple(round(n * factor) for n in size)


class DesktopTest(ClientTestCase):
    screen = SCREEN_4K

    def test_a_wayland_session_still_gets_x11_windows_it_can_place(self):
        for case, env in (('the session is Wayland', WAYLAND_SESSION),
                          ('the user asks Qt for Wayland',
                           dict(WAYLAND_SESSION, QT_QPA_PLATFORM='wayland'))):
            with self.subTest(case):
                self.fresh_world()
                self.serve()
                client = self.start_client(env=env)
                self.log.wait(LOGIN_PATH, host=PORTAL_HOST, timeout=60)
                window = client.wait_home_window()
                geometry = self.display.geometry(window.id)
                self.assertEqual(geometry.outer[:2], geometry.centred_origin(self.screen),
                                 geometry)
                self.assertEventually(lambda: self.display.pixel(*self.client_centre(window)),
                                      PAGE_COLOUR,
                                      msg='the login page is not what the window shows')
                client.close(window)
                self.assertEqual(client.exit_code(), 0)
                # Qt says so when it tries a platform whose plug-in is missing, as Wayland's is
                # on the test machine; where it is installed, Qt would have used it.
                self.assertNotIn('platform plugin "wayland"', client.log(),
                                 'the client tried Wayland first')

    def test_windows_keep_their_designed_size_and_stay_centred_at_a_scale_factor(self):
        # The factor comes from the user's environment, or from the desktop's scaling, which
        # desktops hand to X11 programs as the Xft.dpi resource (96 per 100%).
        for case, env, dpi, factor in (('QT_SCALE_FACTOR=2', {'QT_SCALE_FACTOR': '2'}, None, 2),
                                       ('QT_SCALE_FACTOR=1.5', {'QT_SCALE_FACTOR': '1.5'}, None,
                                        1.5),
                                       ('desktop at 200%', {}, 192, 2)):
            with self.subTest(case):
                self.fresh_world()
                if dpi:
                    self.display.run('xprop', '-root', '-f', 'RESOURCE_MANAGER', '8s', '-set',
                                     'RESOURCE_MANAGER', f'Xft.dpi:\t{dpi}\n')
                self.serve({LOGIN_PATH: LOGIN_PAGE, GAME_PATH: page(title='Game 42')})
                client = self.start_client(env=env)
                home = client.wait_window(HOME_TITLE)
                self.assertEventually(lambda: self.display.pixel(*self.client_centre(home)),
                                      PAGE_COLOUR, timeout=60)
                # The frame is drawn in device pixels, and Qt takes it in whole scaled pixels:
                # the outer size may miss by the rounding of its edges, up to one scaled pixel.
                self.assertScaledOuter(home, HOME_OUTER_SIZE, factor, slack=math.ceil(factor))
                # The home browser is 1 pixel wider than the client area and 8 shorter; the page
                # measures it in scaled pixels, the screen in device pixels (rounded).
                loaded = self.log.beacon('loaded').data
                geometry = self.display.geometry(home.id)
                for got, wanted in zip(geometry.client_size, scaled(
                        (loaded['width'] - 1, loaded['height'] + 8), factor)):
                    self.assertLessEqual(abs(got - wanted), 0 if factor == int(factor) else 1,
                                         f'the login page measures {loaded}; {geometry}')

                self.display.click(*self.client_centre(home))
                game = client.wait_window(GAME_TITLE, timeout=60)
                geometry = self.display.geometry(game.id)
                self.assertEqual(geometry.client_size, scaled(GAME_CLIENT_SIZE, factor),
                                 geometry)
                self.assertCentred(game, slack=math.ceil(factor))
                client.close(game)
                self.assertEqual(client.exit_code(), 0)

    def assertScaledOuter(self, window, designed, factor, slack):
        geometry = self.display.geometry(window.id)
        for got, wanted in zip(geometry.outer[2:], scaled(designed, factor)):
            self.assertLessEqual(abs(got - wanted), slack, geometry)
        self.assertCentred(window, slack)

    def assertCentred(self, window, slack):
        geometry = self.display.geometry(window.id)
        for got, wanted in zip(geometry.outer[:2], geometry.centred_origin(self.screen)):
            self.assertLessEqual(abs(got - wanted), slack, geometry)


if __name__ == '__main__':
    harness.main()
