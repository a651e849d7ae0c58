"""Test certificate authorities and server certificates made with openssl at test time, and the
NSS database through which the engine trusts one of them."""

import atexit
import os
import shutil
import subprocess
import tempfile
from dataclasses import dataclass

from .isolation import OTHER_HOST, PORTAL_HOST, TIME_HOST


def _openssl(*argv, cwd):
    subprocess.run(['openssl', *argv], cwd=cwd, check=True, capture_output=True, timeout=60)


@dataclass(frozen=True)
class ServerCertificate:
    cert: str
    key: str


class Authority:
    def __init__(self, directory, name):
        self.directory = directory
        self.name = name
        self.key = os.path.join(directory, f'{name}.key')
        self.cert = os.path.join(directory, f'{name}.crt')
        _openssl('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
                 '-nodes', '-keyout', self.key, '-out', self.cert, '-days', '30',
                 '-subj', f'/O=Parvex tests/CN={name}',
                 '-addext', 'basicConstraints=critical,CA:TRUE',
                 '-addext', 'keyUsage=critical,keyCertSign,cRLSign', cwd=directory)

    def issue(self, name, hostnames):
        key = os.path.join(self.directory, f'{name}.key')
        csr = os.path.join(self.directory, f'{name}.csr')
        cert = os.path.join(self.directory, f'{name}.crt')
        ext = os.path.join(self.directory, f'{name}.ext')
        with open(ext, 'w') as out:
            out.write('basicConstraints=CA:FALSE\n'
                      'keyUsage=critical,digitalSignature\n'
                      'extendedKeyUsage=serverAuth\n'
                      'subjectAltName=' + ','.join(f'DNS:{h}' for h in hostnames) + '\n')
        _openssl('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
                 '-keyout', key, '-out', csr, '-subj', f'/CN={hostnames[0]}', cwd=self.directory)
        _openssl('x509', '-req', '-in', csr, '-CA', self.cert, '-CAkey', self.key,
                 '-CAcreateserial', '-out', cert, '-days', '30', '-extfile', ext,
                 cwd=self.directory)
        return ServerCertificate(cert, key)


class TestPki:
    """One trusted CA with the portal's and the time service's certificates, and one CA that
    nothing trusts, with a portal certificate of its own."""

    def __init__(self, directory):
        self.trusted = Authority(directory, 'parvex-test-ca')
        self.portal = self.trusted.issue('portal', [PORTAL_HOST, OTHER_HOST])
        self.time_service = self.trusted.issue('time-service', [TIME_HOST])
        self.stranger = Authority(directory, 'stranger-ca')
        self.untrusted_portal = self.stranger.issue('untrusted-portal', [PORTAL_HOST, OTHER_HOST])


_shared = None


def shared_pki():
    """Made once per test process: generating keys is the slow part."""
    global _shared
    if _shared is None:
        directory = tempfile.mkdtemp(prefix='parvex-pki-')
        atexit.register(shutil.rmtree, directory, True)
        _shared = TestPki(directory)
    return _shared


def trust_in_nss(home, authority):
    """A fresh $HOME/.pki/nssdb that trusts `authority` for web sites, as a user would set it."""
    db = os.path.join(home, '.pki', 'nssdb')
    os.makedirs(db, mode=0o700, exist_ok=True)
    subprocess.run(['certutil', '-N', '-d', f'sql:{db}', '--empty-password'], check=True,
                   capture_output=True, timeout=60)
    subprocess.run(['certutil', '-A', '-d', f'sql:{db}', '-t', 'C,,', '-n', authority.name,
                    '-i', authority.cert], check=True, capture_output=True, timeout=60)


def ca_bundle(directory, authority):
    """The CA bundle the client's HTTP requests trust, in the directory it is started in."""
    path = os.path.join(directory, 'curl-ca-bundle.crt')
    shutil.copyfile(authority.cert, path)
    return path
