"""Serves a directory on 127.0.0.1 on a free port from a thread, quietly."""
import functools
import http.server
import os
import sys
import tempfile
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    headers_to_send = {}  # sent with every answer

    def end_headers(self):
        for name, value in self.headers_to_send.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


def serve(directory, port=0, headers=None):
    """Starts serving `directory` (on a free port, or `port`), with `headers`
    added to every answer; returns the server (shutdown() ends it) and its
    base URL."""
    handler_class = type("Handler", (QuietHandler,), {"headers_to_send": dict(headers or {})})
    handler = functools.partial(handler_class, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def serve_site(site_dir, out, tool, prefix):
    """A test's start: SITE_DIR must hold the page (else `tool` says so and
    None is returned); OUT (or a new temporary folder named from `prefix`)
    is made for what the test keeps; the site is served. Returns (server,
    base URL, out)."""
    site = os.path.abspath(site_dir)
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"{tool}: no index.html in {site_dir}", file=sys.stderr)
        return None
    out = os.path.abspath(out or tempfile.mkdtemp(prefix=prefix))
    os.makedirs(out, exist_ok=True)
    server, base = serve(site)
    return server, base, out
