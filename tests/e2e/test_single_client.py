#!/usr/bin/python3
"""One client per user and display: a second start while the client runs brings the running
client's window (the home window, or the game window after the hand-over) back from minimized,
raised and active, and ends with exit code 0 without a time request or a clock or zone call; a
client that was killed, or that no longer answers, does not keep the next start from running."""

import os
import re
import signal
import time

import harness
from harness import (HOME_TITLE, LOGIN_PATH, TIME_PATH, ClientTestCase, page, starts_the_game,
                     wait_until)

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'


class SingleClientTest(ClientTestCase):

    def active_window(self):
        out = self.display.run('xprop', '-root', '_NET_ACTIVE_WINDOW')
        match = re.search(r'window id # (0x[0-9a-f]+)', out)
        return int(match.group(1), 16) if match else None

    def test_a_second_start_brings_the_running_window_back_and_ends(self):
        cases = {
            'home window': ({LOGIN_PATH: page()}, {}),
            'game window, with a startup id': (
                {LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: page(title='Game')},
                {'DESKTOP_STARTUP_ID': 'parvex-test-launch'}),
        }
        for case, (portal, env) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                self.serve(portal)
                user = self.world.user()
                first = self.start_client(user=user)
                if case == 'home window':
                    window = first.wait_home_window()
                else:
                    window = first.wait_window(GAME_TITLE, timeout=60)
                self.log.wait(LOGIN_PATH, timeout=60)
                wait_until(lambda: self.timedated.calls('SetTimezone'), 20, 'SetTimezone')
                self.display.run('xdotool', 'windowminimize', '--sync', window.id)
                wait_until(lambda: '_NET_WM_STATE_HIDDEN' in self.display.wm_state(window.id),
                           10, 'the window to be minimized')
                time_requests = len(self.log.matching(TIME_PATH))
                calls = len(self.timedated.calls())

                second = self.start_client(user=user, env=env)
                self.assertEqual(second.exit_code(timeout=20), 0)
                self.assertEventually(
                    lambda: '_NET_WM_STATE_HIDDEN' in self.display.wm_state(window.id), False,
                    msg='the window stayed minimized')
                self.assertEventually(self.active_window, int(window.id, 16),
                                      msg='the window was not made the active one')
                self.assertTrue(first.running())
                self.assertEqual(len(self.log.matching(TIME_PATH)), time_requests,
                                 'the second start asked the time service')
                self.assertEqual(len(self.timedated.calls()), calls,
                                 'the second start touched the clock or the zone')
                self.assertEqual([w.id for w in self.display.windows()], [window.id])

    def test_a_client_killed_or_stuck_does_not_keep_the_next_start_from_running(self):
        for case, signum in (('killed', signal.SIGKILL), ('stopped', signal.SIGSTOP)):
            with self.subTest(case):
                self.fresh_world()
                self.serve()
                user = self.world.user()
                first = self.start_client(user=user)
                window = first.wait_home_window()
                self.log.wait(LOGIN_PATH, timeout=60)
                os.killpg(first.process.pid, signum)
                if signum == signal.SIGKILL:
                    first.wait_gone(window.id)
                    others = set()    # its window's id may come again
                else:
                    others = {window.id}

                started = time.monotonic()
                second = self.start_client(user=user)
                second.wait_window(HOME_TITLE, timeout=60,
                                   where=lambda w: w.id not in others and
                                   second.is_home_window(w))
                self.assertLess(time.monotonic() - started, 30)
                wait_until(lambda: len(self.log.matching(LOGIN_PATH)) == 2, 20,
                           "the second start's login page")
                if signum == signal.SIGSTOP:
                    os.killpg(first.process.pid, signal.SIGKILL)


if __name__ == '__main__':
    harness.main()
