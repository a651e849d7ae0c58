"""HTTPS servers on loopback that serve scripted pages and log every request and every failed
TLS handshake, each with the time it happened."""

import http.server
import json
import ssl
import sys
import threading
import time
import urllib.parse
from dataclasses import dataclass, field

from .waits import first_within, wait_until


@dataclass
class Request:
    server: str
    wall: float          # time.time()
    monotonic: float
    host: str            # the Host header without its port
    method: str
    path: str            # without the query
    query: dict
    headers: dict        # names in lower case
    body: bytes

    @property
    def data(self):
        """The JSON a beacon carried in its `d` parameter."""
        return json.loads(self.query['d']) if 'd' in self.query else None

    def __str__(self):
        return f'{self.method} https://{self.host}{self.path}' + (
            '?' + urllib.parse.urlencode(self.query) if self.query else '')


@dataclass
class HandshakeFailure:
    server: str
    wall: float
    server_name: str
    error: str


@dataclass
class Response:
    body: object = b''
    status: int = 200
    content_type: str = 'text/html; charset=utf-8'
    headers: list = field(default_factory=list)

    def encoded(self):
        return self.body.encode() if isinstance(self.body, str) else self.body


def json_response(value, **kwargs):
    return Response(json.dumps(value), content_type='application/json', **kwargs)


class RequestLog:
    """What every server of one test saw, in arrival order."""

    def __init__(self):
        self._lock = threading.Lock()
        self.requests = []
        self.handshake_failures = []

    def add(self, entry):
        with self._lock:
            (self.handshake_failures if isinstance(entry, HandshakeFailure)
             else self.requests).append(entry)

    def matching(self, path=None, host=None, prefix=None):
        with self._lock:
            return [r for r in self.requests
                    if (path is None or r.path == path) and (host is None or r.host == host)
                    and (prefix is None or r.path.startswith(prefix))]

    def wait(self, path=None, timeout=30, host=None, prefix=None, where=lambda r: True):
        """The first request that matches; TimeoutError when none arrives in time."""
        return wait_until(lambda: next((r for r in self.matching(path, host, prefix) if where(r)),
                                       None),
                          timeout, f'a request for {host or ""}{path or prefix}')

    def beacon(self, what, timeout=30, where=lambda r: True):
        return self.wait(f'/beacon/{what}', timeout, where=where)

    def absent(self, path=None, duration=1.5, host=None, prefix=None):
        """Watches for `duration` seconds; returns the first matching request, or None."""
        return first_within(lambda: next(iter(self.matching(path, host, prefix)), None), duration)

    def summary(self):
        with self._lock:
            lines = [f'{r.wall:.3f} [{r.server}] {r}' for r in self.requests]
            lines += [f'{f.wall:.3f} [{f.server}] TLS handshake failed for {f.server_name!r}: '
                      f'{f.error}' for f in self.handshake_failures]
        return '\n'.join(sorted(lines)) or '(no requests)'


class _Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'ParvexTest/1'

    def log_message(self, *args):
        pass

    def _serve(self):
        server = self.server
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get('Content-Length') or 0)
        request = Request(
            server=server.label, wall=time.time(), monotonic=time.monotonic(),
            host=(self.headers.get('Host') or '').rsplit(':', 1)[0].lower(),
            method=self.command, path=url.path,
            query=dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True)),
            headers={k.lower(): v for k, v in self.headers.items()},
            body=self.rfile.read(length) if length else b'')
        server.log.add(request)
        if request.path.startswith('/beacon/'):
            response = Response(status=204, headers=[('Access-Control-Allow-Origin', '*')])
        else:
            route = server.route(request)
            if callable(route):
                route = route(request)
            if isinstance(route, (str, bytes)):
                route = Response(route)
            response = route or Response('not here', status=404, content_type='text/plain')
        body = response.encoded()
        self.send_response(response.status)
        self.send_header('Content-Type', response.content_type)
        self.send_header('Content-Length', str(len(body)))
        for name, value in response.headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(body)

    do_GET = do_POST = do_HEAD = do_PUT = _serve


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, label, context, log, routes):
        self.label = label
        self.context = context
        self.log = log
        self.routes = routes
        super().__init__(address, _Handler)

    def route(self, request):
        """A route for (host, path), else for the path, else for a path prefix ending in '*'."""
        for key in ((request.host, request.path), request.path):
            if key in self.routes:
                return self.routes[key]
        prefixes = [k for k in self.routes if isinstance(k, str) and k.endswith('*')
                    and request.path.startswith(k[:-1])]
        return self.routes[max(prefixes, key=len)] if prefixes else None

    def handle_error(self, request, client_address):
        # A client that went away before its answer (one that was closed while it waited) is
        # no fault of the server's.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            super().handle_error(request, client_address)

    def finish_request(self, sock, client_address):
        # The handshake runs on the request's own thread, so one stuck client holds up nobody,
        # and a refused certificate is recorded rather than lost.
        tls = self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        tls.settimeout(10)
        try:
            tls.do_handshake()
        except (ssl.SSLError, OSError) as error:
            self.log.add(HandshakeFailure(self.label, time.time(),
                                          getattr(tls, 'parvex_sni', None) or '', str(error)))
            tls.close()
            return
        try:
            super().finish_request(tls, client_address)
        finally:
            tls.close()


class HttpsServer:
    def __init__(self, label, address, certificate, log, routes=None, port=443):
        if not address.startswith('127.'):
            raise ValueError('test servers listen on loopback only')
        self.label = label
        self.address = (address, port)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate.cert, certificate.key)
        context.sni_callback = lambda tls, name, ctx: setattr(tls, 'parvex_sni', name)
        self._server = _Server(self.address, label, context, log, dict(routes or {}))
        self.routes = self._server.routes
        self._thread = threading.Thread(target=self._server.serve_forever, name=label,
                                        daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(10)


class _PlainServer(_Server):
    def finish_request(self, sock, client_address):
        http.server.ThreadingHTTPServer.finish_request(self, sock, client_address)


class HttpServer(HttpsServer):
    """Plain HTTP on loopback, logging into the same request log: where a page that should
    stay on HTTPS would land."""

    def __init__(self, label, address, log, routes=None, port=80):
        if not address.startswith('127.'):
            raise ValueError('test servers listen on loopback only')
        self.label = label
        self.address = (address, port)
        self._server = _PlainServer(self.address, label, None, log, dict(routes or {}))
        self.routes = self._server.routes
        self._thread = threading.Thread(target=self._server.serve_forever, name=label,
                                        daemon=True)
