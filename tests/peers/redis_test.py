#!/usr/bin/env python3
"""The Redis module against a real redis-server on 127.0.0.1.

One server without persistence (--save "" --appendonly no), a password of
this run, its working directory a scratch directory.  redis/客户端.tk is built
for every target and run against it; its output must equal redis/客户端.out.
The program empties the server first, so the targets run one after another
on the same server.
"""
import os
import secrets
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import redis_mqtt_common as common  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    common.trap_signals()
    tovik, targets = common.main_targets(sys.argv[1:])
    src = os.path.join(HERE, "redis", "客户端.tk")
    with open(os.path.join(HERE, "redis", "客户端.out"), encoding="utf-8") as f:
        want = f.read()
    failures = 0
    with tempfile.TemporaryDirectory() as d:
        port = common.free_port()
        password = secrets.token_hex(8)
        argv = ["redis-server", "--port", str(port), "--bind", "127.0.0.1", "--save", "",
                "--appendonly", "no", "--requirepass", password, "--dir", d, "--daemonize", "no"]
        with common.Server("redis-server", argv, port, cwd=d):
            for t in targets:
                exe = common.build(tovik, src, t, d)
                out, err, code = common.run(exe, t, [port, password])
                failures += common.check("%s 客户端 (exit %d)" % (t, code), out + err + "[exit %d]\n" % code,
                                         want + "[exit 0]\n")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
