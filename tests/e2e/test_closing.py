#!/usr/bin/python3
"""Closing ends the program whatever its pages do: a game page (or a frame of another origin in
it) that spins, one that hangs in a synchronous request once hidden, one whose alert, file chooser
or colour picker is up, or a login page that spins, all end with exit code 0 within a few seconds of the close; a game that
guards against being left asks first, and "stay" keeps it running; a close while that question
is up, or the one a reload raised, only brings it forward and waits for the player's answer."""

import time

import harness
from harness import LOGIN_PATH, ClientTestCase, page, starts_the_game, wait_until
from harness.isolation import OTHER_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
HANG_PATH = '/Parv/hang'
# The page is asked for about two seconds, the shut-down gets about two more: a few seconds.
CLOSE_BOUND = 8


def once_loaded(script):
    """A page that reports `ready` and then, a moment later, runs `script`."""
    return page(script=f"""
    addEventListener('load', function () {{
      beacon('ready');
      setTimeout(function () {{ {script} }}, 300);
    }});""")


SPIN = 'beacon("spinning"); setTimeout(function () { while (true) {} }, 100);'
HANG_WHEN_HIDDEN = f"""
    document.addEventListener('visibilitychange', function () {{
      var x = new XMLHttpRequest(); x.open('GET', '{HANG_PATH}', false); x.send();
    }});
    beacon('spinning');"""
ALERT = 'beacon("spinning"); setTimeout(function () { alert("hold on"); }, 100);'


def looping_shader(iterations, heavy_on_key=False):
    """A game that draws every frame with a fragment shader looping over a bound it takes from a
    uniform: a few light frames first, then `iterations` times per pixel, which on a software
    rasteriser takes a frame a minute and more; the window's composition, on the UI thread,
    then waits inside the GL driver for the canvas. With `heavy_on_key`, the game guards
    against being left, as guarded_game() does, and its frames turn heavy only at the player's
    first key after the light ones."""
    guard = GUARD_AND_FIELD if heavy_on_key else ('', '')
    return page(body='<canvas id="c" width="512" height="512"></canvas>' + guard[0],
                script=guard[1] + """
    addEventListener('load', function () {
      var gl = document.getElementById('c').getContext('webgl2');
      if (!gl) { beacon('no-webgl'); return; }
      function shader(kind, text) {
        var s = gl.createShader(kind); gl.shaderSource(s, text); gl.compileShader(s); return s;
      }
      var program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\n' +
          'in vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }'));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\n' +
          'precision highp float; uniform int n; out vec4 colour;' +
          'void main() { float a = 0.0;' +
          '  for (int i = 0; i < n; i++) { a += sin(float(i) + gl_FragCoord.x); }' +
          '  colour = vec4(fract(a), 0.0, 0.0, 1.0); }'));
      gl.linkProgram(program);
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      var bound = gl.getUniformLocation(program, 'n'), frames = 0, heavy = false;
      var keyed = %(keyed)s;
      addEventListener('keydown', function () { keyed = true; });
      gl.uniform1i(bound, 100);
      requestAnimationFrame(function frame() {
        if (++frames >= 10 && keyed && !heavy) {
          heavy = true;
          gl.uniform1i(bound, %(iterations)d);
          beacon('heavy', {linked: gl.getProgramParameter(program, gl.LINK_STATUS)});
        }
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        requestAnimationFrame(frame);
      });
    });""" % {'iterations': iterations, 'keyed': 'false' if heavy_on_key else 'true'})


def picking(kind):
    """A game page with an input that opens the engine's own dialog when clicked."""
    return page(body=f'<input id="pick" type="{kind}" class="target" style="left:40px;top:60px">',
                script="addEventListener('load', function () { beacon('spinning', "
                       "{pick: rectOf('pick')}); });")


class ClosingTest(ClientTestCase):

    def test_closing_ends_the_program_whatever_the_page_does(self):
        cases = {
            'game page spins': ('game', {GAME_PATH: once_loaded(SPIN)}),
            'frame of another origin spins': ('game', {
                GAME_PATH: page(body=f'<iframe src="https://{OTHER_HOST}/frame"></iframe>'),
                (OTHER_HOST, '/frame'): once_loaded(SPIN)}),
            'synchronous request hangs once hidden': ('game', {
                GAME_PATH: once_loaded(HANG_WHEN_HIDDEN)}),
            "game page's alert is up": ('game', {GAME_PATH: once_loaded(ALERT)}),
            'file chooser is up': ('game', {GAME_PATH: picking('file')}),
            'colour picker is up': ('game', {GAME_PATH: picking('color')}),
            'login page spins': ('home', {LOGIN_PATH: once_loaded(SPIN)}),
        }
        for case, (window, routes) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                portal = {LOGIN_PATH: starts_the_game(GAME_TITLE), HANG_PATH: self.hanging_route()}
                portal.update(routes)
                self.serve(portal)
                client = self.start_client()
                if window == 'home':
                    target = client.wait_home_window()
                else:
                    target = client.wait_window(GAME_TITLE, timeout=60)
                spinning = self.log.beacon('spinning', timeout=60)
                known = {w.id for w in self.display.windows()}
                if spinning.data:
                    self.display.click(*self.page_point(target, spinning.data['pick'],
                                                        GAME_BROWSER_OFFSET))
                if spinning.data or 'alert' in case:
                    wait_until(lambda: [w for w in self.display.windows() if w.id not in known],
                               20, 'the dialog')
                else:
                    time.sleep(1)    # the page is well into its loop
                closed = time.monotonic()
                client.close(target)
                self.assertEqual(client.exit_code(timeout=30), 0)
                self.assertLess(time.monotonic() - closed, CLOSE_BOUND,
                                'the process outlived its windows')

    def start_guarded_game_with_unsaved_input(self, game=None, env=None):
        """The client on a guarded game page (guarded_game() unless given) whose field the
        player has typed into."""
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: game or guarded_game()})
        client = self.start_client(env=env)
        game = client.wait_window(GAME_TITLE, timeout=60)
        field = self.page_point(game, self.log.beacon('layout', timeout=60).data['field'],
                                GAME_BROWSER_OFFSET)
        self.display.click(*field)
        self.display.run('xdotool', 'type', '--delay', '20', 'unsaved')
        return client, game

    def test_closing_a_guarded_game_asks_first_and_stay_keeps_it(self):
        client, game = self.start_guarded_game_with_unsaved_input()

        for answer, leaves in (('Escape', False), ('Return', True)):
            known = {w.id for w in self.display.windows()}
            client.close(game)
            question = wait_until(
                lambda: [w for w in self.display.windows() if w.id not in known], 20,
                'the leave-page question')
            self.assertEqual(len(question), 1, question)
            time.sleep(3)    # longer than a hung page is given: the player takes their time
            self.assertTrue(client.running(), 'the close did not wait for the answer')
            self.display.key(question[0].id, answer)
            if leaves:
                self.assertEqual(client.exit_code(timeout=CLOSE_BOUND), 0)
            else:
                client.wait_gone(question[0].id)
                time.sleep(3)
                self.assertTrue(client.running(), '"stay" ended the program')
                self.assertIn(game.id, {w.id for w in self.display.windows()},
                              '"stay" took the game window away')

    def test_closing_ends_the_program_while_a_frame_holds_the_ui_thread_in_the_gl_driver(self):
        # WebGL on this world's software rasteriser, as a player who lifts the block list has:
        # a frame takes several seconds, and the window's composition waits for it.
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: looping_shader(2_000_000)})
        client = self.start_client(env={'QTWEBENGINE_CHROMIUM_FLAGS': '--ignore-gpu-blocklist'})
        game = client.wait_window(GAME_TITLE, timeout=60)
        self.assertEqual(self.log.beacon('heavy', timeout=60).data, {'linked': True})
        time.sleep(15)    # the composition waits inside the driver for a heavy frame
        closed = time.monotonic()
        client.close(game)
        self.assertEqual(client.exit_code(timeout=90), 0)
        self.assertLess(time.monotonic() - closed, 5, 'the process outlived its windows')

    def test_a_game_the_player_stayed_in_lives_on_while_its_frames_hold_the_ui_thread(self):
        # The close watch bounds a close until the program ends: never once the player chose to
        # stay, however long the game's frames then hold the client.
        client, game = self.start_guarded_game_with_unsaved_input(
            looping_shader(2_000_000, heavy_on_key=True),
            env={'QTWEBENGINE_CHROMIUM_FLAGS': '--ignore-gpu-blocklist'})
        known = {w.id for w in self.display.windows()}
        client.close(game)
        question = wait_until(lambda: [w for w in self.display.windows() if w.id not in known],
                              20, 'the leave-page question')
        self.display.key(question[0].id, 'Escape')
        client.wait_gone(question[0].id)
        self.display.key(game.id, 'x')
        self.assertEqual(self.log.beacon('heavy', timeout=60).data, {'linked': True})
        time.sleep(6)    # three times the bound, the UI thread inside the driver
        self.assertTrue(client.running(), 'the game the player stayed in was ended')

    def test_a_close_during_the_question_brings_it_forward_and_waits_for_it(self):
        # (what raised the question, the player's answer, whether the program ends)
        cases = {
            'second close, then leave': ('close', 'Return', True),
            'second close, then stay': ('close', 'Escape', False),
            'close during the reload question, then stay': ('F5', 'Escape', False),
        }
        for case, (asker, answer, leaves) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                client, game = self.start_guarded_game_with_unsaved_input()

                known = {w.id for w in self.display.windows()}
                if asker == 'close':
                    client.close(game)
                else:
                    self.display.key(game.id, 'F5')
                question = wait_until(
                    lambda: [w for w in self.display.windows() if w.id not in known], 20,
                    'the leave-page question')
                self.assertEqual(len(question), 1, question)
                # The player turns to the game window and clicks its close button.
                self.display.run('xdotool', 'windowactivate', game.id, check=False)
                client.close(game)
                self.assertEventually(self.display.active_window, int(question[0].id, 16), timeout=5,
                                      msg='the close did not bring the question forward')
                time.sleep(4)    # twice what a page that gives no answer is given
                self.assertTrue(client.running(), 'the close ended the game unanswered')
                self.assertEqual({question[0].id, game.id} - {w.id for w in self.display.windows()},
                                 set(), 'the close took the question or the game away')
                self.display.key(question[0].id, answer)
                if leaves:
                    self.assertEqual(client.exit_code(timeout=CLOSE_BOUND), 0)
                else:
                    client.wait_gone(question[0].id)
                    time.sleep(3)
                    self.assertTrue(client.running(), '"stay" ended the program')
                    self.assertIn(game.id, {w.id for w in self.display.windows()})


# A field for the player's input, and a guard against being left once they have used the page.
GUARD_AND_FIELD = ("""
        <input id="field" style="position:absolute;left:40px;top:40px;width:200px;height:30px">""",
                   """
        addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = 'x'; });
        addEventListener('load', function () { beacon('layout', {field: rectOf('field')}); });""")


def guarded_game():
    """A game page that guards against being left, with a field for the player's input."""
    return page(title='Game', body=GUARD_AND_FIELD[0], script=GUARD_AND_FIELD[1])


if __name__ == '__main__':
    harness.main()
