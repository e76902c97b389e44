"""Expected output of 区库.tk, judged by Python's zoneinfo on the system's zone files.

Run in this directory with /usr/bin/python3: writes 区库.out (Linux, the TZif
files) and 区库.out.x86_64-windows-gnu (Windows, the module's fixed-offset table).
The offset text keeps whole minutes, as the module's %z does."""
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

TIMES = [1700000000, 1710053999, 1710054000, 1730613599, 1730613600, 1711846799, 1711846800, 1729990799, 1729990800, 0, -1]
NAMES = ["Asia/Shanghai", "America/New_York", "Europe/London", "America/St_Johns", "Asia/Kolkata",
         "UTC", "Etc/GMT+5", "right/UTC", "Mars/Olympus", "America", "zone.tab"]
FIXED = {"UTC": 0, "Etc/UTC": 0, "GMT": 0, "Asia/Shanghai": 28800, "Asia/Chongqing": 28800,
         "Asia/Hong_Kong": 28800, "Asia/Tokyo": 32400, "Asia/Seoul": 32400, "Asia/Kolkata": 19800,
         "Asia/Calcutta": 19800, "Europe/London": 0, "Europe/Paris": 3600, "Europe/Berlin": 3600,
         "America/New_York": -18000, "America/Los_Angeles": -28800}


def offtext(sec):
    sign = "-" if sec < 0 else "+"
    a = abs(sec)
    return "%s%02d%02d" % (sign, a // 3600, a % 3600 // 60)


def row(t, off, abbr, dst):
    local = datetime(1970, 1, 1) + timedelta(seconds=t + off)
    return " %d %s %s %s %d %s" % (t, local.strftime("%Y-%m-%d %H:%M:%S"), offtext(off), abbr, off, "真" if dst else "假")


def linux(name):
    path = "/usr/share/zoneinfo/" + name
    try:
        data = open(path, "rb").read()
    except OSError:
        data = b""
    if not data:
        if name not in FIXED:
            return ["%s 时区:未知时区「%s」 假" % (name, name)]
        return fixed(name)
    if data[:4] != b"TZif":
        return ["%s 时区:不是 TZif 文件 假" % name]
    z = ZoneInfo(name)
    out = ["%s %s 假 真" % (name, name)]
    for t in TIMES:
        d = datetime.fromtimestamp(t, timezone.utc).astimezone(z)
        off = int(d.utcoffset().total_seconds())
        out.append(row(t, off, d.tzname(), bool(d.dst())))
    return out


def fixed(name):
    off = FIXED[name]
    return ["%s %s 真 真" % (name, name)] + [row(t, off, "UTC" + offtext(off), False) for t in TIMES]


def windows(name):
    if name not in FIXED:
        return ["%s 时区:未知时区「%s」 假" % (name, name)]
    return fixed(name)


for fname, fn in (("区库.out", linux), ("区库.out.x86_64-windows-gnu", windows)):
    with open(fname, "w") as f:
        for n in NAMES:
            f.write("\n".join(fn(n)) + "\n")
