#!/usr/bin/env python3
"""Build the embedded root-certificate bundle (runtime/内置CA.pem).

    scripts/ca_bundle.py [--dir DIR]... [--list FILE] [--out FILE] [--report]

Reads every *.crt under each DIR (default: Debian's ca-certificates directory
/usr/share/ca-certificates/mozilla; a package can be unpacked elsewhere with
"apt-get download ca-certificates" and "dpkg-deb -x"), takes the certificates
named in the ordered subject list (default: scripts/ca_bundle_subjects.txt),
and writes
them in list order as PEM: 64-character base64 lines, LF line ends, no blank
lines or comments. A list line is a subject common name, or
"organisation (unit)" for a root that has no common name of its own or whose
common name repeats. Directories are searched in the order given and the
first one holding a match supplies the certificate, so a newer package can
be listed before an older one. A name found in no directory is reported on
stderr and left out; a name matching two different certificates in one
directory stops the build.

--report prints each chosen certificate's key type and the totals.

The committed bundle came from ca-certificates 20250419~deb12u2, with the
installed 20230311+deb12u1 behind it for the one root the newer package
dropped (emSign ECC Root CA - G3):

    apt-get download ca-certificates=20250419~deb12u2
    dpkg-deb -x ca-certificates_20250419~deb12u2_all.deb /tmp/ca
    scripts/ca_bundle.py --dir /tmp/ca/usr/share/ca-certificates/mozilla \
        --dir /usr/share/ca-certificates/mozilla
"""

import argparse
import base64
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

OID_CN = "2.5.4.3"
OID_O = "2.5.4.10"
OID_OU = "2.5.4.11"
OID_RSA = "1.2.840.113549.1.1.1"
OID_EC = "1.2.840.10045.2.1"
CURVES = {
    "1.2.840.10045.3.1.7": "P-256",
    "1.3.132.0.34": "P-384",
    "1.3.132.0.35": "P-521",
}


def der(b, i):
    """One DER element at i: (tag, start of contents, end of contents)."""
    tag = b[i]
    n = b[i + 1]
    i += 2
    if n & 0x80:
        k = n & 0x7F
        n = int.from_bytes(b[i:i + k], "big")
        i += k
    return tag, i, i + n


def children(b, start, end):
    out = []
    i = start
    while i < end:
        t, s, e = der(b, i)
        out.append((t, s, e))
        i = e
    return out


def oid(b):
    first = b[0]
    parts = [first // 40, first % 40]
    v = 0
    for c in b[1:]:
        v = (v << 7) | (c & 0x7F)
        if not c & 0x80:
            parts.append(v)
            v = 0
    return ".".join(map(str, parts))


def text(tag, b):
    if tag == 0x1E:  # BMPString
        return b.decode("utf-16-be")
    if tag in (0x0C, 0x13, 0x16, 0x14):  # UTF8, Printable, IA5, Teletex
        return b.decode("utf-8" if tag == 0x0C else "latin-1")
    return b.decode("utf-8", "replace")


def parse(data):
    """Subject attributes and key description of one DER certificate."""
    _, s, e = der(data, 0)
    _, ts, te = children(data, s, e)[0]
    tbs = children(data, ts, te)
    if tbs[0][0] == 0xA0:
        tbs = tbs[1:]
    _, ss, se = tbs[4]
    subject = {}
    for _, rs, re_ in children(data, ss, se):
        for _, as_, ae in children(data, rs, re_):
            (ot, os_, oe), (vt, vs, ve) = children(data, as_, ae)[:2]
            subject.setdefault(oid(data[os_:oe]), []).append(text(vt, data[vs:ve]))
    _, ks, ke = tbs[5]
    (_, als, ale), (_, bs, be) = children(data, ks, ke)
    alg = children(data, als, ale)
    kind = oid(data[alg[0][1]:alg[0][2]])
    if kind == OID_RSA:
        key = data[bs + 1:be]
        _, ms, me = children(key, *der(key, 0)[1:])[0]
        modulus = int.from_bytes(key[ms:me], "big")
        desc = "RSA %d" % modulus.bit_length()
    elif kind == OID_EC:
        curve = oid(data[alg[1][1]:alg[1][2]])
        desc = "EC " + CURVES.get(curve, curve)
    else:
        desc = kind
    return subject, desc


def read_pem(path):
    lines = path.read_text(encoding="ascii").splitlines()
    out, body, inside = [], [], False
    for ln in lines:
        ln = ln.strip()
        if ln == "-----BEGIN CERTIFICATE-----":
            inside, body = True, []
        elif ln == "-----END CERTIFICATE-----":
            out.append(base64.b64decode("".join(body)))
            inside = False
        elif inside:
            body.append(ln)
    return out


def matches(name, subject):
    if name in subject.get(OID_CN, []):
        return True
    if name.endswith(")") and " (" in name:
        o, _, ou = name[:-1].partition(" (")
        return o in subject.get(OID_O, []) and ou in subject.get(OID_OU, [])
    return False


def to_pem(data):
    b = base64.b64encode(data).decode("ascii")
    body = "\n".join(b[i:i + 64] for i in range(0, len(b), 64))
    return "-----BEGIN CERTIFICATE-----\n" + body + "\n-----END CERTIFICATE-----\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", action="append")
    ap.add_argument("--list", default=str(HERE / "ca_bundle_subjects.txt"))
    ap.add_argument("--out", default=str(ROOT / "runtime" / "内置CA.pem"))
    ap.add_argument("--report", action="store_true")
    a = ap.parse_args()

    dirs = []
    for d in a.dir or ["/usr/share/ca-certificates/mozilla"]:
        certs = []
        for p in sorted(pathlib.Path(d).glob("*.crt")):
            for der_ in read_pem(p):
                subject, desc = parse(der_)
                certs.append((str(p), der_, subject, desc))
        if not certs:
            sys.exit("%s: no certificates" % d)
        dirs.append(certs)

    names = [ln.strip() for ln in open(a.list, encoding="utf-8") if ln.strip()]
    chosen, missing = [], []
    for name in names:
        for certs in dirs:
            found = [c for c in certs if matches(name, c[2])]
            if found:
                break
        if not found:
            missing.append(name)
            continue
        if len({c[1] for c in found}) > 1:
            sys.exit("%s: matches %s" % (name, ", ".join(c[0] for c in found)))
        chosen.append((name,) + found[0])

    out = "".join(to_pem(c[2]) for c in chosen)
    with open(a.out, "w", encoding="ascii", newline="\n") as f:
        f.write(out)
    for name in missing:
        print("not found: " + name, file=sys.stderr)
    print("%d of %d certificates, %d bytes, %d lines -> %s"
          % (len(chosen), len(names), len(out), out.count("\n"), a.out), file=sys.stderr)
    if a.report:
        kinds = {}
        for name, file, _, _, desc in chosen:
            print("%-66s %-8s %s" % (name, desc, file))
            kinds[desc] = kinds.get(desc, 0) + 1
        for k in sorted(kinds):
            print("%s: %d" % (k, kinds[k]))


if __name__ == "__main__":
    main()
