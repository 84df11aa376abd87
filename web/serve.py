#!/usr/bin/python3
"""The page on this machine, served with the headers a host should send it
(sh scripts/web runs this once the page is built; the browser tests serve it
so too).

    serve.py [--port N] DIRECTORY

It listens on 127.0.0.1 only and prints the page's address. The headers:
the page's own Content-Security-Policy, as its meta tag has it, with what only
a header can say (no page of another site may show it in a frame); no guessing
of a file's type from its bytes; no address sent on from the page.
"""

import argparse
import functools
import http.server
import pathlib
import re
import sys


def page_policy(directory):
    """The Content-Security-Policy of the page in directory: its meta tag's,
    and frame-ancestors, which a meta tag cannot set."""
    html = (pathlib.Path(directory) / "index.html").read_text(encoding="utf-8")
    found = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)"', html)
    if not found:
        raise SystemExit("serve.py: %s/index.html has no Content-Security-Policy" % directory)
    return found.group(1) + "; frame-ancestors 'none'"


def page_headers(directory):
    return {
        "Content-Security-Policy": page_policy(directory),
        "X-Content-Type-Options": "nosniff",
        "Referrer-Policy": "no-referrer",
    }


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files, each with the page's headers. Connections are kept and
    every write sent at once, as a web server does."""

    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
    headers_sent_always = {}
    quiet = False

    def end_headers(self):
        for name, value in self.headers_sent_always.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


def handler(directory, quiet=False):
    """A handler class for the page in directory."""
    cls = type("Page", (PageHandler,), {"headers_sent_always": page_headers(directory), "quiet": quiet})
    return functools.partial(cls, directory=str(directory))


def main():
    ap = argparse.ArgumentParser(description="Serves the page with the headers a host should send.")
    ap.add_argument("--port", type=int, default=8000, help="0: any free port")
    ap.add_argument("directory")
    opts = ap.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", opts.port), handler(opts.directory))
    print("the page: http://127.0.0.1:%d/ (Ctrl-C stops the server)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
