"""Runs the caller inside a mount and network namespace of its own: only a loopback interface,
the client's built-in host names mapped to loopback addresses, and a private X socket directory.
Nothing started in here can reach, or be reached from, any other network."""

import os
import subprocess
import sys
import tempfile



def _built_hosts():
    """The portal's and the time service's hosts of the build under test (--build-dir), so
    that a build for an operator's own hosts is tested against them; the built-in ones where
    no build is named."""
    portal, time_service = 'portal.parvex.example', 'worldtimeapi.org'
    build_dir = next((arg.split('=', 1)[1] for arg in sys.argv if arg.startswith('--build-dir=')),
                     None)
    if '--build-dir' in sys.argv[1:-1]:
        build_dir = sys.argv[sys.argv.index('--build-dir') + 1]
    try:
        with open(os.path.join(build_dir, 'CMakeCache.txt')) as cache:
            for line in cache:
                name, _, value = line.rstrip('\n').partition('=')
                host = value.split('/')[2].split(':')[0] if value.startswith('https://') else None
                if name == 'PARVEX_PORTAL_BASE_URL:STRING' and host:
                    portal = host
                elif name == 'PARVEX_TIME_SERVICE_URL:STRING' and host:
                    time_service = host
    except (OSError, TypeError):
        pass
    return portal, time_service


PORTAL_HOST, TIME_HOST = _built_hosts()
# Another origin served by the portal's server, of the same site as the portal.
OTHER_HOST = 'other.' + PORTAL_HOST.split('.', 1)[1]

PORTAL_ADDRESS = '127.0.0.1'
TIME_ADDRESS = '127.0.0.2'                # its own address, so that "nothing listens" is possible

HOSTS = {PORTAL_HOST: PORTAL_ADDRESS, OTHER_HOST: PORTAL_ADDRESS, TIME_HOST: TIME_ADDRESS}

_MARK = 'PARVEX_E2E_NAMESPACE'


def _interfaces():
    out = subprocess.run(['ip', '-o', 'link', 'show'], check=True, capture_output=True,
                         text=True).stdout
    return {line.split(':')[1].strip().split('@')[0] for line in out.splitlines() if line.strip()}


def enter(private_x11=True, private_tmp=False, keep=()):
    """Re-executes the running script under `unshare -mn` unless it already runs in such a
    namespace, then sets the namespace up. Exits with a message when that is impossible.
    `private_tmp` puts an empty /tmp in place of the machine's in here, for tests that make
    what users share there (with PARVEX_E2E_KEEP, a directory of the machine's /tmp); the
    directories in `keep` that lie in the machine's /tmp (a clone and its build tree there) stay
    where they are."""
    if os.environ.get(_MARK) != str(os.getpid()):
        if os.geteuid() != 0:
            sys.exit('FAIL: the end-to-end tests need root: they run the client in a mount and '
                     'network namespace of their own (unshare -mn).')
        script = os.path.abspath(sys.argv[0])
        argv = ['/usr/bin/unshare', '-mn', '--', '/usr/bin/python3', script, *sys.argv[1:]]
        # unshare execs the interpreter in place, so the new process keeps unshare's pid.
        env = dict(os.environ)
        env[_MARK] = str(os.getpid())
        os.execve(argv[0], argv, env)

    interfaces = _interfaces()
    if interfaces != {'lo'}:
        sys.exit(f'FAIL: not in a private network namespace (interfaces: {sorted(interfaces)})')
    subprocess.run(['ip', 'link', 'set', 'lo', 'up'], check=True)

    hosts = tempfile.NamedTemporaryFile('w', prefix='parvex-hosts-', delete=False)
    with hosts:
        hosts.write('127.0.0.1 localhost\n')
        for name, address in HOSTS.items():
            hosts.write(f'{address} {name}\n')
    os.chmod(hosts.name, 0o644)    # as the machine's is: clients of other users read it too
    subprocess.run(['mount', '--bind', hosts.name, '/etc/hosts'], check=True)
    os.unlink(hosts.name)  # the mount keeps it alive for as long as this namespace lives

    if private_tmp:
        _private_tmp(keep)
    if private_x11:
        # X servers started in here put their path sockets into a directory nobody else sees.
        os.makedirs('/tmp/.X11-unix', mode=0o1777, exist_ok=True)
        subprocess.run(['mount', '-t', 'tmpfs', '-o', 'mode=1777', 'parvex-x11', '/tmp/.X11-unix'],
                       check=True)


def _private_tmp(keep):
    # What the run needs from the machine's /tmp, reached again through a mount of it made first.
    kept = sorted({os.path.realpath(path) for path in keep
                   if os.path.realpath(path).startswith('/tmp/')})
    machines = None
    if kept:
        machines = '/run/parvex-e2e-machine-tmp'    # a mount point in here, empty outside
        os.makedirs(machines, exist_ok=True)
        subprocess.run(['mount', '--bind', '/tmp', machines], check=True)
    if not os.environ.get('PARVEX_E2E_KEEP'):
        subprocess.run(['mount', '-t', 'tmpfs', '-o', 'mode=1777', 'parvex-tmp', '/tmp'],
                       check=True)
    else:
        # Kept for a look afterwards: a directory of the machine's /tmp stands in for it.
        outside = tempfile.mkdtemp(prefix='parvex-e2e-tmp-')
        os.chmod(outside, 0o1777)
        subprocess.run(['mount', '--bind', outside, '/tmp'], check=True)
        sys.stderr.write(f'/tmp in here is {outside} outside\n')
    for path in kept:
        os.makedirs(path, exist_ok=True)
        subprocess.run(['mount', '--bind', machines + path[len('/tmp'):], path], check=True)
