#!/usr/bin/python3
"""The page command: a dialog of the portal's own page opens the game window on the game page
and puts the home window away; closing the game window ends the program. The game page's sound
starts without a click, and its top eight rows, last row and last column lie outside the window."""

import io
import os
import re
import wave

import harness
from harness import (HOME_TITLE, LOGIN_PATH, ClientTestCase, Response, first_within, js, page,
                     wait_until)
from harness.isolation import OTHER_HOST, PORTAL_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_CLIENT_SIZE = (1024, 600)
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area


def commanding_page(dialog, text):
    return page(script=f"""
    addEventListener('load', function () {{
      setTimeout(function () {{ {dialog}({js(text)}); beacon('dialog-returned'); }}, 200);
    }});""")


def game_page():
    return page(title='Game 42', body="""
    <a id="open" class="target" style="left:40px;top:60px" href="#"
       onclick="window.open('/Parv/popup'); return false">open</a>
    <div id="quiet" class="target" style="left:200px;top:60px">quiet</div>""", script="""
    addEventListener('load', function () {
      beacon('game-layout', {open: rectOf('open'), quiet: rectOf('quiet')});
    });""")


class GameWindowTest(ClientTestCase):

    def test_page_command_opens_the_game_and_its_close_ends_the_program(self):
        for dialog in ('alert', 'confirm', 'prompt'):
            with self.subTest(dialog=dialog):
                self.fresh_world()
                self.serve({LOGIN_PATH: commanding_page(dialog, f'go|42|{GAME_TITLE}'),
                            GAME_PATH: game_page(),
                            '/Parv/popup': page(title='Popup')})
                client = self.start_client()
                home = client.wait_home_window()
                self.log.wait(GAME_PATH, host=PORTAL_HOST, timeout=60)
                game = client.wait_window(GAME_TITLE)
                # Centred frame included from the moment the window manager has framed it: the
                # frame is asked for before the window is shown, not learnt after.
                geometry = self.framed_geometry(game)
                self.assertEqual(geometry.client_size, GAME_CLIENT_SIZE, geometry)
                self.assertEqual(geometry.outer[:2], geometry.centred_origin(), geometry)
                client.wait_gone(home.id)
                self.assertEqual(self.display.titles(), [GAME_TITLE])
                if dialog == 'alert':
                    self.check_game_page_defaults(client, game)
                client.close(game)
                self.assertEqual(client.exit_code(), 0)

    def framed_geometry(self, window):
        def framed():
            geometry = self.display.geometry(window.id)
            return geometry if geometry.top + geometry.bottom + geometry.left + geometry.right \
                else None
        return wait_until(framed, 10, 'the window manager to frame the window')

    def check_game_page_defaults(self, client, game):
        layout = self.log.beacon('game-layout')
        point = {name: self.page_point(game, rect, GAME_BROWSER_OFFSET)
                 for name, rect in layout.data.items()}

        before = self.display.popups()
        self.display.click(*point['quiet'], button=3)
        self.log.beacon('contextmenu', where=lambda r: r.query['load'] == layout.query['load'])
        self.assertIsNone(first_within(lambda: self.display.popups() - before, 1.5),
                          'a context menu appeared in the game page')

        known = {w.id for w in self.display.windows()}
        self.display.click(*point['open'])
        self.log.wait('/Parv/popup')
        popup = wait_until(lambda: [w for w in self.display.windows() if w.id not in known], 20,
                           'window.open to open a window')
        self.assertEqual(len(popup), 1, popup)
        self.display.close(popup[0].id)
        client.wait_gone(popup[0].id)

        dropped = os.path.join(self.world.run_dir, 'dropped.html')
        with open(dropped, 'w') as out:
            out.write(f'<img src="https://{PORTAL_HOST}/beacon/dropped-file-opened">')
        source = self.world.start_program([self.helper('drag-source'), dropped], 'drag-source')
        source_window = client.wait_window('parvex drag source')
        self.display.move(source_window.id, 0, 0)   # clear of the client's windows
        self.display.drag(self.client_centre(source_window), point['quiet'])
        self.log.beacon('dropped-file-opened', timeout=20)
        self.assertRegex(wait_until(lambda: re.search(r'drop action: \d+', source.log()), 10,
                                    'the drag to end').group(0), r'[1-9]')
        source.stop()

    def test_game_page_s_top_eight_rows_last_row_and_last_column_lie_outside_the_window(self):
        edges = {'top': (255, 0, 0), 'bottom': (0, 0, 255), 'right': (255, 0, 255)}
        page_colour = (0, 128, 0)
        bands = ''.join(f'<div style="position:fixed; background:rgb{colour}; {place}"></div>'
                        for colour, place in (
                            (edges['top'], 'left:0; right:0; top:0; height:8px'),
                            (edges['bottom'], 'left:0; right:0; bottom:0; height:1px'),
                            (edges['right'], 'top:0; bottom:0; right:0; width:1px')))
        self.serve({LOGIN_PATH: commanding_page('alert', f'go|42|{GAME_TITLE}'),
                    GAME_PATH: page(title='Game 42', body=bands,
                                    background=f'rgb{page_colour}')})
        client = self.start_client()
        game = client.wait_window(GAME_TITLE)
        self.assertEventually(lambda: self.display.pixel(*self.client_centre(game)), page_colour,
                              timeout=30)
        shot = os.path.join(self.world.run_dir, 'game-window.ppm')
        colours = self.display.window_colours(game.id, shot)
        for edge, colour in edges.items():
            self.assertEqual(colours.get(colour, [])[:4], [],
                             f"the page's {edge} edge is on screen ({shot})")
        width, height = GAME_CLIENT_SIZE
        corners = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]
        page_points = set(colours.get(page_colour, []))
        self.assertEqual([corner for corner in corners if corner not in page_points], [],
                         f'the page does not reach these corners of the window ({shot})')
        client.close(game)
        self.assertEqual(client.exit_code(), 0)

    def test_command_without_caption_ends_the_program_without_a_window(self):
        self.serve({LOGIN_PATH: commanding_page('alert', 'go|42')})
        client = self.start_client()
        self.assertEqual(client.exit_code(timeout=60), 0)
        self.assertEqual(client.seen_titles, [HOME_TITLE], 'a window besides the home window')
        self.assertEqual(self.log.matching(prefix='/Parv/Play/'), [])

    def test_dialog_from_a_frame_of_another_origin_is_no_command(self):
        frame = f'https://{OTHER_HOST}/frame'
        self.serve({LOGIN_PATH: page(body=f'<iframe src="{frame}"></iframe>'),
                    (OTHER_HOST, '/frame'): commanding_page('alert', f'go|42|{GAME_TITLE}')})
        client = self.start_client()
        home = client.wait_home_window()
        self.log.beacon('dialog-returned', timeout=60, where=lambda r: r.host == OTHER_HOST)
        self.assertIsNone(self.log.absent(prefix='/Parv/Play/'), 'the game page was requested')
        self.assertEqual(self.display.windows(), [home])
        client.close(home)
        self.assertEqual(client.exit_code(), 0)



def silence():
    """Half a second of a silent WAV file."""
    out = io.BytesIO()
    with wave.open(out, 'wb') as sound:
        sound.setnchannels(1)
        sound.setsampwidth(2)
        sound.setframerate(8000)
        sound.writeframes(b'\0\0' * 4000)
    return Response(out.getvalue(), content_type='audio/wav')


def sounding_page():
    """A page that starts Web Audio and an audio element as soon as it has loaded."""
    return page(title='Game 42', script="""
    addEventListener('load', function () {
      var context = new AudioContext();
      var audio = new Audio('/Parv/silence.wav');
      audio.play().then(function () { return 'playing'; },
                        function (error) { return error.name; }).then(function (played) {
        setTimeout(function () {
          beacon('sound', {context: context.state, played: played});
        }, 500);
      });
    });""")


class GameSoundTest(ClientTestCase):

    def test_game_sound_starts_without_a_click_and_the_home_page_s_waits_for_one(self):
        expected = {'game window': {'context': 'running', 'played': 'playing'},
                    'home window': {'context': 'suspended', 'played': 'NotAllowedError'}}
        for where, sound in expected.items():
            with self.subTest(where=where):
                self.fresh_world()
                routes = {'/Parv/silence.wav': silence()}
                if where == 'game window':
                    routes.update({LOGIN_PATH: commanding_page('alert', f'go|42|{GAME_TITLE}'),
                                   GAME_PATH: sounding_page()})
                else:
                    routes[LOGIN_PATH] = sounding_page()
                self.serve(routes)
                self.start_client()
                self.assertEqual(self.log.beacon('sound', timeout=60).data, sound)


if __name__ == '__main__':
    harness.main()
