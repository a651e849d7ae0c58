"""The base of every end-to-end test: a world per test (or per row of a table of cases), torn
down after it, with what was seen printed when the test fails."""

import argparse
import os
import shutil
import sys
import tempfile
import threading
import unittest

from . import isolation
from .client import copy_client
from .display import SCREEN
from .pages import page
from .waits import wait_until
from .world import LOGIN_PATH, World, time_answer

DEFAULT_INSTANT = 1781000000   # a day in June 2026


class ClientTestCase(unittest.TestCase):
    build_dir = None      # set by main() from --build-dir
    helpers_dir = None    # set by main() from --helpers-dir
    screen = SCREEN       # the virtual screen of each world, in device pixels
    plugins_shipped = False   # set by main() from --plugins-shipped: see executable()
    _shipped_copy = None

    def setUp(self):
        self.run_dir = tempfile.mkdtemp(prefix=f'parvex-e2e-{self._testMethodName}-')
        self.worlds = []

    def fresh_world(self):
        """Stops the world of the previous row of a table and starts a new one."""
        if self.worlds:
            self.worlds[-1].stop()
        world = World(tempfile.mkdtemp(prefix=f'world{len(self.worlds) + 1}-', dir=self.run_dir),
                      screen=self.screen)
        self.worlds.append(world)
        self.addCleanup(world.stop)
        return world.start()

    @property
    def world(self):
        return self.worlds[-1] if self.worlds else self.fresh_world()

    @property
    def log(self):
        return self.world.log

    @property
    def display(self):
        return self.world.display

    @property
    def timedated(self):
        return self.world.timedated

    def run(self, result=None):
        if result is None:
            return super().run(result)
        problems = len(result.failures) + len(result.errors)
        super().run(result)
        if len(result.failures) + len(result.errors) > problems:
            sys.stderr.write(f'\n--- what {self.id()} saw ---\n{self._diagnostics}\n')
        elif not os.environ.get('PARVEX_E2E_KEEP'):
            shutil.rmtree(self.run_dir, ignore_errors=True)

    def doCleanups(self):
        # Taken before anything is stopped, for the failure report.
        reports = []
        for world in self.worlds:
            try:
                reports.append(world.report())
            except Exception as error:
                reports.append(f'(no diagnostics: {error})')
        self._diagnostics = '\n\n'.join(reports)
        with open(os.path.join(self.run_dir, 'diagnostics.txt'), 'w') as out:
            out.write(self._diagnostics + '\n')
        return super().doCleanups()

    # set-up helpers

    def serve(self, portal=None, time=time_answer(DEFAULT_INSTANT), certificate=None):
        """The portal with `portal` (paths to responses; a plain login page by default) and
        the time service answering `time` (None: nothing listens there)."""
        self.world.serve_portal(portal if portal is not None else {LOGIN_PATH: page()},
                                certificate)
        self.world.serve_time(time)

    def hanging_route(self):
        """A route that answers only once the test is over."""
        over = threading.Event()
        self.addCleanup(over.set)

        def hang(request):
            over.wait(120)
            return 'late'
        return hang

    def start_client(self, executable=None, user=None, env=None):
        return self.world.start_client(executable or self.executable(), user=user, env=env)

    def executable(self):
        """The build tree's client, or with --plugins-shipped a copy of it that ships the two
        fake Pepper plug-ins, made once per module."""
        if not self.plugins_shipped:
            return os.path.join(self.build_dir, 'parvex')
        if ClientTestCase._shipped_copy is None:
            destination = tempfile.mkdtemp(prefix='parvex-e2e-shipped-')
            os.chmod(destination, 0o755)    # a client started as another user runs from it too
            ClientTestCase._shipped_copy = copy_client(self.build_dir, destination,
                                                       plugins=self.fake_plugins())
        return ClientTestCase._shipped_copy

    def fake_plugins(self):
        """The two fake Pepper plug-ins under the names the client looks for."""
        return {'pepflashplayer.dll': self.helper('plugins/libfake-flash.so'),
                'npfancygame.dll': self.helper('plugins/libfake-fancy.so')}

    def client_copy(self, name='copy', **parts):
        """A copy of the client in a directory of its own, see copy_client."""
        return copy_client(self.build_dir, tempfile.mkdtemp(prefix=f'{name}-', dir=self.run_dir),
                           **parts)

    def helper(self, name):
        path = os.path.join(self.helpers_dir, name)
        if not os.path.exists(path):
            self.fail(f'helper {path} is missing: build the e2e helper targets')
        return path

    # observations

    def assertEventually(self, probe, expected, timeout=10, msg=None):
        """Polls probe() until it equals `expected`; fails with its last value otherwise."""
        last = [None]

        def check():
            last[0] = probe()
            return last[0] == expected
        try:
            wait_until(check, timeout, repr(expected))
        except TimeoutError:
            self.assertEqual(last[0], expected, msg)

    def page_point(self, window, rect, offset=(0, 0)):
        """Screen coordinates of a point a page reported, for a browser at `offset` in the
        window's client area."""
        geometry = self.display.geometry(window.id)
        return (geometry.x + offset[0] + rect['x'], geometry.y + offset[1] + rect['y'])

    def client_centre(self, window):
        geometry = self.display.geometry(window.id)
        return (geometry.x + geometry.width // 2, geometry.y + geometry.height // 2)


def main(private_tmp=False):
    """Runs the module's tests in a namespace of their own (see isolation.enter)."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument('--build-dir', required=True)
    parser.add_argument('--helpers-dir')
    parser.add_argument('--plugins-shipped', action='store_true',
                        help='run every client with both fake Pepper plug-ins shipped')
    options, rest = parser.parse_known_args()
    ClientTestCase.plugins_shipped = options.plugins_shipped
    ClientTestCase.build_dir = os.path.abspath(options.build_dir)
    ClientTestCase.helpers_dir = os.path.abspath(options.helpers_dir or os.path.join(
        options.build_dir, 'tests', 'e2e'))
    if not os.path.exists(os.path.join(ClientTestCase.build_dir, 'parvex')):
        sys.exit(f'FAIL: no client at {ClientTestCase.build_dir}/parvex')
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    isolation.enter(private_tmp=private_tmp,
                    keep=(source, ClientTestCase.build_dir, ClientTestCase.helpers_dir))
    try:
        program = unittest.main(module='__main__', argv=[sys.argv[0], *rest], verbosity=2,
                                exit=False)
    finally:
        if ClientTestCase._shipped_copy:
            shutil.rmtree(os.path.dirname(ClientTestCase._shipped_copy), ignore_errors=True)
    sys.exit(0 if program.result.wasSuccessful() else 1)
