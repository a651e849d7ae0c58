#!/usr/bin/python3
"""What portal pages do to the client beyond the main road: a page that asks before it is left
gets the engine's own leave-page question, in either window; and once the game window is up,
the hidden home page can no longer end the game or open another one, and its scripts stop."""

import harness
from harness import LOGIN_PATH, ClientTestCase, first_within, js, page, wait_until
from harness.isolation import PORTAL_HOST

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
NEXT_PATH = '/Parv/next'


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

    def test_home_page_is_put_away_for_good_once_the_game_is_up(self):
        after = (f"alert('ping'); confirm({js('go|43|Another')}); prompt({js('go|44|More')});"
                 + sync_beacon('dialogs-returned') + """
        var n = 0;
        setInterval(function () {
          beacon('tick', {n: ++n});
          alert('ping');
          alert('go|45|Yet another');
        }, 50);""")
        self.serve({LOGIN_PATH: command_then(f'go|42|{GAME_TITLE}', after),
                    GAME_PATH: page(title='Game 42')})
        client = self.start_client()
        client.wait_window(GAME_TITLE, timeout=60)
        self.log.beacon('dialogs-returned')

        first_within(lambda: False, 1)     # time for a page that still ran to show it
        ticks = len(self.log.matching('/beacon/tick'))
        other_game = first_within(lambda: [r.path for r in self.log.matching(prefix='/Parv/Play/')
                                           if r.path != GAME_PATH], 2.5)
        self.assertIsNone(other_game, 'the hidden home page opened another game')
        self.assertEqual(len(self.log.matching('/beacon/tick')), ticks,
                         'the hidden home page still runs its scripts')
        self.assertEqual(self.display.titles(), [GAME_TITLE])
        self.assertTrue(client.running(), 'a dialog of the hidden home page ended the game')

        client.close(self.display.find(GAME_TITLE)[0])
        self.assertEqual(client.exit_code(), 0)


if __name__ == '__main__':
    harness.main()
