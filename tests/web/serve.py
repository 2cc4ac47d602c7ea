"""Serves a directory on 127.0.0.1 on a free port from a thread, quietly."""
import functools
import http.server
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
