#!/usr/bin/env python3
"""Serves the web build's folder as a phone's browser should get it:

    scripts/web-serve.py FOLDER [--bind ADDRESS] [--port PORT]

Each file goes out as the Brotli or gzip copy beside it (FILE.br, FILE.gz) when the browser
accepts that encoding, with its own type and a tag that lets a browser ask again cheaply
(If-None-Match, answered 304): every answer says to check before reusing, because the names of
the game's files stay the same from one build to the next. Port 0 takes a free port; the first
line printed names the address served."""

import argparse
import email.utils
import http.server
import mimetypes
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
# Best first: Brotli packs the game's files about a quarter smaller than gzip.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    allowed = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        quality = params.strip()
        if quality.startswith("q=") and float(quality[2:] or 0) == 0:
            continue
        allowed.add(name.strip().lower())
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path).lstrip("/")
        file = os.path.join(self.folder, name)
        if name.startswith("..") or not os.path.isfile(file):
            self.send_error(404)
            return
        encoding = None
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for candidate, suffix in ENCODINGS:
            if candidate in allowed and os.path.isfile(file + suffix):
                encoding, file = candidate, file + suffix
                break
        stat = os.stat(file)
        tag = '"%x-%x%s"' % (stat.st_size, int(stat.st_mtime_ns // 1000), "-" + encoding if encoding else "")
        unchanged = self.headers.get("If-None-Match") == tag
        self.send_response(304 if unchanged else 200)
        extension = os.path.splitext(name)[1]
        self.send_header("Content-Type", TYPES.get(extension) or mimetypes.guess_type(name)[0] or "application/octet-stream")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        if not unchanged:
            self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if send_body and not unchanged:
            with open(file, "rb") as body:
                while chunk := body.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        if os.environ.get("CHIMERA_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves the web build's folder, compressed.")
    parser.add_argument("folder")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    options = parser.parse_args()
    Handler.folder = os.path.abspath(options.folder)
    server = http.server.ThreadingHTTPServer((options.bind, options.port), Handler)
    server.daemon_threads = True
    print("web: serving %s on http://%s:%d/ (Ctrl-C stops)" % (options.folder, options.bind, server.server_address[1]),
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
