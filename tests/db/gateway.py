#!/usr/bin/env python3
"""A small SQL gateway over sqlite3 for the tests of the gateway client.

One JSON object per line in each direction.  Every request carries "令牌";
"操作" is 认证, 执行, 查询, 调用, 开始事务, 提交 or 回滚.  Parameters are bound
to "?" placeholders; {"$空": true} is bound as NULL and NULL is answered as
false.  Each connection has its own sqlite connection (so its own transaction)
on one database file.  调用 knows three test commands that misbehave on
purpose: 断开 (close without an answer), 坏响应 (answer a JSON array) and
无错 (a failure without "错").

Usage: gateway.py DBFILE TOKEN; prints the port it listens on (127.0.0.1) and
exits when its standard input closes, so it never outlives the test driver.
"""
import hmac
import json
import socketserver
import sqlite3
import sys
import threading


def bind(v):
    if isinstance(v, dict) and v.get("$空") is True:
        return None
    if isinstance(v, (dict, list)):
        raise ValueError("参数只能是标量")
    return v


def unnull(row):
    return {k: (False if v is None else v) for k, v in row.items()}


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        db = sqlite3.connect(self.server.path, isolation_level=None, timeout=10)
        db.row_factory = sqlite3.Row
        try:
            for raw in self.rfile:
                line = raw.decode("utf-8", "replace").strip()
                if not line:
                    continue
                close = False
                try:
                    req = json.loads(line)
                    if not isinstance(req, dict):
                        raise ValueError("请求格式错误")
                    tok = req.get("令牌")
                    if not isinstance(tok, str) or not hmac.compare_digest(tok.encode(), self.server.token.encode()):
                        close = True
                        raise ValueError("网关:认证失败")
                    op = req.get("操作")
                    if op == "调用" and req.get("命令") == "断开":
                        return
                    if op == "调用" and req.get("命令") == "坏响应":
                        self.wfile.write(b"[1]\n")
                        continue
                    if op == "调用" and req.get("命令") == "无错":
                        self.wfile.write('{"好":false}\n'.encode())
                        continue
                    ans = {"好": True, "结果": self.run(db, op, req)}
                except Exception as e:  # every failure is answered
                    ans = {"好": False, "错": str(e)}
                self.wfile.write((json.dumps(ans, ensure_ascii=False, separators=(",", ":")) + "\n").encode())
                if close:
                    return
        finally:
            if db.in_transaction:
                db.rollback()
            db.close()

    def run(self, db, op, req):
        if op == "认证":
            return True
        if op in ("执行", "查询"):
            sql = req.get("语句")
            params = req.get("参数") or []
            if not isinstance(sql, str) or not isinstance(params, list):
                raise ValueError("网关:语句需要字符串,参数需要数组")
            cur = db.execute(sql, [bind(p) for p in params])
            if op == "查询":
                return [unnull(dict(r)) for r in cur.fetchall()]
            return {"影响": cur.rowcount, "最后编号": cur.lastrowid or 0}
        if op == "开始事务":
            db.execute("BEGIN")
            return True
        if op == "提交":
            db.execute("COMMIT")
            return True
        if op == "回滚":
            db.execute("ROLLBACK")
            return True
        if op == "调用":
            raise ValueError("网关:不支持「调用」")
        raise ValueError("网关:未知操作「%s」" % op)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    path, token = sys.argv[1], sys.argv[2]
    srv = Server(("127.0.0.1", 0), Handler)
    srv.path, srv.token = path, token
    threading.Thread(target=srv.serve_forever, daemon=True).start()
    print(srv.server_address[1], flush=True)
    sys.stdin.read()  # until the driver goes away
    srv.shutdown()


if __name__ == "__main__":
    main()
