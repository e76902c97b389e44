#!/usr/bin/env python3
"""The MQTT module against a real mosquitto broker on 127.0.0.1.

mosquitto_pub and mosquitto_sub are the other side.  For every target:
a retained message is put on tovik/保留; one mosquitto_sub collects what the
program publishes under tovik/出/, another waits for the program's message on
tovik/就绪 and then mosquitto_pub sends three messages under tovik/进/ (QoS 1,
QoS 0 empty, QoS 2 of 200000 bytes).  The program's output must equal
mqtt/客户端.out, the collected messages mqtt/收到.out.
"""
import itertools
import os
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import redis_mqtt_common as common  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# the broker refuses empty client identifiers, so the tools get names of their own
IDS = itertools.count()


class Sub:
    """mosquitto_sub in debug mode; ready once its SUBACK has arrived."""

    def __init__(self, port, topic, count):
        # line-buffered, so that the SUBACK line shows while it runs
        self.p = subprocess.Popen(["stdbuf", "-oL", "mosquitto_sub", "-d", "-h", "127.0.0.1", "-p", str(port), "-t", topic,
                                   "-i", "sub-%d-%d" % (os.getpid(), next(IDS)),
                                   "-v", "-q", "1", "-C", str(count), "-W", "300"],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.lines = []
        for line in self.p.stdout:
            self.lines.append(line)
            if b"SUBACK" in line:
                break
        else:
            raise SystemExit("mosquitto_sub did not subscribe: " + b"".join(self.lines).decode(errors="replace"))

    def finish(self, timeout):
        """The received lines (debug lines dropped); a subscriber still waiting
        after `timeout` seconds is stopped and gives what it has."""
        try:
            rest, _ = self.p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            rest, _ = self.p.communicate()
        return [l for l in (b"".join(self.lines) + rest).decode().splitlines() if not l.startswith(("Client ", "Subscribed "))]

    def stop(self):
        if self.p.poll() is None:
            self.p.kill()
            self.p.wait()


def pub(port, *args):
    subprocess.run(["mosquitto_pub", "-h", "127.0.0.1", "-p", str(port), "-i", "pub-%d-%d" % (os.getpid(), next(IDS)),
                    *args], check=True,
                   stdin=subprocess.DEVNULL, capture_output=True, timeout=30)


def main():
    common.trap_signals()
    tovik, targets = common.main_targets(sys.argv[1:])
    src = os.path.join(HERE, "mqtt", "客户端.tk")
    with open(os.path.join(HERE, "mqtt", "客户端.out"), encoding="utf-8") as f:
        want = f.read()
    with open(os.path.join(HERE, "mqtt", "收到.out"), encoding="utf-8") as f:
        want_got = f.read()
    failures = 0
    with tempfile.TemporaryDirectory() as d:
        port = common.free_port()
        conf = os.path.join(d, "mosquitto.conf")
        with open(conf, "w") as f:
            f.write("listener %d 127.0.0.1\nallow_anonymous true\nallow_zero_length_clientid false\n"
                    "persistence false\n" % port)
        big = os.path.join(d, "big")
        with open(big, "w") as f:
            f.write("abcdefghij" * 20000)
        with common.Server("mosquitto", ["mosquitto", "-c", conf], port, cwd=d):
            for t in targets:
                exe = common.build(tovik, src, t, d)
                pub(port, "-r", "-n", "-t", "tovik/出/保留")
                pub(port, "-r", "-q", "1", "-t", "tovik/保留", "-m", "旧消息")
                subs = []
                try:
                    out_sub = Sub(port, "tovik/出/#", 4)
                    subs.append(out_sub)
                    ready = Sub(port, "tovik/就绪", 1)
                    subs.append(ready)
                    errors = []

                    def answer():
                        try:
                            ready.finish(300)
                            pub(port, "-q", "1", "-t", "tovik/进/甲", "-m", "你好")
                            pub(port, "-q", "0", "-t", "tovik/进/乙", "-n")
                            pub(port, "-q", "2", "-t", "tovik/进/大", "-f", big)
                        except BaseException as e:  # reported after the run
                            errors.append(repr(e))

                    th = threading.Thread(target=answer, daemon=True)
                    th.start()
                    out, err, code = common.run(exe, t, [port])
                    got = out_sub.finish(30)
                finally:
                    for s in subs:
                        s.stop()
                th.join(30)
                got = "".join((l[:l.index(" ") + 1] + "(%d 字符)" % (len(l) - l.index(" ") - 1)
                               if len(l) > 200 else l) + "\n" for l in got)
                failures += common.check("%s 客户端 (exit %d)" % (t, code),
                                         out + err + "".join(errors) + "[exit %d]\n" % code, want + "[exit 0]\n")
                failures += common.check("%s mosquitto_sub" % t, got, want_got)
            pub(port, "-r", "-n", "-t", "tovik/出/保留")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
