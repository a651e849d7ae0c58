#!/usr/bin/python3
"""The Debian package: the fields, files, notices and changelog it carries, and a round trip
on this machine as a player meets it: subscribed to its release's suite of a signed repository
made by scripts/publish-repo (which holds another release's suite too), installed with apt, the
client started from its menu entry's command (the launcher on the PATH) against the local
portal, the repository's signing key rotated, the next release brought in by `apt-get upgrade`,
and purged again leaving every file and directory as it was."""

import contextlib
import datetime
import fnmatch
import gzip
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
APP_ID = 'example.parvex.Parvex'
INSTALL_DIR = '/usr/lib/parvex'
LAUNCHER = '/usr/bin/parvex'
FONT = f'{INSTALL_DIR}/plugins/Font.ttf'
SYSTEM_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf'
DESKTOP_ENTRY = f'/usr/share/applications/{APP_ID}.desktop'
METAINFO = f'/usr/share/metainfo/{APP_ID}.metainfo.xml'
COPYRIGHT = '/usr/share/doc/parvex/copyright'
CHANGELOG = '/usr/share/doc/parvex/changelog.Debian.gz'
MANUAL = '/usr/share/man/man6/parvex.6.gz'
GUIDES = ('/usr/share/doc/parvex/players-guide.md.gz', '/usr/share/doc/parvex/players-machine.md.gz')
LINTIAN_OVERRIDES = '/usr/share/lintian/overrides/parvex'
ICON_SIZES = (16, 32, 48, 64, 128, 256)
HICOLOR = '/usr/share/icons/hicolor'

FILES = {f'{INSTALL_DIR}/parvex', f'{INSTALL_DIR}/libparvex-engine.so', FONT, LAUNCHER,
         DESKTOP_ENTRY, METAINFO, COPYRIGHT, CHANGELOG, MANUAL, *GUIDES,
         f'{HICOLOR}/scalable/apps/{APP_ID}.svg',
         *(f'{HICOLOR}/{n}x{n}/apps/{APP_ID}.png' for n in ICON_SIZES)}

# What the client needs at run time that no library of it shows: timedated (in systemd) on the
# system bus, the zone it switches to, and the font its plugins/Font.ttf links to.
RUNTIME_DEPENDS = {'systemd', 'default-dbus-system-bus', 'tzdata', 'fonts-dejavu-core'}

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


def releases(changelog):
    """(version, date) of each release in a CHANGELOG.md, newest first."""
    with open(changelog) as text:
        return re.findall(r'^## (\S+) \((\d{4}-\d\d-\d\d)\)$', text.read(), re.M)


def debian_changelog(path):
    """The (version, text) entries of a gzip-compressed Debian changelog, newest first."""
    with gzip.open(path, 'rt') as text:
        entries = re.split(r'^(?=\S)', text.read(), flags=re.M)
    parsed = []
    for entry in filter(None, entries):
        match = re.match(rf'{PACKAGE} \((\S+)\) \S+; urgency=\w+\n\n(.*?)\n\n -- ([^\n]+?)  ([^\n]+)\n',
                         entry, re.S)
        assert match, f'not a Debian changelog entry:\n{entry}'
        datetime.datetime.strptime(match.group(4), '%a, %d %b %Y %H:%M:%S %z')
        parsed.append((match.group(1), match.group(2)))
    return parsed


def copyright_paragraphs(path):
    """The paragraphs of a machine-readable copyright file, each a dict of its fields."""
    with open(path) as text:
        blocks = [block for block in text.read().split('\n\n') if block.strip()]
    paragraphs = []
    for block in blocks:
        fields = {}
        for line in block.splitlines():
            if line.startswith(' '):
                fields[name] += '\n' + line[1:]
            else:
                name, _, value = line.partition(':')
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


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
    return result.stdout + result.stderr   # apt's warnings (W:) go to stderr


@contextlib.contextmanager
def terminated_as_exit():
    """SIGTERM (ctest, a CI runner) ends the test through its cleanup, not around it."""
    previous = signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    try:
        yield
    finally:
        signal.signal(signal.SIGTERM, previous)


class AptSandbox:
    """apt as on a player's machine that knows no repository but the one it subscribes to: the
    places a player puts the subscription and the key, apt's lists and its download cache, all
    empty and of this test's own. Bind mounts inside this test's mount namespace, so the
    machine's own apt configuration stays as it is."""

    PLACES = {'/etc/apt/sources.list.d': (), '/etc/apt/keyrings': (),
              '/var/lib/apt/lists': ('partial',), '/var/cache/apt': ('archives/partial',)}

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix='parvex-apt-')
        os.chmod(self.root, 0o755)  # apt downloads as its own user, _apt
        self.mounted = []

    def __enter__(self):
        try:
            for place, subdirectories in self.PLACES.items():
                stand_in = os.path.join(self.root, place.strip('/').replace('/', '-'))
                os.makedirs(stand_in)
                for subdirectory in subdirectories:
                    os.makedirs(os.path.join(stand_in, subdirectory))
                os.makedirs(place, exist_ok=True)
                run('mount', '--bind', stand_in, place)
                self.mounted.append(place)
            if os.path.exists('/etc/apt/sources.list'):
                empty = os.path.join(self.root, 'sources.list')
                open(empty, 'w').close()
                run('mount', '--bind', empty, '/etc/apt/sources.list')
                self.mounted.append('/etc/apt/sources.list')
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for place in reversed(self.mounted):
            run('umount', place, check=False)
        shutil.rmtree(self.root, ignore_errors=True)

    def subscribe(self, repository):
        """What docs/operators.md tells a player to do: the sources file of the machine's own
        release, and the keyring."""
        self.fetch_keyring(repository)
        shutil.copy(os.path.join(repository, f'parvex-{codename()}.sources'),
                    '/etc/apt/sources.list.d/parvex.sources')

    @staticmethod
    def fetch_keyring(repository):
        shutil.copy(os.path.join(repository, 'parvex-archive-keyring.gpg'), '/etc/apt/keyrings/')


def codename():
    with open('/etc/os-release') as release:
        return re.search(r'^VERSION_CODENAME=(\w+)$', release.read(), re.M).group(1)


# The suite a player of this machine's release does not subscribe to.
OTHER_SUITE = {'bookworm': 'trixie'}.get(codename(), 'bookworm')


class ThrowawayKey:
    """An operator's signing keys, in a gpg home of its own that goes when the test ends."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix='parvex-gpg-')
        self.env = dict(os.environ, GNUPGHOME=self.home)

    def __enter__(self):
        self.old = self.generate('Parvex test archive <archive@parvex.example>')
        return self

    def generate(self, uid):
        subprocess.run(['gpg', '--batch', '--passphrase', '', '--quick-generate-key',
                        uid, 'ed25519', 'sign', '1d'],
                       env=self.env, check=True, capture_output=True)
        return uid.split('<')[1].rstrip('>')

    def __exit__(self, *exc):
        subprocess.run(['gpgconf', '--kill', 'all'], env=self.env, check=False)
        shutil.rmtree(self.home, ignore_errors=True)


class PackageTest(ClientTestCase):

    @classmethod
    def setUpClass(cls):
        arch = run('dpkg', '--print-architecture').strip()
        cls.settings = build_settings(cls.build_dir)
        cls.sources = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        cls.releases = releases(cls.settings['PARVEX_CHANGELOG'])
        cls.version = f'{cls.releases[0][0]}-{cls.settings["PARVEX_DEBIAN_REVISION"]}'
        cls.deb = os.path.join(cls.build_dir, f'{PACKAGE}_{cls.version}_{arch}.deb')
        if not os.path.exists(cls.deb):
            raise AssertionError(f'{cls.deb} is missing: make it with cpack -G DEB in the build '
                                 'directory (the ctest fixture package.build does)')
        cls.fields = {name: run('dpkg-deb', '-f', cls.deb, name).strip()
                      for name in ('Package', 'Version', 'Maintainer', 'Section', 'Description',
                                   'Depends', 'Recommends', 'Homepage')}
        cls.contents = tempfile.mkdtemp(prefix='parvex-deb-')
        run('dpkg-deb', '-x', cls.deb, cls.contents)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.contents, ignore_errors=True)

    def packaged(self, path):
        return os.path.join(self.contents, path.lstrip('/'))

    def test_fields_name_the_build_its_portal_and_its_release(self):
        self.assertEqual(self.fields['Package'], PACKAGE)
        self.assertEqual(self.fields['Version'], self.version)
        self.assertEqual(self.fields['Maintainer'], self.settings['PARVEX_MAINTAINER'])
        self.assertEqual(self.fields['Section'], 'web')
        summary, _, body = self.fields['Description'].partition('\n')
        portal = self.settings['PARVEX_PORTAL_BASE_URL']
        host = re.match(r'https://([^/]+)/', portal).group(1)
        self.assertIn(host, summary)
        self.assertFalse(summary.lower().startswith(PACKAGE), summary)
        self.assertIn(portal, body)
        self.assertEqual(self.fields['Homepage'],
                         self.settings['PARVEX_HOMEPAGE'] or f'https://{host}/')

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

    def test_one_folder_under_usr_lib_a_launcher_and_the_desktop_integration(self):
        packaged = set()
        for directory, _, files in os.walk(self.contents):
            packaged.update('/' + os.path.relpath(os.path.join(directory, name), self.contents)
                            for name in files)
        expected = set(FILES)
        # Ruffle: its loader, one chunk of it and the one WebAssembly module Chromium 87 runs.
        ruffle = {path for path in packaged if path.startswith(f'{INSTALL_DIR}/plugins/ruffle/')}
        names = sorted(os.path.basename(path) for path in ruffle)
        self.assertEqual([len(fnmatch.filter(names, pattern))
                          for pattern in ('ruffle.js', 'core.ruffle.*.js', '*.wasm')], [1, 1, 1], names)
        self.assertEqual(len(names), 3, names)
        packaged -= ruffle
        # Where lintian takes the package for a first upload to Debian (its rule).
        if len(self.releases) == 1 and self.version.endswith('-1'):
            expected.add(LINTIAN_OVERRIDES)
        self.assertEqual(packaged, expected)
        # Relative links, resolved as dpkg will place them.
        self.assertEqual(os.path.normpath(os.path.join(
            os.path.dirname(LAUNCHER), os.readlink(self.packaged(LAUNCHER)))),
            f'{INSTALL_DIR}/parvex')
        self.assertEqual(os.path.normpath(os.path.join(
            os.path.dirname(FONT), os.readlink(self.packaged(FONT)))), SYSTEM_FONT)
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
            text = metainfo.read()
        self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', text)
        self.assertIn('<project_license>MIT</project_license>', text)

    def test_notices_cover_the_project_the_json_library_and_the_font(self):
        paragraphs = copyright_paragraphs(self.packaged(COPYRIGHT))
        header, files = paragraphs[0], [p for p in paragraphs if 'Files' in p]
        self.assertEqual(header['Format'],
                         'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/')
        everything = next(p for p in files if p['Files'] == '*')
        self.assertIn('The Parvex developers', everything['Copyright'])
        binaries = next(p for p in files if f'{INSTALL_DIR}/parvex'.lstrip('/') in p['Files'])
        self.assertIn('Niels Lohmann', binaries['Copyright'])
        self.assertIn('nlohmann/json', binaries['Comment'])
        # An expression ("Expat or Apache-2.0") needs a text for each licence it names.
        licences = {name for p in files
                    for name in re.split(r'\s+(?:or|and)\s+', p['License'].split('\n')[0].strip('()'))}
        licences = {name.strip('()') for name in licences}
        texts = {p['License'] for p in paragraphs if 'Files' not in p and 'License' in p}
        for licence in licences:
            with self.subTest(licence=licence):
                self.assertTrue(any(t.startswith(licence + '\n') for t in texts),
                                f'no text for the licence {licence}')
        # The font is the system's: its package has its notice, and is depended on.
        self.assertIn('fonts-dejavu-core', header['Comment'])
        with open(os.path.join(self.sources, 'LICENSE')) as licence:
            self.assertIn('MIT License', licence.read())

    def test_changelog_and_releases_come_from_the_one_changelog(self):
        entries = debian_changelog(self.packaged(CHANGELOG))
        self.assertEqual(entries[0][0], self.version)
        self.assertEqual([version.rsplit('-', 1)[0] for version, _ in entries],
                         [version for version, _ in self.releases])
        with open(self.packaged(METAINFO)) as metainfo:
            self.assertEqual(re.findall(r'<release version="([^"]+)" date="([^"]+)"',
                                        metainfo.read()), self.releases)
        with gzip.open(self.packaged(MANUAL), 'rt') as manual:
            self.assertRegex(manual.read(), r'(?m)^\.TH PARVEX 6 ')

    def test_subscribed_installed_upgraded_and_purged_leaving_things_as_they_were(self):
        if installed_version():
            self.fail(f'{PACKAGE} {installed_version()} is installed on this machine already; '
                      f'the round trip would replace it (apt-get purge {PACKAGE} first)')
        before = listing()
        self.assert_no_directory_left_ownerless()
        next_release = re.sub(r'\d+$', lambda last: str(int(last.group()) + 1),
                              self.releases[0][0])
        work = tempfile.mkdtemp(prefix='parvex-release-')
        os.chmod(work, 0o755)
        repository = os.path.join(work, 'repository')
        with terminated_as_exit(), ThrowawayKey() as key, AptSandbox() as sandbox:
            try:
                self.publish(repository, key, self.deb, '--suite', codename())
                sandbox.subscribe(repository)
                self.assertNotRegex(apt('update'), r'(?m)^(W|E):', 'apt did not take the '
                                    'repository as it is: signed, with the key it was given')
                next_deb = self.next_package(work, next_release)
                # The other release's suite gets the next release first: this release's suite,
                # and a player of it, do not see it.
                index = self.suite_index(repository, codename())
                self.publish(repository, key, next_deb, '--suite', OTHER_SUITE)
                self.assertEqual(self.suite_index(repository, codename()), index)
                self.assertEqual(self.suite_packages(repository, OTHER_SUITE),
                                 [f'{next_release}-1'])
                with open(os.path.join(repository, f'parvex-{OTHER_SUITE}.sources')) as sources:
                    self.assertIn(f'Suites: {OTHER_SUITE}\n', sources.read())
                apt('update')
                apt('install', PACKAGE)
                self.assertEqual(installed_version(), self.version)
                files = set(run('dpkg-query', '-L', PACKAGE).split())
                self.assertLessEqual(FILES, files)
                self.assertTrue(os.path.samefile(FONT, SYSTEM_FONT), 'plugins/Font.ttf does '
                                'not reach the system font it links to')
                for tool in (['desktop-file-validate', DESKTOP_ENTRY],
                             ['appstreamcli', 'validate', '--no-net', METAINFO]):
                    run(*tool)
                self.start_from_the_menu_entry()

                self.rotate_key(repository, key, sandbox)
                self.publish(repository, key, next_deb, '--suite', codename())
                apt('update')
                apt('upgrade')
                self.assertEqual(installed_version(), f'{next_release}-1')
                entries = debian_changelog(CHANGELOG)
                self.assertEqual([version for version, _ in entries[:2]],
                                 [f'{next_release}-1', self.version])
                self.assertIn('The next release', entries[0][1])
                files |= set(run('dpkg-query', '-L', PACKAGE).split())
            finally:
                if installed_version():
                    apt('purge', PACKAGE)
                shutil.rmtree(work, ignore_errors=True)
        self.assertIsNone(installed_version())
        left = sorted(path for path in files if os.path.lexists(path) and
                      not os.path.isdir(path))
        self.assertEqual(left, [], 'files of the package left behind')
        after = listing()
        self.assertEqual(sorted(after - before), [], 'paths the round trip left behind')
        self.assertEqual(sorted(before - after), [], 'paths the round trip took away')

    def assert_no_directory_left_ownerless(self):
        """dpkg takes a directory away on purge when no other package lists it. One that is on
        the machine already but that no package lists (as base-files leaves /opt) would go."""
        directories = [line.split()[-1].lstrip('.').rstrip('/')
                       for line in run('dpkg-deb', '-c', self.deb).splitlines()
                       if line.startswith('d')]
        ownerless = [d for d in directories if d and os.path.isdir(d) and
                     subprocess.run(['dpkg-query', '-S', d], capture_output=True).returncode]
        self.assertEqual(ownerless, [], 'directories of the package that are on this machine '
                         'but that no installed package owns: purge would take them away')

    def publish(self, repository, key, *args):
        result = subprocess.run([os.path.join(self.sources, 'scripts', 'publish-repo'),
                                 repository, *args], env=key.env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, f'publish-repo {args}:\n{result.stderr}')
        for suite in os.listdir(os.path.join(repository, 'dists')):
            with open(os.path.join(repository, 'dists', suite, 'InRelease')) as signed:
                self.assertTrue(signed.read().startswith('-----BEGIN PGP SIGNED MESSAGE-----'))

    @staticmethod
    def suite_index(repository, suite):
        arch = run('dpkg', '--print-architecture').strip()
        with open(os.path.join(repository, 'dists', suite, 'main', f'binary-{arch}',
                               'Packages')) as index:
            return index.read()

    def suite_packages(self, repository, suite):
        return re.findall(r'(?m)^Version: (\S+)$', self.suite_index(repository, suite))

    def rotate_key(self, repository, key, sandbox):
        """docs/operators.md's key rotation, as a subscribed player meets it: while both keys
        sign, the keyring the player has works and the one fetched anew does too; once the old
        key is dropped, only the fetched one does."""
        old_keyring = os.path.join(sandbox.root, 'old-keyring.gpg')
        shutil.copy('/etc/apt/keyrings/parvex-archive-keyring.gpg', old_keyring)
        new = key.generate('Parvex test archive 2 <archive2@parvex.example>')
        self.publish(repository, key, '--add-key', new)
        self.assertNotRegex(apt('update'), r'(?m)^(W|E):', 'signed by both keys, the '
                            'repository is refused with the keyring the player has')
        sandbox.fetch_keyring(repository)
        self.assertNotRegex(apt('update'), r'(?m)^(W|E):', 'the keyring fetched anew fails')
        self.publish(repository, key, '--drop-key', key.old)
        # apt verifies what it fetches, not what it has: the old keyring first.
        fetched = os.path.join(sandbox.root, 'fetched-keyring.gpg')
        shutil.copy('/etc/apt/keyrings/parvex-archive-keyring.gpg', fetched)
        shutil.copy(old_keyring, '/etc/apt/keyrings/parvex-archive-keyring.gpg')
        # With the indexes of before at hand, apt warns and keeps them (Debian 12's gpgv says
        # NO_PUBKEY, Debian 13's sqv "Missing key").
        self.assertRegex(apt('update'), r'(?m)^W: .*(NO_PUBKEY|Missing key)')
        shutil.copy(fetched, '/etc/apt/keyrings/parvex-archive-keyring.gpg')
        self.assertNotRegex(apt('update'), r'(?m)^(W|E):', 'signed by the new key alone, the '
                            'repository is refused with the keyring fetched during the rotation')

    def next_package(self, work, release):
        """The package of the next release, as an operator makes it: one entry on top of the
        changelog, and the package made again. Nothing compiled depends on the version, so the
        build tree's binaries serve; the build tree is set back to its own changelog after."""
        changelog = os.path.join(work, 'CHANGELOG.md')
        today = datetime.date.today().isoformat()
        with open(self.settings['PARVEX_CHANGELOG']) as current:
            history = current.read()
        preface, _, releases_so_far = history.partition('\n## ')
        with open(changelog, 'w') as text:
            text.write(f'{preface}\n## {release} ({today})\n\n- The next release.\n\n'
                       f'## {releases_so_far}')
        packages = os.path.join(work, 'packages')
        try:
            self.make_package(changelog, packages, version='', revision='1')
        finally:
            self.make_package(self.settings['PARVEX_CHANGELOG'], None,
                              version=self.settings['PARVEX_VERSION'],
                              revision=self.settings['PARVEX_DEBIAN_REVISION'])
        arch = run('dpkg', '--print-architecture').strip()
        return os.path.join(packages, f'{PACKAGE}_{release}-1_{arch}.deb')

    def make_package(self, changelog, directory, version, revision):
        run('cmake', f'-DPARVEX_CHANGELOG={changelog}', f'-DPARVEX_VERSION={version}',
            f'-DPARVEX_DEBIAN_REVISION={revision}', self.build_dir)
        run('cmake', '--build', self.build_dir, '--target', 'parvex_docs')
        if directory:
            run('cpack', '-G', 'DEB', '-B', directory, '--config',
                os.path.join(self.build_dir, 'CPackConfig.cmake'),
                '-D', 'CPACK_PARVEX_ALLOW_PLACEHOLDER=ON')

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
