#!/usr/bin/env python3
"""The package sub-command (tovik 安装 / get) against a real HTTPS repository.

A throw-away CA made with openssl signs the certificate of repo_server.py on
127.0.0.1; the client trusts it through TOVIK_CA_FILE.  Package files are
ustar archives made with the real tar tool, base64-encoded.  Checked: install
with a dependency chain and a dependency in a second repository, the import
of an installed package by a compiled program, reinstall from the lock file
(locked versions, skipped downloads), update, the progress line on a
pseudo-terminal, two sessions on one project (the install lock), and a table
of refusals, each of which must leave the project directory exactly as it
was.  The server is stopped on every way out.
"""
import argparse
import base64
import hashlib
import json
import os
import pty
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FAILS = []


def check(cond, what):
    if not cond:
        FAILS.append(what)
        print("FAIL:", what, flush=True)


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_certs(d):
    for ca in ("ca", "other"):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca + ".key", "-out",
                ca + ".pem", "-days", "2", "-subj", "/CN=tovik pkg test " + ca, cwd=d)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr",
            "-subj", "/CN=127.0.0.1", cwd=d)
    with open(os.path.join(d, "ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "srv.pem", "-days", "2", "-extfile", "ext", cwd=d)


def tar_b64(files, names=None, cwd=None, extra=()):
    """A ustar archive made by tar from a scratch directory holding the files
    (relative path -> text, or ("link", target) for a symbolic link), listing
    the given names (default: every top-level entry); base64 text."""
    with tempfile.TemporaryDirectory() as d:
        for rel, content in files.items():
            p = os.path.join(d, rel)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            if isinstance(content, tuple):
                os.symlink(content[1], p)
            else:
                with open(p, "w", encoding="utf-8") as f:
                    f.write(content)
        if names is None:
            names = sorted({rel.split("/")[0] for rel in files})
        out = subprocess.run(["tar", "--format=ustar", "-P", "-cf", "-", *extra, *names],
                             cwd=cwd or d, check=True, capture_output=True).stdout
    return base64.encodebytes(out).decode()


class Repo:
    """One repository: a directory under the server root with its index."""

    def __init__(self, root, name, base):
        self.dir = os.path.join(root, name)
        self.url = base + "/" + name
        self.index = {"格式": 1, "包": {}}
        os.makedirs(os.path.join(self.dir, "files"), exist_ok=True)
        self.save()

    def add(self, name, ver, b64, latest=True, **record):
        rel = f"files/{name}-{ver}.b64"
        with open(os.path.join(self.dir, rel), "w") as f:
            f.write(b64)
        rec = {"文件": rel, "sha256": hashlib.sha256(b64.encode()).hexdigest()}
        rec.update(record)
        pkg = self.index["包"].setdefault(name, {"版本": {}})
        pkg["版本"][ver] = rec
        if latest:
            pkg["最新"] = ver
        self.save()
        return rec

    def save(self, text=None):
        with open(os.path.join(self.dir, "索引.json"), "w", encoding="utf-8") as f:
            f.write(text if text is not None else json.dumps(self.index, ensure_ascii=False))


def module(name, value):
    return {f"{name}.tk": f"@公共\n函数 取值():\n    返回 \"{value}\"\n"}


def snapshot(d):
    r = {}
    for base, dirs, files in os.walk(d):
        for n in dirs + files:
            p = os.path.join(base, n)
            rel = os.path.relpath(p, d)
            if os.path.islink(p):
                r[rel] = "link:" + os.readlink(p)
            elif os.path.isdir(p):
                r[rel] = "dir"
            else:
                with open(p, "rb") as f:
                    r[rel] = f.read()
    return r


class Env:
    def __init__(self, tovik, work, ca, cache):
        self.tovik = tovik
        self.work = work
        self.base = {k: v for k, v in os.environ.items()
                     if not k.startswith(("TOVIK_", "TKC_", "SSL_CERT"))}
        self.base.update({"TOVIK_CA_FILE": ca, "TKC_CACHE_DIR": cache})

    def run(self, args, project, repo=None, env=None, timeout=60):
        e = dict(self.base)
        if repo is not None:
            e["TOVIK_仓库"] = repo
        e.update(env or {})
        p = subprocess.run([self.tovik, "安装", *args, "--目录", project], env=e,
                           capture_output=True, timeout=timeout)
        return p.returncode, p.stdout.decode(), p.stderr.decode()

    def project(self, name, lock=None):
        d = os.path.join(self.work, "proj", name)
        os.makedirs(d)
        with open(os.path.join(d, "tk包.json"), "w", encoding="utf-8") as f:
            f.write('{"名称":"演示","依赖":{"手写":"0.1"}}\n')
        if lock is not None:
            with open(os.path.join(d, "tk包锁.json"), "w", encoding="utf-8") as f:
                f.write(lock)
        return d


def read_json(p):
    with open(p, encoding="utf-8") as f:
        return json.load(f)


def test_install_chain(env, main, second, port):
    """a -> b (^1) -> c, a -> d from a second repository; reinstall from the
    lock; fresh checkout from the lock; update."""
    main.add("c", "1.0.0", tar_b64(module("c", "c1")))
    main.add("b", "1.0.0", tar_b64(module("b", "b1")), 依赖={"c": ""})
    second.add("d", "0.3", tar_b64({"src/d.tk": "@公共\n函数 取值():\n    返回 \"d03\"\n"}))
    main.add("a", "1.0.0", tar_b64({"a.tk": "@引入 \"b/b\"\n@公共\n函数 取值():\n    返回 \"a1\" + b.取值()\n",
                                    "文档/说明.txt": "说明\n"}),
             依赖={"b": "^1", "d": {"版本": "最新", "仓库": second.url + "//"}})
    proj = env.project("chain")
    rc, out, err = env.run(["a"], proj, main.url)
    check(rc == 0 and err == "", f"install chain: rc={rc} err={err!r}")
    lines = out.splitlines()
    report = [l for l in lines if l.startswith(("已安装", "已存在", "已是最新"))]
    check(report == [f"已安装 {n} {v} → {proj}/包/{n}" for n, v in
                     (("a", "1.0.0"), ("b", "1.0.0"), ("c", "1.0.0"), ("d", "0.3"))],
          f"install chain report: {report}")
    check(lines[-1] == '  引入提示: @引入 "a/a" 为 a', f"import hint: {lines[-1]!r}")
    check("正在获取 a 1.0.0" in lines and any(l.startswith("  下载 a-1.0.0.b64 ") and "/秒 0:00:0" in l
                                                for l in lines), f"plain progress lines: {lines}")
    lock = read_json(os.path.join(proj, "tk包锁.json"))
    check(list(lock) == ["格式", "包"] and list(lock["包"]) == ["a", "b", "c", "d"], f"lock: {lock}")
    check(lock["包"]["d"]["仓库"] == second.url and lock["包"]["a"]["仓库"] == main.url,
          "lock repositories")
    check(list(lock["包"]["a"]) == ["版本", "sha256", "仓库"], "lock record keys")
    manifest = read_json(os.path.join(proj, "tk包.json"))
    check(manifest == {"名称": "演示", "依赖": {"手写": "0.1", "a": "1.0.0", "b": "1.0.0",
                                           "c": "1.0.0", "d": "0.3"}}, f"manifest: {manifest}")
    check(not os.path.exists(os.path.join(proj, ".tk包锁")), "lock directory released")
    with open(os.path.join(proj, "包/a/文档/说明.txt"), encoding="utf-8") as f:
        check(f.read() == "说明\n", "unpacked nested file")

    # The installed packages are found by @引入 from a program in the project.
    prog = os.path.join(proj, "主.tk")
    with open(prog, "w", encoding="utf-8") as f:
        f.write('@引入 "a/a" 为 a\n@引入 "d/d"\n打印(a.取值() + d.取值())\n')
    subprocess.run([env.tovik, prog, "-o", os.path.join(proj, "主")], check=True,
                   env=env.base, cwd=proj, capture_output=True)
    out2 = subprocess.run([os.path.join(proj, "主")], capture_output=True).stdout.decode()
    check(out2 == "a1b1d03\n", f"import of installed packages: {out2!r}")
    for n in ("主.tk", "主"):
        os.remove(os.path.join(proj, n))

    # Second run with the lock: nothing is fetched again.
    rc, out, err = env.run(["a"], proj, main.url)
    check(rc == 0 and "正在获取" not in out, f"reinstall: rc={rc} {out!r} {err!r}")
    check([l for l in out.splitlines() if l.startswith("已")] ==
          ["已是最新 a 1.0.0(本地已存在,跳过下载)", "已是最新 b 1.0.0(本地已存在,跳过下载)",
           "已是最新 c 1.0.0(本地已存在,跳过下载)", "已是最新 d 0.3(本地已存在,跳过下载)"],
          f"reinstall report: {out!r}")

    # Newer versions of b and c appear; a fresh checkout (manifest and lock,
    # no 包/) still gets exactly the locked versions.
    main.add("c", "1.1.0", tar_b64(module("c", "c2")))
    main.add("b", "1.1.0", tar_b64(module("b", "b2")), 依赖={"c": ""})
    fresh = env.project("fresh")
    shutil.copy(os.path.join(proj, "tk包锁.json"), fresh)
    rc, out, err = env.run(["a"], fresh, main.url)
    lock2 = read_json(os.path.join(fresh, "tk包锁.json"))
    check(rc == 0 and {n: r["版本"] for n, r in lock2["包"].items()} ==
          {"a": "1.0.0", "b": "1.0.0", "c": "1.0.0", "d": "0.3"}, f"locked versions: {out} {err}")
    with open(os.path.join(fresh, "包/b/b.tk"), encoding="utf-8") as f:
        check('"b1"' in f.read(), "locked b unpacked")

    # Update all: b and c move to 1.1.0, a and d stay.
    rc, out, err = env.run(["升级"], proj, main.url)
    lock3 = read_json(os.path.join(proj, "tk包锁.json"))
    check(rc == 0 and {n: r["版本"] for n, r in lock3["包"].items()} ==
          {"a": "1.0.0", "b": "1.1.0", "c": "1.1.0", "d": "0.3"}, f"update: {out} {err} {lock3}")
    check("引入提示" not in out, "no import hint after update-all")


def test_redirects_and_usage(env, main, port):
    main.add("r", "2.0", tar_b64(module("r", "r")))
    proj = env.project("redir")
    # Five redirects are followed; the repository address may lie behind them.
    rc, out, err = env.run(["r"], proj, f"https://127.0.0.1:{port}/redir/4/main/")
    check(rc == 0 and "已安装 r 2.0 → " in out, f"redirected install: {rc} {out} {err}")
    rc, out, err = env.run(["-h"], proj, main.url)
    check(rc == 0 and out.startswith("用法:tovik 安装 <包名>[@版本]") and len(out.splitlines()) == 12,
          f"help: {rc} {out!r}")
    rc, out, err = env.run(["@1"], proj, main.url)
    check(rc == 2 and err == "get:包名不能为空\n", f"empty name: {rc} {err!r}")
    # The project root is made level by level; a link on the way, or as 包,
    # is refused before anything is written behind it.
    nested = os.path.join(env.work, "proj", "新", "甲", "乙")
    rc, out, err = env.run(["r"], nested, main.url)
    check(rc == 0 and os.path.isfile(os.path.join(nested, "包", "r", "r.tk")), f"nested root: {err}")
    target = env.project("link-target")
    link = os.path.join(env.work, "proj", "链")
    os.symlink(target, link)
    rc, out, err = env.run(["r"], os.path.join(link, "子"), main.url)
    check(rc == 1 and err == f"get:包安装路径被非目录占用「{link}」\n" and os.listdir(target) == ["tk包.json"],
          f"root through a link: {rc} {err!r}")
    proj2 = env.project("pkg-link")
    os.symlink(target, os.path.join(proj2, "包"))
    before = snapshot(proj2)
    rc, out, err = env.run(["r"], proj2, main.url)
    check(rc == 1 and err == f"get:包安装路径被非目录占用「{proj2}/包」\n" and snapshot(proj2) == before
          and os.listdir(target) == ["tk包.json"], f"包 as a link: {rc} {err!r}")
    p = subprocess.run([env.tovik, "get", "x", "y"], capture_output=True, env=env.base)
    check(p.returncode == 2 and p.stderr.decode() == "get:多余的参数「y」\n", "extra argument")


def test_progress_pty(env, main, port):
    """The animated line on a pseudo-terminal, against a slow server."""
    main.add("慢包", "1.0", tar_b64(module("慢包", "s")))
    proj = env.project("pty")
    e = dict(env.base)
    e["TOVIK_仓库"] = f"https://127.0.0.1:{port}/slow/1200/main"
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(env.tovik, [env.tovik, "安装", "慢包", "--目录", proj], e)
    data = b""
    deadline = time.time() + 60
    while time.time() < deadline:
        r, _, _ = select.select([fd], [], [], 1)
        if r:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
    _, status = os.waitpid(pid, 0)
    text = data.decode("utf-8", "replace")
    frames = [f for f in text.split("\r") if f.startswith("  ━") or f.startswith("  ─")]
    check(os.waitstatus_to_exitcode(status) == 0, f"pty install status {status}: {text!r}")
    check("  下载 慢包-1.0.b64\r\n" in text, f"pty file line: {text!r}")
    check(len(frames) >= 5 and frames[0].startswith("  " + "─" * 24 + " 0:00:00"),
          f"pty frames: {frames[:3]}")
    check(any(re.fullmatch("  " + "━" * 24 + r" ([0-9.]+) 千字节/\1 千字节 [0-9.]+ 千字节/秒 0:00:0[1-9] *",
                           f) for f in frames),
          f"pty closing line: {frames[-2:]}")


def test_concurrent(env, main, port):
    """Two sessions on one project: the second waits for the lock."""
    main.add("甲", "1.0", tar_b64(module("甲", "1")))
    main.add("乙", "1.0", tar_b64(module("乙", "2")))
    proj = env.project("concurrent")
    slow = f"https://127.0.0.1:{port}/slow/1500/main"
    results = {}

    def first():
        results["甲"] = env.run(["甲"], proj, slow)
    t = threading.Thread(target=first)
    t.start()
    # the session makes the directory, then writes the time file into it
    for _ in range(200):
        if os.path.isfile(os.path.join(proj, ".tk包锁", "时间")):
            break
        time.sleep(0.05)
    check(os.path.isfile(os.path.join(proj, ".tk包锁", "时间")), "lock directory with its time file")
    start = time.time()
    rc, out, err = env.run(["乙"], proj, main.url)
    t.join()
    check(rc == 0 and results["甲"][0] == 0, f"both sessions: {rc} {err} {results}")
    check(time.time() - start > 0.5, "second session waited for the first")
    lock = read_json(os.path.join(proj, "tk包锁.json"))
    check(list(lock["包"]) == ["甲", "乙"], f"both recorded: {lock}")
    # A stale lock (time file 601 s old) is removed at once.
    os.mkdir(os.path.join(proj, ".tk包锁"))
    with open(os.path.join(proj, ".tk包锁", "时间"), "w") as f:
        f.write(repr(time.time() - 601))
    start = time.time()
    rc, out, err = env.run(["乙"], proj, main.url)
    check(rc == 0 and time.time() - start < 5 and not os.path.exists(os.path.join(proj, ".tk包锁")),
          f"stale lock: {rc} {err}")


def test_refusals(env, root, base, port, other_ca):
    """Each case: rc 1, the message on stderr, the project unchanged."""
    good = tar_b64(module("好", "ok"))
    rp = Repo(root, "bad", base)
    rp.add("好", "1.0", good)
    rec = rp.add("坏摘要", "1.0", good)
    rec["sha256"] = "0" * 64
    rp.save()
    scratch = tempfile.mkdtemp(dir=root)
    os.makedirs(os.path.join(scratch, "in"))
    for n in ("abs.tk", "evil.tk"):
        with open(os.path.join(scratch, n), "w") as f:
            f.write("x\n")
    with open(os.path.join(scratch, "in", "ok.tk"), "w") as f:
        f.write("ok\n")
    bad_archives = {
        "绝对": tar_b64({}, names=["in/ok.tk", os.path.join(scratch, "abs.tk")], cwd=scratch),
        "上级": tar_b64({}, names=["ok.tk", "../evil.tk"], cwd=os.path.join(scratch, "in")),
        "盘符": tar_b64({"ok.tk": "ok", "C:evil.tk": "x"}, names=["ok.tk", "C:evil.tk"]),
        "反斜杠": tar_b64({"ok.tk": "ok", "a\\evil.tk": "x"}, names=["ok.tk", "a\\evil.tk"]),
        "链接": tar_b64({"ok.tk": "ok", "链接.tk": ("link", "/etc/passwd")}, names=["ok.tk", "链接.tk"]),
    }
    for n, b in bad_archives.items():
        rp.add(n, "1.0", b)
    rp.add("截断", "1.0", good + "A" * 4000)
    cut_url = f"https://127.0.0.1:{port}/cut/bad"
    ok_sha = hashlib.sha256(good.encode()).hexdigest()
    abs_name = os.path.join(scratch, "abs.tk")
    junk = Repo(root, "junk", base)
    junk.save('{"格式":1,"包":')
    lock_other = json.dumps({"格式": 1, "包": {"好": {"版本": "1.0", "sha256": "a" * 64,
                                                   "仓库": rp.url}}}, ensure_ascii=False)
    dead = socket.socket()
    dead.bind(("127.0.0.1", 0))
    dead_port = dead.getsockname()[1]
    dead.close()
    cases = [
        # (name, package argument, repository, extra env, lock text, expected stderr, exact?)
        ("digest mismatch", "坏摘要", rp.url, {}, None,
         f"get:校验失败:包「坏摘要 1.0」sha256 不符(期望 {'0' * 64},实得 {ok_sha})\n", True),
        ("absolute path", "绝对", rp.url, {}, None, f"get:包文件包含非法路径「{abs_name}」\n", True),
        ("dot-dot", "上级", rp.url, {}, None, "get:包文件包含非法路径「../evil.tk」\n", True),
        ("drive letter", "盘符", rp.url, {}, None, "get:包文件包含非法路径「C:evil.tk」\n", True),
        ("backslash", "反斜杠", rp.url, {}, None, "get:包文件包含非法路径「a\\evil.tk」\n", True),
        ("link", "链接", rp.url, {}, None, "get:包文件含不支持的条目类型 50(仅普通文件/目录)\n", True),
        ("bad name", "a/b", rp.url, {}, None, "get:非法包名「a/b」\n", True),
        ("dot name", ".x", rp.url, {}, None, "get:包名不能以点开头「.x」\n", True),
        ("reserved name", "aux", rp.url, {}, None, "get:包文件路径使用了 Windows 保留名「aux」\n", True),
        ("missing package", "无此包", rp.url, {}, None, "get:仓库中没有包「无此包」\n", True),
        ("missing version", "好@9.9", rp.url, {}, None, "get:包「好」没有版本「9.9」\n", True),
        ("index not JSON", "好", junk.url, {}, None, "get:读取索引失败:JSON 解析失败", False),
        ("unreachable", "好", f"https://127.0.0.1:{dead_port}/x", {}, None,
         f"get:读取索引失败:连接失败「127.0.0.1:{dead_port}」", False),
        ("refused certificate", "好", rp.url, {"TOVIK_CA_FILE": other_ca}, None,
         "get:读取索引失败:TLS:证书链无法验证到受信根", False),
        ("not http(s)", "好", "ftp://127.0.0.1/x", {}, None,
         "get:读取索引失败:仓库地址必须是 http(s)://\n", True),
        ("redirect to http", "好", f"https://127.0.0.1:{port}/tohttp/bad", {}, None,
         f"get:读取索引失败:重定向只允许 https(收到 http://127.0.0.1:{port}/bad/"
         "%E7%B4%A2%E5%BC%95.json)\n", True),
        ("redirect loop", "好", f"https://127.0.0.1:{port}/loop/bad", {}, None,
         "get:读取索引失败:重定向次数过多(超过 5 次)\n", True),
        ("cut off midway", "截断", cut_url, {}, None, "get:HTTP 响应体不完整(连接在响应结束前关闭)\n", True),
        ("lock disagrees", "好", rp.url, {}, lock_other,
         f"get:锁与仓库不一致:包「好 1.0」锁 {'a' * 64},仓库 {ok_sha}\n", True),
        ("lock not JSON", "好", rp.url, {}, '{"格式":1', "get:tk包锁.json 损坏或格式不支持:JSON 解析失败",
         False),
    ]
    for i, (what, arg, repo, extra, lock, expect, exact) in enumerate(cases):
        proj = env.project(f"refuse{i}", lock)
        if lock is not None:
            # the lock's package has an installed copy, so the skip check runs
            os.makedirs(os.path.join(proj, "包", "好"))
        before = snapshot(proj)
        rc, out, err = env.run([arg], proj, repo, extra)
        ok = err == expect if exact else err.startswith(expect)
        if os.environ.get("PKG_TEST_VERBOSE"):
            print(what, rc, repr(err))
        check(rc == 1 and ok, f"refusal {what}: rc={rc} stderr={err!r}")
        check(snapshot(proj) == before, f"refusal {what}: project changed")
    shutil.rmtree(scratch)


def test_sessions(env, root, base):
    """Index, dependency and project-file rules, one small repository each:
    (what, repository setup, args, lock text, manifest text, rc, expected
    stdout lines starting with these prefixes, stderr, whether the project
    must stay unchanged)."""
    def repo(name, fill):
        r = Repo(root, "s-" + name, base)
        fill(r)
        return r

    def pkg(r, name, ver="1.0", **rec):
        return r.add(name, ver, tar_b64(module(name, name)), **rec)

    def nosha(r):
        rec = pkg(r, "无摘要")
        del rec["sha256"]
        r.save()

    def text_format(r):
        pkg(r, "x")
        r.index["格式"] = "1"
        r.save()

    def float_format(r):
        pkg(r, "x")
        r.save(json.dumps(r.index, ensure_ascii=False).replace('"格式": 1', '"格式": 1.0'))

    def conflict(r):
        pkg(r, "b", "1.0", latest=False)
        pkg(r, "b", "2.0")
        pkg(r, "c", 依赖={"b": "2.0"})
        pkg(r, "a", 依赖={"b": "1.0", "c": ""})

    def cycle(r):
        pkg(r, "环甲", 依赖={"环乙": ""})
        pkg(r, "环乙", 依赖={"环甲": "^1"})

    def gone(r):
        pkg(r, "留")

    def lock_of(**recs):
        return json.dumps({"格式": 1, "包": recs}, ensure_ascii=False)

    # The index has no digest; the lock pins one for the same version.
    pinned = repo("p1", lambda r: None)
    pinned_sha = pkg(pinned, "锁摘").pop("sha256")
    pinned.save()
    lock_pinned = lock_of(锁摘={"版本": "1.0", "sha256": pinned_sha.upper(), "仓库": pinned.url})
    older = repo("o1", lambda r: (pkg(r, "旧版", "1.9"), pkg(r, "旧版", "1.10")))
    lock_older = lock_of(旧版={"版本": "1.9", "sha256": "", "仓库": older.url})
    same = repo("o2", lambda r: (pkg(r, "同版", "1.2.0", latest=False), pkg(r, "同版", "1.2")))
    lock_same = lock_of(同版={"版本": "1.2.0", "sha256": same.index["包"]["同版"]["版本"]["1.2.0"]["sha256"],
                            "仓库": same.url})
    installed = {"locked older": ["旧版"], "locked equal": ["同版"]}
    lock_gone = json.dumps({"格式": 1, "包": {"走": {"版本": "0.9", "sha256": "", "仓库": ""},
                                              "留": {"版本": "1.0"}}}, ensure_ascii=False)
    cases = [
        ("index format text", repo("f1", text_format), ["x"], None, None, 1, [],
         "get:读取索引失败:不支持的索引格式(需要 格式=1)\n", True),
        ("index format 1.0", repo("f2", float_format), ["x"], None, None, 0, ["已安装 x 1.0 → "], "", False),
        ("index not object", repo("f3", lambda r: r.save("[1]")), ["x"], None, None, 1, [],
         "get:读取索引失败:索引.json 格式错误(顶层不是对象)\n", True),
        ("needs newer compiler", repo("c1", lambda r: pkg(r, "新", 需要编译器="2.67")), ["新"], None, None,
         1, [], "get:包「新 1.0」需要编译器 ≥ 2.67,当前 2.66\n", True),
        ("compiler 2.7 passes", repo("c2", lambda r: pkg(r, "旧", 需要编译器="2.7")), ["旧"], None, None,
         0, ["已安装 旧 1.0"], "", False),
        ("encoding", repo("e1", lambda r: pkg(r, "压", 编码="GZip")), ["压"], None, None, 1, [],
         "get:包「压 1.0」使用了不支持的传输编码「gzip」\n", True),
        ("no digest", repo("d1", nosha), ["无摘要"], None, None, 1, [],
         "get:包「无摘要 1.0」缺少 sha256,拒绝安装\n", True),
        ("conflict", repo("k1", conflict), ["a"], None, None, 1, [],
         "get:依赖冲突:「b」已被解析为 1.0,又要求 2.0\n", True),
        ("cycle", repo("k2", cycle), ["环甲"], None, None, 0,
         ["已安装 环甲 1.0", "已安装 环乙 1.0"], "", False),
        ("dependency missing", repo("k3", lambda r: pkg(r, "缺", 依赖={"无": ""})), ["缺"], None, None, 1,
         [], "get:包「缺」依赖的「无」不在仓库中\n", True),
        ("dependency field", repo("k4", lambda r: pkg(r, "坏依", 依赖=[])), ["坏依"], None, None, 1, [],
         "get:包「坏依 1.0」的依赖字段不是对象\n", True),
        ("bad dependency repo", repo("k5", lambda r: pkg(r, "远", 依赖={"y": {"仓库": "ftp://h"}})), ["远"],
         None, None, 1, [], "get:依赖仓库地址必须是 http(s)://(收到 ftp://h)\n", True),
        ("manifest not object", repo("m1", lambda r: pkg(r, "清")), ["清"], None, "[1]", 1, [],
         "get:读取 tk包.json 失败:顶层不是对象\n", True),
        ("digest from lock", pinned, ["锁摘"], lock_pinned, None, 0, ["已安装 锁摘 1.0"], "", False),
        ("digest from lock, update", pinned, ["--update", "锁摘"], lock_pinned, None, 1, [],
         "get:包「锁摘 1.0」缺少 sha256,拒绝安装\n", True),
        ("locked older", older, ["旧版"], lock_older, None, 0, ["已安装 旧版 1.10"], "", False),
        ("locked equal", same, ["同版@"], lock_same, None, 0,
         ["已是最新 同版 1.2.0(本地已存在,跳过下载)", "  提示:入口文件不在 包/同版/同版.tk 或 包/同版/src/同版.tk"],
         "", False),
        ("update nothing", repo("u1", lambda r: None), ["update"], None, None, 0,
         ["没有已安装的包可更新"], "", False),
        ("update, package gone", repo("u2", gone), ["--update"], lock_gone, None, 0,
         ["仓库已无 走,保留本地 0.9", "已存在 走 0.9(本次未变更)", "已安装 留 1.0"], "", False),
    ]
    for i, (what, r, args, lock, manifest, rc_want, out_want, err_want, same) in enumerate(cases):
        proj = env.project(f"session{i}", lock)
        for n in installed.get(what, ()):
            os.makedirs(os.path.join(proj, "包", n))
        if manifest is not None:
            with open(os.path.join(proj, "tk包.json"), "w") as f:
                f.write(manifest)
        before = snapshot(proj)
        rc, out, err = env.run(args, proj, r.url)
        lines = [l for l in out.splitlines() if not l.startswith(("正在获取", "  下载", "  引入提示"))]
        ok = rc == rc_want and err == err_want and len(lines) == len(out_want) and all(
            l.startswith(w) for l, w in zip(lines, out_want))
        check(ok, f"session {what}: rc={rc} out={out!r} err={err!r}")
        if same:
            check(snapshot(proj) == before, f"session {what}: project changed")
    # An update with nothing to update still writes both files.
    proj = os.path.join(env.work, "proj", "session17")
    check(read_json(os.path.join(proj, "tk包锁.json")) == {"格式": 1, "包": {}}, "empty update lock")
    with open(os.path.join(proj, "tk包.json"), encoding="utf-8") as f:
        check(f.read() == '{"名称":"演示","依赖":{"手写":"0.1"}}', "empty update manifest, compact")


def test_internal(env, src):
    """The program's own methods, each case built inside its text (its main
    replaced by the cases of 内部.tk), against 内部.out."""
    with open(src, encoding="utf-8") as f:
        text = f.read()
    with open(os.path.join(HERE, "内部.tk"), encoding="utf-8") as f:
        cases = f.read()
    prog = os.path.join(env.work, "内部.tk")
    with open(prog, "w", encoding="utf-8") as f:
        f.write(text[: text.index("\n函数 main():") + 1] + cases)
    exe = os.path.join(env.work, "内部")
    p = subprocess.run([env.tovik, prog, "-o", exe], env=env.base, capture_output=True)
    check(p.returncode == 0, f"internal cases compile: {p.stderr.decode()}")
    out = subprocess.run([exe], capture_output=True).stdout.decode()
    with open(os.path.join(HERE, "内部.out"), encoding="utf-8") as f:
        want = f.read()
    for i, (a, b) in enumerate(zip(out.splitlines(), want.splitlines())):
        check(a == b, f"internal line {i + 1}: {a!r} != {b!r}")
    check(len(out.splitlines()) == len(want.splitlines()), "internal: line count")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="tkpkg-")
    server = None
    try:
        make_certs(work)
        root = os.path.join(work, "root")
        os.makedirs(root)
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "repo_server.py"), root,
                                   os.path.join(work, "srv.pem"), os.path.join(work, "srv.key")],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        port = int(server.stdout.readline())
        base = f"https://127.0.0.1:{port}"
        env = Env(os.path.abspath(a.tovik), work, os.path.join(work, "ca.pem"),
                  os.path.join(work, "cache"))
        main_repo = Repo(root, "main", base)
        second = Repo(root, "second", base)
        test_internal(env, os.path.join(HERE, "..", "..", "src", "pkg", "包管理.tk"))
        test_install_chain(env, main_repo, second, port)
        test_redirects_and_usage(env, main_repo, port)
        test_progress_pty(env, main_repo, port)
        test_concurrent(env, main_repo, port)
        test_refusals(env, root, base, port, os.path.join(work, "other.pem"))
        test_sessions(env, root, base)
    finally:
        if server:
            try:
                server.stdin.close()
                server.wait(timeout=5)
            except Exception:
                server.kill()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{0 if FAILS else 1} passed, {len(FAILS)} failed")
    sys.exit(1 if FAILS else 0)


if __name__ == "__main__":
    main()
