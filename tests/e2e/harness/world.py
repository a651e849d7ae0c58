"""Everything one client run meets, set up inside the namespace: a display with a window manager,
a private system bus with the timedated mock, a session bus, the portal and the time service on
loopback, and a fresh home trusting the test CA."""

import os
import shutil
import tempfile

from . import isolation
from .bus import Bus, TimedatedMock
from .client import Client
from .display import SCREEN, Display
from .processes import Process
from .pki import ca_bundle, shared_pki, trust_in_nss
from .web import HttpsServer, RequestLog, json_response

LOGIN_PATH = '/Parv/Login'
TIME_PATH = '/api/timezone/Asia/Bangkok'


def time_answer(unixtime):
    """What the world-time service answers, the member the client reads among others."""
    return json_response({'abbreviation': '+07', 'timezone': 'Asia/Bangkok',
                          'utc_offset': '+07:00', 'unixtime': unixtime})


class UserDirs:
    """A home nobody used before, with its runtime and shader-cache directories."""

    def __init__(self, parent, name, trust):
        self.home = tempfile.mkdtemp(prefix=f'{name}-home-', dir=parent)
        # Short, as a real one is (/run/user/UID): a local socket's path has room for 107 bytes.
        self.runtime = tempfile.mkdtemp(prefix='parvex-run-')
        self.shader_cache = os.path.join(self.home, 'shader-cache')
        os.mkdir(self.shader_cache)
        if trust:
            trust_in_nss(self.home, trust)

    def remove(self):
        shutil.rmtree(self.runtime, ignore_errors=True)

    def env(self):
        return {'HOME': self.home, 'XDG_RUNTIME_DIR': self.runtime,
                'MESA_SHADER_CACHE_DIR': self.shader_cache}


class World:
    def __init__(self, run_dir, existing_display=None, xauthority=None, screen=SCREEN):
        self.run_dir = run_dir
        self.pki = shared_pki()
        self.log = RequestLog()
        self.display = Display(run_dir, existing_display, xauthority, screen)
        self.bus = Bus(run_dir, 'system')
        self.session_bus = Bus(run_dir, 'session')
        self.timedated = TimedatedMock(self.bus)
        # Where the fake Pepper plug-ins leave a file for each instance they are given.
        self.plugin_markers = os.path.join(run_dir, 'plugin-markers')
        os.makedirs(self.plugin_markers, exist_ok=True)
        self.portal = None
        self.time_service = None
        self.clients = []
        self._users = []
        self._programs = []
        self._started = []
        self._report = None

    def start(self):
        if self.display.name is None:
            self._started.append(self.display.start())
        for part in (self.bus, self.session_bus, self.timedated):
            self._started.append(part.start())
        return self

    def stop(self):
        if self._started and self._report is None:
            self._report = self.diagnostics()
        for process in self.clients + self._programs:
            process.stop()
        for server in (self.portal, self.time_service):
            if server:
                server.stop()
        self.portal = self.time_service = None
        for part in reversed(self._started):
            part.stop()
        self._started.clear()
        for user in self._users:
            user.remove()

    # servers

    def serve_portal(self, routes, certificate=None):
        """The portal (and the other origin) on 127.0.0.1:443; `routes` maps paths, or
        (host, path) pairs, to responses or to functions of the request."""
        self.portal = HttpsServer('portal', isolation.PORTAL_ADDRESS,
                                  certificate or self.pki.portal, self.log, routes).start()
        return self.portal

    def serve_time(self, answer):
        """The world-time service on 127.0.0.2:443; None leaves that address without a
        listener, so every attempt is refused."""
        if answer is not None:
            self.time_service = HttpsServer('time', isolation.TIME_ADDRESS, self.pki.time_service,
                                            self.log, {TIME_PATH: answer}).start()
        return self.time_service

    # the client

    def user(self, name='user', trust=True):
        user = UserDirs(self.run_dir, name, self.pki.trusted if trust is True else trust)
        self._users.append(user)
        return user

    def workdir(self, name='cwd'):
        """A start directory with the CA bundle the client's own HTTP requests trust."""
        directory = tempfile.mkdtemp(prefix=f'{name}-', dir=self.run_dir)
        ca_bundle(directory, self.pki.trusted)
        return directory

    def client_env(self, user, extra=None):
        env = {'PATH': '/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin',
               'LANG': 'C.UTF-8'}
        env.update(self.display.env())
        env.update(self.bus.env())
        env.update(self.session_bus.env())
        env.update(user.env())
        env['PARVEX_FAKE_PLUGIN_MARKERS'] = self.plugin_markers
        env.update(extra or {})
        return env

    def start_client(self, executable, user=None, cwd=None, env=None):
        user = user or self.user()
        client = Client(executable, self.display, self.client_env(user, env),
                        cwd or self.workdir(), self.run_dir,
                        name=f'client-{len(self.clients) + 1}')
        self.clients.append(client)
        return client

    def start_program(self, argv, name):
        """Another X client on the display, such as a helper a test drives."""
        process = Process(argv, name, self.run_dir, env=self.client_env(self.user(name, None)))
        self._programs.append(process)
        return process

    def plugin_instances(self):
        """(plug-in name, pid) of every instance a fake plug-in was given so far."""
        return [tuple(name.split('-')[:2]) for name in sorted(os.listdir(self.plugin_markers))]

    def report(self):
        """What this world saw: now, or as it was when it was stopped."""
        return self._report or self.diagnostics()

    def diagnostics(self):
        parts = [f'run directory: {self.run_dir}']
        try:
            parts.append('windows now: ' + repr(self.display.titles()))
        except Exception as error:  # the display may be what broke
            parts.append(f'windows now: unknown ({error})')
        for client in self.clients:
            parts.append(f'{client.process.name}: exit {client.process.returncode}, titles seen '
                         f'{client.seen_titles}')
            tail = client.log().strip().splitlines()[-15:]
            if tail:
                parts.append('  log: ' + '\n  log: '.join(tail))
        try:
            parts.append('timedated calls: ' + repr(self.timedated.calls()))
        except Exception as error:
            parts.append(f'timedated calls: unknown ({error})')
        parts.append('requests:\n' + self.log.summary())
        return '\n'.join(parts)
