#!/usr/bin/env python3
"""Serves the browser build's site on this machine only, until interrupted.

Usage: serve.py SITE_DIR PORT
A port that is taken (another scripts/web still serving) is said in one line, not a traceback.
"""
import functools
import http.server
import sys


def main():
    site, port = sys.argv[1], sys.argv[2]
    if not port.isdigit() or not 0 < int(port) < 65536:
        print(f"web: the port must be a number from 1 to 65535, not \"{port}\"", file=sys.stderr)
        return 2
    port = int(port)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    # Browsers compile a module as it streams in only when it comes as application/wasm.
    handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm"}
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"web: cannot serve on 127.0.0.1:{port}: {error.strerror} "
              "(another scripts/web serving? ZOLVANI_WEB_PORT=N serves on another port)", file=sys.stderr)
        return 1
    print(f"web: serving at http://127.0.0.1:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
