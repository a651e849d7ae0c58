#!/usr/bin/python3
"""A window a game page opens for itself stays on the screen, frame included, however large it
asks to be and wherever it asks to stand, also on a busy machine, where the window manager's
frame arrives late."""

import os

import harness
from harness import LOGIN_PATH, ClientTestCase, first_within, js, page, wait_until

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
POPUP_PATH = '/Parv/popup'
BUSY_SECONDS = 90     # a bound on the load beside the client, whatever happens to the test


def opener_page():
    """A game page that opens, on the key 'g', a popup with window features asking for
    20000 x 20000, and on 'h' one that moves and resizes itself once loaded."""
    return page(title='Game', script=f"""
    document.addEventListener('keydown', function (e) {{
      beacon('key', {{key: e.key}});
      if (e.key == 'g') window.open({js(POPUP_PATH)}, '', 'left=0,top=0,width=20000,height=20000');
      if (e.key == 'h') window.open({js(POPUP_PATH + '#resize')});
    }});""")


def popup_page():
    return page(title='Popup', script="""
    if (location.hash) {
      moveTo(-3000, -3000);
      resizeTo(20000, 20000);
    }
    addEventListener('load', function () { beacon('popup-loaded'); });""")


class PopupBoundsTest(ClientTestCase):

    def busy(self):
        """Every processor of the machine busy beside the client, for a bounded time."""
        for n in range(os.cpu_count() or 1):
            self.world.start_program(['timeout', str(BUSY_SECONDS), '/usr/bin/python3', '-c',
                                      'while True: pass'], f'busy-{n}')

    def popups(self):
        return [w for w in self.display.windows() if w.title.endswith('Popup')]

    def test_a_popup_asking_for_more_than_the_screen_stays_on_it_frame_included(self):
        screen = self.screen
        for key, how in (('g', 'window features'), ('h', 'moveTo and resizeTo')):
            for load in ('idle', 'busy'):
                with self.subTest(how=how, machine=load):
                    self.fresh_world()
                    self.serve({LOGIN_PATH: harness.starts_the_game(GAME_TITLE),
                                GAME_PATH: opener_page(), POPUP_PATH: popup_page()})
                    if load == 'busy':
                        self.busy()
                    client = self.start_client()
                    window = client.wait_window(GAME_TITLE, timeout=90)
                    self.log.beacon('loaded', timeout=60,
                                    where=lambda r: GAME_PATH in r.data['url'])
                    self.display.key(window.id, key)
                    self.log.beacon('popup-loaded', timeout=60)
                    popup = wait_until(self.popups, 20, 'the popup window')[0]

                    def off_screen():
                        g = self.display.geometry(popup.id)
                        x, y, width, height = g.outer
                        framed = g.left + g.right + g.top + g.bottom > 0
                        inside = (x >= 0 and y >= 0 and x + width <= screen[0]
                                  and y + height <= screen[1])
                        return None if inside and framed else (g.outer, framed)
                    # Once the popup has settled, with its frame, it lies on the screen, and
                    # stays there.
                    wait_until(lambda: not off_screen(), 15, 'the popup to lie on the screen')
                    self.assertIsNone(first_within(off_screen, 3),
                                      'the popup left the screen')
                    client.close(window)
                    self.assertEqual(client.exit_code(), 0)


if __name__ == '__main__':
    harness.main()
