#!/usr/bin/python3
"""What portal pages do to the client beyond the main road: a page that asks before it is left
gets the engine's own leave-page question, in either window, and a page that imitates it gets
nothing; once the game window is up, the hidden home page can no longer end the game or open
another one, and its scripts stop. A careless or hostile page opens no windows by itself, costs
no memory for the windows it was refused, writes nothing into the log and cannot show a data:
page under the game's caption; its dialogs name the frame that raised them and can be stopped,
and its windows show their origin in their titles."""

import os
import time

import harness
from harness import LOGIN_PATH, ClientTestCase, first_within, js, page, wait_until
from harness.display import SCREEN
from harness.isolation import OTHER_HOST, PORTAL_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
NEXT_PATH = '/Parv/next'
POPUP_PATH = '/Parv/popup'
POPUP_TITLE = 'Popup'
LEAVE_PAGE_WORDS = ('Are you sure you want to leave this page? Changes that you made may not '
                    'be saved.')


def asking_page(title):
    """A page with a field and a same-tab link that asks before it is left."""
    return page(title=title, body=f"""
    <input id="field" style="position:absolute;left:40px;top:40px;width:200px;height:30px">
    <a id="next" class="target" style="left:40px;top:120px" href="{NEXT_PATH}">next</a>""",
                script="""
    addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = 'x'; });
    addEventListener('load', function () {
      beacon('asking-layout', {field: rectOf('field'), next: rectOf('next')});
    });""")


def command_then(command, after):
    """A login page that raises `command` once loaded, then runs `after`."""
    return page(script=f"""
    addEventListener('load', function () {{
      setTimeout(function () {{ alert({js(command)}); {after} }}, 200);
    }});""")


def button_page(title, script):
    """A page with one button, 'go', whose place it reports once loaded."""
    return page(title=title, body='<div id="go" class="target" style="left:40px;top:60px">go'
                                  '</div>', script=script + """
    addEventListener('load', function () { beacon('button', rectOf('go')); });""")


def pss_mb(pid):
    """The proportional set size of a process, in MB."""
    with open(f'/proc/{pid}/smaps_rollup') as rollup:
        for line in rollup:
            if line.startswith('Pss:'):
                return int(line.split()[1]) / 1024
    raise AssertionError(f'no Pss in /proc/{pid}/smaps_rollup')


def sync_beacon(what):
    # Synchronous, so that it is sent before anything can stop the page.
    return (f"var x = new XMLHttpRequest(); x.open('GET', '/beacon/{what}', false); "
            f"x.send();")


class HostilePagesTest(ClientTestCase):

    def test_leave_page_question_is_the_engines_own_in_either_window(self):
        home_page = asking_page('Login')
        routes = {
            'home window': {LOGIN_PATH: home_page, NEXT_PATH: page(title='Next')},
            'game window': {LOGIN_PATH: command_then(f'go|42|{GAME_TITLE}', ''),
                            GAME_PATH: asking_page('Game'), NEXT_PATH: page(title='Next')},
        }
        for where, portal in routes.items():
            with self.subTest(where):
                self.fresh_world()
                self.serve(portal)
                client = self.start_client()
                if where == 'home window':
                    window, offset = client.wait_home_window(), (0, 0)
                else:
                    window, offset = client.wait_window(GAME_TITLE), GAME_BROWSER_OFFSET
                self.check_leave_page_question(client, window, offset)

    def check_leave_page_question(self, client, window, offset):
        layout = self.log.beacon('asking-layout', timeout=60)
        point = {name: self.page_point(window, rect, offset)
                 for name, rect in layout.data.items()}
        self.display.click(*point['field'])
        self.display.run('xdotool', 'type', '--delay', '20', 'unsaved')

        for answer, leaves in (('Escape', False), ('Return', True)):
            known = {w.id for w in self.display.windows()}
            self.display.click(*point['next'])
            question = wait_until(
                lambda: [w for w in self.display.windows() if w.id not in known], 20,
                'the leave-page question')
            self.assertEqual(len(question), 1, question)
            self.assertTrue(client.running(), 'the question ended the client')
            self.display.key(question[0].id, answer)
            client.wait_gone(question[0].id)
            if leaves:
                self.log.wait(NEXT_PATH, host=PORTAL_HOST, timeout=20)
            else:
                self.assertIsNone(self.log.absent(NEXT_PATH), 'the page was left anyway')
        self.assertTrue(client.running())
        self.assertIn(window.id, {w.id for w in self.display.windows()})

    def test_an_imitated_leave_page_question_shows_nothing_and_gets_false(self):
        # From a frame of another origin: from the portal itself any dialog is a page command.
        frame = f'https://{OTHER_HOST}/frame'
        self.serve({LOGIN_PATH: page(body=f'<iframe src="{frame}"></iframe>'),
                    (OTHER_HOST, '/frame'): page(script=f"""
        addEventListener('load', function () {{
          setTimeout(function () {{
            beacon('confirmed', {{answer: confirm({js(LEAVE_PAGE_WORDS)})}});
          }}, 200);
        }});""")})
        client = self.start_client()
        home = client.wait_home_window()
        shown = first_within(lambda: [w for w in self.display.windows() if w.id != home.id], 3)
        self.assertIsNone(shown, 'the imitation put a window on the screen')
        self.assertFalse(self.log.beacon('confirmed', timeout=10).data['answer'])
        self.assertTrue(client.running())

    def test_home_page_is_put_away_for_good_once_the_game_is_up(self):
        after = (f"alert('ping'); confirm({js('go|43|Another')}); prompt({js('go|44|More')});"
                 + sync_beacon('dialogs-returned') + """
        var n = 0;
        setInterval(function () {
          beacon('tick', {n: ++n});
          alert('ping');
          alert('go|45|Yet another');
        }, 50);""")
        # The home page goes once the game page has loaded, and without it after a bound of
        # about 2 s.
        cases = {'game page loads': (page(title='Game 42'), 1),
                 'game page never answers': (self.hanging_route(), 3)}
        for case, (game_page, settle) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                self.serve({LOGIN_PATH: command_then(f'go|42|{GAME_TITLE}', after),
                            GAME_PATH: game_page})
                client = self.start_client()
                client.wait_window(GAME_TITLE, timeout=60)
                self.log.beacon('dialogs-returned')

                first_within(lambda: False, settle)     # time for a page that still ran to show it
                ticks = len(self.log.matching('/beacon/tick'))
                other_game = first_within(
                    lambda: [r.path for r in self.log.matching(prefix='/Parv/Play/')
                             if r.path != GAME_PATH], 2.5)
                self.assertIsNone(other_game, 'the hidden home page opened another game')
                self.assertEqual(len(self.log.matching('/beacon/tick')), ticks,
                                 'the hidden home page still runs its scripts')
                self.assertEqual(self.display.titles(), [GAME_TITLE])
                self.assertTrue(client.running(), 'a dialog of the hidden home page ended the game')

                client.close(self.display.find(GAME_TITLE)[0])
                self.assertEqual(client.exit_code(), 0)



class CarelessPagesTest(ClientTestCase):

    def open_game(self, game_page, extra=None):
        routes = {LOGIN_PATH: command_then(f'go|42|{GAME_TITLE}', ''), GAME_PATH: game_page}
        routes.update(extra or {})
        self.serve(routes)
        client = self.start_client()
        return client, client.wait_window(GAME_TITLE)

    def popups(self):
        return [w for w in self.display.windows() if w.title.endswith(f' — {POPUP_TITLE}')]

    def test_game_popups_open_on_a_click_a_few_at_a_time_and_on_the_screen(self):
        opener = button_page('Game', f"""
        var opened = 0;
        for (var i = 0; i < 50; i++) if (window.open({js(POPUP_PATH)} + '?at-load')) opened++;
        beacon('opened-at-load', {{opened: opened}});
        function openSome() {{
          for (var i = 0; i < 3; i++) window.open({js(POPUP_PATH)} + (i ? '' : '#first'));
        }}
        document.getElementById('go').addEventListener('click', openSome);
        document.addEventListener('keydown', function (e) {{ if (e.key == 'g') openSome(); }});""")
        popup = page(title=POPUP_TITLE, script=f"""
        var opened = 0;
        for (var i = 0; i < 10; i++) if (window.open({js(POPUP_PATH)} + '?from-popup')) opened++;
        if (location.hash) {{
          moveTo(-3000, -3000);
          resizeTo(20000, 20000);
        }}
        beacon('popup-loaded', {{opened: opened}});""")
        client, window = self.open_game(opener, {POPUP_PATH: popup})
        self.assertEqual(self.log.beacon('opened-at-load', timeout=60).data['opened'], 0)
        button = self.log.beacon('button')
        self.assertIsNone(first_within(self.popups, 2), 'a popup opened without a click')

        self.display.click(*self.page_point(window, button.data, GAME_BROWSER_OFFSET))
        self.assertEqual(self.log.beacon('popup-loaded').data['opened'], 0)
        first_within(lambda: len(self.popups()) > 1, 2)
        self.assertEqual(len(self.popups()), 1, 'one click, one popup')
        first_within(lambda: False, 1)     # time for the popup's moves
        outer = self.display.geometry(self.popups()[0].id).outer
        self.assertTrue(outer[0] >= 0 and outer[1] >= 0 and outer[0] + outer[2] <= SCREEN[0]
                        and outer[1] + outer[3] <= SCREEN[1], f'the popup lies at {outer}')

        # The popup covers the game now: the player's key in the game opens the next ones.
        for _ in range(5):
            self.display.key(window.id, 'g')
            first_within(lambda: False, 0.7)
        first_within(lambda: len(self.popups()) > 4, 2)
        self.assertEqual(len(self.popups()), 4, 'popups open at once')
        self.assertEqual([r for r in self.log.matching(POPUP_PATH) if r.query], [],
                         'a window opened without a click')

    def test_refused_popups_give_their_memory_back(self):
        self.serve({LOGIN_PATH: button_page('Login', f"""
        document.getElementById('go').addEventListener('click', function () {{
          window.open({js(POPUP_PATH)});
        }});
        var bursts = 0;
        document.addEventListener('keydown', function () {{
          for (var i = 0; i < 1000; i++) window.open({js(POPUP_PATH)});
          beacon('burst', {{n: ++bursts}});
        }});""")})
        client = self.start_client()
        window = client.wait_home_window()
        point = self.page_point(window, self.log.beacon('button', timeout=60).data)

        def refuse_many(round):
            # 1,000 at once from a script, all but the first blocked by the engine, and one on
            # each of 50 clicks, which reach the client.
            self.display.key(window.id, 'b')
            self.log.beacon('burst', timeout=120, where=lambda r: r.data['n'] == round)
            self.display.run('xdotool', 'mousemove', str(point[0]), str(point[1]),
                             'click', '--repeat', '50', '--delay', '30', '1', timeout=60)
            first_within(lambda: False, 3)
            return pss_mb(client.process.pid)
        # The first round also makes what the engine makes once and keeps.
        before = refuse_many(1)
        after = refuse_many(2)
        self.assertEqual(self.display.titles(), [harness.HOME_TITLE])
        # The engine's heap moves by up to about 100 MB by itself; a round kept costs 400.
        self.assertLess(after - before, 150, f'PSS {before:.0f} MB after one round of '
                                            f'refusals, {after:.0f} MB after the next')

    def test_console_messages_stay_out_of_the_log(self):
        self.serve({LOGIN_PATH: page(script="""
        addEventListener('load', function () {
          var line = new Array(1001).join('x');
          for (var i = 0; i < 20000; i++) console.error(i + ' ' + line);
          console.log('log'); console.warn('warn'); console.info('info');
          beacon('logged');
        });""")})
        client = self.start_client()
        client.wait_home_window()
        self.log.beacon('logged', timeout=120)
        first_within(lambda: False, 1)
        size = os.path.getsize(client.process.log_path)
        self.assertLess(size, 1 << 20, f'the client wrote {size} bytes')
        self.assertNotIn('xxxxxxxxxx', client.log())

    def test_a_top_frame_data_navigation_stays_on_the_game(self):
        shown = f'https://{PORTAL_HOST}/beacon/data-page-shown'
        game = page(title='Game', script=f"""
        addEventListener('load', function () {{
          setTimeout(function () {{
            location.href = 'data:text/html,<title>Login</title><img src="{shown}">';
          }}, 300);
          setTimeout(function () {{ beacon('still-here'); }}, 2000);
        }});""")
        client, window = self.open_game(game)
        self.log.beacon('still-here', timeout=60)
        self.assertEqual(self.log.matching('/beacon/data-page-shown'), [])
        self.assertEqual(self.display.titles(), [GAME_TITLE])

    def test_a_frames_dialogs_name_its_origin_and_the_player_can_stop_them(self):
        # The game's own alert comes first; then an advertisement in a frame raises alert after
        # alert, each with a text as long as the engine passes, and, once stopped, a confirm
        # and a prompt.
        game = page(title='Game', body=f'<iframe src="https://{OTHER_HOST}/advert"></iframe>',
                    script="""
        addEventListener('load', function () {
          setTimeout(function () { alert('from the game'); frames[0].postMessage('go', '*'); },
                     300);
        });""")
        advert = page(script="""
        addEventListener('message', function () {
          var alerts = 0;
          for (var i = 0; i < 30; i++) { alert('advert ' + i + new Array(4000).join(' spam')); alerts++; }
          beacon('advert-done', {alerts: alerts, confirmed: confirm('more?'),
                                 prompted: prompt('name?', 'x')});
        });""")
        client, window = self.open_game(game, {(OTHER_HOST, '/advert'): advert})
        known = {window.id}

        def next_dialog():
            dialog = wait_until(lambda: [w for w in self.display.windows() if w.id not in known],
                                30, 'the next dialog')
            self.assertEqual(len(dialog), 1, dialog)
            known.add(dialog[0].id)
            # The player reads it first: keys sent while it is still being mapped are lost.
            self.assertEventually(self.display.active_window, int(dialog[0].id, 16))
            time.sleep(0.5)
            return dialog[0].id, self.display.window_name(dialog[0].id)

        for origin in (PORTAL_HOST, OTHER_HOST, OTHER_HOST):
            dialog, title = next_dialog()
            self.assertIn(origin, title, 'the dialog does not name the origin that raised it')
            self.assertNotIn({PORTAL_HOST: OTHER_HOST, OTHER_HOST: PORTAL_HOST}[origin], title)
            x, y, width, height = self.display.geometry(dialog).outer
            self.assertTrue(x >= 0 and y >= 0 and x + width <= SCREEN[0] and
                            y + height <= SCREEN[1], f'a long text took the dialog to {x, y, width, height}')
            if len(known) < 4:
                self.display.key(dialog, 'Return')
                client.wait_gone(dialog)
        # The third dialog: the player ticks "prevent further dialogs" and dismisses it.
        self.display.key(dialog, 'alt+p')
        time.sleep(0.3)    # a mnemonic clicks the box in a short animation
        self.display.key(dialog, 'Return')
        done = self.log.beacon('advert-done', timeout=10)
        self.assertEqual(done.data, {'alerts': 30, 'confirmed': False, 'prompted': None})
        self.assertIsNone(
            first_within(lambda: [w for w in self.display.windows() if w.id not in known], 2),
            'a dialog came up after the player stopped them')
        self.assertTrue(client.running())
        self.assertEqual(self.display.titles(), [GAME_TITLE])

    def test_a_popup_shows_its_origin_in_its_title_whatever_the_page_calls_itself(self):
        opener = button_page('Game', f"""
        document.getElementById('go').addEventListener('click', function () {{
          window.open('https://{OTHER_HOST}/auth');
        }});""")
        login = page(title='Authentication Required', body='<input type="password">', script=f"""
        document.addEventListener('keydown', function (e) {{
          if (e.key == 't') document.title = {js(GAME_TITLE)};
          if (e.key == 'n') location.href = 'https://{PORTAL_HOST}{NEXT_PATH}';
        }});""")
        client, window = self.open_game(opener, {(OTHER_HOST, '/auth'): login,
                                                 NEXT_PATH: page(title='Next')})
        self.display.click(*self.page_point(window, self.log.beacon('button').data,
                                            GAME_BROWSER_OFFSET))
        popup = wait_until(lambda: [w for w in self.display.windows() if w.id != window.id],
                           20, 'the popup')[0]
        name = lambda: self.display.window_name(popup.id)
        self.assertEventually(name, f'{OTHER_HOST} — Authentication Required')
        self.log.wait('/auth', host=OTHER_HOST)
        self.display.key(popup.id, 't')
        self.assertEventually(name, f'{OTHER_HOST} — {GAME_TITLE}',
                              msg='the page took the origin out of its title')
        self.display.key(popup.id, 'n')
        self.assertEventually(name, f'{PORTAL_HOST} — Next', msg='the title kept the old origin')
        self.assertEqual(self.display.window_name(window.id), GAME_TITLE)


if __name__ == '__main__':
    harness.main()
