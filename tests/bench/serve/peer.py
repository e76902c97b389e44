# The python3 peer for serve_compare.sh: ThreadingHTTPServer with /hello and /static/<file>.
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = sys.argv[2]


class H(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def send(self, body, ctype):
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/hello":
            return self.send(b"hello world", "text/plain; charset=utf-8")
        if self.path.startswith("/static/"):
            name = os.path.basename(self.path)
            with open(os.path.join(ROOT, name), "rb") as f:
                return self.send(f.read(), "application/octet-stream")
        self.send_error(404)


ThreadingHTTPServer.daemon_threads = True
ThreadingHTTPServer.request_queue_size = 1024
ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), H).serve_forever()
