#!/usr/bin/python3
"""The clock and zone at start: the served instant reaches timedated's SetTime and the zone its
SetTimezone before the login page is requested; an unreachable service, one that answers with an
error status, an implausible instant or a time service that keeps the clock itself (time sync)
still switch the zone; an answer that
cannot be read, however hostile, shows an error box and leaves the clock, the zone and the portal
alone. A system bus that takes connections and never answers, or a time service slow to answer
SetTime, holds the window back a second or two at most."""

import os
import socket
import tempfile
import time

import harness
from harness import (HOME_TITLE, HOME_OUTER_SIZE, LOGIN_PATH, TIME_PATH,
                     ClientTestCase, Response, time_answer, wait_until)
from harness.isolation import TIME_HOST

ZONE = 'Asia/Bangkok'
WHITE = (255, 255, 255)
# What a person waits for a window at most before taking the start for failed, from the exec.
PROMPT_WINDOW = 5


def silent_bus_socket(test):
    """A listening unix socket that takes every connection and never says a word: a bus whose
    daemon is wedged; its address for DBUS_SYSTEM_BUS_ADDRESS."""
    directory = tempfile.mkdtemp(prefix='parvex-silent-')
    path = os.path.join(directory, 'bus')
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(64)
    test.addCleanup(listener.close)
    return f'unix:path={path}'


class ClockTest(ClientTestCase):

    def test_served_instant_and_zone_are_set_before_the_login_page(self):
        for instant in (1781000000, 2**31):   # a day in 2026, and the first second past 2038
            with self.subTest(unixtime=instant):
                self.fresh_world()
                self.serve(time=time_answer(instant))
                client = self.start_client()
                login = self.log.wait(LOGIN_PATH, timeout=60)
                calls = wait_until(lambda: len(self.timedated.calls()) >= 2 and
                                   self.timedated.calls(), 20, 'SetTime and SetTimezone')
                self.assertEqual([(c.method, c.args) for c in calls],
                                 [('SetTime', (instant * 1_000_000, False, True)),
                                  ('SetTimezone', (ZONE, True))])

                asked = self.log.matching(TIME_PATH, host=TIME_HOST)
                self.assertEqual(len(asked), 1, 'one answered attempt is enough')
                self.assertEqual(asked[0].method, 'GET')
                self.assertEqual(asked[0].headers.get('content-type'),
                                 'application/json;charset=UTF-8')
                timeline = [c for c in self.timedated.timeline()
                            if c.method in ('SetTime', 'SetTimezone')]
                self.assertTrue(all(asked[0].wall < c.wall < login.wall for c in timeline),
                                f'time request {asked[0].wall:.3f}, mock {timeline}, login '
                                f'page {login.wall:.3f}')
                client.close(client.wait_home_window())
                self.assertEqual(client.exit_code(), 0)

    def test_unreachable_time_service_still_switches_the_zone(self):
        self.serve(time=None)
        client = self.start_client()
        self.log.wait(LOGIN_PATH, timeout=90)
        client.wait_home_window()
        wait_until(lambda: self.timedated.calls('SetTimezone'), 20, 'SetTimezone')
        self.assertEqual(self.timedated.calls(), [harness.bus.Call('SetTimezone', (ZONE, True))])

    def test_an_error_status_is_no_answer(self):
        for status in (503, 404):
            with self.subTest(status=status):
                self.fresh_world()
                self.serve(time=Response('the service is busy', status=status,
                                         content_type='text/plain'))
                client = self.start_client()
                self.log.wait(LOGIN_PATH, timeout=90)
                home = client.wait_home_window()
                wait_until(lambda: self.timedated.calls('SetTimezone'), 20, 'SetTimezone')
                self.assertEqual(self.timedated.calls(),
                                 [harness.bus.Call('SetTimezone', (ZONE, True))])
                self.assertEqual(list(client.seen), [home.id], 'a window besides the home window')
                self.assertEqual(len(self.log.matching(TIME_PATH, host=TIME_HOST)), 11)

    def test_implausible_instant_is_like_no_answer(self):
        for instant in (0, 9223372036854):    # 1970, and the year 294 247
            with self.subTest(unixtime=instant):
                self.fresh_world()
                self.serve(time=time_answer(instant))
                client = self.start_client()
                self.log.wait(LOGIN_PATH, timeout=60)
                home = client.wait_home_window()
                wait_until(lambda: self.timedated.calls('SetTimezone'), 20, 'SetTimezone')
                self.assertEqual(self.timedated.calls(),
                                 [harness.bus.Call('SetTimezone', (ZONE, True))])
                self.assertEqual(list(client.seen), [home.id], 'a window besides the home window')

    def test_time_sync_keeps_the_clock_and_the_zone_still_switches(self):
        self.timedated.set_time_sync(True)
        self.serve()
        client = self.start_client()
        self.log.wait(LOGIN_PATH, timeout=60)
        home = client.wait_home_window()
        wait_until(lambda: self.timedated.calls('SetTimezone'), 20, 'SetTimezone')
        self.assertEqual([c.method for c in self.timedated.calls()], ['SetTime', 'SetTimezone'])
        with open(self.timedated.log_path) as log:
            self.assertIn('SetTime raised', log.read(), 'the mock accepted SetTime')
        self.assertIs(self.timedated.property('NTP'), True, 'time sync was switched off')
        self.assertEqual(list(client.seen), [home.id], 'a window besides the home window')
        self.assertTrue(client.running())

    def test_a_bus_that_never_answers_is_like_no_bus(self):
        for case in ('silent socket', 'stopped daemon'):
            with self.subTest(case):
                self.fresh_world()
                self.serve()
                env = None
                if case == 'silent socket':
                    env = {'DBUS_SYSTEM_BUS_ADDRESS': silent_bus_socket(self)}
                else:
                    self.world.bus.freeze(self)
                started = time.time()
                client = self.start_client(env=env)
                login = self.log.wait(LOGIN_PATH, timeout=30)
                self.assertLess(login.wall - started, PROMPT_WINDOW, 'the login page came late')
                home = client.wait_home_window(timeout=PROMPT_WINDOW)
                if case == 'stopped daemon':
                    self.world.bus.thaw()
                time.sleep(1)   # what a thawed daemon still had queued reaches the mock
                self.assertEqual(self.timedated.calls(), [])
                closed = time.monotonic()
                client.close(home)
                self.assertEqual(client.exit_code(), 0)
                self.assertLess(time.monotonic() - closed, PROMPT_WINDOW)

    def test_a_set_time_answered_late_or_never_holds_the_window_back_briefly(self):
        for delay in (5, 'never'):
            with self.subTest(answered_after=delay):
                self.fresh_world()
                self.timedated.restart(SetTimeDelay=delay)
                self.serve()
                started = time.time()
                client = self.start_client()
                login = self.log.wait(LOGIN_PATH, timeout=40)
                client.wait_home_window(timeout=30)
                self.assertLess(time.time() - started, 4, 'the home window came late')
                calls = wait_until(lambda: len(self.timedated.calls()) >= 2 and
                                   self.timedated.calls(), 20, 'SetTime and SetTimezone')
                self.assertEqual([c.method for c in calls], ['SetTime', 'SetTimezone'])
                zone = [c.wall for c in self.timedated.timeline() if c.method == 'SetTimezone']
                self.assertLess(zone[0], login.wall, 'the zone came after the login page')
                self.assertEqual(self.timedated.property('Timezone'), ZONE)
                if delay != 'never':
                    time.sleep(delay)    # the late answer comes and changes nothing
                self.assertTrue(client.running())
                self.assertEqual(len(self.timedated.calls()), 2)

    def test_answer_that_cannot_be_read_shows_an_error_box_then_a_blank_home_window(self):
        answers = {
            'no JSON': Response('the service is busy', content_type='text/plain'),
            # Deep enough to overflow any reader or printer that recurses.
            'nested 90000 deep': Response('{"unixtime":' + '[' * 90000 + ']' * 90000 + '}',
                                          content_type='application/json'),
            'a megabyte string': Response('{"unixtime":"' + 'x' * 1_000_000 + '"}',
                                          content_type='application/json'),
        }
        for name, answer in answers.items():
            with self.subTest(answer=name):
                self.fresh_world()
                self.check_error_box_then_blank_home_window(answer)

    def check_error_box_then_blank_home_window(self, answer):
        self.serve(time=answer)
        client = self.start_client()
        box = client.wait_window(HOME_TITLE, timeout=60)
        self.assertNotEqual(self.display.geometry(box.id).outer[2:], HOME_OUTER_SIZE,
                            'the home window came before the error box')
        self.assertEqual(self.display.windows(), [box])
        self.log.wait(TIME_PATH)
        self.display.key(box.id, 'Return')
        client.wait_gone(box.id)

        home = client.wait_home_window()
        self.assertEventually(lambda: self.display.pixel(*self.client_centre(home)), WHITE)
        self.assertIsNone(self.log.absent(LOGIN_PATH, duration=2), 'the login page was requested')
        self.assertEqual(self.timedated.calls(), [])
        self.assertTrue(client.running())


if __name__ == '__main__':
    harness.main()
