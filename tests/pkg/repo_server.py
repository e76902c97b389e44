#!/usr/bin/env python3
"""A package repository over HTTPS on 127.0.0.1 for the package-manager tests.

Usage: repo_server.py ROOT CERT KEY.  Serves the files under ROOT and prints
its port on the first line.  Besides plain files it answers these paths:
  /redir/N/REST    302 to /redir/N-1/REST, and /REST once N is 0
  /loop/REST       302 to itself
  /tohttp/REST     301 to http://127.0.0.1:PORT/REST
  /slow/MS/REST    REST after MS milliseconds
  /cut/REST        REST, but files ending in .b64 are cut off after half
                   their length (the header announces the whole length)
It stops when its standard input closes or on SIGTERM.
"""
import http.server
import os
import signal
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, *a):
        pass

    def redirect(self, code, location):
        self.send_response(code)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        path = urllib.parse.unquote(self.path.split("?", 1)[0])
        parts = path.lstrip("/").split("/")
        cut = False
        if parts[0] == "redir" and len(parts) > 2:
            n = int(parts[1])
            rest = urllib.parse.quote("/".join(parts[2:]))
            return self.redirect(302, f"/redir/{n - 1}/{rest}" if n > 0 else "/" + rest)
        if parts[0] == "loop":
            return self.redirect(302, self.path)
        if parts[0] == "tohttp":
            port = self.server.server_address[1]
            return self.redirect(301, f"http://127.0.0.1:{port}/" + urllib.parse.quote("/".join(parts[1:])))
        if parts[0] == "slow" and len(parts) > 2:
            time.sleep(int(parts[1]) / 1000.0)
            parts = parts[2:]
        if parts[0] == "cut":
            cut = True
            parts = parts[1:]
        file = os.path.join(self.root, *parts)
        if ".." in parts or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if cut and file.endswith(".b64"):
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.connection.shutdown(2)
            return
        self.wfile.write(body)


def main():
    root, cert, key = sys.argv[1:4]
    Handler.root = root
    srv = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    srv.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    signal.signal(signal.SIGTERM, lambda *a: os._exit(0))
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    print(srv.server_address[1], flush=True)
    sys.stdin.read()
    srv.shutdown()


if __name__ == "__main__":
    main()
