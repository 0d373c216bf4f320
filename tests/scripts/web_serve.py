#!/usr/bin/env python3
"""tools/web/serve.py, which scripts/web serves the site with: it serves the folder, the module as
application/wasm, stops on Ctrl-C without a traceback, and a taken port or a bad one is one line.
Usage: web_serve.py SOURCE_DIR"""
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

serve = os.path.join(sys.argv[1], "tools", "web", "serve.py")
failures = []


def check(name, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + name + ("" if ok else f": {detail}"))
    if not ok:
        failures.append(name)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


with tempfile.TemporaryDirectory() as site:
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<p>site</p>")
    with open(os.path.join(site, "zolvani.wasm"), "wb") as f:
        f.write(b"\0asm")

    # A port another program holds; and values that are no port.
    with socket.socket() as held:
        held.bind(("127.0.0.1", 0))
        held.listen()
        cases = [("a taken port", str(held.getsockname()[1]), 1, "cannot serve on 127.0.0.1:"),
                 ("a port that is no number", "http", 2, "the port must be a number"),
                 ("a port out of range", "70000", 2, "the port must be a number")]
        for name, port, code, says in cases:
            run = subprocess.run([sys.executable, serve, site, port], capture_output=True, text=True, timeout=20)
            lines = (run.stdout + run.stderr).strip().splitlines()
            check(name, run.returncode == code and len(lines) == 1 and says in lines[0],
                  f"exit {run.returncode}, {lines}")

    port = free_port()
    # Ctrl-C as a terminal sends it, also when this test itself was started with it ignored.
    server = subprocess.Popen([sys.executable, serve, site, str(port)], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True,
                              preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        body, wasm_type = None, None
        for _ in range(100):  # up to 10 s for it to listen
            try:
                body = urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=5).read()
                wasm_type = urllib.request.urlopen(f"http://127.0.0.1:{port}/zolvani.wasm",
                                                   timeout=5).headers["Content-Type"]
                break
            except OSError:
                time.sleep(0.1)
        check("serves the folder", body == b"<p>site</p>", repr(body))
        check("serves the module as application/wasm", wasm_type == "application/wasm", repr(wasm_type))
    finally:
        server.send_signal(signal.SIGINT)
        try:
            out, err = server.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()
            out, err = server.communicate()
            err += "\n(still serving 20 s after Ctrl-C)"
    check("Ctrl-C stops it cleanly", server.returncode == 0 and "Traceback" not in err,
          f"exit {server.returncode}, {err[-300:]}")

sys.exit(1 if failures else 0)
