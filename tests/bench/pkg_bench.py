#!/usr/bin/env python3
"""Benchmark: installing 20 small packages with tovik 安装 from a local HTTPS
repository (tests/pkg/repo_server.py on 127.0.0.1), against npm installing
20 local tarballs (npm install ./p1.tgz ... ./p20.tgz, offline) as a
reference.  Not a test: prints the median of a few runs of each.

  tests/bench/pkg_bench.py --tovik build/tovik [--runs 5]

tovik is measured two ways: one session that installs a package depending on
the 20 (21 archives), and 20 sessions of one package each.  The package
program is compiled once before the runs (it is cached by the compiler).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pkg"))
import pkg_test  # noqa: E402

N = 20


def timed(fn):
    t = time.perf_counter()
    fn()
    return time.perf_counter() - t


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tovik", required=True)
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="tkpkgbench-")
    server = None
    try:
        pkg_test.make_certs(work)
        root = os.path.join(work, "root")
        os.makedirs(root)
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "pkg", "repo_server.py"),
                                   root, os.path.join(work, "srv.pem"), os.path.join(work, "srv.key")],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        port = int(server.stdout.readline())
        env = pkg_test.Env(os.path.abspath(a.tovik), work, os.path.join(work, "ca.pem"),
                           os.path.join(work, "cache"))
        repo = pkg_test.Repo(root, "r", f"https://127.0.0.1:{port}")
        names = [f"p{i}" for i in range(1, N + 1)]
        for n in names:
            repo.add(n, "1.0.0", pkg_test.tar_b64({f"{n}.tk": f"函数 f{n}():\n    返回 1\n"}))
        repo.add("全部", "1.0.0", pkg_test.tar_b64({"全部.tk": "函数 f():\n    返回 0\n"}),
                 依赖={n: "" for n in names})
        env.run(["-h"], work, repo.url)  # builds the cached package program

        k = [0]

        def fresh():
            k[0] += 1
            return env.project(f"b{k[0]}")

        def one_session():
            rc, out, err = env.run(["全部"], fresh(), repo.url)
            assert rc == 0, err

        def twenty_sessions():
            p = fresh()
            for n in names:
                rc, out, err = env.run([n], p, repo.url)
                assert rc == 0, err

        # npm: 20 packed tarballs, installed offline into a fresh project.
        npmdir = os.path.join(work, "npm")
        os.makedirs(npmdir)
        tgz = []
        for n in names:
            d = os.path.join(npmdir, "src", n)
            os.makedirs(d)
            with open(os.path.join(d, "package.json"), "w") as f:
                json.dump({"name": n, "version": "1.0.0", "main": "index.js"}, f)
            with open(os.path.join(d, "index.js"), "w") as f:
                f.write("module.exports = 1;\n")
            out = subprocess.run(["npm", "pack", "--silent", d], cwd=npmdir, check=True,
                                 capture_output=True, text=True).stdout.strip().splitlines()[-1]
            tgz.append("./" + out)
        npm_env = dict(os.environ, npm_config_cache=os.path.join(work, "npmcache"))

        def npm_install():
            p = os.path.join(npmdir, f"proj{k[0]}")
            k[0] += 1
            os.makedirs(p)
            with open(os.path.join(p, "package.json"), "w") as f:
                json.dump({"name": "bench", "version": "1.0.0"}, f)
            for t in tgz:
                shutil.copy(os.path.join(npmdir, t), p)
            subprocess.run(["npm", "install", "--offline", "--no-audit", "--no-fund", "--silent", *tgz],
                           cwd=p, check=True, env=npm_env, capture_output=True)

        npm_install()  # warms npm's cache with the tarballs
        rows = [("tovik 安装, one session, 20 dependencies", one_session),
                ("tovik 安装, 20 sessions of one package", twenty_sessions),
                ("npm install ./p1.tgz … ./p20.tgz", npm_install)]
        for label, fn in rows:
            times = [timed(fn) for _ in range(a.runs)]
            print(f"{label}: median {statistics.median(times):.3f} s "
                  f"(min {min(times):.3f}, max {max(times):.3f}, {a.runs} runs)")
    finally:
        if server:
            server.stdin.close()
            server.wait(timeout=5)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
