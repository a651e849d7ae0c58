#!/usr/bin/python3
"""One client per user and display: a second start while the client runs brings the running
client's window (the home window, or the game window after the hand-over) back from minimized,
raised and active, and ends the launcher's busy feedback for the id the start was given, and
ends with exit code 0 without a time request or a clock or zone call, however $DISPLAY spells the
display and wherever the runtime directory is; a client that was
killed, that no longer answers, or whose windows are gone, does not keep the next start from
running; processes that connect to its socket and keep silent cost it nothing.

The module has a /tmp of its own: its tests make what users share there."""

import os
import re
import shlex
import signal
import stat
import time

import harness
from harness import (HOME_TITLE, LOGIN_PATH, TIME_PATH, ClientTestCase, page, starts_the_game,
                     wait_until)

GAME_PATH = '/Parv/Play/42'
GAME_TITLE = 'Server 1'
GAME_BROWSER_OFFSET = (0, -8)    # the game page starts 8 pixels above the client area
NOBODY = 65534     # an ordinary user, who cannot write to /, as players are
# A session's limit on open files, hard as well as soft.
SESSION_FILES = 1024
# Connects to the unix socket argv[1] argv[2] times, each time waiting for room in its queue,
# keeps every connection silent and open, and reports how many it got.
HOLD_SILENT = """
import resource, socket, sys, time
resource.setrlimit(resource.RLIMIT_NOFILE, (4096, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
held, failed = [], 0
for _ in range(int(sys.argv[2])):
    peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        peer.connect(sys.argv[1])
        held.append(peer)
    except OSError:
        peer.close()
        failed += 1
print(f'held {len(held)} failed {failed}', flush=True)
time.sleep(600)
"""
# A game page that, once loaded, spins for good: its client's shut-down takes the whole bound.
SPINS_ONCE_LOADED = page(script="""
    addEventListener('load', function () {
      beacon('spinning');
      setTimeout(function () { while (true) {} }, 300);
    });""")


def startup_message(text):
    """(kind, {key: value}) of a startup-notification message: `remove: ID=...`, its values
    quoted or escaped with backslashes, as the protocol allows either."""
    kind, _, rest = text.partition(':')
    tokens, current, quoted = [], '', False
    characters = iter(rest)
    for c in characters:
        if c == '\\':
            current += next(characters, '')
        elif c == '"':
            quoted = not quoted
        elif c == ' ' and not quoted:
            tokens.append(current)
            current = ''
        else:
            current += c
    tokens.append(current)
    return kind, dict(token.split('=', 1) for token in tokens if '=' in token)


class SingleClientTest(ClientTestCase):

    # starting as a launcher would

    def launcher(self, user_id=None, unset=(), files=None):
        """A script that starts the client as user `user_id` (None: this one), without the
        environment variables `unset`, with at most `files` open files."""
        command = []
        if user_id is not None:
            command += ['setpriv', f'--reuid={user_id}', f'--regid={user_id}', '--clear-groups',
                        '--']
        if unset:
            command += ['env', *(f'--unset={name}' for name in unset)]
        command.append(self.executable())
        lines = ['#!/bin/sh']
        if files:
            lines.append(f'ulimit -n {files}')    # the engine raises its soft limit to the hard one
        lines.append('exec ' + ' '.join(shlex.quote(part) for part in command))
        path = os.path.join(self.world.run_dir, f'launcher-{len(os.listdir(self.world.run_dir))}')
        with open(path, 'w') as out:
            out.write('\n'.join(lines) + '\n')
        os.chmod(path, 0o755)
        return path

    def user_of_their_own(self, uid):
        """A fresh user whose home, runtime and start directories belong to `uid`, in a world
        whose directories `uid` may pass through to reach them."""
        user = self.world.user()
        for directory in (self.run_dir, self.world.run_dir,
                          os.path.dirname(self.world.bus.socket),
                          os.path.dirname(self.world.session_bus.socket)):
            os.chmod(directory, 0o711)
        for top in (user.home, user.runtime):
            os.chown(top, uid, uid)
            for parent, directories, files in os.walk(top):
                for name in directories + files:
                    os.chown(os.path.join(parent, name), uid, uid, follow_symlinks=False)
        cwd = self.world.workdir()
        os.chmod(cwd, 0o755)
        return user, cwd

    def hand_over_socket(self, directory):
        sockets = [os.path.join(directory, name) for name in os.listdir(directory)
                   if stat.S_ISSOCK(os.lstat(os.path.join(directory, name)).st_mode)]
        self.assertEqual(len(sockets), 1, f'sockets in {directory}: {sockets}')
        return sockets[0]

    # the tests

    def active_window(self):
        out = self.display.run('xprop', '-root', '_NET_ACTIVE_WINDOW')
        match = re.search(r'window id # (0x[0-9a-f]+)', out)
        return int(match.group(1), 16) if match else None

    def watch_startup_messages(self):
        """A function that gives the startup-notification messages seen on the display from now
        on, each as startup_message reads it."""
        watcher = self.world.start_program([self.helper('startup-watch')], 'startup-watch')
        wait_until(lambda: 'watching' in watcher.log(), 20, 'the startup watcher')
        return lambda: [startup_message(line) for line in watcher.log().splitlines()[1:]]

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
                startup_messages = self.watch_startup_messages()

                second = self.start_client(user=user, env=env)
                self.assertEqual(second.exit_code(timeout=20), 0)
                self.assertEventually(
                    lambda: '_NET_WM_STATE_HIDDEN' in self.display.wm_state(window.id), False,
                    msg='the window stayed minimized')
                self.assertEventually(self.active_window, int(window.id, 16),
                                      msg='the window was not made the active one')
                # The launcher shows its busy feedback until the sequence of the id it gave is
                # removed; a start without one has nothing to end.
                ended = [('remove', {'ID': env['DESKTOP_STARTUP_ID']})] \
                    if 'DESKTOP_STARTUP_ID' in env else []
                self.assertEventually(startup_messages, ended,
                                      msg="the launcher's startup feedback was not ended")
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

    def test_a_start_just_after_a_busy_close_runs_as_a_first_start(self):
        # The page holds its window's close up, and then the shut-down its whole bound.
        for delay in (0.3, 0.4, 0.5):
            with self.subTest(f'{delay} s after the close'):
                self.fresh_world()
                self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: SPINS_ONCE_LOADED})
                user = self.world.user()
                first = self.start_client(user=user)
                game = first.wait_window(GAME_TITLE, timeout=60)
                self.log.beacon('spinning', timeout=60)
                time.sleep(1)    # the page is well into its loop
                first.close(game)
                time.sleep(delay)

                second = self.start_client(user=user)
                second.wait_home_window(timeout=60)
                wait_until(lambda: len(self.log.matching(TIME_PATH)) == 2, 20,
                           "the second start's time request")
                self.assertEqual(first.exit_code(timeout=20), 0)
                self.assertTrue(second.running())

    def test_a_start_while_the_game_asks_before_it_is_left_hands_over(self):
        guarded = page(title='Game', body="""
        <input id="field" style="position:absolute;left:40px;top:40px;width:200px;height:30px">""",
                       script="""
        addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = 'x'; });
        addEventListener('load', function () { beacon('layout', {field: rectOf('field')}); });""")
        self.serve({LOGIN_PATH: starts_the_game(GAME_TITLE), GAME_PATH: guarded})
        user = self.world.user()
        first = self.start_client(user=user)
        game = first.wait_window(GAME_TITLE, timeout=60)
        field = self.log.beacon('layout', timeout=60).data['field']
        self.display.click(*self.page_point(game, field, GAME_BROWSER_OFFSET))
        self.display.run('xdotool', 'type', '--delay', '20', 'unsaved')
        known = {w.id for w in self.display.windows()}
        first.close(game)
        question = wait_until(lambda: [w for w in self.display.windows() if w.id not in known],
                              20, 'the leave-page question')

        second = self.start_client(user=user)
        self.assertEqual(second.exit_code(timeout=20), 0, 'the start did not hand over')
        self.assertEqual(len(self.log.matching(TIME_PATH)), 1)
        self.display.key(question[0].id, 'Escape')    # stay
        first.wait_gone(question[0].id)
        time.sleep(3)
        self.assertTrue(first.running(), '"stay" ended the program')
        self.assertEqual([w.id for w in self.display.windows()], [game.id])

    def test_one_client_per_user_and_display_however_spelled_and_wherever_its_directory_is(self):
        def another_users_fallback(user):
            os.makedirs('/tmp/runtime-nobody', exist_ok=True)    # made by root, first
            os.chmod('/tmp/runtime-nobody', 0o755)
            return {}

        def too_long(user):
            directory = os.path.join(user.runtime, 'r' * 100)
            os.mkdir(directory, 0o700)
            os.chown(directory, NOBODY, NOBODY)
            return {'XDG_RUNTIME_DIR': directory}

        def another_users_runtime(user):
            directory = os.path.join(user.runtime, 'roots')
            os.mkdir(directory, 0o700)
            return {'XDG_RUNTIME_DIR': directory}

        def usual(user):
            return {}

        same = (lambda name: name, lambda name: name)
        cases = {
            'no XDG_RUNTIME_DIR, another user made /tmp/runtime-USER first (0755)':
                (another_users_fallback, ('XDG_RUNTIME_DIR',), same),
            'XDG_RUNTIME_DIR too long for a socket path': (too_long, (), same),
            "XDG_RUNTIME_DIR another user's": (another_users_runtime, (), same),
            ':N, then unix:N': (usual, (), (lambda name: name, lambda name: 'unix' + name)),
            ':N, then unix:N.0': (usual, (), (lambda name: name,
                                              lambda name: f'unix{name}.0')),
            ':N.0, then :N': (usual, (), (lambda name: name + '.0', lambda name: name)),
        }
        for case, (directory, unset, (first_display, second_display)) in cases.items():
            with self.subTest(case):
                self.fresh_world()
                self.serve()
                user, cwd = self.user_of_their_own(NOBODY)
                env = directory(user)
                launcher = self.launcher(NOBODY, unset)
                first = self.world.start_client(
                    launcher, user=user, cwd=cwd,
                    env={**env, 'DISPLAY': first_display(self.display.name)})
                first.wait_home_window()
                self.log.wait(LOGIN_PATH, timeout=60)
                wait_until(lambda: self.timedated.calls('SetTimezone'), 20, 'SetTimezone')
                time_requests = len(self.log.matching(TIME_PATH))
                calls = len(self.timedated.calls())

                second = self.world.start_client(
                    launcher, user=user, cwd=cwd,
                    env={**env, 'DISPLAY': second_display(self.display.name)})
                self.assertEqual(second.exit_code(timeout=20), 0,
                                 'the second start did not hand over')
                self.assertTrue(first.running())
                self.assertEqual(len(self.log.matching(TIME_PATH)), time_requests,
                                 'the second start asked the time service')
                self.assertEqual(len(self.timedated.calls()), calls,
                                 'the second start touched the clock or the zone')

    def test_silent_peers_on_the_socket_cost_the_client_nothing(self):
        self.serve()
        user = self.world.user()
        first = self.start_client(self.launcher(files=SESSION_FILES), user=user)
        window = first.wait_home_window()
        self.log.wait(LOGIN_PATH, timeout=60)
        holder = self.world.start_program(
            ['/usr/bin/python3', '-c', HOLD_SILENT, self.hand_over_socket(user.runtime), '1000'],
            'silent-peers')
        wait_until(lambda: 'held' in holder.log(), 60, 'the silent peers to connect')
        self.assertIn('held 1000 failed 0', holder.log())
        time.sleep(3)    # longer than a start takes to speak

        self.assertTrue(first.running(), 'the client ended')
        logins = len(self.log.matching(LOGIN_PATH))
        self.display.key(window.id, 'F5')
        wait_until(lambda: len(self.log.matching(LOGIN_PATH)) > logins, 20, 'the reload')
        time_requests = len(self.log.matching(TIME_PATH))
        second = self.start_client(user=user)
        self.assertEqual(second.exit_code(timeout=20), 0, 'the start did not hand over')
        self.assertEqual(len(self.log.matching(TIME_PATH)), time_requests)
        self.assertTrue(first.running(), 'the client ended')


if __name__ == '__main__':
    harness.main(private_tmp=True)
