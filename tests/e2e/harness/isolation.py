"""Runs the caller inside a mount and network namespace of its own: only a loopback interface,
the client's built-in host names mapped to loopback addresses, and a private X socket directory.
Nothing started in here can reach, or be reached from, any other network."""

import os
import subprocess
import sys
import tempfile

PORTAL_HOST = 'portal.parvex.example'
OTHER_HOST = 'other.parvex.example'       # another origin served by the portal's server
TIME_HOST = 'worldtimeapi.org'

PORTAL_ADDRESS = '127.0.0.1'
TIME_ADDRESS = '127.0.0.2'                # its own address, so that "nothing listens" is possible

HOSTS = {PORTAL_HOST: PORTAL_ADDRESS, OTHER_HOST: PORTAL_ADDRESS, TIME_HOST: TIME_ADDRESS}

_MARK = 'PARVEX_E2E_NAMESPACE'


def _interfaces():
    out = subprocess.run(['ip', '-o', 'link', 'show'], check=True, capture_output=True,
                         text=True).stdout
    return {line.split(':')[1].strip().split('@')[0] for line in out.splitlines() if line.strip()}


def enter(private_x11=True, private_tmp=False):
    """Re-executes the running script under `unshare -mn` unless it already runs in such a
    namespace, then sets the namespace up. Exits with a message when that is impossible.
    `private_tmp` puts an empty /tmp in place of the machine's in here, for tests that make
    what users share there (with PARVEX_E2E_KEEP, a directory of the machine's /tmp)."""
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
        _private_tmp()
    if private_x11:
        # X servers started in here put their path sockets into a directory nobody else sees.
        os.makedirs('/tmp/.X11-unix', mode=0o1777, exist_ok=True)
        subprocess.run(['mount', '-t', 'tmpfs', '-o', 'mode=1777', 'parvex-x11', '/tmp/.X11-unix'],
                       check=True)


def _private_tmp():
    if not os.environ.get('PARVEX_E2E_KEEP'):
        subprocess.run(['mount', '-t', 'tmpfs', '-o', 'mode=1777', 'parvex-tmp', '/tmp'],
                       check=True)
        return
    # Kept for a look afterwards: a directory of the machine's /tmp stands in for it.
    outside = tempfile.mkdtemp(prefix='parvex-e2e-tmp-')
    os.chmod(outside, 0o1777)
    subprocess.run(['mount', '--bind', outside, '/tmp'], check=True)
    sys.stderr.write(f'/tmp in here is {outside} outside\n')
