#!/usr/bin/python3
"""The Debian package: the fields and files it carries, and a round trip on this machine:
installed with apt, the client started from its menu entry's command (the launcher on the PATH)
against the local portal, and removed again without a file left behind."""

import contextlib
import os
import re
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

import harness
from harness import HOME_OUTER_SIZE, HOME_TITLE, LOGIN_PATH, PAGE_COLOUR, ClientTestCase
from harness.isolation import PORTAL_HOST

PACKAGE = 'parvex'
VERSION = '1.0.0'
APP_ID = 'example.parvex.Parvex'
INSTALL_DIR = '/opt/parvex'
LAUNCHER = '/usr/bin/parvex'
DESKTOP_ENTRY = f'/usr/share/applications/{APP_ID}.desktop'
METAINFO = f'/usr/share/metainfo/{APP_ID}.metainfo.xml'
ICON_SIZES = (16, 32, 48, 64, 128, 256)
HICOLOR = '/usr/share/icons/hicolor'

FILES = {f'{INSTALL_DIR}/parvex', f'{INSTALL_DIR}/libparvex-engine.so',
         f'{INSTALL_DIR}/plugins/Font.ttf', LAUNCHER, DESKTOP_ENTRY, METAINFO,
         f'{HICOLOR}/scalable/apps/{APP_ID}.svg',
         *(f'{HICOLOR}/{n}x{n}/apps/{APP_ID}.png' for n in ICON_SIZES)}

# What the client needs at run time that no library of it shows: timedated (in systemd) on the
# system bus, and the zone it switches to.
RUNTIME_DEPENDS = {'systemd', 'default-dbus-system-bus', 'tzdata'}

# Where a package round trip must leave things as they were.
WATCHED_TREES = ('/opt', '/usr')


def run(*argv, check=True):
    result = subprocess.run(argv, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(f'{argv} failed ({result.returncode}):\n{result.stdout}'
                             f'{result.stderr}')
    return result.stdout


def build_settings(build_dir):
    """The PARVEX_ settings this build was configured with."""
    settings = {}
    with open(os.path.join(build_dir, 'CMakeCache.txt')) as cache:
        for line in cache:
            match = re.match(r'(PARVEX_\w+):\w+=(.*)$', line.rstrip('\n'))
            if match:
                settings[match.group(1)] = match.group(2)
    return settings


def relation_names(field):
    """The package names of a Depends-style field, as a list of alternatives per entry."""
    return [[re.split(r'[\s(:]', alternative.strip(), maxsplit=1)[0]
             for alternative in entry.split('|')]
            for entry in field.split(',') if entry.strip()]


def desktop_entry(path):
    entry = {}
    with open(path) as text:
        for line in text:
            key, equals, value = line.rstrip('\n').partition('=')
            if equals:
                entry[key] = value
    return entry


def png_size(path):
    with open(path, 'rb') as image:
        header = image.read(24)
    assert header[:8] == b'\x89PNG\r\n\x1a\n', f'{path} is no PNG'
    return struct.unpack('>II', header[16:24])


def needed_libraries(path):
    """The sonames an ELF file links, or None when the file is no ELF file."""
    with open(path, 'rb') as binary:
        if binary.read(4) != b'\x7fELF':
            return None
    return re.findall(r'\(NEEDED\)\s+Shared library: \[([^\]]+)\]', run('readelf', '-d', path))


def owning_package(soname):
    """The installed package that holds the library the dynamic linker finds for `soname`."""
    for line in run('ldconfig', '-p').splitlines():
        match = re.match(r'\s*(\S+) \(([^)]*)\) => (\S+)$', line)
        if not match or match.group(1) != soname:
            continue
        path = match.group(3)
        # With a merged /usr a library has two paths, and dpkg knows only one of them.
        for candidate in {path, os.path.realpath(path), re.sub(r'^/usr/lib/', '/lib/', path),
                          re.sub(r'^/lib/', '/usr/lib/', path)}:
            found = run('dpkg-query', '-S', candidate, check=False)
            if found:
                return found.split(':', 1)[0].split(',')[0].strip()
    raise AssertionError(f'no installed package holds {soname}')


def listing(trees=WATCHED_TREES):
    """Every path under `trees`. Byte-code caches are left out: Python writes them as it goes."""
    paths = set()
    for tree in trees:
        for directory, dirs, files in os.walk(tree):
            dirs[:] = [d for d in dirs if d != '__pycache__']
            paths.add(directory)
            paths.update(os.path.join(directory, name) for name in files)
            paths.update(os.path.join(directory, name) for name in dirs
                         if os.path.islink(os.path.join(directory, name)))
    return paths


def installed_version():
    out = run('dpkg-query', '-W', '-f', '${db:Status-Status} ${Version}', PACKAGE, check=False)
    status, _, version = out.partition(' ')
    return version if status in ('installed', 'half-installed', 'unpacked',
                                 'half-configured', 'triggers-awaited',
                                 'triggers-pending') else None


def apt(*args):
    env = dict(os.environ, DEBIAN_FRONTEND='noninteractive')
    result = subprocess.run(['apt-get', '-y', '-q', '-o', 'DPkg::Lock::Timeout=600', *args],
                            capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise AssertionError(f'apt-get {" ".join(args)} failed ({result.returncode}):\n'
                             f'{result.stdout}{result.stderr}')
    return result.stdout


@contextlib.contextmanager
def terminated_as_exit():
    """SIGTERM (ctest, a CI runner) ends the test through its cleanup, not around it."""
    previous = signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    try:
        yield
    finally:
        signal.signal(signal.SIGTERM, previous)


class PackageTest(ClientTestCase):

    @classmethod
    def setUpClass(cls):
        arch = run('dpkg', '--print-architecture').strip()
        cls.deb = os.path.join(cls.build_dir, f'{PACKAGE}_{VERSION}_{arch}.deb')
        if not os.path.exists(cls.deb):
            raise AssertionError(f'{cls.deb} is missing: make it with cpack -G DEB in the build '
                                 'directory (the ctest fixture package.build does)')
        cls.settings = build_settings(cls.build_dir)
        cls.fields = {name: run('dpkg-deb', '-f', cls.deb, name).strip()
                      for name in ('Package', 'Version', 'Maintainer', 'Section', 'Description',
                                   'Depends', 'Recommends')}
        cls.contents = tempfile.mkdtemp(prefix='parvex-deb-')
        run('dpkg-deb', '-x', cls.deb, cls.contents)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.contents, ignore_errors=True)

    def packaged(self, path):
        return os.path.join(self.contents, path.lstrip('/'))

    def test_fields_name_the_build_and_its_portal(self):
        self.assertEqual(self.fields['Package'], PACKAGE)
        self.assertEqual(self.fields['Version'], VERSION)
        self.assertEqual(self.fields['Maintainer'], self.settings['PARVEX_MAINTAINER'])
        self.assertEqual(self.fields['Section'], 'games')
        summary, _, body = self.fields['Description'].partition('\n')
        portal = self.settings['PARVEX_PORTAL_BASE_URL']
        self.assertIn(re.match(r'https://([^/]+)/', portal).group(1), summary)
        self.assertIn(portal, body)

    def test_dependencies_come_from_the_binaries_and_the_time_service(self):
        depends = relation_names(self.fields['Depends'])
        firsts = {entry[0] for entry in depends}
        self.assertLessEqual(RUNTIME_DEPENDS, firsts, depends)
        self.assertIn(['default-dbus-system-bus', 'dbus-system-bus'], depends)
        self.assertEqual(relation_names(self.fields['Recommends']), [['polkitd']])

        from_libraries = {}
        for path in FILES:
            if os.path.islink(self.packaged(path)):
                continue
            for soname in needed_libraries(self.packaged(path)) or ():
                from_libraries.setdefault(owning_package(soname), set()).add(soname)
        self.assertIn('libqt5webenginewidgets5', from_libraries, 'the engine library was '
                      'left out of the dependency scan')
        alternatives = {name for entry in depends for name in entry}
        self.assertEqual({p: s for p, s in from_libraries.items() if p not in alternatives}, {},
                         'libraries of the client whose packages are not depended on')
        self.assertEqual(firsts - set(from_libraries) - RUNTIME_DEPENDS, set(),
                         'dependencies that neither a library nor the time service explains')

    def test_one_folder_under_opt_a_launcher_and_the_desktop_integration(self):
        packaged = set()
        for directory, _, files in os.walk(self.contents):
            packaged.update('/' + os.path.relpath(os.path.join(directory, name), self.contents)
                            for name in files)
        self.assertEqual(packaged, FILES)
        self.assertEqual(os.readlink(self.packaged(LAUNCHER)), f'{INSTALL_DIR}/parvex')
        self.assertTrue(os.access(self.packaged(f'{INSTALL_DIR}/parvex'), os.X_OK))
        for size in ICON_SIZES:
            with self.subTest(icon=size):
                self.assertEqual(png_size(self.packaged(
                    f'{HICOLOR}/{size}x{size}/apps/{APP_ID}.png')), (size, size))
        entry = desktop_entry(self.packaged(DESKTOP_ENTRY))
        self.assertEqual(shlex.split(entry['Exec']), ['parvex'])
        self.assertEqual(entry['Icon'], APP_ID)
        self.assertEqual(entry['Name'], self.settings['PARVEX_DISPLAY_NAME'])
        with open(self.packaged(METAINFO)) as metainfo:
            self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>',
                          metainfo.read())

    def test_installed_with_apt_started_from_the_menu_entry_and_removed_without_a_trace(self):
        if installed_version():
            self.fail(f'{PACKAGE} {installed_version()} is installed on this machine already; '
                      f'the round trip would replace it (apt-get purge {PACKAGE} first)')
        before = listing()
        with terminated_as_exit():
            try:
                # Inside this test's namespace there is no network: everything the package
                # depends on must be installed already (scripts/install-deps sees to that).
                apt('install', self.deb)
                self.assertEqual(installed_version(), VERSION)
                files = set(run('dpkg-query', '-L', PACKAGE).split())
                self.assertLessEqual(FILES, files)
                for tool in (['desktop-file-validate', DESKTOP_ENTRY],
                             ['appstreamcli', 'validate', '--no-net', METAINFO]):
                    run(*tool)
                self.start_from_the_menu_entry()
            finally:
                if installed_version():
                    apt('purge', PACKAGE)
        self.assertIsNone(installed_version())
        left = sorted(path for path in files if os.path.lexists(path) and
                      not os.path.isdir(path))
        self.assertEqual(left, [], 'files of the package left behind')
        after = listing()
        self.assertEqual(sorted(after - before), [], 'paths the round trip left behind')
        self.assertEqual(sorted(before - after), [], 'paths the round trip took away')

    def start_from_the_menu_entry(self):
        entry = desktop_entry(DESKTOP_ENTRY)
        command = shlex.split(entry['Exec'])
        self.serve()
        user = self.world.user()
        path = self.world.client_env(user)['PATH']
        self.assertEqual(shutil.which(command[0], path=path), LAUNCHER)
        self.assertEqual(os.path.realpath(LAUNCHER), f'{INSTALL_DIR}/parvex')

        client = self.start_client(command[0], user=user)
        self.log.wait(LOGIN_PATH, host=PORTAL_HOST, timeout=60)
        window = client.wait_home_window()
        self.assertEqual(os.readlink(f'/proc/{client.process.pid}/exe'), f'{INSTALL_DIR}/parvex')
        with open(f'/proc/{client.process.pid}/maps') as maps:
            self.assertIn(f'{INSTALL_DIR}/libparvex-engine.so', maps.read(),
                          'the engine library was not taken from beside the executable')
        self.assertEqual(self.display.geometry(window.id).outer[2:], HOME_OUTER_SIZE)
        self.assertEventually(lambda: self.display.pixel(*self.client_centre(window)),
                              PAGE_COLOUR, msg='the login page is not what the window shows')
        # What lets a dock put the window under the menu entry's icon.
        wm_class = re.findall(r'"([^"]*)"', self.display.run('xprop', '-id', window.id,
                                                             'WM_CLASS'))
        self.assertEqual(wm_class[-1:], [entry['StartupWMClass']])
        client.close(window)
        self.assertEqual(client.exit_code(), 0)
        self.assertEqual(client.seen_titles, [HOME_TITLE])


if __name__ == '__main__':
    harness.main()
