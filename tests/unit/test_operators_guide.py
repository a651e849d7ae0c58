#!/usr/bin/python3
"""The operators' guide (docs/operators.md), README and parvex(6) against the tree and a build: every
command it names runs with --help and knows the options the guide gives it, every setting it
names is one the build declares and every setting is in its table, every package file name it
gives is one the build makes, and every path in its table of what the package holds is one the
install rules put there; the manual page names the keys and the variables README names.
Cheap: nothing is built or packed.

    test_operators_guide.py SOURCE_DIR BUILD_DIR
"""

import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCES, BUILD = (os.path.abspath(p) for p in sys.argv[1:3])
del sys.argv[1:3]

# The developers' switches and the build's own: not for operators.
DEVELOPER_SETTINGS = {'PARVEX_FUZZING', 'PARVEX_SANITIZE', 'PARVEX_BENCH'}
# Read from the environment by the scripts, not by CMake.
ENVIRONMENT = {'PARVEX_JOBS', 'PARVEX_CHROOT_CACHE'}


def read(path):
    with open(os.path.join(SOURCES, path)) as text:
        return text.read()


def code_spans(text):
    """What the text shows as code: fenced blocks line by line, and inline spans."""
    spans = []
    for block in re.findall(r'^```[a-z]*\n(.*?)^```', text, re.M | re.S):
        joined = re.sub(r'\\\n\s*', ' ', block)
        spans.extend(line for line in joined.splitlines() if line.strip())
    spans.extend(re.findall(r'`([^`\n]+)`', re.sub(r'^```.*?^```', '', text, flags=re.M | re.S)))
    return spans


def cache():
    settings = {}
    with open(os.path.join(BUILD, 'CMakeCache.txt')) as text:
        for line in text:
            match = re.match(r'(PARVEX_\w+):(\w+)=(.*)$', line.rstrip('\n'))
            if match and match.group(2) not in ('INTERNAL', 'STATIC', 'UNINITIALIZED'):
                settings[match.group(1)] = match.group(3)
    return settings


class OperatorsGuideTest(unittest.TestCase):

    guide = read('docs/operators.md')
    readme = read('README.md')

    def test_every_command_runs_with_help_and_knows_its_options(self):
        uses = {}
        for text in (self.guide, self.readme):
            for span in code_spans(text):
                for match in re.finditer(r'(?:^|[\s(])((?:scripts|bench|demo|\.ci)/[-\w]+)(?![-\w/.])(.*)',
                                         span):
                    options = set(re.findall(r'(?<![\w-])(--[a-z][-a-z]*)', match.group(2)))
                    uses.setdefault(match.group(1), set()).update(options)
        self.assertIn('scripts/package', uses)
        self.assertIn('scripts/publish-repo', uses)
        for command, options in sorted(uses.items()):
            with self.subTest(command=command):
                path = os.path.join(SOURCES, command)
                self.assertTrue(os.access(path, os.X_OK), f'{command} is no program of the tree')
                result = subprocess.run([path, '--help'], capture_output=True, text=True,
                                        timeout=60, cwd=tempfile.gettempdir())
                self.assertEqual(result.returncode, 0, f'{command} --help:\n{result.stderr}')
                for option in sorted(options - {'--help'}):
                    self.assertIn(option, result.stdout, f'{command} --help does not name {option}')

    def test_every_setting_named_is_declared_and_every_setting_is_in_the_table(self):
        declared = set(cache())
        named = set(re.findall(r'\bPARVEX_[A-Z0-9_]*[A-Z0-9]\b', self.guide)) - ENVIRONMENT
        self.assertEqual(sorted(named - declared), [], 'settings the guide names that the '
                         'build does not declare')
        table = set(re.findall(r'^\| `(PARVEX_\w+)` \|', self.guide, re.M))
        self.assertEqual(sorted(declared - DEVELOPER_SETTINGS - table), [],
                         'settings missing from the guide\'s table')

    def test_every_package_file_name_is_one_the_build_makes(self):
        settings = cache()
        with open(settings['PARVEX_CHANGELOG']) as changelog:
            release = re.search(r'^## (\S+) \(', changelog.read(), re.M).group(1)
        arch = subprocess.run(['dpkg', '--print-architecture'], capture_output=True, text=True,
                              check=True).stdout.strip()
        made = f'parvex_{release}-{settings["PARVEX_DEBIAN_REVISION"]}_{arch}.deb'
        with open(os.path.join(BUILD, 'CPackConfig.cmake')) as config:
            self.assertIn(f'set(CPACK_PACKAGE_VERSION "{release}-', config.read())
        form = re.compile(r'parvex_(VERSION|\d+\.\d+\.\d+)-(REVISION|\d+)(\+deb1[23]u1)?_'
                          r'(ARCH|amd64)\.deb$')
        for name, text in (('docs/operators.md', self.guide), ('README.md', self.readme)):
            with self.subTest(doc=name):
                self.assertIn(made, text, f'{name} never names the package this build makes')
                for file_name in set(re.findall(r'parvex_[^\s`/]*?\.deb', text)):
                    self.assertRegex(file_name, form, f'{name}: no name the build makes')

    def test_the_table_of_what_the_package_holds_is_what_it_installs(self):
        if not os.path.exists(os.path.join(BUILD, 'parvex')):
            self.skipTest('the client is not built here (scripts/test-sanitized builds the '
                          'unit tests alone)')
        staging = tempfile.mkdtemp(prefix='parvex-install-')
        try:
            subprocess.run(['cmake', '--install', BUILD], env=dict(os.environ, DESTDIR=staging),
                           check=True, capture_output=True)
            installed = set()
            for directory, dirs, files in os.walk(staging):
                installed.update('/' + os.path.relpath(os.path.join(directory, name), staging)
                                 for name in files + [d for d in dirs if os.path.islink(
                                     os.path.join(directory, d))])
        finally:
            shutil.rmtree(staging, ignore_errors=True)
        section = self.guide.split('What the package holds:')[1].split('\n\n')[1]
        patterns = re.findall(r'^\| `(/[^`]+)` \|', section, re.M)
        self.assertGreater(len(patterns), 5)
        covered = set()
        for pattern in patterns:
            braces = re.match(r'(.*)\{([^}]*)\}(.*)$', pattern)
            alternatives = ([braces.group(1) + choice + braces.group(3)
                             for choice in braces.group(2).split(',')] if braces else [pattern])
            found = {path for alternative in alternatives
                     for path in fnmatch.filter(installed, alternative)}
            with self.subTest(path=pattern):
                # The lintian override is shipped for some builds only.
                if 'lintian' not in pattern:
                    self.assertTrue(found, f'{pattern}: the install rules put nothing there')
            covered |= found
        self.assertEqual(sorted(installed - covered), [], 'installed files the table leaves out')

    def test_the_fields_it_describes_are_the_packages(self):
        with open(os.path.join(BUILD, 'CPackConfig.cmake')) as text:
            config = text.read()
        self.assertIn('set(CPACK_DEBIAN_PACKAGE_SECTION "web")', config)
        self.assertIn('section `web`', self.guide)
        summary = re.search(r'set\(CPACK_PACKAGE_DESCRIPTION_SUMMARY "([^"]*)"\)', config).group(1)
        host = re.match(r'https://([^/]+)/', cache()['PARVEX_PORTAL_BASE_URL']).group(1)
        self.assertIn(f'`{summary.replace(host, "HOST")}`', self.guide)


class ManualTest(unittest.TestCase):
    """parvex(6) against what README says the program does."""

    manual = re.sub(r'\\(?=-)', '', read('resources/parvex.6.in'))
    readme = read('README.md')

    def test_it_names_the_players_keys(self):
        table = self.readme.split('## What a player can do')[1].split('\n\n')[1]
        keys = set()
        for row in re.findall(r'^\| ([^|]+) \|', table, re.M):
            if '`' not in row:
                keys.update(key.strip() for key in re.sub(r'\(.*?\)', '', row).split(','))
        self.assertGreaterEqual(keys, {'F5', 'Ctrl+R', 'F11', 'Escape'})
        for key in sorted(keys):
            self.assertIn(key, self.manual)

    def test_it_names_every_variable_the_program_reads(self):
        paragraph = re.search(r'The program reads no command line.*?\n\n', self.readme, re.S).group()
        variables = set(re.findall(r'`([A-Z][A-Z0-9_]{3,})`', paragraph))
        self.assertGreaterEqual(variables, {'XDG_RUNTIME_DIR', 'DESKTOP_STARTUP_ID',
                                            'QTWEBENGINE_CHROMIUM_FLAGS', 'QT_QUICK_BACKEND'})
        environment = self.manual.split('.SH ENVIRONMENT')[1].split('.SH ')[0]
        for variable in sorted(variables):
            self.assertIn(variable, environment)

    def test_it_says_what_a_player_meets(self):
        for subject in ('hands over', 'polkit', 'timedatectl set-timezone', '25 seconds',
                        'players-guide'):
            self.assertIn(subject, re.sub(r'\s+', ' ', self.manual.replace('\n.B ', ' ')
                                          .replace('\n.I ', ' ').replace('\n', ' ')))


if __name__ == '__main__':
    unittest.main()
