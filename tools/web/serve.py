#!/usr/bin/env python3
"""Serves the web build's site folder on 127.0.0.1 for playing and testing.

    tools/web/serve.py [--port 8000] [--dir build/web/site] [--quiet]

Sends the MIME types the browser insists on (application/wasm for streaming compilation), no
caching (a rebuilt site is always what a reload gets) and gzip to browsers that take it. The
build uses no threads, so it needs no cross-origin isolation headers. Ctrl+C stops it.
"""

import argparse
import gzip
import http.server
import os
import signal
import socketserver
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
# Worth compressing; PNG and Ogg inside .data barely shrink, but the tables and levels do.
COMPRESS = {".html", ".js", ".mjs", ".wasm", ".data", ".json", ".css", ".svg", ".txt"}


class GzipCache:
    """Compressed bodies by path, redone when the file changes."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = {}

    def get(self, path, stat):
        key = (stat.st_mtime_ns, stat.st_size)
        with self._lock:
            entry = self._entries.get(path)
            if entry and entry[0] == key:
                return entry[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self._lock:
            self._entries[path] = (key, body)
        return body


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keep-alive: a page load is a handful of requests
    cache = GzipCache()
    quiet = False

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        # Errors only: a page load is dozens of lines otherwise.
        if not self.quiet and len(args) > 1 and str(args[1])[:1] in "45":
            sys.stderr.write("%s %s\n" % (args[1], args[0]))

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            return super().send_head()  # index.html or the redirect to the slash
        ext = os.path.splitext(path)[1].lower()
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if ext not in COMPRESS or not accepts or "Range" in self.headers:
            return super().send_head()
        try:
            stat = os.stat(path)
            body = self.cache.get(path, stat)
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        # The page's loading bar counts the real size of each file.
        self.send_header("X-Raw-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        self._body = body
        return None

    def do_GET(self):
        self._body = None
        f = self.send_head()
        if self._body is not None:
            try:
                self.wfile.write(self._body)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif f:
            try:
                self.copyfile(f, self.wfile)
            except (BrokenPipeError, ConnectionResetError):
                pass
            finally:
                f.close()

    def do_HEAD(self):
        self._body = None
        f = self.send_head()
        if f:
            f.close()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def stop(*_):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description="Serve the web build on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000; 0: any free one)")
    parser.add_argument("--dir", default="build/web/site", help="folder to serve (default build/web/site)")
    parser.add_argument("--quiet", action="store_true", help="print nothing but the address")
    args = parser.parse_args()
    if not os.path.isdir(args.dir):
        sys.exit("serve.py: no folder %s (build the web site first: ./play --web)" % args.dir)
    Handler.quiet = args.quiet

    def handler(*a, **kw):
        return Handler(*a, directory=args.dir, **kw)

    try:
        server = Server(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit("serve.py: cannot listen on 127.0.0.1:%d: %s" % (args.port, e.strerror))
    # A SIGTERM (a test harness stopping it) ends it as Ctrl+C does.
    signal.signal(signal.SIGTERM, stop)
    print("Serving %s at http://127.0.0.1:%d/ (Ctrl+C stops)" % (args.dir, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
