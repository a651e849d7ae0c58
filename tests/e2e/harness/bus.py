"""A private D-Bus daemon and the timedated mock of python3-dbusmock on it: the client's clock and
zone requests land there and are recorded, and the machine's own clock and zone stay as they are."""

import json
import os
import re
import signal
import shutil
import subprocess
import tempfile
from dataclasses import dataclass

from .processes import Process
from .waits import wait_until

_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
"""


class Bus:
    def __init__(self, run_dir, kind='system'):
        self.kind = kind
        self.run_dir = run_dir
        self._socket_dir = None
        self.socket = None
        self.address = None
        self.process = None

    def start(self):
        # Socket paths have a short length limit that test directories easily pass.
        self._socket_dir = tempfile.mkdtemp(prefix='parvex-bus-')
        self.socket = os.path.join(self._socket_dir, self.kind)
        self.address = f'unix:path={self.socket}'
        config = os.path.join(self.run_dir, f'{self.kind}-bus.conf')
        with open(config, 'w') as out:
            out.write(_CONFIG.format(kind=self.kind, socket=self.socket))
        try:
            self.process = Process(['dbus-daemon', f'--config-file={config}', '--nofork',
                                    '--nopidfile'], f'dbus-{self.kind}', self.run_dir)
            wait_until(lambda: self.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
                                         'org.freedesktop.DBus.GetId', check=False),
                       20, f'the private {self.kind} bus')
        except BaseException:
            # The world never took it over, so nothing else would stop it.
            self.stop()
            raise
        return self

    def stop(self):
        if self.process:
            self.process.stop()
        if self._socket_dir:
            shutil.rmtree(self._socket_dir, ignore_errors=True)

    def freeze(self, test):
        """Stops the daemon (SIGSTOP) as a machine under a debugger or out of memory would
        leave it: its socket still takes connections, nothing answers them. It goes on at the
        test's end, so that it can be stopped."""
        os.kill(self.process.pid, signal.SIGSTOP)
        test.addCleanup(self.thaw)

    def thaw(self):
        os.kill(self.process.pid, signal.SIGCONT)

    def env(self):
        return {'DBUS_SYSTEM_BUS_ADDRESS' if self.kind == 'system' else 'DBUS_SESSION_BUS_ADDRESS':
                self.address}

    def call(self, dest, path, method, *args, check=True):
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address,
                   DBUS_SESSION_BUS_ADDRESS=self.address)
        try:
            result = subprocess.run(['gdbus', 'call', f'--{self.kind}', '--dest', dest,
                                     '--object-path', path, '--method', method, *args],
                                    env=env, capture_output=True, text=True, timeout=20)
        except FileNotFoundError:
            raise RuntimeError('gdbus is missing (Debian package libglib2.0-bin; '
                               'scripts/install-deps installs it)') from None
        if result.returncode != 0:
            if check:
                raise RuntimeError(f'{method} failed: {result.stderr.strip()}')
            return None
        return result.stdout.strip()


@dataclass(frozen=True)
class Call:
    method: str
    args: tuple


@dataclass(frozen=True)
class LoggedCall:
    wall: float        # time.time() when the mock handled it
    method: str


def _value(text):
    text = text.strip()
    if text in ('true', 'false'):
        return text == 'true'
    if text.startswith("'") and text.endswith("'"):
        return text[1:-1]
    return int(text.split()[-1])


TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'mocks',
                        'timedated.py')


class TimedatedMock:
    """timedated as the real service answers: SetTime is refused while time sync is on."""
    NAME = 'org.freedesktop.timedate1'
    PATH = '/org/freedesktop/timedate1'

    def __init__(self, bus):
        self.bus = bus
        self.log_path = os.path.join(bus.run_dir, 'timedated-calls.log')
        self.process = None

    def start(self, **parameters):
        """`parameters` go to the template (see tests/mocks/timedated.py)."""
        env = dict(os.environ, **self.bus.env())
        try:
            self.process = Process(['/usr/bin/python3', '-m', 'dbusmock', '--system',
                                    '--template', TEMPLATE, '--logfile', self.log_path,
                                    '--parameters', json.dumps(parameters)],
                                   'timedated-mock', self.bus.run_dir, env=env)
            wait_until(lambda: '(true,)' == self.bus.call(
                'org.freedesktop.DBus', '/org/freedesktop/DBus',
                'org.freedesktop.DBus.NameHasOwner', self.NAME, check=False),
                20, 'the timedated mock on the private bus')
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        if self.process:
            self.process.stop()

    def restart(self, **parameters):
        """The mock again, answering as `parameters` say, before the client starts."""
        self.stop()
        wait_until(lambda: '(false,)' == self.bus.call(
            'org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner',
            self.NAME, check=False), 20, 'the timedated mock to leave the bus')
        return self.start(**parameters)

    def set_time_sync(self, on):
        """Switches automatic time sync the way an administrator would, before the client
        starts."""
        self.bus.call(self.NAME, self.PATH, 'org.freedesktop.DBus.Properties.Set',
                      self.NAME, 'NTP', f'<{"true" if on else "false"}>')

    def property(self, name):
        out = self.bus.call(self.NAME, self.PATH, 'org.freedesktop.DBus.Properties.Get',
                            self.NAME, name)
        return _value(re.search(r'<(.*)>', out).group(1))

    def calls(self, method=None):
        """Calls of timedate1's own methods, in order, with their arguments."""
        out = self.bus.call(self.NAME, self.PATH, 'org.freedesktop.DBus.Mock.GetCalls')
        calls = []
        for name, args in re.findall(r"\((?:uint64 )?\d+, '(\w+)', \[(.*?)\]\)", out):
            call = Call(name, tuple(_value(a) for a in re.findall(r'<(.*?)>', args)))
            if method is None or call.method == method:
                calls.append(call)
        return calls

    def timeline(self):
        """When each method call reached the mock, to the millisecond, from its own log."""
        try:
            with open(self.log_path) as log:
                lines = log.read().splitlines()
        except OSError:
            return []
        logged = []
        for line in lines:
            match = re.match(r'(\d+\.\d+) (\w+)', line)
            if match:
                logged.append(LoggedCall(float(match.group(1)), match.group(2)))
        return logged
