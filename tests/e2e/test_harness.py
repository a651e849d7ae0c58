#!/usr/bin/python3
"""The harness's own parts where they fail: what they started is gone again, so that a test
whose world could not be put together leaves no process behind for the next."""

import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True   # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.bus import Bus                      # noqa: E402
from harness.processes import _group_members     # noqa: E402


class PrivateBusTest(unittest.TestCase):

    def setUp(self):
        self.run_dir = tempfile.mkdtemp(prefix='parvex-harness-')
        self.addCleanup(shutil.rmtree, self.run_dir, ignore_errors=True)

    def test_a_failed_start_leaves_no_daemon_behind(self):
        # A machine without gdbus (libglib2.0-bin): the daemon starts, the probe cannot ask it.
        tools = os.path.join(self.run_dir, 'bin')
        os.mkdir(tools)
        os.symlink(shutil.which('dbus-daemon'), os.path.join(tools, 'dbus-daemon'))
        path = os.environ['PATH']
        os.environ['PATH'] = tools
        self.addCleanup(os.environ.__setitem__, 'PATH', path)
        bus = Bus(self.run_dir, 'system')
        self.addCleanup(bus.stop)
        with self.assertRaisesRegex(Exception, 'gdbus'):
            bus.start()
        self.assertIsNotNone(bus.process, 'the daemon was not even started')
        self.assertEqual(_group_members(bus.process.pid), [], 'the dbus-daemon still runs')
        self.assertFalse(os.path.exists(os.path.dirname(bus.socket)), 'its socket is left')

    def test_a_started_bus_answers_and_stops(self):
        bus = Bus(self.run_dir, 'session').start()
        self.addCleanup(bus.stop)
        self.assertTrue(bus.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
                                 'org.freedesktop.DBus.GetId'))
        bus.stop()
        self.assertEqual(_group_members(bus.process.pid), [])


if __name__ == '__main__':
    unittest.main()
