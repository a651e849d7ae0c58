"""The client as a user meets it: started from a directory with a given environment, seen only
through its windows, ended through them, and judged by its exit code."""

import os
import re
import shutil

from .processes import Process, command_line, session_members
from .waits import wait_until

HOME_TITLE = 'VELTRION'
HOME_OUTER_SIZE = (840, 480)


def copy_client(build_dir, destination, engine=True, font=True, plugins=None, ruffle=False):
    """A copy of the build tree's runnable client, with pieces left out or added:
    `engine` True copies the real engine library, a path puts that file in its place;
    `plugins` maps file names under plugins/ to files to copy there; `ruffle` copies the
    shipped Ruffle (plugins/ruffle)."""
    os.makedirs(os.path.join(destination, 'plugins'), exist_ok=True)
    if ruffle:
        shutil.copytree(os.path.join(build_dir, 'plugins', 'ruffle'),
                        os.path.join(destination, 'plugins', 'ruffle'))
    shutil.copy2(os.path.join(build_dir, 'parvex'), destination)
    if engine:
        source = os.path.join(build_dir, 'libparvex-engine.so') if engine is True else engine
        shutil.copy2(source, os.path.join(destination, 'libparvex-engine.so'))
    if font:
        shutil.copy2(os.path.join(build_dir, 'plugins', 'Font.ttf'),
                     os.path.join(destination, 'plugins'))
    for name, source in (plugins or {}).items():
        shutil.copy2(source, os.path.join(destination, 'plugins', name))
    return os.path.join(destination, 'parvex')


class Client:
    def __init__(self, executable, display, env, cwd, log_dir, name='client'):
        self.executable = executable
        self.display = display
        self.process = Process([executable], name, log_dir, env=env, cwd=cwd)
        self.seen = {}   # window id -> title, of every window seen while waiting

    # windows

    def windows(self):
        windows = self.display.windows()
        for window in windows:
            self.seen.setdefault(window.id, window.title)
        return windows

    @property
    def seen_titles(self):
        return list(self.seen.values())

    def wait_window(self, title, timeout=60, where=lambda window: True):
        """The first window with exactly this title for which `where` holds."""
        def probe():
            if not self.process.running():
                raise AssertionError(f'the client exited with {self.process.returncode} while '
                                     f'waiting for a window {title!r}; windows seen: '
                                     f'{self.seen_titles}')
            return next((w for w in self.windows() if w.title == title and where(w)), None)
        return wait_until(probe, timeout, f'a window titled {title!r} (seen: {self.seen_titles})')

    def wait_home_window(self, timeout=60):
        return self.wait_window(HOME_TITLE, timeout, self.is_home_window)

    def is_home_window(self, window):
        return self.display.geometry(window.id).outer[2:] == HOME_OUTER_SIZE

    def wait_gone(self, window_id, timeout=20):
        wait_until(lambda: all(w.id != window_id for w in self.windows()), timeout,
                   f'window {window_id} to go away')

    def close(self, window):
        self.display.close(window.id)

    # the process

    def exit_code(self, timeout=30):
        """Waits for the client to end, watching its windows meanwhile."""
        def ended():
            self.windows()
            return self.process.returncode is not None
        try:
            wait_until(ended, timeout, 'the client to exit', interval=0.1)
        except TimeoutError:
            raise AssertionError(f'the client did not exit within {timeout} s; windows: '
                                 f'{self.display.titles()}') from None
        self.check_nothing_left()
        return self.process.returncode

    def check_nothing_left(self, grace=3):
        """The engine's helper processes end with the client, each soon after its connection
        to the client is gone: none may outlive it by more than a moment."""
        try:
            wait_until(lambda: not self.processes(), grace, 'the helper processes to end')
        except TimeoutError:
            left = {pid: command_line(pid)[:160] for pid in self.processes()}
            raise AssertionError(f'processes outlived the client: {left}') from None

    def running(self):
        return self.process.running()

    def processes(self):
        """Every live process the client started, itself included while it runs."""
        return session_members(self.process.pid)

    def helper_processes(self, kind=None):
        """The engine's helper processes (`--type=KIND`, any kind when None), by pid."""
        found = []
        for pid in self.processes():
            helper = re.search(r'(?:^|\s)--type=(\S+)', command_line(pid))
            if pid != self.process.pid and helper and kind in (None, helper.group(1)):
                found.append(pid)
        return found

    def stop(self):
        self.process.stop()

    def log(self):
        return self.process.log()
