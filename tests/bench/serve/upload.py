# Upload timing for serve_compare.sh: one body of N one-byte chunks against the same body sent
# with Content-Length, each POSTed to /size on a new connection; prints the best of R runs of each
# in milliseconds and their ratio.  Arguments: port, N, R.
import socket
import sys
import time

port, n, runs = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
body = bytes(97 + i % 26 for i in range(n))
chunked = b"".join(b"1\r\n" + body[i:i + 1] + b"\r\n" for i in range(n)) + b"0\r\n\r\n"


def post(head, data):
    t = time.perf_counter()
    s = socket.create_connection(("127.0.0.1", port), 60)
    try:
        s.sendall(b"POST /size HTTP/1.1\r\nConnection: close\r\n" + head + b"\r\n\r\n" + data)
        got = b""
        while True:
            k = s.recv(65536)
            if not k:
                break
            got += k
    finally:
        s.close()
    t = time.perf_counter() - t
    if not got.startswith(b"HTTP/1.1 200 ") or not got.endswith(b"\r\n\r\n%d" % n):
        sys.exit("upload.py: unexpected answer %r" % got[:200])
    return t


best = {}
for name, head, data in (("cl", b"Content-Length: %d" % n, body), ("chunked", b"Transfer-Encoding: chunked", chunked)):
    post(head, data)  # warm-up
    best[name] = min(post(head, data) for _ in range(runs)) * 1000
print("%.2f %.2f %.1f" % (best["cl"], best["chunked"], best["chunked"] / best["cl"]))
